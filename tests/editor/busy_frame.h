// A frame with everything moving: scope traces, meters, a ripple, typed text. Shared by
// the window test, the off-screen render test, the frame benchmarks and the picture
// comparison of whole and partial frames.
#pragma once

#include <cmath>

#include "editor/layout.h"
#include "instance/plugin_instance.h"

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
    ed.hoverKnob = editor::knobOf(kOutGain);
}

// What the audio thread publishes in the 25 ms before frame n of a busy stretch: meters
// that swing, about 34 new scope points (one per 32 samples at 44.1 kHz) and a transient
// hit every twelfth frame. The editor's timer then smooths and animates from it.
inline void feedBusyAudio(PluginInstance& inst, int n) {
    inst.audioBlocks.store(inst.audioBlocks.load() + 1);  // blocks arrived: the audio runs
    inst.engine.sleep.asleep.store(false);
    auto& m = inst.engine.meters;
    const float swing = 0.5f + 0.4f * std::sin(static_cast<float>(n) * 0.37f);
    m.inPeakL.store(0.7f * swing);
    m.inPeakR.store(0.6f * swing);
    m.outPeakL.store(0.9f * swing);
    m.outPeakR.store(0.8f * swing);
    m.transientSurge.store(n % 12 < 3 ? 0.8f : 0.1f);
    m.appliedGainDb.store(6.0f * std::sin(static_cast<float>(n) * 0.21f));
    if (n % 12 == 0) m.transientHit.store(1.0f);
    auto& scope = inst.engine.scope;
    int w = scope.scopeWriteIndex.load();
    for (int i = 0; i < 34; ++i) {
        const int k = n * 34 + i;
        scope.scopeIn[w].store(0.3f + 0.25f * std::sin(static_cast<float>(k) * 0.11f));
        scope.scopeDelta[w].store(k % 40 < 4 ? 0.9f : 0.05f);
        w = (w + 1) % 512;
    }
    scope.scopeWriteIndex.store(w);
}

}  // namespace korven::testing
