// The transient-shaping engine: sample-rate setup, focus-filter design and the block
// procedure. No allocation, no locks and no operating-system calls on this path.
#pragma once

#include <atomic>

#include "common/parameter_ids.h"
#include "dsp/engine_state.h"

namespace korven::dsp {

using ParamArray = std::atomic<float>[kNumParams];

// Designs both focus-filter sections for the given Focus value at the state's sample
// rate, by selecting that choice's entry of the design table with one atomic store (safe
// while a block runs on another thread). "Wide" leaves the design as it is; the state
// words are never touched.
void designFocusFilter(EngineState& state, float focusValue);

// Takes finite rates above 8000 Hz (anything else means 44100), designs the table of focus
// designs for that rate, resets trackers, filter state and sleep state, and designs the
// focus filter when Focus is not "Wide". Only while no block is processed.
void setSampleRate(EngineState& state, const ParamArray& params, float rate);

// One host block. inputs/outputs are arrays of two channel pointers; n >= 1 and
// outputs[0] non-null (the entry function checks). shieldTripped makes the block a dry copy.
// Buffers may be shared (in place); a null second input or output means mono. A non-finite
// input sample is taken as 0 throughout. Runs with flush-to-zero and denormals-are-zero
// and gives the caller's floating-point control word back.
void processBlock(EngineState& state, const ParamArray& params, bool shieldTripped,
                  float* const* inputs, float* const* outputs, int n);

}  // namespace korven::dsp
