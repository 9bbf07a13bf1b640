// A bare engine for the dsp tests: its own state and parameter words at the defaults,
// 44.1 kHz, and helpers that feed stereo blocks through processBlock.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/engine.h"
#include "model/parameters.h"

namespace korven::dsptest {

using Samples = std::vector<float>;

struct Stereo {
    Samples left;
    Samples right;
};

class EngineRig {
public:
    explicit EngineRig(float rate = 44100.0f) {
        for (int i = 0; i < kNumParams; ++i) params[i].store(kParamDefaults[i]);
        dsp::setSampleRate(state, params, rate);
    }

    void set(int index, float value) {
        params[index].store(value);
        if (index == kFocus) dsp::designFocusFilter(state, value);
    }

    // Separate input and output buffers.
    Stereo run(const Samples& left, const Samples& right, bool tripped = false) {
        Stereo out{Samples(left.size()), Samples(right.size())};
        float* inputs[2] = {const_cast<float*>(left.data()), const_cast<float*>(right.data())};
        float* outputs[2] = {out.left.data(), out.right.data()};
        dsp::processBlock(state, params, tripped, inputs, outputs, static_cast<int>(left.size()));
        return out;
    }
    Stereo run(const Stereo& in, bool tripped = false) { return run(in.left, in.right, tripped); }

    // The same input in a number of equal blocks; returns everything written.
    Stereo runBlocks(const Stereo& in, size_t blockSize) {
        Stereo all;
        for (size_t start = 0; start < in.left.size(); start += blockSize) {
            const size_t end = std::min(in.left.size(), start + blockSize);
            const Stereo part = run(Samples(in.left.begin() + start, in.left.begin() + end),
                                    Samples(in.right.begin() + start, in.right.begin() + end));
            all.left.insert(all.left.end(), part.left.begin(), part.left.end());
            all.right.insert(all.right.end(), part.right.begin(), part.right.end());
        }
        return all;
    }

    float meter(std::atomic<float> dsp::MeterFeed::*value) const { return (state.meters.*value).load(); }
    bool asleep() const { return state.sleep.asleep.load(); }
    int32_t scopeIndex() const { return state.scope.scopeWriteIndex.load(); }

    dsp::EngineState state;
    dsp::ParamArray params;
};

// Deterministic material: a noise generator, sines, steps and drum-like hits.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t state_;
};

inline Samples noise(size_t n, float amplitude, uint32_t seed) {
    Noise gen(seed);
    Samples s(n);
    for (float& x : s) x = amplitude * gen.next();
    return s;
}

inline Samples sine(size_t n, float amplitude, float frequency, float rate = 44100.0f) {
    Samples s(n);
    for (size_t i = 0; i < n; ++i) {
        s[i] = amplitude * static_cast<float>(std::sin(6.283185307179586 * frequency * static_cast<double>(i) / rate));
    }
    return s;
}

inline Samples constant(size_t n, float value) { return Samples(n, value); }

// Decaying noise bursts every `period` samples, the shape a drum loop gives a detector.
inline Samples drums(size_t n, size_t period, uint32_t seed) {
    Noise gen(seed);
    Samples s(n);
    for (size_t i = 0; i < n; ++i) {
        const double age = static_cast<double>(i % period) / 44100.0;
        s[i] = static_cast<float>(0.8 * std::exp(-age * 30.0)) * gen.next();
    }
    return s;
}

}  // namespace korven::dsptest
