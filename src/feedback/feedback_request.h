// The one request a report submission sends: a compact JSON summary POSTed to the relay
// (and, in developer mode, to the local dashboard). The answer is never read.
#pragma once

#include <cstddef>
#include <string>

#include "feedback/feedback_job.h"

namespace korven::feedback {

inline constexpr char kRelayPath[] = "/v1/feedback";
inline constexpr char kDashboardPath[] = "/api/submit";
inline constexpr char kDashboardBaseUrl[] = "http://127.0.0.1:7865";
inline constexpr char kFeedbackHeaders[] = "Content-Type: application/json\r\nX-Korven-Client: KorvenAudioSuite\r\n";
inline constexpr char kFeedbackUserAgent[] = "KorvenAudioSuite/1.0";
inline constexpr size_t kFeedbackMessageBytes = 900;

// "In-Plugin Diagnostic Snapshot | Shield: " + the escaped log, cut to at most 900 bytes;
// a cut that would end inside a two-character escape drops its backslash too.
std::string feedbackMessage(const std::string& escapedShieldLog);

// One line, no white space outside the values, seven members in order: id, machine_id,
// plugin, version, category, host, message.
std::string feedbackRequestBody(const FeedbackJob& job);

}  // namespace korven::feedback
