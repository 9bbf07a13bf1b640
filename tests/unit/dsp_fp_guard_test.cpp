/*
 * Checks that blocks run with subnormal floats flushed to zero and that the caller's SSE control
 * word comes back afterwards. The fixture saves the thread's word before a case and reloads it at
 * the end, so the cases are free to load other words. One case sends blocks down five paths under
 * four words, one unwinds the guard with an exception, and one lets the detector's trackers decay
 * in silence.
 */
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "dsp/fp_guard.h"
#include "dsp_rig.h"

namespace korven::dsptest {
namespace {

// All six exceptions masked, rounding to nearest, flush-to-zero and denormals-are-zero both off.
constexpr unsigned kDefaultMxcsr = 0x1F80u;

// Restores the test thread's control word whatever a case leaves behind.
class DspFloatControl : public ::testing::Test {
protected:
    void SetUp() override { saved_ = _mm_getcsr(); }
    void TearDown() override { _mm_setcsr(saved_); }

private:
    unsigned saved_ = 0;
};

TEST_F(DspFloatControl, EveryWayOutOfABlockRestoresTheCallersState) {
    const unsigned words[] = {kDefaultMxcsr, kDefaultMxcsr | dsp::kMxcsrFlushToZero, kDefaultMxcsr | 0x6000u,
                              kDefaultMxcsr | dsp::kMxcsrDenormalsAreZero};
    enum Path { Processed, Bypassed, Tripped, Asleep, NoInputs };
    for (unsigned word : words) {
        for (Path path : {Processed, Bypassed, Tripped, Asleep, NoInputs}) {
            EngineRig rig;
            if (path == Bypassed) rig.set(kBypass, 1.0f);
            // A new rig starts asleep: level 0 keeps it there, while 0.5 wakes it.
            Stereo in{noise(256, path == Asleep ? 0.0f : 0.5f, 1), noise(256, path == Asleep ? 0.0f : 0.5f, 2)};
            Stereo out{Samples(256), Samples(256)};
            float* inputs[2] = {in.left.data(), in.right.data()};
            float* outputs[2] = {out.left.data(), out.right.data()};
            _mm_setcsr(word);
            dsp::processBlock(rig.state, rig.params, path == Tripped, path == NoInputs ? nullptr : inputs, outputs, 256);
            // Read before any test macro runs; the default word then returns so that the
            // comparison and its printing do not run under the odd rounding mode.
            const unsigned after = _mm_getcsr();
            _mm_setcsr(kDefaultMxcsr);
            EXPECT_EQ(after & ~0x3Fu, word) << std::hex << word << " path " << path;  // sticky flags aside
        }
    }
}

TEST_F(DspFloatControl, GuardSwitchesFlushingOnAndRestoresOnAnException) {
    _mm_setcsr(kDefaultMxcsr);
    try {
        const dsp::DenormalGuard guard;
        const unsigned inside = _mm_getcsr();
        EXPECT_EQ(inside & dsp::kMxcsrFlushToZero, dsp::kMxcsrFlushToZero);
        EXPECT_EQ(inside & dsp::kMxcsrDenormalsAreZero, dsp::kMxcsrDenormalsAreZero);
        // Volatile keeps the product from being folded at compile time, where the guard has no
        // effect.
        volatile float tiny = std::numeric_limits<float>::min();
        volatile float half = tiny * 0.5f;  // would be subnormal
        EXPECT_EQ(half, 0.0f);
        throw std::runtime_error("unwind");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(_mm_getcsr() & ~0x3Fu, kDefaultMxcsr);
}

TEST_F(DspFloatControl, DecayingTrackersNeverGoSubnormal) {
    _mm_setcsr(kDefaultMxcsr);
    EngineRig rig;
    rig.set(kPeriod, 0.0f);  // 5 ms release: well below the float range within 49 blocks
    rig.set(kFocus, 1.0f);
    rig.run(noise(512, 0.9f, 1), noise(512, 0.9f, 2));
    for (int block = 0; block < 49; ++block) {
        rig.run(Samples(512, 0.0f), Samples(512, 0.0f));
        for (float v : {rig.state.detector.fastEnv[0], rig.state.detector.focusFilter[0].s1,
                        rig.state.detector.focusFilter[1].s2}) {
            ASSERT_NE(std::fpclassify(v), FP_SUBNORMAL) << block;
        }
    }
    // 49 x 512 = 25,088 silent frames stop one block short of sleep, which would zero the
    // trackers.
    ASSERT_FALSE(rig.asleep());
    // Flushed: the release step falls below the float range and the tracker rests on a normal value.
    EXPECT_GE(rig.state.detector.fastEnv[0], std::numeric_limits<float>::min());
}

}  // namespace
}  // namespace korven::dsptest
