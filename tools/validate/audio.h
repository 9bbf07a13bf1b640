// Test signals, block-wise rendering and the sample checks the suites share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "effect.h"

namespace korven::validate {

struct Stereo {
    std::vector<float> left, right;
    explicit Stereo(size_t frames = 0) : left(frames), right(frames) {}
    size_t frames() const { return left.size(); }
};

// Drum-like hits over a low noise bed: never silent, so the engine never sleeps.
Stereo continuousSignal(size_t frames, float sampleRate, uint32_t seed);
// Bursts of hits, each followed by exact silence of the next length in gapFrames.
Stereo gappedSignal(size_t burstFrames, const std::vector<size_t>& gapFrames, float sampleRate, uint32_t seed);
// Finite but hostile levels: +-1e20, +-FLT_MAX, subnormals, alternating signs.
Stereo extremeSignal(size_t frames, uint32_t seed);

enum class Buffers { Separate, InPlace, SharedInput };

// Runs the whole signal through the instance in blocks of `block` frames (the last one
// shorter) and returns what it wrote.
Stereo render(const Effect& effect, const Stereo& input, size_t block, Buffers buffers = Buffers::Separate);

struct SampleCensus {
    size_t nan = 0, inf = 0, subnormal = 0;
    bool clean() const { return nan == 0 && inf == 0 && subnormal == 0; }
    void add(const SampleCensus& other) {
        nan += other.nan;
        inf += other.inf;
        subnormal += other.subnormal;
    }
};
SampleCensus census(const Stereo& audio);

// Index of the first frame whose bits differ, or frames() when both are bit-identical.
size_t firstDifference(const Stereo& a, const Stereo& b);
float maxDifference(const Stereo& a, const Stereo& b);

}  // namespace korven::validate
