// Everything the audio engine keeps between samples and blocks: detector trackers and
// focus filter, the meter feed the editor reads, and the sleep state. Plain data owned by
// the plug-in instance; values another thread reads are relaxed atomics (one whole word).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace korven::dsp {

// One transposed direct form II biquad section. The coefficients are rewritten by a
// Focus change on a non-audio thread while the audio thread reads them per sample.
struct BiquadSection {
    std::atomic<float> b0{1.0f};
    std::atomic<float> b1{0.0f};
    std::atomic<float> b2{0.0f};
    std::atomic<float> a1{0.0f};
    std::atomic<float> a2{0.0f};
    float s1 = 0.0f;
    float s2 = 0.0f;
};

struct DetectorState {
    float fastEnv[2] = {0.0f, 0.0f};
    float slowEnv[2] = {0.0f, 0.0f};
    BiquadSection focusFilter[2];
};

constexpr int kScopePoints = 512;
constexpr int kScopeDecimation = 32;

struct MeterFeed {
    std::atomic<float> inPeakL{0.0f};
    std::atomic<float> inPeakR{0.0f};
    std::atomic<float> outPeakL{0.0f};
    std::atomic<float> outPeakR{0.0f};
    std::atomic<float> transientSurge{0.0f};
    std::atomic<float> appliedGainDb{0.0f};
    // Latched by the engine (1.0), taken by the editor with an exchange to 0.
    std::atomic<float> transientHit{0.0f};
};

struct ScopeRings {
    int32_t scopeCounter = 0;  // audio thread only
    std::array<std::atomic<float>, kScopePoints> scopeIn{};
    std::array<std::atomic<float>, kScopePoints> scopeDelta{};
    std::atomic<int32_t> scopeWriteIndex{0};
};

struct SleepState {
    int32_t silentBlocks = 0;
    std::atomic<bool> asleep{true};
    bool metersCleared = false;
};

struct EngineState {
    float sampleRate = 44100.0f;
    DetectorState detector;
    MeterFeed meters;
    ScopeRings scope;
    SleepState sleep;
};

}  // namespace korven::dsp
