// The dry copy the audio guard makes of the block in which the engine faulted.
#include <gtest/gtest.h>

#include <vector>

#include "shield/host_shield.h"

namespace korven::shield {
namespace {

// Shared by the buffer sizes and the calls, so a full copy touches each sample.
constexpr int kFrames = 8;

// Inputs are rising ramps, 1 to 8 on the left and 100 to 107 on the right, so swapped channels or
// shifted samples show up. Outputs start at -1 and -2, which tells an untouched buffer apart from
// one filled with silence.
struct Buffers {
    std::vector<float> inL = ramp(1.0f), inR = ramp(100.0f), outL = filled(-1.0f), outR = filled(-2.0f);
    static std::vector<float> ramp(float start) {
        std::vector<float> v(kFrames);
        for (int i = 0; i < kFrames; ++i) v[i] = start + static_cast<float>(i);
        return v;
    }
    static std::vector<float> filled(float value) { return std::vector<float>(kFrames, value); }
};

TEST(PassThrough, SeparateBuffersAreCopied) {
    Buffers b;
    float* ins[2] = {b.inL.data(), b.inR.data()};
    float* outs[2] = {b.outL.data(), b.outR.data()};
    passThroughAudio(ins, outs, 2, 2, kFrames);
    EXPECT_EQ(b.outL, Buffers::ramp(1.0f));
    EXPECT_EQ(b.outR, Buffers::ramp(100.0f));
}

// A missing second input is treated as mono: the first input goes to both outputs, so the right
// one must hold 1 to 8 and not 100 to 107.
TEST(PassThrough, NullSecondInputFeedsBothOutputs) {
    Buffers b;
    float* ins[2] = {b.inL.data(), nullptr};
    float* outs[2] = {b.outL.data(), b.outR.data()};
    passThroughAudio(ins, outs, 2, 2, kFrames);
    EXPECT_EQ(b.outL, Buffers::ramp(1.0f));
    EXPECT_EQ(b.outR, Buffers::ramp(1.0f));
}

// The -2 fill must survive, since there is no pointer through which the right channel could be
// written.
TEST(PassThrough, NullSecondOutputWritesOnlyTheFirst) {
    Buffers b;
    float* ins[2] = {b.inL.data(), b.inR.data()};
    float* outs[2] = {b.outL.data(), nullptr};
    passThroughAudio(ins, outs, 2, 2, kFrames);
    EXPECT_EQ(b.outL, Buffers::ramp(1.0f));
    EXPECT_EQ(b.outR, Buffers::filled(-2.0f));
}

// When input and output are the same memory there is no separate dry signal left to copy. Sample 3
// would be 4 in the untouched ramp, and the 42 has to stay.
TEST(PassThrough, InPlaceBuffersKeepWhatTheyHold) {
    Buffers b;
    b.inL[3] = 42.0f;  // what the engine had written before the fault
    float* ins[2] = {b.inL.data(), b.inR.data()};
    float* outs[2] = {b.inL.data(), b.inR.data()};
    passThroughAudio(ins, outs, 2, 2, kFrames);
    EXPECT_EQ(b.inL[3], 42.0f);
    EXPECT_EQ(b.inR, Buffers::ramp(100.0f));
}

// The first input decides: if it is null, both outputs become zero even when the second input is
// valid. A null input array is handled the same way.
TEST(PassThrough, NoUsableInputGivesSilence) {
    Buffers b;
    float* nullFirst[2] = {nullptr, b.inR.data()};
    float* outs[2] = {b.outL.data(), b.outR.data()};
    passThroughAudio(nullptr, outs, 2, 2, kFrames);
    EXPECT_EQ(b.outL, Buffers::filled(0.0f));
    EXPECT_EQ(b.outR, Buffers::filled(0.0f));
    // Needs new buffers because the first call already zeroed the outputs of b, which would hide a
    // second call that did nothing.
    Buffers c;
    float* outs2[2] = {c.outL.data(), c.outR.data()};
    passThroughAudio(nullFirst, outs2, 2, 2, kFrames);
    EXPECT_EQ(c.outL, Buffers::filled(0.0f));
    EXPECT_EQ(c.outR, Buffers::filled(0.0f));
}

// The counts are inputs, then outputs, then frames. Each of the first four calls lacks something
// to write to or has no positive frame count, so the fill values must remain.
TEST(PassThrough, NothingHappensWithoutOutputsOrFrames) {
    Buffers b;
    float* ins[2] = {b.inL.data(), b.inR.data()};
    float* outs[2] = {b.outL.data(), b.outR.data()};
    passThroughAudio(ins, nullptr, 2, 2, kFrames);
    passThroughAudio(ins, outs, 2, 0, kFrames);
    passThroughAudio(ins, outs, 2, 2, 0);
    passThroughAudio(ins, outs, 2, 2, -4);
    EXPECT_EQ(b.outL, Buffers::filled(-1.0f));
    EXPECT_EQ(b.outR, Buffers::filled(-2.0f));
    // One output declared: the second buffer is not the plug-in's to write.
    passThroughAudio(ins, outs, 2, 1, kFrames);
    // The same buffers are used, so this copy also shows that the earlier calls did nothing
    // because of their arguments.
    EXPECT_EQ(b.outL, Buffers::ramp(1.0f));
    EXPECT_EQ(b.outR, Buffers::filled(-2.0f));
}

}  // namespace
}  // namespace korven::shield
