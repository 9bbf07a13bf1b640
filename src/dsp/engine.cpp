// Sample-rate setup: the one operation that resets the whole engine.
#include "dsp/engine.h"

#include <cmath>

#include "dsp/detector.h"
#include "dsp/focus_filter.h"

namespace korven::dsp {

void setSampleRate(EngineState& state, const ParamArray& params, float rate) {
    // A non-finite rate would freeze the trackers; it is refused like a rate of 8000 or less.
    state.sampleRate = (rate > 8000.0f && std::isfinite(rate)) ? rate : 44100.0f;
    designFocusTable(state.detector.focusDesigns, state.sampleRate);
    resetDetector(state.detector);
    state.sleep.silentFrames = 0;
    state.sleep.asleep.store(true, std::memory_order_relaxed);
    state.sleep.metersCleared = false;
    const float focus = params[kFocus].load(std::memory_order_relaxed);
    if (choice4(focus) != 0) designFocusFilter(state, focus);
}

}  // namespace korven::dsp
