// What the reporter reads from an instance: its product name and version.
#pragma once

#include <string>

namespace korven::feedback {

struct FeedbackState {
    std::string productName;
    std::string productVersion;
};

}  // namespace korven::feedback
