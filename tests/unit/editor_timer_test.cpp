// The editor's 25 ms tick with a fake clock and window: repaint while anything moves,
// exactly one more when it comes to rest, ripples, spin and the typed-text timeout.
#include <gtest/gtest.h>

#include <memory>

#include "editor/editor_timer.h"
#include "editor/visuals.h"
#include "plugin/plugin_instance.h"
#include "recording_canvas.h"
#include "support/fake_editor_host.h"

namespace korven::editor {
namespace {

using testhost::FakeEditorHost;

FakeEditorHost clockAt(uint64_t now) {
    FakeEditorHost host;
    host.now = now;
    return host;
}

class TimerTest : public ::testing::Test {
protected:
    std::unique_ptr<PluginInstance> inst = std::make_unique<PluginInstance>(nullptr);
    FakeEditorHost host = clockAt(100000);
    dsp::MeterFeed& meters() { return inst->engine.meters; }
    // The clock moves before the callback runs, so the first tick already sees a time 25 ms after
    // the starting one.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            host.now += 25;
            onEditorTimer(*inst, host);
        }
    }
    // Counts the stroked ellipses of one freshly drawn frame. This equals the number of visible
    // ripples only as long as drawMonolith strokes no other ellipse.
    int ringsDrawn() {
        RecordingCanvas canvas;
        drawMonolith(canvas, *inst);
        int rings = 0;
        for (const DrawOp& op : canvas.ops) rings += op.kind == DrawOp::StrokeEllipse;
        return rings;
    }
};

TEST_F(TimerTest, RestingEditorNeverRepaints) {
    tick(200);
    EXPECT_EQ(host.invalidations, 0);
}

TEST_F(TimerTest, RepaintsFortyTimesASecondWhileAudioFlowsThenOnceMore) {
    inst->engine.sleep.asleep = false;
    meters().appliedGainDb = -6.0f;
    meters().transientSurge = 0.4f;
    // 40 ticks of 25 ms make one second, with a repaint on each.
    tick(40);
    EXPECT_EQ(host.invalidations, 40);

    // The engine falls asleep and clears its meters; the smoothed values decay.
    inst->engine.sleep.asleep = true;
    meters().appliedGainDb = 0.0f;
    meters().transientSurge = 0.0f;
    int ticks = 0;
    int lastMoving = 0;
    // Restarted so that it can be compared with ticks: the two stay equal only while every tick so
    // far has repainted.
    host.invalidations = 0;
    // The bound of 400 ticks, ten seconds, turns a decay that never settles into a failure instead
    // of an endless loop.
    while (ticks < 400) {
        ++ticks;
        tick();
        if (host.invalidations == ticks) lastMoving = ticks;
        // wasAnimating drops on the tick that paints the final frame, so that frame is already
        // counted when the loop ends.
        if (!inst->editor.wasAnimating) break;
    }
    ASSERT_LT(ticks, 400);
    EXPECT_GT(lastMoving, 1);  // the decay took some ticks, each one repainted
    // Exactly zero, not merely small: taking off a quarter per tick only approaches zero, and a
    // leftover would keep the editor from resting.
    EXPECT_EQ(inst->editor.smoothedGainDb, 0.0f);
    EXPECT_EQ(inst->editor.smoothedSurge, 0.0f);
    const int atRest = host.invalidations;
    EXPECT_EQ(atRest, ticks);  // including the one final frame
    tick(200);
    EXPECT_EQ(host.invalidations, atRest);
}

// A rising value covers 55% of the remaining distance per tick, a falling one 25%: 0 to 10 gives
// 5.5, then 5.5 towards 0 gives 4.125.
TEST_F(TimerTest, SmoothingRisesFastAndFallsSlowly) {
    meters().appliedGainDb = 10.0f;
    tick();
    EXPECT_FLOAT_EQ(inst->editor.smoothedGainDb, 5.5f);
    meters().appliedGainDb = 0.0f;
    tick();
    EXPECT_FLOAT_EQ(inst->editor.smoothedGainDb, 5.5f - 5.5f * 0.25f);
    meters().transientSurge = 1.0f;
    tick();
    EXPECT_FLOAT_EQ(inst->editor.smoothedSurge, 0.55f);
}

