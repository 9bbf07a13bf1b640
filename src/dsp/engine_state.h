// Everything the audio engine keeps between samples and blocks: detector trackers and
// focus filter, the meter feed the editor reads, and the sleep state. Plain data owned by
// the plug-in instance; values another thread reads are relaxed atomics (one whole word).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace korven::dsp {

// One set of focus-biquad coefficients, a0 normalised to 1.
struct BiquadCoefficients {
    float b0, b1, b2, a1, a2;
};

inline constexpr BiquadCoefficients kPassThrough{1.0f, 0.0f, 0.0f, 0.0f, 0.0f};

// The state words of one transposed direct form II biquad section.
struct BiquadSection {
    float s1 = 0.0f;
    float s2 = 0.0f;
};

// Entry 0 is the pass-through the engine starts with; entries 1..3 are the designs of the
// Focus choices "LowPnc", "SnrMid" and "HiCrs" at the current sample rate (44100 until the
// rate is set). Only the sample-rate operation rewrites them, and hosts set the rate only
// while no block is processed.
struct FocusDesigns {
    FocusDesigns();
    BiquadCoefficients entry[4];
};

struct DetectorState {
    float fastEnv[2] = {0.0f, 0.0f};
    float slowEnv[2] = {0.0f, 0.0f};
    BiquadSection focusFilter[2];  // one per detector channel, both with the same design
    FocusDesigns focusDesigns;
    // The design in use: the entry of the last Focus choice other than "Wide". A Focus change
    // on another thread stores this one word, so a block always reads a whole design.
    std::atomic<int32_t> focusDesign{0};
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
    int32_t silentFrames = 0;  // of consecutive silent blocks, up to the sleep span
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
