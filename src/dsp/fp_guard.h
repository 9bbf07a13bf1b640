// Flush-to-zero and denormals-are-zero for the length of one audio call, so decaying
// trackers and filter states never fall into slow denormal arithmetic. The caller's
// control word comes back on every way out, including an exception.
#pragma once

#include <xmmintrin.h>

namespace korven::dsp {

constexpr unsigned kMxcsrFlushToZero = 0x8000u;
constexpr unsigned kMxcsrDenormalsAreZero = 0x0040u;

class DenormalGuard {
public:
    DenormalGuard() : saved_(_mm_getcsr()) {
        _mm_setcsr(saved_ | kMxcsrFlushToZero | kMxcsrDenormalsAreZero);
    }
    ~DenormalGuard() { _mm_setcsr(saved_); }
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
    unsigned saved_;
};

}  // namespace korven::dsp
