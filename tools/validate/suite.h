// A suite's figures and failures, printed as they come; the first few failures of each
// suite are shown in full, the rest only counted.
#pragma once

#include <cstddef>
#include <string>

#include "state_text_shape.h"

namespace korven::validate {

class PluginModule;

class Suite {
public:
    explicit Suite(std::string name);

    void figure(const std::string& text) const;
    void fail(const std::string& what);
    // Counts a check; a false condition is a failure described by what.
    bool check(bool condition, const std::string& what);

    const std::string& name() const { return name_; }
    size_t checks() const { return checks_; }
    size_t failures() const { return failures_; }

private:
    std::string name_;
    size_t checks_ = 0;
    size_t failures_ = 0;
};

}  // namespace korven::validate
