// The report's network side: a detached worker per report posts the summary to the relay
// (when the gate permits and a relay is set) and, in developer mode, to the local
// dashboard. Nothing records whether a post arrived.
#pragma once

#include <string>

#include "feedback/feedback_job.h"

namespace korven::feedback {

// One POST of the job's summary. Only the scheme, host and port of baseUrl are used (its
// own path and query are not sent); the request path is `path`. Every failure (an empty
// or unparsable address, no connection, a time-out, a refused certificate, any status)
// ends it quietly.
void postFeedback(const std::string& baseUrl, const std::string& path, const FeedbackJob& job);

// What the worker does: the relay post if permitted and the relay is HTTPS (or plain
// HTTP to the loopback address), then the dashboard post in developer mode (whatever the
// relay post did).
void runFeedbackJob(const FeedbackJob& job);

// Copies the job to the heap and starts its worker, which owns it from then on. False
// when no thread could be started (the copy is freed again).
bool startFeedbackSubmission(const FeedbackJob& job);

}  // namespace korven::feedback
