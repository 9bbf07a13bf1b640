/*
 * Gathers a diagnostic report, stores it on disk and in the clipboard, starts its submission and
 * asks the user what to open. captureDiagnosticReport runs these steps in a fixed order, because
 * later ones use earlier results: folders come before files, the screenshot outcome and log tail
 * before the JSON, and the cooldown verdict before the job and the confirmation text. ReportFacts
 * collects what the written texts need, while DiagnosticReport carries the outcome to the caller.
 * File failures do not stop the sequence.
 */
#include "feedback/diagnostic_report.h"

#include <cstdio>
#include <ctime>

#include "feedback/bitmap_file.h"
#include "feedback/cooldown.h"
#include "feedback/json_escape.h"
#include "feedback/report_texts.h"
#include "feedback/shield_log_tail.h"
#include "platform/app_data_folder.h"
#include "platform/narrow_files.h"

namespace korven::feedback {
namespace {

std::string join(const std::string& folder, const std::string& name) {
    return folder + platform::kNarrowSeparator + name;
}

std::string formatLocal(int64_t seconds, const char* format) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    // Zeroed so that a time localtime cannot convert yields an empty string.
    char text[64] = {};
    // The editor's thread is the only caller, so the shared buffer is not contended.
    if (const std::tm* local = std::localtime(&t)) std::strftime(text, sizeof text, format, local);
    return text;
}

// Text mode, so the target's own line ends land on disk.
bool writeText(const std::string& path, const char* mode, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), mode);
    if (file == nullptr) return false;
    const bool written = std::fputs(text.c_str(), file) >= 0;
    // fclose stands first in the condition so the file is closed even when the write failed.
    return std::fclose(file) == 0 && written;
}

}  // namespace

std::string reportStamp(int64_t seconds) { return formatLocal(seconds, "%Y%m%d_%H%M%S"); }
std::string reportTimestamp(int64_t seconds) { return formatLocal(seconds, "%Y-%m-%d %H:%M:%S"); }

DiagnosticReport captureDiagnosticReport(ReportSurface& surface, const FeedbackState& state,
                                         const std::string& stateJson, const ReportEnvironment& env) {
    DiagnosticReport report;
    ReportFacts facts;
    facts.productName = state.productName;
    facts.productVersion = state.productVersion;
    // This id names both the JSON file and the screenshot, which ties the two together.
    facts.reportId = state.productName + "_" + reportStamp(env.now);
    facts.timestamp = reportTimestamp(env.now);
    facts.stateJson = stateJson;
    report.reportId = facts.reportId;

    report.developerMode = !env.developerDirectory.empty() && platform::pathExists(env.developerDirectory);
    const std::string& appData = env.appDataFolder;
    if (report.developerMode) {
        report.root = join(env.developerDirectory, "feedback_inbox");
    } else if (!appData.empty()) {
        report.root = join(join(appData, "KorvenAudio"), "Feedback");
    }
    // Empty when there is neither a developer directory nor an application-data folder; the file
    // steps are then skipped, but clipboard, submission and confirmation still run.
    const std::string& root = report.root;

    if (!appData.empty()) platform::createFolder(join(appData, "KorvenAudio"));
    if (!root.empty()) {
        // The parent comes before its two subfolders, which are created inside it.
        platform::createFolder(root);
        platform::createFolder(join(root, "reports"));
        platform::createFolder(join(root, "screenshots"));
        report.jsonPath = join(join(root, "reports"), facts.reportId + ".json");
    }

    // Stands unless a frame was obtained and also saved, so the report does not name a picture
    // that was not written.
    facts.screenshot = kNoScreenshot;
    feedback::BottomUpBgrImage frame;
    if (!root.empty() && surface.framePixels(frame) &&
        saveBitmapFile(frame, join(join(root, "screenshots"), facts.reportId + ".bmp"))) {
        // Relative to the root and with a forward slash, unlike the path used for saving.
        facts.screenshot = "screenshots/" + facts.reportId + ".bmp";
    }

    facts.shieldLogTail = readShieldLogTail(appData);
    facts.jsonReportPath = report.jsonPath.empty() ? std::string("None") : report.jsonPath;
    if (!root.empty()) {
        // The JSON file is written fresh for each report, while the log is opened for appending
        // and gains a row.
        writeText(report.jsonPath, "w", reportJson(facts));
        writeText(join(root, "FEEDBACK_LOG.md"), "a", feedbackLogRow(facts));
    }

    report.summary = clipboardSummary(facts);
    surface.copyTextToClipboard(report.summary);

    // Call this once per capture: a permitted check stamps the file, so a second one with the same
    // time would be refused.
    report.permitted = checkFeedbackCooldownAt(appData, env.now, report.remainingSeconds);
    // The callbacks in env may be unset, hence the test before each call; an unset relay leaves an
    // empty address.
    const std::string relay = env.relayUrl ? env.relayUrl() : std::string();

    FeedbackJob job;
    job.productName = state.productName;
    job.productVersion = state.productVersion;
    job.hostName = kReportHostName;
    job.relayUrl = relay;
    job.machineId = env.machineId ? env.machineId() : std::string();
    job.reportId = facts.reportId;
    job.shieldLog = jsonEscape(facts.shieldLogTail);
    job.developerMode = report.developerMode;
    // The job is handed over even during the cooldown; this flag carries the verdict along with
    // it.
    job.submitPermitted = report.permitted;
    if (env.startSubmission) env.startSubmission(job);

    report.confirmation = confirmationText(
        report.developerMode, cooldownLine(report.permitted, !relay.empty(), report.remainingSeconds), facts.reportId);
    // The callback holds its own copies of the paths and functions, so it does not depend on
    // report or env still existing when the answer arrives. Capturing root copies the string,
    // although root itself is a reference into report.
    surface.confirm(report.confirmation, kConfirmationCaption,
                    [root, developerMode = report.developerMode, developerDirectory = env.developerDirectory,
                     openWithShell = env.openWithShell,
                     startPythonScript = env.startPythonScript](ReportSurface& window, ConfirmAnswer answer) {
                        if (answer == ConfirmAnswer::Yes) {
                            if (!root.empty() && openWithShell) openWithShell(join(root, "reports"));
                            if (developerMode) {
                                const std::string script =
                                    join(join(developerDirectory, "scripts"), "feedback_dashboard.py");
                                if (startPythonScript) startPythonScript(script);
                                if (openWithShell) openWithShell(kDashboardUrl);
                            }
                        }
                        // Runs for either answer, after any folder or dashboard has been opened.
                        window.restoreFocus();
                    });
    return report;
}

}  // namespace korven::feedback
