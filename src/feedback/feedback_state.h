// What the reporter reads from an instance: its product name and version and the name
// its host goes by in reports.
#pragma once

#include <string>

namespace korven::feedback {

// The host's name where no format adapter gave one.
inline constexpr char kUnnamedHost[] = "Host";

struct FeedbackState {
    std::string productName;
    std::string productVersion;
    std::string hostName = kUnnamedHost;
};

}  // namespace korven::feedback
