/*
 * Checks the transient detector from its parts up to the whole engine. Settings are worked out
 * from a rig's parameters, single detector or filter steps are run over made-up signals, and full
 * blocks go through EngineRig, after which its state and meters are read. Filter designs are
 * compared bit for bit with a float32 model, and coefficients also with the exact double formula;
 * signal behaviour is mostly checked against bounds. Each test builds its own rig or channel, so
 * no state passes between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "dsp/block_settings.h"
#include "dsp/detector.h"
#include "dsp/focus_filter.h"
#include "dsp_model.h"
#include "dsp_rig.h"

namespace korven::dsptest {
namespace {

using dsp::DetectorSettings;

// Stricter than ==: 0.0 and -0.0 differ here, while a NaN equals a NaN with the same bits.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// All five coefficients equal bit for bit.
::testing::AssertionResult sameDesign(const dsp::BiquadCoefficients& a, const dsp::BiquadCoefficients& b) {
    // The number in a failure message is the place in this order, so coefficient 3 is a1.
    const float x[5] = {a.b0, a.b1, a.b2, a.a1, a.a2}, y[5] = {b.b0, b.b1, b.b2, b.a1, b.a2};
    for (int i = 0; i < 5; ++i) {
        if (!sameBits(x[i], y[i])) {
            // Hexadecimal floats show a difference in the last bit that rounded decimals would
            // hide.
            return ::testing::AssertionFailure() << "coefficient " << i << ": " << std::hexfloat << x[i] << " vs "
                                                 << y[i];
        }
    }
    return ::testing::AssertionSuccess();
}

const dsp::BiquadCoefficients& active(const EngineRig& rig) { return dsp::activeFocusDesign(rig.state.detector); }

// The float32 formula (1 - exp(x) loses digits in float; the engine keeps that arithmetic),
// checked against the exact value too.
float onePole(double seconds, double rate) {
    // For 0.0001 s at 44100 the time is 4.41 samples and the result about 0.203. For 0.48 s it is
    // only about 0.000047, while floats just below 1 lie about 0.00000006 apart, so rounding alone
    // can cost some 0.06 percent; hence a relative tolerance of 0.1 percent.
    const double exact = 1.0 - std::exp(-1.0 / (seconds * rate));
    const float single = 1.0f - std::exp(-1.0f / (static_cast<float>(seconds) * static_cast<float>(rate)));
    EXPECT_NEAR(single, exact, exact * 1e-3);
    return single;
}

// The limit is exclusive: 8000 falls back to 44100 and 8001 is taken. NaN fails a plain "greater
// than" test by itself, but infinity passes one, so it has to be refused separately.
TEST(DspSampleRate, TakesOnlyRatesAbove8000) {
    struct Case { float rate; float expected; };
    const Case cases[] = {
        {8000.0f, 44100.0f}, {0.0f, 44100.0f},     {-48000.0f, 44100.0f},
        {8001.0f, 8001.0f},  {48000.0f, 48000.0f}, {std::numeric_limits<float>::quiet_NaN(), 44100.0f},
        {std::numeric_limits<float>::infinity(), 44100.0f},
    };
    for (const Case& c : cases) {
        EngineRig rig;
        dsp::setSampleRate(rig.state, rig.params, c.rate);
        EXPECT_EQ(rig.state.sampleRate, c.expected) << c.rate;
    }
}

TEST(DspSampleRate, ResetsTrackersFilterStateAndSleepButNotTheScope) {
    EngineRig rig;
    rig.set(kFocus, 1.0f);
    rig.run(noise(2048, 0.5f, 1), noise(2048, 0.5f, 2));
    // Without these two checks the zeros expected below could simply be values that were never
    // changed.
    ASSERT_FALSE(rig.asleep());
    ASSERT_NE(rig.state.detector.fastEnv[0], 0.0f);
    const int32_t index = rig.scopeIndex();
    const float peak = rig.meter(&dsp::MeterFeed::inPeakL);

    // Called between blocks, so whatever differs afterwards comes from this call and not from
    // audio.
    dsp::setSampleRate(rig.state, rig.params, 96000.0f);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(rig.state.detector.fastEnv[c], 0.0f);
        EXPECT_EQ(rig.state.detector.slowEnv[c], 0.0f);
        EXPECT_EQ(rig.state.detector.focusFilter[c].s1, 0.0f);
        EXPECT_EQ(rig.state.detector.focusFilter[c].s2, 0.0f);
    }
    // Focus "HiCrs" is designed again at the new rate.
    EXPECT_TRUE(sameDesign(active(rig), formula::cookbook(3, 96000.0f)));
    // The engine counts as asleep right after a rate change, although no silent frames have been
    // counted.
    EXPECT_TRUE(rig.asleep());
    EXPECT_EQ(rig.state.sleep.silentFrames, 0);
    EXPECT_EQ(rig.scopeIndex(), index);
    EXPECT_EQ(rig.meter(&dsp::MeterFeed::inPeakL), peak);
}

// The slow release is four times the period but at least 0.2 s; the two meet at 50 ms. A period of
// 1.0 is 120 ms and gives 0.48 s, while 0.34 is 44.1 ms, whose fourfold 0.176 s is raised to 0.2.
TEST(DspDetectorSettings, CoefficientsAt44100) {
    struct Case { float speed; float period; double attack; double slowRelease; };
    const Case cases[] = {
        {0.0f, 0.3043f, 0.0001, 0.2},  // Fast; 40 ms period -> slow release floor
        {0.5f, 0.0f, 0.0006, 0.2},     // Med; 5 ms
        {1.0f, 1.0f, 0.002, 0.48},     // Slow; 120 ms period -> 4P
        {1.0f, 0.34f, 0.002, 0.2},     // 44.1 ms is still below 50 ms
    };
    for (const Case& c : cases) {
        EngineRig rig;
        rig.set(kSpeed, c.speed);
        rig.set(kPeriod, c.period);
        const DetectorSettings d = dsp::detectorSettings(rig.params, 44100.0f);
        // Maps 0..1 to 5..120 ms, in seconds: 0.3043 x 115 + 5 is 40 ms.
        const double period = (c.period * 115.0 + 5.0) * 0.001;
        EXPECT_FLOAT_EQ(d.cFastAttack, onePole(c.attack, 44100.0)) << c.speed;
        EXPECT_FLOAT_EQ(d.cFastRelease, onePole(period, 44100.0)) << c.period;
        // The slow attack is 20 ms in all cases: neither Speed nor Period moves it.
        EXPECT_FLOAT_EQ(d.cSlowAttack, onePole(0.02, 44100.0)) << c.speed;
        EXPECT_FLOAT_EQ(d.cSlowRelease, onePole(c.slowRelease, 44100.0)) << c.period;
        EXPECT_FALSE(d.filtered);
    }
}

// More Sens means a lower threshold, on a straight line: 0.0001 + (1 - sens) x 0.06, so 0.5 gives
// 0.0301. It never reaches zero within the range.
TEST(DspDetectorSettings, GateThresholdFollowsSens) {
    struct Case { float sens; float threshold; };
    const Case cases[] = {{1.0f, 0.0001f}, {0.0f, 0.0601f}, {0.5f, 0.0301f}};
    for (const Case& c : cases) {
        EngineRig rig;
        rig.set(kSens, c.sens);
        const DetectorSettings d = dsp::detectorSettings(rig.params, 44100.0f);
        EXPECT_FLOAT_EQ(d.gateThreshold, c.threshold);
        EXPECT_FLOAT_EQ(d.gateDenominator, c.threshold + 0.00001f);
    }
}

// Runs detector channel 0 over a signal and returns r and q per sample.
struct Trace {
    std::vector<float> r;
    std::vector<float> q;
};

// Starts from a zeroed channel each time, so two traces of the same signal can be compared sample
// by sample.
Trace detectOver(const DetectorSettings& settings, const Samples& x, const dsp::BiquadCoefficients& section) {
    dsp::TrackerChannel ch{0.0f, 0.0f, 0.0f, 0.0f};
    Trace t;
    for (float v : x) {
        const dsp::DetectorStep step = dsp::detectStep<true>(settings, section, ch, v);
        t.r.push_back(step.r);
        t.q.push_back(step.q);
    }
    return t;
}

// The rig serves only to turn parameters into settings; they are returned by value and outlive it.
DetectorSettings settingsFor(float speed, float sens) {
    EngineRig rig;
    rig.set(kSpeed, speed);
    rig.set(kSens, sens);
    return dsp::detectorSettings(rig.params, 44100.0f);
}

TEST(DspDetector, UnitStepRisesAtOnceThenFadesOverTensOfMilliseconds) {
    const dsp::BiquadCoefficients pass = dsp::kPassThrough;
    // 200 ms at full level, with 64 zeros put in front, so the step itself falls on index 64.
    Samples step(44100 / 5, 1.0f);
    step.insert(step.begin(), 64, 0.0f);
    const Trace t = detectOver(settingsFor(0.0f, 0.5f), step, pass);
    // An exact zero also rules out a NaN from dividing while both trackers are at rest.
    for (size_t i = 0; i < 64; ++i) ASSERT_EQ(t.r[i], 0.0f);
    float early = 0.0f;
    for (size_t i = 64; i < 64 + 4; ++i) early = std::max(early, t.r[i]);
    // A one-pole with the fast attack's 0.203 has covered only about 60 percent of the step after
    // four samples, so r has to be relative to the level reached, not the height of the envelope.
    EXPECT_GT(early, 0.95f);
    EXPECT_LT(t.r[64 + 441], early);       // 10 ms: falling
    EXPECT_LT(t.r[64 + 4410], 0.05f);      // 100 ms: nearly at rest
    // Past the first 8 samples r may stay level but never rise again. The bound i + 1 keeps the
    // pair inside the trace.
    for (size_t i = 64 + 8; i + 1 < t.r.size(); ++i) ASSERT_LE(t.r[i + 1], t.r[i]) << i;
}

TEST(DspDetector, SteadySineSettlesToSustain) {
    const dsp::BiquadCoefficients pass = dsp::kPassThrough;
    const Trace t = detectOver(settingsFor(0.5f, 0.5f), sine(44100, 0.5f, 440.0f), pass);
    float rMax = 0.0f, qMin = 1.0f;
    // The last 2000 samples are about 20 cycles of 440 Hz, so the worst values cover every phase
    // of the sine and not one lucky point.
    for (size_t i = 44100 - 2000; i < 44100; ++i) {
        rMax = std::max(rMax, t.r[i]);
        qMin = std::min(qMin, t.q[i]);
    }
    EXPECT_LT(rMax, 0.15f);
    EXPECT_GT(qMin, 0.85f);
    EXPECT_LE(qMin, 1.0f);
}

// Runs the same step twice, with the gate and without it, so the ratio of the two r values is the
// gate's factor alone. Half the threshold gives about a quarter, as squaring 0.5 does.
TEST(DspDetector, GateScalesQuietTransients) {
    struct Case { float sens; float level; float ratio; };
    const Case cases[] = {
        {1.0f, 0.001f, 1.0f},                                       // -60 dBFS passes ungated
        {0.0f, 0.0601f / 2.0f, 0.25f},                              // half the threshold: about a quarter
        {0.0f, 0.0601f * 2.0f, 1.0f},                               // above the threshold: ungated
    };
    for (const Case& c : cases) {
        const dsp::BiquadCoefficients pass = dsp::kPassThrough;
        DetectorSettings gated = settingsFor(0.0f, c.sens);
        DetectorSettings open = gated;
        // No level lies below a threshold of zero, which leaves the gate fully open.
        open.gateThreshold = 0.0f;
        const Samples step(32, c.level);
        const Trace tg = detectOver(gated, step, pass);
        const Trace to = detectOver(open, step, pass);
        for (size_t i = 0; i < step.size(); ++i) {
            // The ratio must hold from the first sample on, so the gate cannot depend on an
            // envelope that still has to rise.
            EXPECT_NEAR(tg.r[i] / to.r[i], c.ratio, 0.005f) << c.sens << " " << i;
            EXPECT_EQ(tg.q[i], to.q[i]);  // the gate leaves q alone
        }
    }
}

// With right = -left the two channels cancel exactly, so a detector fed from their sum sees
// silence although both are loud. Trans and Sustain are turned up so that anything detected would
// change the gain, and the soft clip is off so that the output can equal the input sample for
// sample.
TEST(DspDetector, CenterModeIgnoresPureSide) {
    EngineRig rig;
    rig.set(kMode, 0.5f);
    rig.set(kTrans, 1.0f);
    rig.set(kSustain, 1.0f);
    rig.set(kSoftClip, 0.0f);
    const Samples left = noise(4096, 0.5f, 7);
    Samples right(left.size());
    for (size_t i = 0; i < left.size(); ++i) right[i] = -left[i];
    const Stereo out = rig.run(left, right);
    EXPECT_EQ(rig.state.detector.fastEnv[0], 0.0f);
    EXPECT_EQ(rig.state.detector.slowEnv[0], 0.0f);
    EXPECT_EQ(rig.meter(&dsp::MeterFeed::transientSurge), 0.0f);
    EXPECT_EQ(rig.meter(&dsp::MeterFeed::appliedGainDb), 0.0f);
    EXPECT_EQ(out.left, left);
    EXPECT_EQ(out.right, right);
}

// The exact zeros on the silent right side show that nothing of the left leaks into its tracker or
// its meter.
TEST(DspDetector, MainModeKeepsChannelsApart) {
    EngineRig rig;
    rig.run(noise(1024, 0.5f, 3), Samples(1024, 0.0f));
    EXPECT_GT(rig.state.detector.fastEnv[0], 0.0f);
    EXPECT_EQ(rig.state.detector.fastEnv[1], 0.0f);
    EXPECT_EQ(rig.meter(&dsp::MeterFeed::inPeakR), 0.0f);
}

// Band-pass peaks at 0 dB at its centre; high-pass passes the top and stops DC.
float gainThrough(int choice, float frequency) {
    const dsp::BiquadCoefficients c = dsp::focusCoefficients(choice, 44100.0f);
    dsp::TrackerChannel ch{0.0f, 0.0f, 0.0f, 0.0f};
    const Samples x = sine(44100, 1.0f, frequency);
    float peak = 0.0f;
    for (size_t i = 0; i < x.size(); ++i) {
        const float y = dsp::focusStep(c, ch, x[i]);
        // Only the second half counts, after the filter's start-up ringing has died away. The sine
        // has amplitude 1, so its peak is the gain.
        if (i > x.size() / 2) peak = std::max(peak, std::fabs(y));
    }
    return peak;
}

// Each design is tried once where it should pass and once where it should block; choice 1, for
// one, passes 150 Hz and holds 2500 Hz to 0.1 or less.
TEST(DspFocusFilter, ResponsesOfTheThreeDesigns) {
    struct Case { int choice; float frequency; float low; float high; };
    const Case cases[] = {
        {1, 150.0f, 0.99f, 1.001f},  {1, 2500.0f, 0.0f, 0.1f},    {2, 2500.0f, 0.99f, 1.001f},
        {2, 100.0f, 0.0f, 0.1f},     {3, 15000.0f, 0.95f, 1.05f}, {3, 100.0f, 0.0f, 0.01f},
    };
    for (const Case& c : cases) {
        const float g = gainThrough(c.choice, c.frequency);
        EXPECT_GE(g, c.low) << c.choice << " @ " << c.frequency;
        EXPECT_LE(g, c.high) << c.choice << " @ " << c.frequency;
    }
}

TEST(DspFocusFilter, CookbookCoefficients) {
    struct Case { int choice; double f; double q; bool highPass; };
    const Case cases[] = {{1, 150.0, 1.2, false}, {2, 2500.0, 0.8, false}, {3, 5500.0, 0.9, true}};
    for (const Case& c : cases) {
        for (float fs : {44100.0f, 96000.0f, 0.0f, 8001.0f, 192000.0f}) {
            const dsp::BiquadCoefficients k = dsp::focusCoefficients(c.choice, fs);
            // Bit for bit the float32 cookbook ...
            EXPECT_TRUE(sameDesign(k, formula::cookbook(c.choice, fs))) << c.choice << " " << fs;
            // ... which in turn is close to the exact design.
            const double rate = fs > 0.0f ? fs : 44100.0;
            // The corner is held to 0.45 of the rate: at 8001 that is about 3600 Hz, so 5500 is
            // pulled down, while 150 and 2500 stay as they are.
            const double w = std::min(c.f, 0.45 * rate) / rate * 6.283185307179586;
            const double alpha = std::sin(w) / (2.0 * c.q), n = 1.0 + alpha;
            // All terms are divided by 1 + alpha, so the filter step needs no leading coefficient.
            // The band-pass has b1 = 0 and b2 = -b0; the high-pass has b2 = b0.
            const double b0 = c.highPass ? (1.0 + std::cos(w)) * 0.5 / n : alpha / n;
            const double b1 = c.highPass ? -(1.0 + std::cos(w)) / n : 0.0;
            const double b2 = c.highPass ? b0 : -alpha / n;
            EXPECT_NEAR(k.b0, b0, 1e-6) << c.choice << " " << fs;
            EXPECT_NEAR(k.b1, b1, 1e-6);
            EXPECT_NEAR(k.b2, b2, 1e-6);
            EXPECT_NEAR(k.a1, -2.0 * std::cos(w) / n, 1e-6);
            EXPECT_NEAR(k.a2, (1.0 - alpha) / n, 1e-6);
        }
    }
}

// What a design puts in place, through the entry points a host reaches: Focus changes and
// the sample-rate operation.
TEST(DspFocusFilter, DesignsAreTheCookbookAtTheCurrentRate) {
    for (float rate : {44100.0f, 48000.0f, 96000.0f, 8001.0f}) {
        EngineRig rig(rate);
        EXPECT_TRUE(sameDesign(active(rig), dsp::kPassThrough)) << rate;  // Focus "Wide" from the start
        // Beside the even thirds, these include values close to where the choice changes: 0.26 x
        // 3.99 is just over 1, 0.5 x 3.99 just under 2 and 0.76 x 3.99 just over 3.
        for (float focus : {1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 0.26f, 0.5f, 0.76f}) {
            rig.set(kFocus, focus);
            EXPECT_TRUE(sameDesign(active(rig), formula::cookbook(formula::choiceOf4(focus), rate)))
                << rate << " " << focus;
        }
    }
    // Before the rate is ever set, a design is made at 44100.
    dsp::EngineState fresh;
    EXPECT_TRUE(sameDesign(dsp::activeFocusDesign(fresh.detector), dsp::kPassThrough));
    // Called directly on a state without a rig, because a rig is made with a rate.
    dsp::designFocusFilter(fresh, 2.0f / 3.0f);
    EXPECT_TRUE(sameDesign(dsp::activeFocusDesign(fresh.detector), formula::cookbook(2, 44100.0f)));
}

// Filter memory is set by hand, differently per channel, so that a design which cleared, copied or
// swapped it would show. Keeping it lets a Focus change during playback carry on from the running
// signal.
TEST(DspFocusFilter, WideKeepsLastCoefficientsAndNoDesignTouchesState) {
    EngineRig rig;
    rig.set(kFocus, 2.0f / 3.0f);  // "SnrMid"
    rig.state.detector.focusFilter[0].s1 = 0.25f;
    rig.state.detector.focusFilter[1].s2 = -0.5f;
    EXPECT_TRUE(sameDesign(active(rig), formula::cookbook(2, 44100.0f)));
    // "Wide" does not filter, so the old coefficients may stay in place unused.
    rig.set(kFocus, 0.0f);  // "Wide"
    EXPECT_TRUE(sameDesign(active(rig), formula::cookbook(2, 44100.0f)));
    rig.set(kFocus, 0.5f);  // 0.5 x 3.99 is just under 2: "LowPnc"
    EXPECT_TRUE(sameDesign(active(rig), formula::cookbook(1, 44100.0f)));
    EXPECT_EQ(rig.state.detector.focusFilter[0].s1, 0.25f);
    EXPECT_EQ(rig.state.detector.focusFilter[1].s2, -0.5f);
    EXPECT_EQ(rig.state.detector.focusFilter[0].s2, 0.0f);
    EXPECT_EQ(rig.state.detector.focusFilter[1].s1, 0.0f);
}

// A rate change while Focus is "Wide" leaves no filter in use; the next choice other than
// "Wide" is designed at the new rate, as a fresh design would be.
TEST(DspFocusFilter, WideAcrossARateChangeThenANewChoice) {
    // The first design is made at 44100 on purpose: it is the stale one that must not come back
    // after the rate change.
    EngineRig rig;
    rig.set(kFocus, 1.0f);  // "HiCrs" at 44100
    rig.set(kFocus, 0.0f);
    dsp::setSampleRate(rig.state, rig.params, 96000.0f);
    const Stereo in{noise(4096, 0.5f, 21), noise(4096, 0.5f, 22)};
    // The control: same rate and input but no earlier Focus change, so equal output means the old
    // design left no trace in the sound.
    EngineRig wide(96000.0f);  // never filtered
    const Stereo a = rig.run(in), b = wide.run(in);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    rig.set(kFocus, 1.0f / 3.0f);
    EXPECT_TRUE(sameDesign(active(rig), formula::cookbook(1, 96000.0f)));
    // The same choice as at the start, now expected at 96000; reusing the first design would fail
    // here.
    rig.set(kFocus, 1.0f);
    EXPECT_TRUE(sameDesign(active(rig), formula::cookbook(3, 96000.0f)));
}

}  // namespace
}  // namespace korven::dsptest
