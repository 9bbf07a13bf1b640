// The transient detector: per detector channel a focus biquad and a fast and a slow leaky
// peak tracker. One step turns one input value into a gated transient ratio r and a
// sustain ratio q, both 0..1.
#pragma once

#include <cmath>

#include "dsp/block_settings.h"
#include "dsp/engine_state.h"
#include "dsp/focus_filter.h"
#include "dsp/simd.h"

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

// Transposed direct form II.
inline float focusStep(const BiquadCoefficients& k, TrackerChannel& ch, float x) {
    const float y = k.b0 * x + ch.s1;
    ch.s1 = k.b1 * x - k.a1 * y + ch.s2;
    ch.s2 = k.b2 * x - k.a2 * y;
    return y;
}

// The coefficient is selected rather than the update branched: the rise or fall of a
// noisy signal is not predictable, and both ways compute env + (m - env)·c alike.
inline float follow(float env, float m, float attack, float release) {
    const float c = m > env ? attack : release;
    return env + (m - env) * c;
}

// The recurrent half of a step: focus filter and both trackers. Returns m = |y|.
template <bool Filtered>
inline float trackStep(const DetectorSettings& ds, const BiquadCoefficients& k, TrackerChannel& ch, float x) {
    float y = x;
    if constexpr (Filtered) y = focusStep(k, ch, x);
    const float m = std::fabs(y);
    ch.fast = follow(ch.fast, m, ds.cFastAttack, ds.cFastRelease);
    ch.slow = follow(ch.slow, m, ds.cSlowAttack, ds.cSlowRelease);
    return m;
}

// The rest of a step, from the trackers after the update and m: nothing in it feeds back,
// so the block procedure runs it four samples at a time (T = Vec4) and the tests one (T = float).
template <class T>
struct Ratios {
    T r;
    T q;
};

template <bool WantSustain, class T>
inline Ratios<T> ratiosOf(const DetectorSettings& ds, T fast, T slow, T m) {
    const T zero = splat<T>(0.0f);
    const T excessRaw = fast - slow;
    const T excess = pick(excessRaw > zero, excessRaw, zero);
    const T ratio = excess / (fast + splat<T>(0.00001f));
    // Below the threshold r is scaled by g²; above it the factor is 1, which leaves r as it is.
    const T gRaw = m / splat<T>(ds.gateDenominator);
    const T g = pick(gRaw > zero, gRaw, zero);
    const T gate = pick(splat<T>(ds.gateThreshold) > m, g * g, splat<T>(1.0f));
    const T r = ratio * gate;
    T q = zero;
    if constexpr (WantSustain) {
        const T qRaw = (slow - excess) / (slow + splat<T>(0.00001f));
        q = pick(qRaw > zero, qRaw, zero);
    }
    return {r, q};
}

// One whole detector step for one sample. q is computed only when the sustain amount
// is not zero; without it the step skips a division.
template <bool WantSustain>
inline DetectorStep detectStep(const DetectorSettings& ds, const BiquadCoefficients& k, TrackerChannel& ch,
                               float x) {
    const float m = ds.filtered ? trackStep<true>(ds, k, ch, x) : trackStep<false>(ds, k, ch, x);
    const Ratios<float> out = ratiosOf<WantSustain>(ds, ch.fast, ch.slow, m);
    return {out.r, out.q};
}

}  // namespace korven::dsp
