// The curves after the gain law: the drive characters applied to the delta signals and
// the soft clipper of the full signal.
#pragma once

#include <cmath>
#include <limits>

#include "dsp/block_settings.h"
#include "dsp/simd.h"

namespace korven::dsp {

// The drive character curve of x' = kD·x.
inline float shape(float x, float kD, int character) {
    const float xd = kD * x;
    switch (character) {
        case kCharClean: return xd;
        case kCharTape: return std::tanh(1.25f * xd) / 1.25f;
        case kCharTube: return xd >= 0.0f ? xd / (xd + 1.0f) : xd * (1.0f + 0.25f * xd);
        default: {
            const float c = 1.5f * xd;
            return c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
        }
    }
}

// Above 0.75 in magnitude the level bends smoothly toward 1 and never exceeds it.
inline float softClip(float v) {
    const float a = std::fabs(v);
    if (!(a > 0.75f)) return v;
    const float bent = 0.75f + std::tanh((a - 0.75f) * 4.0f) * 0.25f;
    return v >= 0.0f ? bent : -bent;
}

// shape() on four lanes; "Tape" runs the scalar curve lane by lane (tanh has no vector form here).
inline Vec4 shape4(Vec4 x, float kD, int character) {
    const Vec4 xd = splat<Vec4>(kD) * x;
    switch (character) {
        case kCharClean: return xd;
        case kCharTape: {
            Vec4 out;
            for (int k = 0; k < 4; ++k) out[k] = shape(x[k], kD, kCharTape);
            return out;
        }
        case kCharTube: {
            const Vec4 one = splat<Vec4>(1.0f);
            const Vec4 positive = xd / (xd + one);
            const Vec4 negative = xd * (one + splat<Vec4>(0.25f) * xd);
            return xd >= splat<Vec4>(0.0f) ? positive : negative;
        }
        default: {
            const Vec4 c = splat<Vec4>(1.5f) * xd;
            const Vec4 upper = c > splat<Vec4>(1.0f) ? splat<Vec4>(1.0f) : c;
            return upper < splat<Vec4>(-1.0f) ? splat<Vec4>(-1.0f) : upper;
        }
    }
}

// softClip() on four lanes; the tanh runs only for lanes past the knee.
inline Vec4 softClip4(Vec4 v) {
    const Mask4 past = abs4(v) > splat<Vec4>(0.75f);
    if (!anyLane(past)) return v;
    for (int k = 0; k < 4; ++k) {
        if (past[k]) v[k] = softClip(v[k]);
    }
    return v;
}

// What leaves the chain is always finite, whatever overflowed on the way (input near the
// top of the float range, or the "Tube" curve's unlimited negative side followed by the
// width stage's inf - inf): an infinity becomes the largest float of its sign, a NaN 0.
inline float finiteOrLargest(float x) {
    if (std::isnan(x)) return 0.0f;
    return std::isinf(x) ? std::copysign(std::numeric_limits<float>::max(), x) : x;
}

// The gain law's base-10 power, from dB.
inline float gainFromDb(float db) { return db == 0.0f ? 1.0f : std::pow(10.0f, db / 20.0f); }

}  // namespace korven::dsp
