// Focus-filter design: band-pass or high-pass biquads (audio-EQ cookbook forms in
// float32) that restrict detection to one frequency region.
#pragma once

#include "dsp/engine_state.h"

namespace korven::dsp {

enum FocusChoice : int { kFocusWide = 0, kFocusLowPunch = 1, kFocusSnareMid = 2, kFocusHiCrisp = 3 };

struct BiquadCoefficients {
    float b0, b1, b2, a1, a2;
};

// Coefficients for a non-"Wide" choice at rate fs (44100 when fs <= 0).
BiquadCoefficients focusCoefficients(int focusChoice, float fs);

}  // namespace korven::dsp
