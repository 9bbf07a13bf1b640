#include "feedback/feedback_request.h"

namespace korven::feedback {

std::string feedbackMessage(const std::string& escapedShieldLog) {
    std::string message = "In-Plugin Diagnostic Snapshot | Shield: " + escapedShieldLog;
    if (message.size() <= kFeedbackMessageBytes) return message;
    message.resize(kFeedbackMessageBytes);
    size_t backslashes = 0;
    while (backslashes < message.size() && message[message.size() - 1 - backslashes] == '\\') ++backslashes;
    // An odd run ends in the first half of an escape whose second half was cut off.
    if (backslashes % 2 == 1) message.pop_back();
    return message;
}

std::string feedbackRequestBody(const FeedbackJob& job) {
    // The values need no escaping: identifiers and names are plain, the log is escaped.
    return "{\"id\":\"" + job.reportId + "\",\"machine_id\":\"" + job.machineId + "\",\"plugin\":\"" +
           job.productName + "\",\"version\":\"" + job.productVersion +
           "\",\"category\":\"BUG REPORT\",\"host\":\"" + job.hostName + "\",\"message\":\"" +
           feedbackMessage(job.shieldLog) + "\"}";
}

}  // namespace korven::feedback
