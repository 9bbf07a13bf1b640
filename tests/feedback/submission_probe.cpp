// A test build of the plug-in (never shipped) with one extra entry, so a host-level test
// can start a report's submission through the loaded library itself and then close the
// instance and unload the library while the post is under way.
#include "feedback/machine_identity.h"
#include "feedback/submission.h"

#if defined(_WIN32)
#define KORVEN_PROBE_EXPORT extern "C" __declspec(dllexport)
#else
#define KORVEN_PROBE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Starts the worker of a permitted report against relayUrl; 1 when it started.
KORVEN_PROBE_EXPORT int korvenFeedbackProbeSubmit(const char* relayUrl, const char* reportId) {
    korven::feedback::FeedbackJob job;
    job.productName = "KorvenTransientShaper";
    job.productVersion = "3.0.0";
    job.hostName = "VST2 Host";
    job.relayUrl = relayUrl ? relayUrl : "";
    job.machineId = korven::feedback::machineId();
    job.reportId = reportId ? reportId : "";
    job.shieldLog = "None (Zero Faults)";
    job.submitPermitted = true;
    return korven::feedback::startFeedbackSubmission(job) ? 1 : 0;
}
