/*
 * Moves the editor's animation on by one step per call and asks the host to repaint when the
 * picture may have changed. Smoothed meter values, ring positions and spin angles live in
 * EditorState, so each step continues from the last. The meters are smoothed first, since the test
 * for movement reads the results; only a tick with movement goes on to turn the monolith and grow
 * its rings.
 */
#include "editor/editor_timer.h"

#include <cmath>

#include "editor/editor_host.h"
#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/value_entry.h"
#include "plugin/model/plugin_model.h"

namespace korven::editor {
namespace {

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

    expireValueEntry(ed.valueEntry, host.tickCount());

    const float hit = plugin.takeTransientHit();
    const bool audioActive = !plugin.model().engine.sleep.asleep.load(std::memory_order_relaxed) ||
                             meters.inPeakL.load(std::memory_order_relaxed) > 0.0005f ||
                             meters.outPeakL.load(std::memory_order_relaxed) > 0.0005f || hit > 0.0f;

    const float gainTarget = meters.appliedGainDb.load(std::memory_order_relaxed);
    // Magnitudes are compared, so a cut rises as fast as a boost: from 0 towards -6 dB the first
    // tick gives -3.3, while going back from -6 to 0 gives -4.5.
    const float gainCoefficient = std::fabs(gainTarget) > std::fabs(ed.smoothedGainDb) ? 0.55f : 0.25f;
    ed.smoothedGainDb += (gainTarget - ed.smoothedGainDb) * gainCoefficient;
    if (std::fabs(ed.smoothedGainDb) < 0.02f && std::fabs(gainTarget) < 0.02f) ed.smoothedGainDb = 0.0f;

    const float surgeTarget = meters.transientSurge.load(std::memory_order_relaxed);
    const float surgeCoefficient = surgeTarget > ed.smoothedSurge ? 0.55f : 0.25f;
    ed.smoothedSurge += (surgeTarget - ed.smoothedSurge) * surgeCoefficient;
    if (ed.smoothedSurge < 0.005f && surgeTarget < 0.005f) ed.smoothedSurge = 0.0f;

    bool rippling = false;
    for (const Ripple& ripple : ed.ripples) rippling = rippling || ripple.active;
    const bool moving = audioActive || ed.dragKnob >= 0 || rippling || std::fabs(ed.smoothedGainDb) >= 0.02f ||
                        ed.smoothedSurge >= 0.005f || (ed.valueEntry.target >= 0 && !ed.valueEntry.text.empty());

    if (!moving) {
        // Cleared before the closing repaint, so further ticks at rest return without one.
        if (!ed.wasAnimating) return;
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
    // Adding 360 keeps the backward turn from going negative: 1 - 4.8 + 360 gives 356.2.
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
