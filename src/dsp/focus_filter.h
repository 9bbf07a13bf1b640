// Focus-filter design: band-pass or high-pass biquads (audio-EQ cookbook forms in
// float32) that restrict detection to one frequency region.
#pragma once

#include "dsp/engine_state.h"

namespace korven::dsp {

enum FocusChoice : int { kFocusWide = 0, kFocusLowPunch = 1, kFocusSnareMid = 2, kFocusHiCrisp = 3 };

// Coefficients for a non-"Wide" choice at rate fs (44100 when fs <= 0).
BiquadCoefficients focusCoefficients(int focusChoice, float fs);

// The three designs at rate fs into the table; entry 0 stays pass-through.
void designFocusTable(FocusDesigns& designs, float fs);

// The design the detector filters with while Focus is not "Wide". The audio thread takes it
// once per chunk: one load of the index, then a table entry no block ever sees rewritten.
inline const BiquadCoefficients& activeFocusDesign(const DetectorState& d) {
    return d.focusDesigns.entry[d.focusDesign.load(std::memory_order_relaxed) & 3];
}

}  // namespace korven::dsp
