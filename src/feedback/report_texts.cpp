/*
 * Builds each text of a report by plain concatenation from a ReportFacts or a few values, with no
 * file, clipboard or window access. The same facts feed the JSON report, the log row and the
 * clipboard summary, so the id and the screenshot path agree between them. cooldownLine produces
 * one line that confirmationText then places inside the box's text.
 */
#include "feedback/report_texts.h"

#include <cstdio>

#include "feedback/json_escape.h"

namespace korven::feedback {
namespace {

// Narrow literals are stored in the compiler's execution character set, so the confirmation text
// is UTF-8 only when the build sets that to UTF-8.
const std::string kTick = "\u2713";    // check mark
const std::string kBullet = "\u2022";
const std::string kDash = "\u2014";    // em dash

}  // namespace

// Only the shield log is escaped here. The other strings go in unchanged and must already be fit
// for a JSON string, and stateJson must be a complete JSON value because it is inserted without
// quotes.
std::string reportJson(const ReportFacts& f) {
    std::string out = "{\n";
    out += "  \"id\": \"" + f.reportId + "\",\n";
    out += "  \"timestamp\": \"" + f.timestamp + "\",\n";
    out += "  \"plugin\": \"" + f.productName + "\",\n";
    out += "  \"version\": \"" + f.productVersion + "\",\n";
    out += "  \"category\": \"BUG REPORT\",\n";
    out += "  \"host\": \"" + f.hostName + "\",\n";
    out += "  \"message\": \"Diagnostics snapshot captured from in-plugin FEEDBACK button\",\n";
    out += "  \"screenshot\": \"" + f.screenshot + "\",\n";
    out += "  \"host_shield_log\": \"" + jsonEscape(f.shieldLogTail) + "\",\n";
    // An empty snapshot becomes {}, since a member without a value would make the whole report
    // unreadable as JSON.
    out += "  \"state\": " + (f.stateJson.empty() ? std::string("{}") : f.stateJson) + "\n";
    out += "}\n";
    return out;
}

std::string feedbackLogRow(const ReportFacts& f) {
    // "None" stays plain text; a real path becomes a Markdown link with the path as both label and
    // target.
    const std::string shot =
        f.screenshot == kNoScreenshot ? std::string(kNoScreenshot) : "[" + f.screenshot + "](" + f.screenshot + ")";
    return "| " + f.timestamp + " | **" + f.productName + "** v" + f.productVersion +
           " | `BUG REPORT` | Diagnostics snapshot captured | " + shot + " | [View JSON](reports/" + f.reportId +
           ".json) |\n";
}

// Cuts by count without regard to JSON structure: a state of 1500 bytes shows its first 1400 and
// then the note, so the shortened text no longer parses and is meant for reading only.
std::string summaryStateText(const std::string& stateJson, const std::string& reportId) {
    if (stateJson.size() <= kSummaryStateChars) return stateJson;
    return stateJson.substr(0, kSummaryStateChars) + "\n... [Full JSON saved in " + reportId + ".json]";
}

std::string clipboardSummary(const ReportFacts& f) {
    const std::string& tail = f.shieldLogTail;
    // Keeps the end of the tail, not its start: of 1200 bytes the last 240 are shown, raw and not
    // escaped.
    const std::string shownTail = tail.size() > kSummaryTailChars ? tail.substr(tail.size() - kSummaryTailChars) : tail;
    std::string out = "### Korven Audio Diagnostic Report (`" + f.reportId + "`)\n";
    out += "- **Plugin**: " + f.productName + " v" + f.productVersion + "\n";
    out += "- **Timestamp**: " + f.timestamp + "\n";
    out += "- **Host**: " + f.hostName + "\n";
    out += "- **Local Report File**: `" + f.jsonReportPath + "`\n";
    out += "- **Host Shield Log**: `" + shownTail + "`\n\n";
    out += "**Describe what happened:**\n(Write a brief note here)\n\n";
    // The blank line after the summary tag matters: without it common Markdown renderers treat the
    // fence as part of the HTML block and show no code block.
    out += "<details><summary>Telemetry State Snapshot</summary>\n\n```json\n" +
           summaryStateText(f.stateJson, f.reportId) + "\n```\n</details>\n";
    return out;
}

std::string cooldownLine(SendState sending, int64_t remainingSeconds) {
    if (sending == SendState::Posting) {
        return kBullet + " Sending diagnostic ping privately to Korven Audio Engineering (12h rate-limited).\n";
    }
    if (sending == SendState::NothingSent) {
        return kBullet +
               " Diagnostics saved locally & ready to paste anywhere with Ctrl+V. Nothing is sent to Korven Audio "
               "Engineering.\n";
    }
    // Only HeldBack gets here, so remainingSeconds has no effect in the other two states. Both
    // divisions round down: 40000 seconds give "11h 6m", and anything under a minute gives "0h
    // 0m".
    char wait[64];
    std::snprintf(wait, sizeof wait, "%dh %dm", static_cast<int>(remainingSeconds / 3600),
                  static_cast<int>((remainingSeconds % 3600) / 60));
    return kBullet + " Remote Telemetry Cooldown: Active (1 ping / 12h per machine " + kDash + " next auto-send in " +
           wait + ")\n";
}

std::string confirmationText(bool developerMode, const std::string& cooldown, const std::string& reportId) {
    std::string out = "KORVEN AUDIO // DIAGNOSTICS & FEEDBACK SHIELD\n\n";
    if (developerMode) {
        out += kTick + " Plugin state snapshot, telemetry & UI screenshot captured!\n";
        out += kTick + " Diagnostic summary copied to your Clipboard (Ctrl+V ready)!\n";
    } else {
        out += kTick + " Full plugin state, telemetry & UI screenshot captured!\n";
        out += kTick + " Diagnostic summary COPIED TO CLIPBOARD (Ctrl+V ready)!\n";
    }
    // The cooldown text has to bring its own line end, as the lines from cooldownLine do; the
    // report id bullet follows directly.
    out += cooldown;
    out += kBullet + " Report ID: " + reportId;
    // The path is put together in three steps: the folder here, then the id, then ".json" at the
    // head of the next literal. A change to one branch has to keep that order.
    out += developerMode ? "\n" + kBullet + " Saved to:  feedback_inbox\\reports\\"
                         : "\n" + kBullet + " Saved to:  %APPDATA%\\KorvenAudio\\Feedback\\reports\\";
    out += reportId;
    out += developerMode ? ".json\n\nOpen local Reports folder & Dashboard now?\n"
                         : ".json\n\nOpen your local Reports folder now?\n";
    out += kBullet + " [YES] : Open Local Reports Folder\n" + kBullet + " [NO]  : Return to DAW";
    return out;
}

}  // namespace korven::feedback
