// The texts one diagnostic report is made of: the JSON report, its Markdown log row, the
// clipboard summary and the confirmation text. Line ends are "\n"; the files are written
// in text mode, so they get the target's own line ends on disk.
#pragma once

#include <cstdint>
#include <string>

namespace korven::feedback {

inline constexpr char kNoScreenshot[] = "None";
inline constexpr size_t kSummaryTailChars = 240;
inline constexpr size_t kSummaryStateChars = 1400;

struct ReportFacts {
    std::string reportId;        // productName + "_" + stamp
    std::string timestamp;       // "%Y-%m-%d %H:%M:%S", local time
    std::string productName;
    std::string productVersion;
    std::string hostName;
    std::string screenshot;      // "screenshots/<id>.bmp" or "None"
    std::string shieldLogTail;   // raw
    std::string stateJson;       // the state snapshot, one JSON object (may be empty)
    std::string jsonReportPath;  // full path of the JSON report, as shown in the summary
};

// The JSON report, one member per line.
std::string reportJson(const ReportFacts& facts);

// One row of FEEDBACK_LOG.md, with its line end.
std::string feedbackLogRow(const ReportFacts& facts);

// The state as the summary shows it: whole up to 1400 characters, else cut with a note.
std::string summaryStateText(const std::string& stateJson, const std::string& reportId);

// The Markdown summary put on the clipboard.
std::string clipboardSummary(const ReportFacts& facts);

// What became of the relay post when the box is shown.
enum class SendState {
    Posting,      // the worker has started it; its outcome is not known
    HeldBack,     // a relay is set, but the twelve-hour gate is closed
    NothingSent,  // no usable relay, or no worker could be started
};

// The cooldown line of the confirmation text.
std::string cooldownLine(SendState sending, int64_t remainingSeconds);

// The confirmation box's whole text (UTF-8).
std::string confirmationText(bool developerMode, const std::string& cooldown, const std::string& reportId);

inline constexpr char kConfirmationCaption[] = "Korven Feedback Shield";

}  // namespace korven::feedback
