/*
 * Moves a report's network work off the calling thread. startFeedbackSubmission hands a heap copy
 * to feedbackWorker, which calls runFeedbackJob, and that calls postFeedback once for each
 * destination that applies. The posts run one after the other, so a slow relay delays the
 * dashboard post.
 */
#include "feedback/submission.h"

#include <new>

#include "feedback/feedback_request.h"
#include "feedback/relay_address.h"
#include "platform/detached_worker.h"
#include "platform/http_client.h"

namespace korven::feedback {
namespace {

void feedbackWorker(void* context) {
    auto* job = static_cast<FeedbackJob*>(context);
    try {
        runFeedbackJob(*job);
    } catch (...) {
        // A worker has nobody to tell; it only must not take the host down.
    }
    // Placed after the try block so that the job is freed whether or not the run threw.
    delete job;
}

}  // namespace

void postFeedback(const std::string& baseUrl, const std::string& path, const FeedbackJob& job) {
    if (baseUrl.empty()) return;
    platform::HttpRequest request;
    request.method = "POST";
    request.url = baseUrl;
    request.path = path;
    request.headers = kFeedbackHeaders;
    request.body = feedbackRequestBody(job);
    request.userAgent = kFeedbackUserAgent;
    request.timeouts = {3000, 3000, 4000, 4000};
    platform::httpExchange(request);  // the answer, or its absence, counts the same
}

void runFeedbackJob(const FeedbackJob& job) {
    if (job.submitPermitted && isAcceptedRelayUrl(job.relayUrl)) postFeedback(job.relayUrl, kRelayPath, job);
    if (job.developerMode) postFeedback(kDashboardBaseUrl, kDashboardPath, job);
}

bool startFeedbackSubmission(const FeedbackJob& values) {
    auto* job = new (std::nothrow) FeedbackJob(values);
    if (job == nullptr) return false;
    // Once the worker has started, it may already have deleted the job, so the pointer must not be
    // touched on this path.
    if (platform::startDetachedWorker(feedbackWorker, job)) return true;
    delete job;
    return false;
}

}  // namespace korven::feedback
