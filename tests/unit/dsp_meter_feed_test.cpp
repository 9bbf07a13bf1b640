/*
 * Pins down what the engine publishes for a display and when it stops publishing. Input levels and
 * the running surge go into a ring of scope points, one for 32 samples, while peaks, surge and
 * applied gain describe the last block and a hit flag stays set until a reader takes it. The sleep
 * cases then feed quiet blocks until the engine clears its trackers and meters and outputs exact
 * zeros. Both the scope counter and the silence count carry over from block to block, so the cases
 * depend on the order and length of the blocks run before a check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dsp/meter_feed.h"
#include "dsp_rig.h"

namespace korven::dsptest {
namespace {

TEST(DspScope, SixteenSampleBlocksGiveAPointEverySecondBlock) {
    EngineRig rig;
    const Samples in = noise(16, 0.5f, 3);
    std::vector<int32_t> indices;
    for (int block = 0; block < 8; ++block) {
        rig.run(in, in);
        indices.push_back(rig.scopeIndex());
    }
    // The counter keeps the remainder between blocks: 16 samples leave the index at 0, 32 make it
    // 1, 48 leave it at 1, and 128 end on 4 with nothing over.
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 1, 2, 2, 3, 3, 4}));
    EXPECT_EQ(rig.state.scope.scopeCounter, 0);
    rig.run(Samples(5, 0.5f), Samples(5, 0.5f));
    EXPECT_EQ(rig.state.scope.scopeCounter, 5);
}

TEST(DspScope, RingAdvanceAt48kHz) {
    EngineRig rig(48000.0f);
    const Stereo second{noise(48000, 0.3f, 4), noise(48000, 0.3f, 5)};
    rig.runBlocks(second, 480);
    // 1500 points per second, wrapping the 512-point ring (about 341 ms).
    EXPECT_EQ(rig.scopeIndex(), 1500 % dsp::kScopePoints);
    // 480 is 15 x 32, so the blocks end exactly on a point and leave no remainder.
    EXPECT_EQ(rig.state.scope.scopeCounter, 0);
}

TEST(DspScope, PointsCarryInputLevelAndTheBlocksRunningSurge) {
    EngineRig rig;
    rig.set(kTrans, 1.0f);
    Stereo in{drums(4096, 700, 8), drums(4096, 1100, 9)};
    // One block of 4096, because the running maximum starts again with the next block and the
    // points would no longer be monotonic.
    rig.run(in);
    // 128 points, slots 0..127, each the block's running maximum of r.
    float previous = 0.0f;
    for (int p = 0; p < 128; ++p) {
        // A point reports the last sample of its group of 32: point 0 is sample 31, point 127 is
        // sample 4095.
        const size_t sample = static_cast<size_t>(p) * 32 + 31;
        EXPECT_EQ(rig.state.scope.scopeIn[p].load(), (std::fabs(in.left[sample]) + std::fabs(in.right[sample])) * 0.5f);
        const float delta = rig.state.scope.scopeDelta[p].load();
        ASSERT_GE(delta, previous) << p;
        previous = delta;
    }
    // The last point falls on the block's last sample, so it has seen the same maximum as the
    // meter.
    EXPECT_EQ(previous, rig.meter(&dsp::MeterFeed::transientSurge));
    EXPECT_GT(previous, 0.2f);
    EXPECT_EQ(rig.meter(&dsp::MeterFeed::transientHit), 1.0f);
}

TEST(DspMeters, PeaksAndSurgeOfTheLastBlock) {
    EngineRig rig;
    Samples left(512, 0.1f), right(512, -0.2f);
    left[77] = -0.6f;
    right[300] = 0.45f;
    // With shaping neutral at the defaults, turning the clipper off makes the output equal the
    // input, so both pairs of peaks must agree.
    rig.set(kSoftClip, 0.0f);
    rig.run(left, right);
    EXPECT_EQ(rig.meter(&dsp::MeterFeed::inPeakL), 0.6f);
    EXPECT_EQ(rig.meter(&dsp::MeterFeed::inPeakR), 0.45f);
    EXPECT_EQ(rig.meter(&dsp::MeterFeed::outPeakL), 0.6f);
    EXPECT_EQ(rig.meter(&dsp::MeterFeed::outPeakR), 0.45f);
    // Surge is measured even though the default Trans setting applies no gain from it.
    EXPECT_GT(rig.meter(&dsp::MeterFeed::transientSurge), 0.5f);
    // The next block starts from zero.
    rig.run(Samples(512, 0.05f), Samples(512, 0.05f));
    EXPECT_EQ(rig.meter(&dsp::MeterFeed::inPeakL), 0.05f);
}

TEST(DspMeters, AppliedGainKeepsTheSignOfTheLargestMagnitude) {
    struct Case { std::vector<float> gains; float expected; };
    const Case cases[] = {
        {{6.0f, -9.0f, 6.0f}, -9.0f}, {{-9.0f, 9.0f}, -9.0f}, {{2.0f, -1.5f, 3.0f}, 3.0f}, {{}, 0.0f}, {{-0.0f}, 0.0f},
    };
    // A tie keeps the earlier gain, so +9 does not replace -9, and a block without gains reads 0.
    for (const Case& c : cases) {
        dsp::BlockMeters meters;
        for (float g : c.gains) meters.noteGain(g);
        EXPECT_EQ(meters.gainDb, c.expected);
    }
    // A transient cut (t = -1): every g is -18 r, so the meter shows -18 times the surge.
    EngineRig rig;
    rig.set(kTrans, 0.0f);
    rig.run(drums(2048, 600, 3), drums(2048, 900, 4));
    EXPECT_LT(rig.meter(&dsp::MeterFeed::appliedGainDb), -1.0f);
    // Exact equality holds because float rounding preserves order: the largest r also gives the
    // largest magnitude of -18 r.
    EXPECT_EQ(rig.meter(&dsp::MeterFeed::appliedGainDb), -18.0f * rig.meter(&dsp::MeterFeed::transientSurge));
}

// A step from silence at `at` in a block of `length` samples, the scope counter at 0.
float hitAfter(size_t length, size_t at, float initialHit) {
    EngineRig rig;
    // Preloading the flag lets a case see whether the engine clears a hit that nobody has taken.
    rig.state.meters.transientHit.store(initialHit);
    Samples in(length, 0.0f);
    for (size_t i = at; i < length; ++i) in[i] = 0.8f;
    rig.run(in, in);
    // Proves the step did raise the surge, so a hit of 0 can be put down to timing.
    EXPECT_GT(rig.meter(&dsp::MeterFeed::transientSurge), 0.2f);
    return rig.meter(&dsp::MeterFeed::transientHit);
}

TEST(DspMeters, HitLatchesOnlyAtAScopePoint) {
    struct Case { size_t length; size_t at; float initial; float expected; };
    const Case cases[] = {
        {40, 35, 0.0f, 0.0f},  // surge after the block's last point (sample 31)
        {64, 35, 0.0f, 1.0f},  // the point at sample 63 carries it
        {40, 20, 0.0f, 1.0f},
        {40, 35, 1.0f, 1.0f},  // the engine never takes a latched hit back
    };
    // A 40-sample block has its single point at sample 31: a step at 20 is seen there, but one at
    // 35 would need the point at 63, which that block never reaches.
    for (const Case& c : cases) EXPECT_EQ(hitAfter(c.length, c.at, c.initial), c.expected) << c.length << " " << c.at;
}

TEST(DspMeters, EditorTakesTheHitByExchange) {
    EngineRig rig;
    rig.run(drums(1024, 1024, 2), drums(1024, 1024, 3));
    // Exchange reads and clears in one atomic step; a separate load and store could erase a hit
    // latched between them.
    ASSERT_EQ(rig.state.meters.transientHit.exchange(0.0f), 1.0f);
    EXPECT_EQ(rig.meter(&dsp::MeterFeed::transientHit), 0.0f);
}

// Wakes the engine, then feeds blocks below the silence level.
class DspSleep : public ::testing::Test {
protected:
    void SetUp() override {
        // Part of the signal stays dry, so an awake engine gives nonzero output even for very
        // quiet input.
        rig.set(kDryWet, 0.3f);
        rig.run(noise(512, 0.5f, 1), noise(512, 0.5f, 2));
        ASSERT_FALSE(rig.asleep());
    }
    // Half the silence level of 1e-6, with opposite signs so that the test must go by magnitude.
    Stereo quiet() { return rig.run(Samples(512, 5e-7f), Samples(512, -5e-7f)); }
    EngineRig rig;
};

TEST_F(DspSleep, FallsAsleepAfterFiftySilentBlocksWithExactZeros) {
    // 49 blocks are 25,088 frames; the next one completes the 25,600 that bring sleep.
    for (int block = 1; block < 50; ++block) {
        const Stereo out = quiet();
        ASSERT_FALSE(rig.asleep()) << block;
        ASSERT_NE(out.left[0], 0.0f);  // the dry path still carries the quiet input
    }
    const int32_t index = rig.scopeIndex();
    quiet();
    EXPECT_TRUE(rig.asleep());
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(rig.state.detector.fastEnv[c], 0.0f);
        EXPECT_EQ(rig.state.detector.slowEnv[c], 0.0f);
    }
    EXPECT_EQ(rig.meter(&dsp::MeterFeed::inPeakL), 0.0f);
    EXPECT_EQ(rig.meter(&dsp::MeterFeed::appliedGainDb), 0.0f);

    const Stereo asleep = quiet();
    EXPECT_TRUE(asleep.left == Samples(512, 0.0f));
    EXPECT_TRUE(asleep.right == Samples(512, 0.0f));
    EXPECT_EQ(rig.scopeIndex(), (index + 16) % dsp::kScopePoints);  // the last awake block only
    EXPECT_TRUE(rig.state.sleep.metersCleared);
}

TEST_F(DspSleep, ALoudBlockRestartsTheCount) {
    for (int block = 0; block < 40; ++block) quiet();
    // The two quiet runs are 20,480 frames apiece, together well past the sleep span, so staying
    // awake shows that the loud block reset the count.
    rig.run(noise(512, 0.5f, 6), noise(512, 0.5f, 7));
    for (int block = 0; block < 40; ++block) quiet();
    EXPECT_FALSE(rig.asleep());
}

TEST_F(DspSleep, OneSampleAtTheSilenceLevelWakesTheWholeBlock) {
    struct Case { float level; bool wakes; };
    for (const Case& c : {Case{0.000001f, true}, Case{-0.000002f, true}, Case{0.00000099f, false}}) {
        // A waking case leaves the engine awake, so the loop puts it back to sleep before the next
        // level is tried.
        for (int block = 0; block < 50; ++block) quiet();
        ASSERT_TRUE(rig.asleep());
        const int32_t index = rig.scopeIndex();
        Samples left(512, 0.0f);
        left[300] = c.level;
        rig.run(left, Samples(512, 0.0f));
        EXPECT_EQ(!rig.asleep(), c.wakes) << c.level;
        // The whole block is processed, giving 512 / 32 = 16 points; starting at sample 300 would
        // give fewer.
        EXPECT_EQ(rig.scopeIndex(), c.wakes ? (index + 16) % dsp::kScopePoints : index);
        EXPECT_EQ(rig.meter(&dsp::MeterFeed::inPeakL), c.wakes ? std::fabs(c.level) : 0.0f);
    }
}

TEST(DspSleepStart, AnInstanceStartsAsleep) {
    EngineRig rig;
    EXPECT_TRUE(rig.asleep());
    rig.state.meters.outPeakL.store(0.5f);
    const Stereo out = rig.run(Samples(64, 1e-7f), Samples(64, 1e-7f));
    EXPECT_TRUE(out.left == Samples(64, 0.0f));
    EXPECT_EQ(rig.meter(&dsp::MeterFeed::outPeakL), 0.0f);  // cleared once on the first silent block
}

// Bursts with silence between them, aligned to 512 frames: one gap shorter than the sleep
// span and one longer. Every block size whose edges fall on the bursts' edges must give
// the same output, bit for bit.
Stereo burstsAndGaps() {
    Stereo in;
    // In frames 13,312, 30,720 and 20,480 against a sleep span of 25,600, so the middle gap alone
    // is long enough.
    const size_t gaps[] = {26 * 512, 60 * 512, 40 * 512};
    uint32_t seed = 40;
    for (const size_t gap : gaps) {
        const Samples burst = drums(4096, 4096, seed++);
        in.left.insert(in.left.end(), burst.begin(), burst.end());
        // The right channel plays the burst backwards, which keeps the channels different.
        in.right.insert(in.right.end(), burst.rbegin(), burst.rend());
        in.left.insert(in.left.end(), gap, 0.0f);
        in.right.insert(in.right.end(), gap, 0.0f);
    }
    return in;
}

TEST(DspSleepSpan, TheSameSilenceSendsEveryBlockSizeToSleep) {
    const Stereo in = burstsAndGaps();
    auto render = [&in](size_t blockSize) {
        // A new rig for each render, so no tracker or silence count carries over from another
        // block size.
        EngineRig rig;
        for (const auto& [index, value] : {std::pair{kTrans, 0.75f}, {kSpeed, 1.0f}, {kAutoLink, 1.0f},
                                           {kSustain, 0.4f}, {kFocus, 0.33f}, {kDrive, 0.25f}}) {
            rig.set(index, value);
        }
        return rig.runBlocks(in, blockSize);
    };
    const Stereo reference = render(512);
    for (const size_t blockSize : {32u, 64u, 100u, 256u, 1024u}) {
        const Stereo out = render(blockSize);
        float worst = 0.0f;
        for (size_t i = 0; i < out.left.size(); ++i) {
            worst = std::max({worst, std::fabs(out.left[i] - reference.left[i]), std::fabs(out.right[i] - reference.right[i])});
        }
        EXPECT_EQ(worst, 0.0f) << "block size " << blockSize;
    }
}

TEST(DspSleepSpan, SleepComesAfterTheSameNumberOfSilentFrames) {
    for (const size_t blockSize : {32u, 512u, 1000u}) {
        EngineRig rig;
        rig.run(noise(512, 0.5f, 1), noise(512, 0.5f, 2));
        size_t silent = 0;
        // The cap ends the loop with a failed check if the engine never falls asleep.
        while (!rig.asleep() && silent < 100000) {
            rig.run(Samples(blockSize, 0.0f), Samples(blockSize, 0.0f));
            // The expected value rounds 25,600 up to whole blocks: 800 blocks of 32 fit exactly,
            // while blocks of 1000 need 26 and end at 26,000.
            silent += blockSize;
        }
        // The first block that completes 25,600 silent frames.
        EXPECT_EQ(silent, (25600 + blockSize - 1) / blockSize * blockSize) << blockSize;
    }
}

}  // namespace
}  // namespace korven::dsptest
