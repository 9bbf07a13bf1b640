/*
 * Runs seeded drum hits, noise and constants through an EngineRig and checks the samples against
 * closed formulas, against the input itself or against a second rig set up differently. Many
 * comparisons are exact, so a change in how the engine rounds can fail them as surely as a wrong
 * constant. A rig keeps its detector, meters and scope between runs, so tests that compare two
 * signals give each its own rig, and tests about leftover state reuse one on purpose. The later
 * DspBlock tests turn to the block as a whole: bypass, buffer layouts, missing channels and input
 * that is not finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "dsp/block_settings.h"
#include "dsp/output_stage.h"
#include "dsp_rig.h"
#include "model/parameters.h"
#include "model/presets.h"

namespace korven::dsptest {
namespace {

// Compares the stored bits, which differs from == on floats in two ways: a NaN matches an
// identical NaN, and 0.0 does not match -0.0.
bool sameBits(const Samples& a, const Samples& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// A loud signal that crosses the soft-clip knee and carries transients.
Stereo programme(size_t n = 4096) { return {drums(n, 1500, 11), drums(n, 1100, 12)}; }

TEST(DspOutputStage, DefaultsPassHalfScaleAndSoftClipFullScale) {
    EngineRig rig;
    Samples in(256, 0.5f);
    in[200] = 1.0f;
    in[201] = -1.0f;
    const Stereo out = rig.run(in, in);
    // 0.5 lies below the 0.75 knee, and at the defaults the transient and sustain gains are
    // neutral, so even the jump from silence at the first sample passes unchanged.
    for (size_t i = 0; i < 200; ++i) ASSERT_EQ(out.left[i], 0.5f) << i;
    // For an input of 1.0 this is 0.75 + tanh(1) × 0.25, about 0.9404, which is why the lower
    // limit below can sit as close as 0.94.
    const float clipped = 0.75f + std::tanh((1.0f - 0.75f) * 4.0f) * 0.25f;
    EXPECT_FLOAT_EQ(out.left[200], clipped);
    EXPECT_FLOAT_EQ(out.right[201], -clipped);
    EXPECT_GT(out.left[200], 0.94f);
    EXPECT_LT(out.left[200], 1.0f);
}

TEST(DspOutputStage, IdentityCases) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, float>> settings;
    };
    // Each row reaches identity by another route: no clipping, a neutral sustain gain, a side-only
    // delta that vanishes for equal channels, and a mix that is all dry. The second and fourth
    // rows leave soft clip at its default, on, so they also show that neither the sustain listen
    // path nor the dry signal is clipped.
    const Case cases[] = {
        {"SoftClp off", {{kSoftClip, 0.0f}}},
        {"Listen Sust at defaults", {{kListen, 1.0f}}},
        {"Stereo with heavy shaping (L == R)", {{kMode, 1.0f}, {kTrans, 1.0f}, {kSustain, 0.0f}, {kSoftClip, 0.0f},
                                                {kDrive, 1.0f}, {kWidth, 1.0f}}},
        {"Dry/Wet 0", {{kDryWet, 0.0f}, {kTrans, 1.0f}, {kSustain, 1.0f}, {kDrive, 0.7f}, {kChar, 1.0f},
                       {kWidth, 0.0f}, {kOutGain, 1.0f}, {kFocus, 1.0f}}},
    };
    for (const Case& c : cases) {
        EngineRig rig;
        for (const auto& [index, value] : c.settings) rig.set(index, value);
        Stereo in = programme();
        for (float& x : in.left) x *= 1.8f;  // past full scale
        // The row is picked by the text in its name, so renaming it would feed it two different
        // channels and its delta would no longer cancel.
        if (std::string(c.name).find("L == R") != std::string::npos) in.right = in.left;
        const Stereo out = rig.run(in);
        EXPECT_TRUE(out.left == in.left) << c.name;
        EXPECT_TRUE(out.right == in.right) << c.name;
    }
}

TEST(DspOutputStage, ListenTransAtDefaultsIsSilence) {
    EngineRig rig;
    // Listen has three choices, taken as the integer part of v × 2.99: 0.5 gives 1.495, so choice
    // 1, the transient delta alone. With Trans and Sustain neutral that delta is exactly zero.
    rig.set(kListen, 0.5f);
    const Stereo out = rig.run(programme());
    for (size_t i = 0; i < out.left.size(); ++i) {
        ASSERT_EQ(out.left[i], 0.0f);
        ASSERT_EQ(out.right[i], 0.0f);
    }
}

// Listen modes pass the output gain and the dry/wet mix like the full signal.
TEST(DspOutputStage, ListenModesMixWithTheDryPath) {
    for (float listen : {0.0f, 0.5f, 1.0f}) {
        // Builds a new rig for each call, so the wet and the half-wet run both start from the same
        // detector state. Reusing one rig would start the second run with the envelopes the first
        // one left.
        auto configured = [&](float wet) {
            auto rig = std::make_unique<EngineRig>();
            rig->set(kListen, listen);
            rig->set(kTrans, 0.9f);
            rig->set(kSustain, 0.2f);
            rig->set(kSoftClip, 0.0f);
            rig->set(kDryWet, wet);
            return rig;
        };
        const Stereo in = programme();
        const Stereo wetOnly = configured(1.0f)->run(in);
        const Stereo half = configured(0.5f)->run(in);
        bool differs = false;
        for (size_t i = 0; i < in.left.size(); ++i) {
            // Halving is exact in binary for ordinary values, so only the addition rounds and the
            // mix can be compared with equality. Soft clip is off because it would bend the sum.
            ASSERT_EQ(half.left[i], 0.5f * in.left[i] + 0.5f * wetOnly.left[i]) << listen << " " << i;
            ASSERT_EQ(half.right[i], 0.5f * in.right[i] + 0.5f * wetOnly.right[i]) << listen << " " << i;
            // Guards the mix check: if the wet signal equalled the input, any dry/wet ratio would
            // pass.
            differs = differs || wetOnly.left[i] != in.left[i];
        }
        EXPECT_TRUE(differs) << listen;
    }
}

TEST(DspOutputStage, SustainListenIsTheSustainGainAlone) {
    // Trans does not reach the sustain path: the same output with Trans at 0, 0.5 and 1.
    Stereo reference;
    for (float trans : {0.5f, 0.0f, 1.0f}) {
        EngineRig rig;
        rig.set(kListen, 1.0f);
        rig.set(kSustain, 0.9f);
        rig.set(kTrans, trans);
        const Stereo out = rig.run(programme());
        // The first round, with Trans neutral at 0.5, becomes the reference for the cut and the
        // full boost. Its own check that the output differs from the input makes sure the sustain
        // gain is at work, since an idle one would also give three equal outputs.
        if (reference.left.empty()) {
            reference = out;
            EXPECT_FALSE(out.left == programme().left);
        } else {
            EXPECT_TRUE(out.left == reference.left) << trans;
            EXPECT_TRUE(out.right == reference.right) << trans;
        }
    }
}

TEST(DspOutputStage, AutoLinkCompensatesPositiveTransientBoostsOnly) {
    struct Case { float trans; float punch; float autoLink; float db; };
    // Trans 1 gives t = (1 - 0.5) × 2 = 1, and the base compensation is -5.5 dB times t. Punch
    // above 1x multiplies it by 1.4, giving -7.7 dB for 2x and 4x alike. Trans 0.75 gives t = 0.5
    // and so -2.75 dB.
    const Case cases[] = {
        {1.0f, 0.5f, 1.0f, -7.7f},  // Punc2x
        {1.0f, 1.0f, 1.0f, -7.7f},  // Brut4x
        {1.0f, 0.0f, 1.0f, -5.5f},  // Prec1x
        {0.75f, 0.0f, 1.0f, -2.75f},
        {0.25f, 0.5f, 1.0f, 0.0f},  // a cut is not compensated
        {1.0f, 0.5f, 0.0f, 0.0f},   // unlinked
    };
    for (const Case& c : cases) {
        EngineRig rig;
        rig.set(kTrans, c.trans);
        rig.set(kPunch, c.punch);
        rig.set(kAutoLink, c.autoLink);
        const dsp::OutputSettings o = dsp::outputSettings(rig.params);
        EXPECT_FLOAT_EQ(o.compensationDb, c.db) << c.trans << " " << c.punch;
        EXPECT_FLOAT_EQ(o.outLin, static_cast<float>(std::pow(10.0, c.db / 20.0)));
        // The sustain listen path shows the output gain alone.
        rig.set(kListen, 1.0f);
        // Sustain is neutral, so this path should be the input times outLin and nothing else. It
        // shows that the compensation also reaches a path the transient boost itself does not.
        const Samples in = noise(512, 0.5f, 5);
        const Stereo out = rig.run(in, in);
        for (size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out.left[i], in[i] * o.outLin);
    }
}

TEST(DspOutputStage, OutputGainRange) {
    struct Case { float value; float db; };
    // The control spans 36 dB around its centre: 0.75 gives (0.75 - 0.5) × 36 = 9 dB.
    for (const Case& c : {Case{0.0f, -18.0f}, Case{1.0f, 18.0f}, Case{0.75f, 9.0f}}) {
        EngineRig rig;
        rig.set(kOutGain, c.value);
        EXPECT_FLOAT_EQ(dsp::outputSettings(rig.params).outLin, static_cast<float>(std::pow(10.0, c.db / 20.0)));
    }
}

TEST(DspOutputStage, DriveCharacters) {
    struct Case { int character; float kD; float x; float expected; };
    // The curves work on kD × x. Tape at 0.4 is tanh(1.25 × 0.4) / 1.25. Tube is v / (v + 1) for
    // positive v, so 4.5 × 10 gives 45/46, and v × (1 + 0.25v) for negative v, so -5 gives -5 ×
    // -0.25 = 1.25. Clip multiplies by 1.5 and then limits to ±1.
    const Case cases[] = {
        {dsp::kCharClean, 2.0f, 0.3f, 0.6f},
        {dsp::kCharTape, 1.0f, 0.4f, std::tanh(0.5f) / 1.25f},
        {dsp::kCharTube, 1.0f, 1.0f, 0.5f},
        {dsp::kCharTube, 1.0f, -1.0f, -0.75f},
        {dsp::kCharTube, 1.0f, -4.0f, 0.0f},   // the negative side is not limited...
        {dsp::kCharTube, 1.0f, -5.0f, 1.25f},  // ...and turns positive below -4
        {dsp::kCharTube, 4.5f, 10.0f, 45.0f / 46.0f},
        {dsp::kCharClip, 4.5f, 0.2f, 1.0f},  // 1.5 x 0.9 limited
        {dsp::kCharClip, 4.5f, -0.2f, -1.0f},
        {dsp::kCharClip, 1.0f, 0.4f, 0.6f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(dsp::shape(c.x, c.kD, c.character), c.expected) << c.character << " " << c.x;
    }
    EngineRig rig;
    rig.set(kDrive, 1.0f);
    // Drive 1 gives 1 × 3.5 + 1 = 4.5.
    EXPECT_FLOAT_EQ(dsp::outputSettings(rig.params).driveGain, 4.5f);
    EXPECT_TRUE(dsp::outputSettings(rig.params).driveOn);
    // The threshold is strict: a Drive of exactly 0.001 still counts as off.
    rig.set(kDrive, 0.001f);
    EXPECT_FALSE(dsp::outputSettings(rig.params).driveOn);
}

TEST(DspOutputStage, SoftClipCurve) {
    // The knee itself belongs to the straight part, so 0.75 comes back bit for bit.
    EXPECT_EQ(dsp::softClip(0.75f), 0.75f);
    EXPECT_EQ(dsp::softClip(-0.7f), -0.7f);
    // (2 - 0.75) × 4 = 5 goes into the tanh, and the sign is put back afterwards.
    EXPECT_FLOAT_EQ(dsp::softClip(-2.0f), -(0.75f + std::tanh(5.0f) * 0.25f));
    // Far above the knee tanh rounds to 1, so the curve reaches 0.75 + 0.25 = 1 exactly; the limit
    // therefore has to allow equality.
    EXPECT_LE(dsp::softClip(1e30f), 1.0f);
    EXPECT_GT(dsp::softClip(0.8f), 0.75f);
}

// Deltas of one rig with Listen "Trans", as written with dry 0 and output gain 1.
Stereo deltas(float mode, float width, float drive, const Stereo& in) {
    // A new rig for each call makes two results comparable sample by sample, as both start from
    // the same state. Trans at 1 makes the delta large enough to measure.
    EngineRig rig;
    rig.set(kMode, mode);
    rig.set(kTrans, 1.0f);
    rig.set(kListen, 0.5f);
    rig.set(kWidth, width);
    rig.set(kDrive, drive);
    // Char has four choices, the integer part of v × 3.99: 2/3 gives 2.66, so 2. It has no effect
    // while Drive is 0.
    rig.set(kChar, 2.0f / 3.0f);  // Tube
    return rig.run(in);
}

TEST(DspOutputStage, WidthSpreadsOnlyTheDelta) {
    const Stereo in{drums(4096, 1500, 21), drums(4096, 900, 22)};
    for (float mode : {0.0f, 1.0f}) {
        // Width 0.5 means a side factor of 1, so this run is the unspread delta that the expected
        // values are built from.
        const Stereo plain = deltas(mode, 0.5f, 0.0f, in);
        for (float width : {0.0f, 0.75f, 1.0f}) {
            const Stereo wide = deltas(mode, width, 0.0f, in);
            const float w2 = width * 2.0f;
            for (size_t i = 0; i < in.left.size(); ++i) {
                // Width 0 leaves only mid, the same on both channels, while width 1 doubles side.
                // With deltas of 0.4 and 0.2, mid is 0.3 and side 0.1, so width 1 gives 0.5 and
                // 0.1.
                const float mid = (plain.left[i] + plain.right[i]) * 0.5f;
                const float side = (plain.left[i] - plain.right[i]) * 0.5f * w2;
                ASSERT_EQ(wide.left[i], mid + side) << mode << " " << width << " " << i;
                ASSERT_EQ(wide.right[i], mid - side) << mode << " " << width << " " << i;
            }
        }
    }
    // Center mode has dL == dR, so width leaves it alone.
    EXPECT_TRUE(deltas(0.5f, 1.0f, 0.0f, in).left == deltas(0.5f, 0.5f, 0.0f, in).left);
}

TEST(DspOutputStage, DriveShapesTheDeltaBeforeWidth) {
    const Stereo in{drums(2048, 700, 31), drums(2048, 1300, 32)};
    const Stereo plain = deltas(0.0f, 0.5f, 0.0f, in);
    const Stereo driven = deltas(0.0f, 0.5f, 0.5f, in);
    // 0.5 × 3.5 + 1 = 2.75, the gain the engine should derive from Drive 0.5.
    const float kD = 0.5f * 3.5f + 1.0f;
    for (size_t i = 0; i < in.left.size(); ++i) {
        // The curve has no memory and Width is neutral here, so each driven sample depends only on
        // the undriven delta at the same place in the same channel.
        ASSERT_EQ(driven.left[i], dsp::shape(plain.left[i], kD, dsp::kCharTube)) << i;
        ASSERT_EQ(driven.right[i], dsp::shape(plain.right[i], kD, dsp::kCharTube)) << i;
    }
}

TEST(DspOutputStage, FullSignalIsInputPlusProcessedDelta) {
    // yL = L + dL for every mode; so Full minus Trans listen gives the input (Dry/Wet 1, no clip).
    const Stereo in{drums(2048, 700, 41), drums(2048, 1300, 42)};
    for (float mode : {0.0f, 0.5f, 1.0f}) {
        EngineRig full;
        full.set(kMode, mode);
        full.set(kTrans, 1.0f);
        // Clipping would bend the sum above 0.75, and subtracting the delta would no longer give
        // the input back.
        full.set(kSoftClip, 0.0f);
        const Stereo y = full.run(in);
        const Stereo d = deltas(mode, 0.5f, 0.0f, in);
        for (size_t i = 0; i < in.left.size(); ++i) {
            // y was rounded when the delta was added, so the subtraction cannot restore the input
            // exactly. That error grows with the size of y, hence a tolerance that scales with it.
            ASSERT_NEAR(y.left[i] - d.left[i], in.left[i], 2e-6f * (1.0f + std::fabs(y.left[i]))) << mode << " " << i;
            ASSERT_NEAR(y.right[i] - d.right[i], in.right[i], 2e-6f * (1.0f + std::fabs(y.right[i]))) << mode << " " << i;
        }
    }
}

TEST(DspBlock, BypassAndTrippedShieldAreBitExactAndTouchNothing) {
    for (bool viaShield : {false, true}) {
        EngineRig rig;
        rig.set(kTrans, 1.0f);
        // Puts real values into the meters, detector and scope first, so that state left alone can
        // be told from state that was cleared.
        rig.run(programme());
        const float peak = rig.meter(&dsp::MeterFeed::outPeakL);
        const float gain = rig.meter(&dsp::MeterFeed::appliedGainDb);
        const float fast = rig.state.detector.fastEnv[0];
        const int32_t index = rig.scopeIndex();
        const int32_t counter = rig.state.scope.scopeCounter;
        if (!viaShield) rig.set(kBypass, 1.0f);

        Stereo in = programme(1000);
        // Bypass must hand even a NaN through, unlike normal processing, which takes it as
        // silence. It is also why the buffers are compared with sameBits: a NaN is unequal to
        // itself under ==.
        in.left[3] = std::numeric_limits<float>::quiet_NaN();
        const Stereo out = rig.run(in, viaShield);
        EXPECT_TRUE(sameBits(out.left, in.left));
        EXPECT_TRUE(sameBits(out.right, in.right));

        Stereo buffers = in;  // in place
        float* channels[2] = {buffers.left.data(), buffers.right.data()};
        // Input and output are the same buffers here, so the samples must survive the block being
        // its own destination.
        dsp::processBlock(rig.state, rig.params, viaShield, channels, channels, 1000);
        EXPECT_TRUE(sameBits(buffers.left, in.left));
        EXPECT_TRUE(sameBits(buffers.right, in.right));

        EXPECT_EQ(rig.meter(&dsp::MeterFeed::outPeakL), peak);
        EXPECT_EQ(rig.meter(&dsp::MeterFeed::appliedGainDb), gain);
        EXPECT_EQ(rig.state.detector.fastEnv[0], fast);
        EXPECT_EQ(rig.scopeIndex(), index);
        EXPECT_EQ(rig.state.scope.scopeCounter, counter);
    }
}

TEST(DspBlock, InPlaceMatchesSeparateBuffers) {
    for (float mode : {0.0f, 0.5f, 1.0f}) {
        // Two rigs with equal settings, because a second run on one rig would start from the state
        // the first run left behind.
        EngineRig a, b;
        for (EngineRig* rig : {&a, &b}) {
            rig->set(kMode, mode);
            rig->set(kTrans, 0.8f);
            rig->set(kSustain, 0.3f);
            rig->set(kDrive, 0.4f);
            rig->set(kWidth, 0.8f);
        }
        const Stereo in = programme();
        const Stereo separate = a.run(in);
        Stereo buffers = in;
        float* channels[2] = {buffers.left.data(), buffers.right.data()};
        // Reading an input sample after its place has been written would show up as a difference
        // from the separate buffers. The settings keep the transient, sustain, drive and width
        // stages all at work.
        dsp::processBlock(b.state, b.params, false, channels, channels, static_cast<int>(in.left.size()));
        EXPECT_TRUE(sameBits(buffers.left, separate.left)) << mode;
        EXPECT_TRUE(sameBits(buffers.right, separate.right)) << mode;
    }
}

TEST(DspBlock, MissingChannels) {
    const Stereo in = programme(512);
    // No inputs at all: silence on both outputs.
    {
        EngineRig rig;
        // 9.0 marks samples the engine did not write, so the zeros below prove that it filled the
        // buffers. The marks are renewed before the second call for the same reason.
        Stereo out{Samples(512, 9.0f), Samples(512, 9.0f)};
        float* outputs[2] = {out.left.data(), out.right.data()};
        dsp::processBlock(rig.state, rig.params, false, nullptr, outputs, 512);
        // The second channel holds real data, yet a null first channel is expected to count as no
        // input at all.
        float* noFirst[2] = {nullptr, const_cast<float*>(in.right.data())};
        EXPECT_TRUE(out.left == Samples(512, 0.0f));
        EXPECT_TRUE(out.right == Samples(512, 0.0f));
        std::fill(out.left.begin(), out.left.end(), 9.0f);
        std::fill(out.right.begin(), out.right.end(), 9.0f);
        dsp::processBlock(rig.state, rig.params, false, noFirst, outputs, 512);
        EXPECT_TRUE(out.left == Samples(512, 0.0f));
        EXPECT_TRUE(out.right == Samples(512, 0.0f));
    }
    // Mono in: the first input feeds both channels.
    {
        EngineRig mono, stereo;
        for (EngineRig* rig : {&mono, &stereo}) rig->set(kTrans, 1.0f);
        Stereo out{Samples(512), Samples(512)};
        float* inputs[2] = {const_cast<float*>(in.left.data()), nullptr};
        float* outputs[2] = {out.left.data(), out.right.data()};
        dsp::processBlock(mono.state, mono.params, false, inputs, outputs, 512);
        // Feeding the left signal to both channels of an ordinary run gives what a missing second
        // input should produce.
        const Stereo reference = stereo.run(in.left, in.left);
        EXPECT_TRUE(out.left == reference.left);
        EXPECT_TRUE(out.right == reference.right);
    }
    // Mono out: the right result overwrites the left one.
    {
        EngineRig mono, stereo;
        for (EngineRig* rig : {&mono, &stereo}) rig->set(kTrans, 1.0f);
        Samples out(512);
        float* inputs[2] = {const_cast<float*>(in.left.data()), const_cast<float*>(in.right.data())};
        float* outputs[2] = {out.data(), nullptr};
        dsp::processBlock(mono.state, mono.params, false, inputs, outputs, 512);
        const Stereo reference = stereo.run(in);
        EXPECT_TRUE(out == reference.right);
        // The one buffer ends up holding the right result, so the left peak meter must show what
        // the right one shows in the stereo run.
        EXPECT_EQ(mono.meter(&dsp::MeterFeed::outPeakL), stereo.meter(&dsp::MeterFeed::outPeakR));
    }
}

TEST(DspBlock, NonFiniteInputIsTakenAsSilenceAndLeavesNoTrace) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float value : bad) {
        // Both rigs get the same blocks, except that clean receives zeros where poisoned receives
        // the bad value. Equal bits then mean that the value was replaced by zero before anything
        // used it, the dry part of the mix included.
        EngineRig poisoned, clean;
        for (EngineRig* rig : {&poisoned, &clean}) {
            // Focus 2/3 selects a band-pass, a recursive filter in which a single NaN would
            // otherwise stay in the state for good.
            rig->set(kFocus, 2.0f / 3.0f);
            rig->set(kTrans, 1.0f);
            rig->set(kSustain, 0.2f);
            rig->set(kDryWet, 0.6f);
        }
        const Stereo before = programme(2048);
        // Runs the envelopes up beforehand, so that resetting the state on bad input would also
        // show as a difference.
        poisoned.run(before);
        clean.run(before);

        Stereo hit = programme(512);
        Stereo zeroed = hit;
        // Forty bad samples on the left and a single one on the right, at different places, so a
        // bad value in one channel must not silence the other.
        for (size_t i = 100; i < 140; ++i) {
            hit.left[i] = value;
            zeroed.left[i] = 0.0f;
        }
        hit.right[300] = value;
        zeroed.right[300] = 0.0f;
        const Stereo outHit = poisoned.run(hit);
        const Stereo outZero = clean.run(zeroed);
        EXPECT_TRUE(sameBits(outHit.left, outZero.left)) << value;
        EXPECT_TRUE(sameBits(outHit.right, outZero.right)) << value;
        EXPECT_EQ(poisoned.meter(&dsp::MeterFeed::inPeakL), clean.meter(&dsp::MeterFeed::inPeakL));
        EXPECT_TRUE(std::isfinite(poisoned.meter(&dsp::MeterFeed::outPeakL)));

        // A long block of ordinary signal brings out anything the bad samples left in the filter
        // or the envelopes.
        const Stereo after = programme(4096);
        const Stereo outPoisoned = poisoned.run(after);
        const Stereo outClean = clean.run(after);
        EXPECT_TRUE(sameBits(outPoisoned.left, outClean.left)) << value;
        EXPECT_TRUE(sameBits(outPoisoned.right, outClean.right)) << value;
        EXPECT_TRUE(std::isfinite(poisoned.state.detector.focusFilter[0].s1));
    }
    // A block of nothing but non-numbers counts as silence.
    EngineRig rig;
    // Once the NaNs count as zeros both channels are silent, which should put the engine to sleep
    // as real silence does.
    const Stereo out = rig.run(Samples(512, std::numeric_limits<float>::quiet_NaN()), Samples(512, 0.0f));
    EXPECT_TRUE(rig.asleep());
    EXPECT_TRUE(out.left == Samples(512, 0.0f));
}

TEST(DspBlock, DetectorStateOverflowIsRepaired) {
    // Full-scale-of-float input at Nyquist overflows the high-pass state.
    EngineRig rig;
    rig.set(kFocus, 1.0f);
    rig.set(kTrans, 1.0f);
    Samples absurd(64);
    for (size_t i = 0; i < absurd.size(); ++i) absurd[i] = (i % 2 != 0) ? 3e38f : -3e38f;
    const Stereo first = rig.run(absurd, absurd);
    // The overflow shows in the trackers, cleared by the repair despite the loud input (the
    // output itself is screened to finite values).
    bool overflowed = rig.state.detector.fastEnv[0] == 0.0f && rig.state.detector.fastEnv[1] == 0.0f;
    ASSERT_TRUE(overflowed);
    for (float x : first.left) EXPECT_TRUE(std::isfinite(x));
    for (int c = 0; c < 2; ++c) {
        EXPECT_TRUE(std::isfinite(rig.state.detector.focusFilter[c].s1));
        EXPECT_TRUE(std::isfinite(rig.state.detector.fastEnv[c]));
    }
    // Runs the same rig on, so the repaired state has to carry ordinary signal without going
    // non-finite again.
    const Stereo out = rig.run(programme(1024));
    for (float x : out.left) ASSERT_TRUE(std::isfinite(x));
}

// Finite input gives finite output in every factory program, even at levels near the
// top of the float range where the drive curves and the width stage overflow.
TEST(DspOutputStage, HugeFiniteInputGivesFiniteOutputInEveryProgram) {
    PluginModel inst;
    buildFactoryPresets(inst);
    for (int program = 0; program < inst.programCount(); ++program) {
        setProgram(inst, program);
        for (const float level : {1e20f, 1e30f, std::numeric_limits<float>::max()}) {
            // A new rig for each level, so an overflow at one level cannot hide or cause one at
            // the next.
            EngineRig rig;
            for (int i = 0; i < kNumParams; ++i) rig.set(i, inst.param(i));
            Samples left = noise(2048, level, 5), right = noise(2048, level, 6);
            // Steps of 7 alternate between even and odd i, so the peaks alternate in sign: + at 0,
            // - at 7, + at 14. Only the left channel gets them, which keeps the two channels apart
            // and gives the width stage a large side signal.
            for (size_t i = 0; i < 2048; i += 7) left[i] = (i % 2 ? -1.0f : 1.0f) * level;
            const Stereo out = rig.run(left, right);
            // Counting the bad samples gives one message per program and level instead of
            // thousands.
            size_t bad = 0;
            for (size_t i = 0; i < out.left.size(); ++i) bad += !std::isfinite(out.left[i]) + !std::isfinite(out.right[i]);
            EXPECT_EQ(bad, 0u) << "program " << program << " level " << level;
        }
    }
}

}  // namespace
}  // namespace korven::dsptest
