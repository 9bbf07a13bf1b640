// Everything one report's submission needs, copied out of the instance on the editor's
// thread so the worker can outlive the instance, its editor and the report.
#pragma once

#include <string>

namespace korven::feedback {

struct FeedbackJob {
    std::string productName;
    std::string productVersion;
    std::string hostName;
    std::string relayUrl;    // [Feedback] RelayUrl; empty: no relay post
    std::string machineId;
    std::string reportId;
    std::string shieldLog;   // the shield log tail, already JSON-escaped
    bool developerMode = false;
    bool submitPermitted = false;  // the cooldown gate's answer for this report
};

}  // namespace korven::feedback
