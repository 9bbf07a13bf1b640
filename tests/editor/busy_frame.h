// A frame with everything moving: scope traces, meters, a ripple, typed text. Shared by
// the window test and the off-screen render test.
#pragma once

#include <cmath>

#include "plugin/plugin_instance.h"

namespace korven::testing {

inline void makeBusy(PluginInstance& inst) {
    auto& scope = inst.engine.scope;
    for (int k = 0; k < 512; ++k) {
        const float phase = static_cast<float>(k % 64) / 64.0f;
        scope.scopeIn[k].store(0.3f + 0.25f * std::sin(phase * 6.2831853f));
        scope.scopeDelta[k].store(phase < 0.1f ? 0.9f : 0.05f);
    }
    scope.scopeWriteIndex.store(100);
    auto& m = inst.engine.meters;
    m.inPeakL.store(0.6f);
    m.inPeakR.store(0.5f);
    m.outPeakL.store(0.8f);
    m.outPeakR.store(0.7f);
    auto& ed = inst.editor;
    ed.smoothedSurge = 0.45f;
    ed.smoothedGainDb = 7.5f;
    ed.spinAngleOuter = 40.0f;
    ed.spinAngleInner = 300.0f;
    ed.ripples[0] = {85.0f, 104.0f, 120.0f, true};
    ed.valueEntry = {4, "-6.5", 1};
    ed.hoverKnob = 3;
}

}  // namespace korven::testing
