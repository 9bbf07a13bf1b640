/*
 * Finds a free report name by creating the JSON file under it, and converts text to the target's
 * line ends.
 */
#include "feedback/report_files.h"

#include "platform/app_data_folder.h"

namespace korven::feedback {

std::string reserveReportName(const std::string& reportsFolder, const std::string& baseId,
                              platform::ExclusiveFile& json) {
    // Creation itself is the test for a free name, so two processes cannot both get the same one.
    // The first round tries baseId without a suffix, the second baseId_2.
    for (int n = 1; n <= kMostReportsPerName; ++n) {
        const std::string id = n == 1 ? baseId : baseId + "_" + std::to_string(n);
        const platform::CreateResult result = json.create(reportsFolder + platform::kNarrowSeparator + id + ".json");
        if (result == platform::CreateResult::Created) return id;
        if (result == platform::CreateResult::Failed) break;  // the folder itself cannot take it
    }
    return baseId;
}

std::string diskText(const std::string& text) {
    const std::string lineEnd = platform::textLineEnd();
    if (lineEnd == "\n") return text;
    std::string out;
    // Leaves room for one extra byte per sixteen characters; text with more line ends just makes
    // the string grow.
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') {
            out += lineEnd;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace korven::feedback
