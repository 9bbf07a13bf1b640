// The transient detector: per detector channel a focus biquad and a fast and a slow leaky
// peak tracker. One step turns one input value into a gated transient ratio r and a
// sustain ratio q, both 0..1.
#pragma once

#include <cmath>

#include "dsp/block_settings.h"
#include "dsp/engine_state.h"

namespace korven::dsp {

// One detector channel's memory, held in registers for the length of a block (output
// buffers are floats too, so the compiler could not keep the instance's words there).
struct TrackerChannel {
    float fast;
    float slow;
    float s1;
    float s2;
};

inline TrackerChannel loadChannel(const DetectorState& d, int c) {
    return {d.fastEnv[c], d.slowEnv[c], d.focusFilter[c].s1, d.focusFilter[c].s2};
}

inline void storeChannel(DetectorState& d, int c, const TrackerChannel& ch) {
    d.fastEnv[c] = ch.fast;
    d.slowEnv[c] = ch.slow;
    d.focusFilter[c].s1 = ch.s1;
    d.focusFilter[c].s2 = ch.s2;
}

// Trackers and filter state of both channels back to rest; coefficients stay.
void resetDetector(DetectorState& d);

// Clears a channel whose memory is no longer finite (only absurd input levels near the
// float range can get there), so one bad block cannot silence the detector for good.
void repairDetector(DetectorState& d);

struct DetectorStep {
    float r;
    float q;
};

// Coefficients are read on every step: a Focus change lands from the next sample on.
inline float focusStep(const BiquadSection& f, TrackerChannel& ch, float x) {
    const float b0 = f.b0.load(std::memory_order_relaxed);
    const float b1 = f.b1.load(std::memory_order_relaxed);
    const float b2 = f.b2.load(std::memory_order_relaxed);
    const float a1 = f.a1.load(std::memory_order_relaxed);
    const float a2 = f.a2.load(std::memory_order_relaxed);
    const float y = b0 * x + ch.s1;
    ch.s1 = b1 * x - a1 * y + ch.s2;
    ch.s2 = b2 * x - a2 * y;
    return y;
}

inline float follow(float env, float m, float attack, float release) {
    return m > env ? env + (m - env) * attack : env + (m - env) * release;
}

// q is needed only when the sustain amount is not zero; without it the step skips a division.
template <bool WantSustain>
inline DetectorStep detectStep(const DetectorSettings& ds, const BiquadSection& section, TrackerChannel& ch,
                               float x) {
    const float y = ds.filtered ? focusStep(section, ch, x) : x;
    const float m = std::fabs(y);
    ch.fast = follow(ch.fast, m, ds.cFastAttack, ds.cFastRelease);
    ch.slow = follow(ch.slow, m, ds.cSlowAttack, ds.cSlowRelease);
    const float excessRaw = ch.fast - ch.slow;
    const float excess = excessRaw > 0.0f ? excessRaw : 0.0f;
    float r = excess / (ch.fast + 0.00001f);
    if (ds.gateThreshold > m) {
        const float gRaw = m / ds.gateDenominator;
        const float g = gRaw > 0.0f ? gRaw : 0.0f;
        r = r * (g * g);
    }
    float q = 0.0f;
    if constexpr (WantSustain) {
        const float qRaw = (ch.slow - excess) / (ch.slow + 0.00001f);
        q = qRaw > 0.0f ? qRaw : 0.0f;
    }
    return {r, q};
}

}  // namespace korven::dsp
