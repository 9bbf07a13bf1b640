// A run of editor frames through the view as a window drives it: at rest, a hover, a
// knob drag, transient hits with meters, scope and ripples, meters falling to rest, a
// typed value, the shield overlay and the compact size. After every paint the caller
// compares the frame the view composed (redrawn only where it changed) with the same
// state drawn whole the old way: the static layer copied, then every widget drawn.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "busy_frame.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/frame.h"
#include "editor/value_entry.h"
#include "instance/plugin_instance.h"
#include "support/fake_editor_host.h"

namespace korven::testing {

// Calls check(step name, client width, client height) after each paint.
inline void playFrameSequence(PluginInstance& inst, editor::ViewSurfaces& surfaces,
                              const std::function<void(const std::string&, int, int)>& check) {
    editor::EditorView view(inst);
    testhost::FakeEditorHost host;
    host.now = 1000;
    int w = 1140, h = 700;
    auto at = [&](float base) { return static_cast<int>(base * inst.editor.uiScale); };
    auto frame = [&](const std::string& name) {
        view.paint(surfaces, w, h, {0, 0, w, h});
        check(name, w, h);
    };
    auto tick = [&](const std::string& name) {
        host.now += 25;
        view.tick(host);
        frame(name);
    };

    frame("rest");
    frame("rest, painted again");
    view.mouseMove(host, at(226), at(296));
    frame("hover over PERIOD");
    view.leftButtonDown(host, at(226), at(296));
    for (int i = 1; i <= 4; ++i) {
        view.mouseMove(host, at(226), at(296 - 9.0f * i));
        tick("drag of PERIOD, step " + std::to_string(i));
    }
    view.leftButtonUp(host);
    view.mouseMove(host, at(700), at(690));
    frame("drag released");

    for (int n = 0; n < 14; ++n) {
        feedBusyAudio(inst, n);
        tick("audio with transient hits, frame " + std::to_string(n));
    }
    auto& m = inst.engine.meters;
    inst.engine.sleep.asleep.store(true);
    for (int n = 0; n < 10; ++n) {
        for (auto* peak : {&m.inPeakL, &m.inPeakR, &m.outPeakL, &m.outPeakR}) peak->store(peak->load() * 0.5f);
        m.transientSurge.store(0.0f);
        m.appliedGainDb.store(0.0f);
        tick("meters falling, frame " + std::to_string(n));
    }
    for (auto* peak : {&m.inPeakL, &m.inPeakR, &m.outPeakL, &m.outPeakR}) peak->store(0.0f);
    for (int n = 0; n < 40 && inst.editor.wasAnimating; ++n) tick("coming to rest");

    view.leftButtonDown(host, at(914), at(466));  // OUT GAIN: a click aims the typed value
    view.leftButtonUp(host);
    for (int key : {editor::winkey::kOemMinus, int{'6'}, editor::winkey::kOemPeriod, int{'5'}}) {
        view.keyDown(host, key);
        tick("typed value, key " + std::to_string(key));
    }

    inst.trip();
    frame("shield overlay");
    for (int n = 0; n < 3; ++n) {
        feedBusyAudio(inst, 20 + n);
        tick("shield overlay over moving audio, frame " + std::to_string(n));
    }
    inst.clearTrip();
    frame("shield reset");

    view.leftButtonDown(host, at(1098), at(25));  // the amber dot: compact size
    ASSERT_FALSE(host.resizes.empty());
    w = host.resizes.back().width;
    h = host.resizes.back().height;
    frame("compact size");
    for (int n = 0; n < 8; ++n) {
        feedBusyAudio(inst, 40 + n);
        tick("compact, audio frame " + std::to_string(n));
    }
    view.mouseMove(host, at(94), at(296));
    frame("compact, hover over SENSITIVITY");
}

// Largest difference of one channel between two frames, and how many pixels differ.
struct FrameDifference {
    int largest = 0;
    long pixels = 0;
    int x = -1, y = -1;  // where the largest is
};

inline FrameDifference compareFrames(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width) {
    FrameDifference d;
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        ++d.pixels;
        for (int shift = 0; shift < 32; shift += 8) {
            const int delta = std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
            if (delta > d.largest) {
                d.largest = delta;
                d.x = static_cast<int>(i % static_cast<size_t>(width));
                d.y = static_cast<int>(i / static_cast<size_t>(width));
            }
        }
    }
    return d;
}

}  // namespace korven::testing
