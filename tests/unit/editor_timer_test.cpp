// The editor's 25 ms tick with a fake clock and window: repaint while anything moves,
// exactly one more when it comes to rest, ripples, spin and the typed-text timeout.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "editor/editor_timer.h"
#include "editor/frame.h"
#include "editor/visuals.h"
#include "format/vst2/vst2_effect.h"
#include "instance/plugin_instance.h"
#include "recording_canvas.h"
#include "support/fake_editor_host.h"

namespace korven::editor {

using namespace korven::draw;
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
    bool blocksArrive = false;  // the host calls processReplacing between ticks
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            if (blocksArrive) inst->audioBlocks.store(inst->audioBlocks.load() + 1);
            host.now += 25;
            onEditorTimer(*inst, host);
        }
    }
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
    blocksArrive = true;
    inst->engine.sleep.asleep = false;
    meters().appliedGainDb = -6.0f;
    meters().transientSurge = 0.4f;
    tick(40);
    EXPECT_EQ(host.invalidations, 40);

    // The engine falls asleep and clears its meters (the host still calls it); the
    // smoothed values decay.
    inst->engine.sleep.asleep = true;
    meters().appliedGainDb = 0.0f;
    meters().transientSurge = 0.0f;
    int ticks = 0;
    int lastMoving = 0;
    host.invalidations = 0;
    while (ticks < 400) {
        ++ticks;
        tick();
        if (host.invalidations == ticks) lastMoving = ticks;
        if (!inst->editor.wasAnimating) break;
    }
    ASSERT_LT(ticks, 400);
    EXPECT_GT(lastMoving, 1);  // the decay took some ticks, each one repainted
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


// The audio stops in the two ways a host stops it: it suspends the effect, or it simply
// calls no more. Either way the editor soon shows no signal and stops painting; when
// blocks come again it moves again. Real blocks go through the record's entry function.
class AudioStopTest : public ::testing::Test {
protected:
    std::unique_ptr<vst2::Vst2Effect> fx = std::make_unique<vst2::Vst2Effect>(nullptr);
    PluginInstance* inst = &fx->instance;
    FakeEditorHost host = clockAt(100000);
    std::vector<float> left = std::vector<float>(512), right = std::vector<float>(512);
    long long sample = 0;

    // 512 frames of a sharp click every 1024 frames over quiet noise.
    void block() {
        for (size_t i = 0; i < left.size(); ++i, ++sample) {
            // In the second block of each tick, the one whose meters the tick reads.
            const long long phase = (sample + 512) % 1024;
            const float click = phase < 200 ? 0.9f * std::exp(-static_cast<float>(phase) / 10.0f) : 0.0f;
            const float noise = 0.001f * static_cast<float>((sample * 7919) % 101 - 50) / 50.0f;
            left[i] = right[i] = click + noise;
        }
        std::vector<float> outL(512), outR(512);
        float* in[] = {left.data(), right.data()};
        float* out[] = {outL.data(), outR.data()};
        fx->effect.processReplacing(&fx->effect, in, out, 512);
    }
    int tick() {
        const int before = host.invalidations;
        host.now += 25;
        onEditorTimer(*inst, host);
        return host.invalidations - before;
    }
    struct Shown {
        bool hitPill = false, inBar = false, outBar = false, scopeRaised = false;
        bool any() const { return hitPill || inBar || outBar || scopeRaised; }
    };
    Shown shown() {
        RecordingCanvas canvas;
        drawFrame(canvas, *inst);
        Shown s;
        for (const DrawOp& op : canvas.ops) {
            if (op.kind == DrawOp::Text && op.text == u"TRANSIENT HIT") s.hitPill = true;
            // The bars are drawn over their tracks, from the same corner.
            if (op.kind == DrawOp::FillRect && op.rect.x == 892.0f && op.rect.w < 202.0f) {
                if (op.rect.y == 608.0f) s.inBar = true;
                if (op.rect.y == 628.0f) s.outBar = true;
            }
            if (op.kind == DrawOp::Polyline)
                for (const PointF& p : op.points) s.scopeRaised = s.scopeRaised || p.y != 500.0f;
        }
        return s;
    }
};

TEST_F(AudioStopTest, SuspendedOrSilentHostLeavesTheEditorAtRest) {
    for (const bool suspend : {true, false}) {
        SCOPED_TRACE(suspend ? "suspended" : "no more blocks");
        fx = std::make_unique<vst2::Vst2Effect>(nullptr);
        inst = &fx->instance;
        sample = 0;
        bool hitSeen = false;
        for (int i = 0; i < 80; ++i) {
            block();
            block();
            ASSERT_EQ(tick(), 1);
            hitSeen = hitSeen || shown().hitPill;
        }
        ASSERT_TRUE(hitSeen);
        ASSERT_TRUE(shown().inBar && shown().outBar && shown().scopeRaised);

        if (suspend) fx->effect.dispatcher(&fx->effect, vst::effMainsChanged, 0, 0, nullptr, 0.0f);
        // 200 ms without a block, then the smoothing's decay and one last frame.
        int painted = 0;
        for (int i = 0; i < 40; ++i) painted += tick();
        EXPECT_GT(painted, 0);
        const Shown rest = shown();
        EXPECT_FALSE(rest.hitPill);
        EXPECT_FALSE(rest.inBar);
        EXPECT_FALSE(rest.outBar);
        EXPECT_FALSE(rest.scopeRaised);
        painted = 0;
        for (int i = 0; i < 200; ++i) painted += tick();
        EXPECT_EQ(painted, 0);

        block();
        EXPECT_EQ(tick(), 1);  // it moves again with the next block
    }
}

}  // namespace
}  // namespace korven::editor
