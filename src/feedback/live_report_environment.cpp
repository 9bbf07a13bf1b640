/*
 * Fills a ReportEnvironment with values and callables for one report. The folder, the developer
 * paths and the time are read once, while the function runs, but the relay address and the machine
 * id are looked up again at each call of their lambdas. No lambda captures anything, so none
 * depends on the lifetime of a local here.
 */
#include "feedback/live_report_environment.h"

#include "feedback/cooldown.h"
#include "feedback/developer_mode.h"
#include "feedback/machine_identity.h"
#include "feedback/submission.h"
#include "platform/app_data_folder.h"
#include "platform/settings.h"
#include "platform/shell_launch.h"

namespace korven::feedback {

ReportEnvironment liveReportEnvironment() {
    ReportEnvironment env;
    env.appDataFolder = platform::shellAppDataFolder();
    env.developerDirectory = developerDirectory();
    env.developerPython = developerPython();
    // A plain reading, not a clock: whoever uses this environment sees the same time throughout.
    env.now = secondsSinceEpoch();
    // Read at the moment of the report, so an edit of the settings file counts at once.
    env.relayUrl = [] { return platform::ReadSettingText("Feedback", "RelayUrl", platform::kUrlSettingCapacity); };
    env.machineId = [] { return machineId(); };
    env.startSubmission = [](const FeedbackJob& job) { return startFeedbackSubmission(job); };
    env.openWithShell = [](const std::string& target) { return platform::openWithShell(target); };
    env.startPythonScript = [](const std::string& interpreter, const std::string& script) {
        return platform::startPythonScript(interpreter, script);
    };
    return env;
}

}  // namespace korven::feedback
