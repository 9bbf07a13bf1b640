// The one failure the tool reports to the user: a clear line on stderr and exit code 2.
#pragma once

#include <stdexcept>
#include <string>

namespace korven::render {

class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int kExitBadInput = 2;

}  // namespace korven::render
