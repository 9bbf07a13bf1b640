// Focus changes that land while blocks are processed. A change selects one whole design;
// whatever moment it lands at, every chunk filters with one of the designs, never with a
// mixture of two, so the detector stays as bounded as when the same changes are made at
// block boundaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "dsp/focus_filter.h"
#include "dsp_model.h"
#include "dsp_rig.h"

namespace korven::dsptest {
namespace {

constexpr float kLowPunch = 1.0f / 3.0f;
constexpr float kHiCrisp = 1.0f;

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The largest magnitude among the detector's words.
float detectorPeak(const dsp::DetectorState& d) {
    float peak = 0.0f;
    for (int c = 0; c < 2; ++c) {
        for (float v : {d.fastEnv[c], d.slowEnv[c], d.focusFilter[c].s1, d.focusFilter[c].s2}) {
            peak = std::isfinite(v) ? std::max(peak, std::fabs(v)) : INFINITY;
        }
    }
    return peak;
}

// Drum hits with a bass line under them, the same on both channels.
Stereo material(size_t n) {
    Samples x = drums(n, 5000, 41);
    const Samples bass = sine(n, 0.3f, 150.0f);
    for (size_t i = 0; i < n; ++i) x[i] += bass[i];
    return {x, x};
}

void prepare(EngineRig& rig) {
    rig.set(kTrans, 0.9f);
    rig.set(kSustain, 0.3f);
    rig.set(kSoftClip, 0.0f);
    rig.set(kFocus, kLowPunch);
}

Stereo slice(const Stereo& in, size_t start, size_t n) {
    return {Samples(in.left.begin() + start, in.left.begin() + start + n),
            Samples(in.right.begin() + start, in.right.begin() + start + n)};
}

// The same two designs alternating at block boundaries, every `chunks` chunks of 64
// samples: the largest detector word and the largest output.
struct Reach {
    float detector = 0.0f;
    float output = 0.0f;
};

Reach atBoundaries(const Stereo& in, size_t chunks) {
    EngineRig rig;
    prepare(rig);
    Reach reach;
    const size_t block = 64 * chunks;
    bool high = false;
    for (size_t start = 0; start + block <= in.left.size(); start += block) {
        const Stereo out = rig.run(slice(in, start, block));
        for (size_t i = 0; i < block; ++i) reach.output = std::max(reach.output, std::fabs(out.left[i]));
        reach.detector = std::max(reach.detector, detectorPeak(rig.state.detector));
        high = !high;
        rig.set(kFocus, high ? kHiCrisp : kLowPunch);
    }
    return reach;
}

// Switching designs between the chunks of separate 64-sample blocks is exactly a design
// per chunk: the engine matches a plain filter that takes the next design every chunk.
TEST(DspFocusChange, ADesignPerChunkAtBlockBoundaries) {
    const Stereo in = material(64 * 200);
    EngineRig rig;
    rig.set(kFocus, kLowPunch);
    float s1 = 0.0f, s2 = 0.0f;
    for (size_t k = 0; k < 200; ++k) {
        const int choice = k % 3 == 0 ? 1 : (k % 3 == 1 ? 3 : 2);
        rig.set(kFocus, choice == 1 ? kLowPunch : (choice == 3 ? kHiCrisp : 2.0f / 3.0f));
        const dsp::BiquadCoefficients c = formula::cookbook(choice, 44100.0f);
        rig.run(slice(in, 64 * k, 64));
        for (size_t i = 64 * k; i < 64 * (k + 1); ++i) {
            const float x = in.left[i];
            const float y = c.b0 * x + s1;
            s1 = c.b1 * x - c.a1 * y + s2;
            s2 = c.b2 * x - c.a2 * y;
        }
        for (int ch = 0; ch < 2; ++ch) {
            ASSERT_TRUE(sameBits(rig.state.detector.focusFilter[ch].s1, s1) &&
                        sameBits(rig.state.detector.focusFilter[ch].s2, s2))
                << "chunk " << k << " channel " << ch;
        }
    }
}

// A second thread switches Focus between "LowPnc" and "HiCrs" as fast as it can while the
// audio thread processes blocks of 512 (eight chunks each), so changes land inside blocks
// and inside the chunks' reads. Left and right carry the same signal: both channels must
// always filter with the same design, and the detector must stay within what the same
// switching does at block boundaries.
TEST(DspFocusChange, ChangesLandingInsideBlocksSelectWholeDesigns) {
    constexpr size_t kBlock = 512;
    constexpr size_t kBlocks = 1500;
    const Stereo in = material(kBlock * kBlocks);

    Reach bound;
    for (size_t chunks : {1u, 2u, 3u, 8u}) {
        const Reach r = atBoundaries(in, chunks);
        bound.detector = std::max(bound.detector, r.detector);
        bound.output = std::max(bound.output, r.output);
    }
    ASSERT_GT(bound.detector, 0.0f);
    ASSERT_LT(bound.detector, 64.0f);

    EngineRig rig;
    prepare(rig);
    std::atomic<bool> stop{false};
    std::atomic<bool> started{false};
    std::atomic<long> changes{0};
    std::thread host([&] {
        bool high = false;
        while (!stop.load()) {
            high = !high;
            rig.set(kFocus, high ? kHiCrisp : kLowPunch);
            changes.fetch_add(1, std::memory_order_relaxed);
            started.store(true);
        }
    });
    while (!started.load()) std::this_thread::yield();

    float detector = 0.0f, output = 0.0f;
    bool apart = false;
    for (size_t b = 0; b < kBlocks; ++b) {
        const Stereo out = rig.run(slice(in, b * kBlock, kBlock));
        for (size_t i = 0; i < kBlock; ++i) output = std::max(output, std::fabs(out.left[i]));
        const dsp::DetectorState& d = rig.state.detector;
        detector = std::max(detector, detectorPeak(d));
        apart = apart || !sameBits(d.fastEnv[0], d.fastEnv[1]) || !sameBits(d.slowEnv[0], d.slowEnv[1]) ||
                !sameBits(d.focusFilter[0].s1, d.focusFilter[1].s1) ||
                !sameBits(d.focusFilter[0].s2, d.focusFilter[1].s2);
    }
    stop.store(true);
    host.join();

    EXPECT_GT(changes.load(), 0);
    EXPECT_FALSE(apart) << "the two channels filtered with different designs";
    // Mixed designs run away by many orders of magnitude; whole ones stay where the
    // boundary runs go, with room for a different order of the same two designs.
    EXPECT_LE(detector, 2.0f * bound.detector) << "bound " << bound.detector;
    EXPECT_LE(output, 2.0f * bound.output) << "bound " << bound.output;
}

// Low sample rates: every focus design stays below Nyquist, so the filter stays stable.
TEST(DspFocusRates, EveryDesignStaysStableAtLowRates) {
    for (const float rate : {8001.0f, 9000.0f, 10000.0f, 11025.0f, 12000.0f}) {
        for (const float focus : {kLowPunch, 2.0f / 3.0f, 1.0f}) {
            EngineRig rig(rate);
            rig.set(kTrans, 1.0f);
            rig.set(kFocus, focus);
            const Stereo out = rig.run(noise(4096, 0.5f, 8), noise(4096, 0.5f, 9));
            size_t bad = 0;
            for (size_t i = 0; i < out.left.size(); ++i) bad += !std::isfinite(out.left[i]) + !std::isfinite(out.right[i]);
            EXPECT_EQ(bad, 0u) << rate << " Hz, Focus " << focus;
            for (int c = 0; c < 2; ++c) EXPECT_LT(std::fabs(rig.state.detector.fastEnv[c]), 10.0f) << rate;
        }
    }
}

TEST(DspFocusRates, DesignsFromTwentyTwoKilohertzUpAreTheFullDesigns) {
    // The design frequencies only come down where they would reach 0.45 of the rate.
    const dsp::BiquadCoefficients at22 = dsp::focusCoefficients(3, 22050.0f);
    const float omega = 5500.0f / 22050.0f * 6.2831855f;
    const float alpha = std::sin(omega) / (2.0f * 0.9f);
    EXPECT_EQ(at22.a2, (1.0f - alpha) / (1.0f + alpha));
    EXPECT_EQ(at22.a1, -2.0f * std::cos(omega) / (1.0f + alpha));
}

}  // namespace
}  // namespace korven::dsptest
