// A suite's figures and failures, printed as they come; the first few failures of each
// suite are shown in full, the rest only counted.
#pragma once

#include <cstddef>
#include <string>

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

// True when text is a whole state text of this plug-in: the prefix, a program index in
// 0..programs-1 and seventeen values in 0..1 written with six decimals, each with its comma.
bool wellFormedState(const char* text, size_t length, int programs);

}  // namespace korven::validate
