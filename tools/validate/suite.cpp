/*
 * Keeps a suite's tallies and prints to stdout; check() leaves a false condition to fail(), which
 * counts both the check and the failure.
 */
#include "suite.h"

#include <cstdio>

namespace korven::validate {

constexpr size_t kShownFailures = 12;

Suite::Suite(std::string name) : name_(std::move(name)) { std::printf("== %s\n", name_.c_str()); }

void Suite::figure(const std::string& text) const {
    std::printf("  %s\n", text.c_str());
    // Buffered lines would be lost if the process crashed later.
    std::fflush(stdout);
}

void Suite::fail(const std::string& what) {
    ++checks_;
    if (++failures_ <= kShownFailures) std::printf("  FAIL %s\n", what.c_str());
    // The 13th failure prints this notice alone; from the 14th on nothing is printed.
    if (failures_ == kShownFailures + 1) std::printf("  (further failures only counted)\n");
    std::fflush(stdout);
}

bool Suite::check(bool condition, const std::string& what) {
    if (!condition) {
        fail(what);
        return false;
    }
    ++checks_;
    return true;
}

}  // namespace korven::validate
