/*
 * Turns one feedback click into files, a clipboard summary, a submission job and a confirmation
 * box. captureDiagnosticReport gathers everything in one ReportFacts, which the JSON, the log row
 * and the summary are all built from, so the order counts: the report name, screenshot and log
 * tail must be settled before any text is made. The gate is read before the job is built and
 * stamped only once the worker runs. What the user answers in the box is handled by a callback
 * that may run after the function has returned.
 */
#include "feedback/diagnostic_report.h"

#include <cstdio>
#include <ctime>

#include "feedback/bitmap_file.h"
#include "feedback/cooldown.h"
#include "feedback/json_escape.h"
#include "feedback/relay_address.h"
#include "feedback/report_files.h"
#include "feedback/report_texts.h"
#include "feedback/shield_log_tail.h"
#include "platform/app_data_folder.h"
#include "platform/files.h"
#include "platform/folder_trust.h"
#include "platform/narrow_files.h"
#include "platform/shell_launch.h"

namespace korven::feedback {
namespace {

std::string join(const std::string& folder, const std::string& name) {
    return folder + platform::kNarrowSeparator + name;
}

// Returns an empty string when the time cannot be converted, as the buffer starts zeroed. Its 64
// bytes are ample for the two formats used here, 15 and 19 characters long.
std::string formatLocal(int64_t seconds, const char* format) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    char text[64] = {};
    std::tm local{};
    // The reentrant forms: reports of several instances may be taken at once.
#if defined(_WIN32)
    const bool converted = localtime_s(&local, &t) == 0;
#else
    const bool converted = localtime_r(&t, &local) != nullptr;
#endif
    if (converted) std::strftime(text, sizeof text, format, &local);
    return text;
}

}  // namespace

// Free of spaces and colons, so it can be part of a file name.
std::string reportStamp(int64_t seconds) { return formatLocal(seconds, "%Y%m%d_%H%M%S"); }
std::string reportTimestamp(int64_t seconds) { return formatLocal(seconds, "%Y-%m-%d %H:%M:%S"); }

