#include "editor/editor_timer.h"

#include <cmath>

#include "editor/editor_host.h"
#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/gestures.h"
#include "editor/value_entry.h"
#include "model/plugin_model.h"

namespace korven::editor {
namespace {

// A host that stops the audio suspends the effect or simply stops calling it; either
// way no block arrives. After this long without one the audio counts as stopped.
constexpr uint64_t kAudioStopMs = 200;

void watchBlocks(EditorState& ed, uint32_t blocks, uint64_t now) {
    if (!ed.blockClockStarted || blocks != ed.blocksSeen) {
        ed.blocksSeen = blocks;
        ed.blocksSeenAt = now;
        ed.blockClockStarted = true;
    }
    ed.audioStopped = now - ed.blocksSeenAt >= kAudioStopMs;
}

// True when a value the shown frame was drawn with has changed since: the host's
// setParameter, a program change or the shield, all made while nothing moved.
bool shownFrameIsStale(const EditorPort& plugin) {
    const EditorState::DrawnWith& drawn = plugin.editorState().drawnWith;
    if (!drawn.valid) return false;
    const PluginModel& model = plugin.model();
    if (drawn.program != model.currentProgram.load(std::memory_order_relaxed)) return true;
    if (drawn.tripped != plugin.tripped()) return true;
    for (int i = 0; i < kNumParams; ++i)
        if (drawn.params[i] != model.param(i)) return true;
    return false;
}

// Takes the first idle slot; with all four busy the hit gets no ring. At 3.5 units a tick the
// radius passes 104 on the 11th tick (106.5), with alpha still at 70.
void startRipple(EditorState& ed) {
    for (Ripple& ripple : ed.ripples) {
        if (ripple.active) continue;
        ripple.radius = 68.0f;
        ripple.maxRadius = 104.0f;
        ripple.alpha = 180.0f;
        ripple.active = true;
        return;
    }
}

}  // namespace

void onEditorTimer(EditorPort& plugin, EditorHost& host) {
    EditorState& ed = plugin.editorState();
    const dsp::MeterFeed& meters = plugin.model().engine.meters;

    const uint64_t now = host.tickCount();
    expireValueEntry(ed.valueEntry, now);
    endPausedWheelBurst(plugin, now);
    watchBlocks(ed, plugin.audioBlockCount(), now);

    // A stopped audio's last meter values are stale: they read as silence. A hit latched
    // before it stopped is taken all the same, so that it cannot fire later.
    const bool stopped = ed.audioStopped;
    const float latched = plugin.takeTransientHit();
    const float hit = stopped ? 0.0f : latched;
    const bool audioActive = !stopped && (!plugin.model().engine.sleep.asleep.load(std::memory_order_relaxed) ||
                                          meters.inPeakL.load(std::memory_order_relaxed) > 0.0005f ||
                                          meters.outPeakL.load(std::memory_order_relaxed) > 0.0005f || hit > 0.0f);

    const float gainTarget = stopped ? 0.0f : meters.appliedGainDb.load(std::memory_order_relaxed);
    const float gainCoefficient = std::fabs(gainTarget) > std::fabs(ed.smoothedGainDb) ? 0.55f : 0.25f;
    ed.smoothedGainDb += (gainTarget - ed.smoothedGainDb) * gainCoefficient;
    if (std::fabs(ed.smoothedGainDb) < 0.02f && std::fabs(gainTarget) < 0.02f) ed.smoothedGainDb = 0.0f;

    const float surgeTarget = stopped ? 0.0f : meters.transientSurge.load(std::memory_order_relaxed);
    const float surgeCoefficient = surgeTarget > ed.smoothedSurge ? 0.55f : 0.25f;
    ed.smoothedSurge += (surgeTarget - ed.smoothedSurge) * surgeCoefficient;
    if (ed.smoothedSurge < 0.005f && surgeTarget < 0.005f) ed.smoothedSurge = 0.0f;

    bool rippling = false;
    for (const Ripple& ripple : ed.ripples) rippling = rippling || ripple.active;
    const bool moving = audioActive || ed.dragKnob >= 0 || rippling || std::fabs(ed.smoothedGainDb) >= 0.02f ||
                        ed.smoothedSurge >= 0.005f || (ed.valueEntry.target >= 0 && !ed.valueEntry.text.empty());

    if (!moving) {
        // At rest only a change from outside is painted (the partial redraw keeps it cheap).
        if (!ed.wasAnimating && !shownFrameIsStale(plugin)) return;
        ed.wasAnimating = false;
        host.invalidate();
        return;
    }

    if (hit > 0.0f) {
        ed.spinSpeed = 3.0f;
        startRipple(ed);
    } else {
        ed.spinSpeed += (0.35f - ed.spinSpeed) * 0.08f;
    }
    ed.spinAngleOuter = std::fmod(ed.spinAngleOuter + ed.spinSpeed * 1.2f, 360.0f);
    ed.spinAngleInner = std::fmod(ed.spinAngleInner - ed.spinSpeed * 1.6f + 360.0f, 360.0f);
    for (Ripple& ripple : ed.ripples) {
        if (!ripple.active) continue;
        ripple.radius += 3.5f;
        ripple.alpha -= 10.0f;
        if (ripple.alpha <= 0.0f || ripple.radius >= ripple.maxRadius) ripple.active = false;
    }
    ed.wasAnimating = true;
    host.invalidate();
}

}  // namespace korven::editor