// A ripple starts at radius 68 and grows by 3.5 in the very tick that starts it, hence 71.5 at the
// first look. The tenth frame shows 103, still within 104; the next step reaches 106.5 and ends
// the ripple before it is drawn again.
TEST_F(TimerTest, HitStartsARippleDrawnInTenFrames) {
    meters().transientHit = 1.0f;
    tick();
    // The tick resets the hit to zero, so one hit starts one ripple; the second slot staying idle
    // at the end confirms it.
    EXPECT_EQ(meters().transientHit.load(), 0.0f);  // taken
    const Ripple& r = inst->editor.ripples[0];
    ASSERT_TRUE(r.active);
    EXPECT_FLOAT_EQ(r.radius, 71.5f);
    EXPECT_FLOAT_EQ(r.alpha, 170.0f);
    EXPECT_FLOAT_EQ(r.maxRadius, 104.0f);
    EXPECT_FLOAT_EQ(inst->editor.spinSpeed, 3.0f);
    int frames = ringsDrawn();
    for (int i = 0; i < 20; ++i) {
        tick();
        frames += ringsDrawn();
    }
    EXPECT_EQ(frames, 10);
    EXPECT_FALSE(r.active);
    EXPECT_FLOAT_EQ(r.radius, 71.5f + 10 * 3.5f);
    EXPECT_FALSE(inst->editor.ripples[1].active);
}

TEST_F(TimerTest, FifthRippleNeverStartsButTheSpinStillJumps) {
    for (int i = 0; i < 4; ++i) {
        meters().transientHit = 1.0f;
        tick();
    }
    for (const Ripple& r : inst->editor.ripples) EXPECT_TRUE(r.active);
    const float oldest = inst->editor.ripples[0].radius;
    // Lowered by hand so that the jump back to 3 must come from the fifth hit.
    inst->editor.spinSpeed = 1.0f;
    meters().transientHit = 1.0f;
    tick();
    EXPECT_FLOAT_EQ(inst->editor.ripples[0].radius, oldest + 3.5f);  // advanced, not restarted
    // Started on the fourth tick and advanced on that one and the fifth: 75.
    EXPECT_FLOAT_EQ(inst->editor.ripples[3].radius, 68.0f + 2 * 3.5f);
    EXPECT_FLOAT_EQ(inst->editor.spinSpeed, 3.0f);
}

TEST_F(TimerTest, SpinDecaysTowardsItsCruisingSpeed) {
    inst->engine.sleep.asleep = false;
    inst->editor.spinAngleInner = 0.0f;
    tick();
    // Each tick closes 8% of the gap to 0.35, so 0.5 becomes 0.488. The angles below use this new
    // speed, so it has to be updated before they are turned.
    const float speed = 0.5f + (0.35f - 0.5f) * 0.08f;
    EXPECT_FLOAT_EQ(inst->editor.spinSpeed, speed);
    EXPECT_FLOAT_EQ(inst->editor.spinAngleOuter, speed * 1.2f);
    // The inner ring turns backwards, and from 0 it wraps to about 359.22 instead of going
    // negative.
    EXPECT_FLOAT_EQ(inst->editor.spinAngleInner, 360.0f - speed * 1.6f);
}

TEST_F(TimerTest, TypedTextExpiresAfterEightSeconds) {
    inst->editor.valueEntry = ValueEntry{2, "12", host.now};
    const uint64_t typed = host.now;
    // Set one tick short, because tick() adds the missing 25 ms before the timer runs.
    host.now = typed + 8000 - 25;
    tick();  // exactly 8000 ms: kept, and the pending text keeps the editor repainting
    EXPECT_EQ(inst->editor.valueEntry.text, "12");
    EXPECT_EQ(host.invalidations, 1);
    tick();  // 8025 ms
    EXPECT_EQ(inst->editor.valueEntry.text, "");
    EXPECT_EQ(inst->editor.valueEntry.lastKeyTick, 0u);
    // Only the text and its time are cleared; the entry still points at the same target.
    EXPECT_EQ(inst->editor.valueEntry.target, 2);
    EXPECT_EQ(host.invalidations, 2);  // the last frame that removes the box
    tick(10);
    EXPECT_EQ(host.invalidations, 2);
}

TEST_F(TimerTest, DragKeepsTheEditorMoving) {
    // Nothing else is moving here, so the drag alone must cause a repaint on each tick.
    inst->editor.dragKnob = 3;
    tick(5);
    EXPECT_EQ(host.invalidations, 5);
}

}  // namespace
}  // namespace korven::editor