DiagnosticReport captureDiagnosticReport(ReportSurface& surface, const FeedbackState& state,
                                         const std::string& stateJson, const ReportEnvironment& env) {
    DiagnosticReport report;
    ReportFacts facts;
    facts.productName = state.productName;
    facts.productVersion = state.productVersion;
    facts.hostName = state.hostName;
    facts.timestamp = reportTimestamp(env.now);
    facts.stateJson = stateJson;

    // A folder another user could write to (or swap) would let that user read the
    // reports, plant links for them to follow and choose the dashboard script.
    report.developerMode = !env.developerDirectory.empty() && platform::isPrivateFolder(env.developerDirectory);
    const std::string& appData = env.appDataFolder;
    // A usable developer folder wins over the application-data folder. With neither, root stays
    // empty and the file steps below are skipped.
    if (report.developerMode) {
        report.root = join(env.developerDirectory, "feedback_inbox");
    } else if (!appData.empty()) {
        report.root = join(join(appData, "KorvenAudio"), "Feedback");
    }
    const std::string& root = report.root;

    // Comes before the root, whose parent this is outside developer mode.
    if (!appData.empty()) platform::createFolder(join(appData, "KorvenAudio"));
    platform::ExclusiveFile jsonFile;
    facts.reportId = state.productName + "_" + reportStamp(env.now);
    if (!root.empty()) {
        platform::createFolder(root);
        platform::createFolder(join(root, "reports"));
        platform::createFolder(join(root, "screenshots"));
        // Settles the final id while opening the JSON file under it. The screenshot, the log row,
        // the job and the box all use this id, so it must not be changed or read earlier.
        facts.reportId = reserveReportName(join(root, "reports"), facts.reportId, jsonFile);
        report.jsonPath = join(join(root, "reports"), facts.reportId + ".json");
    }
    report.reportId = facts.reportId;

    // Stands unless a frame was obtained and its file written; a failure at either step still
    // leaves a complete report.
    facts.screenshot = kNoScreenshot;
    feedback::BottomUpBgrImage frame;
    if (!root.empty() && surface.framePixels(frame) &&
        saveBitmapFile(frame, join(join(root, "screenshots"), facts.reportId + ".bmp"))) {
        // Relative to the report root, with a forward slash on every platform.
        facts.screenshot = "screenshots/" + facts.reportId + ".bmp";
    }

    // Read from the application-data folder in developer mode too, where the root lies elsewhere.
    facts.shieldLogTail = readShieldLogTail(appData);
    facts.jsonReportPath = report.jsonPath.empty() ? std::string("None") : report.jsonPath;
    if (!root.empty()) {
        // The JSON file has been open since its name was reserved; it is filled only now because
        // its text includes the screenshot and the log tail.
        jsonFile.write(diskText(reportJson(facts)));
        jsonFile.close();
        platform::appendToPlainFile(join(root, "FEEDBACK_LOG.md"), diskText(feedbackLogRow(facts)));
    }

    report.summary = clipboardSummary(facts);
    surface.copyTextToClipboard(report.summary);

    // Only looks at the gate. Stamping here would use up the period even if no post follows.
    report.permitted = feedbackCooldownOpenAt(appData, env.now, report.remainingSeconds);
    // Calling an empty std::function throws, so each optional hook is tested before use.
    std::string relay = env.relayUrl ? env.relayUrl() : std::string();
    // From here on a refused address counts as no relay at all: nothing is posted and the gate is
    // not stamped.
    if (!relay.empty() && !isAcceptedRelayUrl(relay)) relay.clear();  // plain HTTP to another machine

    FeedbackJob job;
    job.productName = state.productName;
    job.productVersion = state.productVersion;
    job.hostName = state.hostName;
    job.relayUrl = relay;
    job.machineId = env.machineId ? env.machineId() : std::string();
    job.reportId = facts.reportId;
    job.shieldLog = jsonEscape(facts.shieldLogTail);
    job.developerMode = report.developerMode;
    // The worker is started even when the gate is closed or no relay is set; the job carries both
    // facts along.
    job.submitPermitted = report.permitted;
    const bool workerStarted = env.startSubmission && env.startSubmission(job);
    // Only a post that starts uses up the period.
    report.posting = workerStarted && report.permitted && !relay.empty();
    if (report.posting) stampFeedbackCooldownAt(appData, env.now);

    // Held back means a relay exists but the period is still running. No relay, or a worker that
    // failed to start with the gate open, gives NothingSent.
    const SendState sending = report.posting                      ? SendState::Posting
                              : !relay.empty() && !report.permitted ? SendState::HeldBack
                                                                    : SendState::NothingSent;
    report.confirmation =
        confirmationText(report.developerMode, cooldownLine(sending, report.remainingSeconds), facts.reportId);
    // The interpreter must be given as an absolute path, so that no search path decides which
    // program runs.
    const bool dashboard = report.developerMode && platform::isAbsoluteProgramPath(env.developerPython);
    // Captures copies, since the answer may come after env and the locals are gone. The window is
    // handed to the callback as a parameter instead of being captured.
    surface.confirm(report.confirmation, kConfirmationCaption,
                    [root, dashboard, developerDirectory = env.developerDirectory, python = env.developerPython,
                     openWithShell = env.openWithShell,
                     startPythonScript = env.startPythonScript](ReportSurface& window, ConfirmAnswer answer) {
                        if (answer == ConfirmAnswer::Yes) {
                            // In developer mode a Yes opens the reports folder and then the
                            // dashboard as well.
                            if (!root.empty() && openWithShell) openWithShell(join(root, "reports"));
                            if (dashboard) {
                                const std::string script =
                                    join(join(developerDirectory, "scripts"), "feedback_dashboard.py");
                                // The script is started before its page is opened, as the address
                                // is on this machine.
                                if (startPythonScript) startPythonScript(python, script);
                                if (openWithShell) openWithShell(kDashboardUrl);
                            }
                        }
                        // Runs for every answer, not just for Yes.
                        window.restoreFocus();
                    });
    return report;
}

}  // namespace korven::feedback
