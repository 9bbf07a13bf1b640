// Which relay addresses a report summary may be posted to: HTTPS to any host; plain HTTP
// only to this machine's loopback address written as an address (127.x.y.z or [::1]),
// which is where the tests' servers listen. Anything else would hand the summary to
// whoever sits on the way.
#pragma once

#include <string>

namespace korven::feedback {

bool isAcceptedRelayUrl(const std::string& url);

}  // namespace korven::feedback
