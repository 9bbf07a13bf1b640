// The "FEEDBACK" click: a JSON report, a Markdown log row, a BMP screenshot, a summary on
// the clipboard, the submission worker and a confirmation box, all inside the click on
// the editor's thread (only the network post runs elsewhere), then what the box's
// answer asks for, whenever it comes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "feedback/feedback_job.h"
#include "feedback/feedback_state.h"
#include "feedback/report_surface.h"

namespace korven::feedback {

// Where a report goes and what it starts. liveReportEnvironment() gives the real one;
// tests give temporary folders and record what would be started.
struct ReportEnvironment {
    std::string appDataFolder;       // the shell's application-data folder; empty: unknown
    std::string developerDirectory;  // developer mode while it is the user's alone; empty: none
    std::string developerPython;     // the dashboard's interpreter, a full path; empty: no dashboard
    int64_t now = 0;                 // the report time, seconds since 1970 UTC
    std::function<std::string()> relayUrl;
    std::function<std::string()> machineId;
    // False when the worker could not be started.
    std::function<bool(const FeedbackJob&)> startSubmission;
    std::function<bool(const std::string&)> openWithShell;
    std::function<bool(const std::string& interpreter, const std::string& script)> startPythonScript;
};

// What a report did, for its caller and its tests.
struct DiagnosticReport {
    std::string reportId;  // the name its files were written under (with a _2, _3, ... when taken)
    std::string root;      // report root; empty when there was nowhere to write
    std::string jsonPath;  // empty when there was nowhere to write
    std::string summary;
    std::string confirmation;
    bool developerMode = false;
    bool permitted = false;  // the twelve-hour gate was open
    bool posting = false;    // a relay post was started, and the gate stamped for it
    int64_t remainingSeconds = 0;
};

inline constexpr char kDashboardUrl[] = "http://127.0.0.1:7865/";

// stamp "%Y%m%d_%H%M%S" and timestamp "%Y-%m-%d %H:%M:%S" of a time, in local time.
std::string reportStamp(int64_t secondsSinceEpoch);
std::string reportTimestamp(int64_t secondsSinceEpoch);

// The whole report, up to the box. Each file step fails on its own; the summary, the
// worker and the box always happen. Its answer opens what it asks for and gives the
// window the focus back. Without an application-data folder (and outside developer mode) nothing
// is written anywhere.
DiagnosticReport captureDiagnosticReport(ReportSurface& surface, const FeedbackState& state,
                                         const std::string& stateJson, const ReportEnvironment& environment);

}  // namespace korven::feedback
