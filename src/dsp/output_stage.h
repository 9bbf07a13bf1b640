// The curves after the gain law: the drive characters applied to the delta signals and
// the soft clipper of the full signal.
#pragma once

#include <cmath>

#include "dsp/block_settings.h"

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

// The gain law's base-10 power, from dB.
inline float gainFromDb(float db) { return db == 0.0f ? 1.0f : std::pow(10.0f, db / 20.0f); }

}  // namespace korven::dsp
