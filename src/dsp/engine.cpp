// Placeholder block procedure until the engine lands: a dry copy, so hosts hear the input.
#include "dsp/engine.h"

#include <cstring>

namespace korven::dsp {

void designFocusFilter(EngineState&, float) {}

void setSampleRate(EngineState& state, const ParamArray&, float rate) {
    state.sampleRate = rate > 8000.0f ? rate : 44100.0f;
}

void processBlock(EngineState&, const ParamArray&, bool, float* const* inputs, float* const* outputs, int n) {
    float* out0 = outputs[0];
    float* out1 = outputs[1] ? outputs[1] : out0;
    const float* in0 = inputs ? inputs[0] : nullptr;
    const float* in1 = (inputs && inputs[1]) ? inputs[1] : in0;
    const size_t bytes = static_cast<size_t>(n) * sizeof(float);
    if (in0 == nullptr) {
        std::memset(out0, 0, bytes);
        if (out1 != out0) std::memset(out1, 0, bytes);
        return;
    }
    if (out0 != in0) std::memmove(out0, in0, bytes);
    if (out1 != in1 && out1 != out0) std::memmove(out1, in1, bytes);
}

}  // namespace korven::dsp
