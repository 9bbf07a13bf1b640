// The engine's per-block settings, curves and focus-filter designs written out again,
// straight from their formulas in float32, for the tests to hold the engine against.
// Nothing here calls into the engine: a wrong constant or a reordered operation in
// either place makes the two disagree.
#pragma once

#include <algorithm>
#include <cmath>

#include "common/parameter_ids.h"
#include "dsp/engine_state.h"

namespace korven::dsptest::formula {

// The integer part of v × 2.99 or v × 3.99; a switch is on from 0.5.
inline int choiceOf3(float v) { return static_cast<int>(v * 2.99f); }
inline int choiceOf4(float v) { return static_cast<int>(v * 3.99f); }
inline bool on(float v) { return v >= 0.5f; }

struct Settings {
    // detector
    float cFastAttack, cFastRelease, cSlowAttack, cSlowRelease, theta;
    bool filtered;
    int focus;
    // output
    float t, s, kP, outLin, wet, dry, w2, kD;
    bool widthOn, driveOn, softClip;
    int character, listen, mode;
};

inline float onePole(float seconds, float fs) { return 1.0f - std::exp(-1.0f / (seconds * fs)); }

template <class Params>
Settings settingsOf(const Params& params, float fs) {
    auto v = [&params](int index) { return static_cast<float>(params[index]); };
    Settings k{};
    const int speed = choiceOf3(v(kSpeed));
    const float a = speed == 0 ? 0.0001f : (speed == 1 ? 0.0006f : 0.002f);
    const float P = (v(kPeriod) * 115.0f + 5.0f) * 0.001f;
    const float slowAttack = 8.0f * a >= 0.02f ? 8.0f * a : 0.02f;
    const float slowRelease = 4.0f * P >= 0.2f ? 4.0f * P : 0.2f;
    k.cFastAttack = onePole(a, fs);
    k.cFastRelease = onePole(P, fs);
    k.cSlowAttack = onePole(slowAttack, fs);
    k.cSlowRelease = onePole(slowRelease, fs);
    k.theta = (1.0f - v(kSens)) * 0.06f + 0.0001f;
    k.focus = choiceOf4(v(kFocus));
    k.filtered = k.focus != 0;

    k.t = (v(kTrans) - 0.5f) * 2.0f;
    k.s = (v(kSustain) - 0.5f) * 2.0f;
    const int punch = choiceOf3(v(kPunch));
    k.kP = punch == 0 ? 1.0f : (punch == 1 ? 2.0f : 4.0f);
    const float compensation = on(v(kAutoLink)) && k.t > 0.0f ? -k.t * 5.5f * (k.kP > 1.0f ? 1.4f : 1.0f) : 0.0f;
    k.outLin = std::pow(10.0f, (compensation + (v(kOutGain) - 0.5f) * 36.0f) / 20.0f);
    k.wet = v(kDryWet);
    k.dry = 1.0f - k.wet;
    k.w2 = v(kWidth) * 2.0f;
    k.widthOn = std::fabs(k.w2 - 1.0f) > 0.001f;
    k.driveOn = v(kDrive) > 0.001f;
    k.kD = v(kDrive) * 3.5f + 1.0f;
    k.character = choiceOf4(v(kChar));
    k.listen = choiceOf3(v(kListen));
    k.softClip = on(v(kSoftClip));
    k.mode = choiceOf3(v(kMode));
    return k;
}

// The drive characters on x' = kD·x.
inline float shape(float x, float kD, int character) {
    const float xd = kD * x;
    if (character == 0) return xd;
    if (character == 1) return std::tanh(1.25f * xd) / 1.25f;
    if (character == 2) return xd >= 0.0f ? xd / (xd + 1.0f) : xd * (1.0f + 0.25f * xd);
    const float c = 1.5f * xd;
    if (c > 1.0f) return 1.0f;
    if (c < -1.0f) return -1.0f;
    return c;
}

inline float softClip(float v) {
    const float a = std::fabs(v);
    if (a > 0.75f) {
        const float sigma = v >= 0.0f ? 1.0f : -1.0f;
        return sigma * (0.75f + std::tanh((a - 0.75f) * 4.0f) * 0.25f);
    }
    return v;
}

// The band-pass and high-pass cookbook biquads for Focus choices 1..3 at rate fs, each
// design frequency kept at most 0.45 of the rate.
inline dsp::BiquadCoefficients cookbook(int choice, float fs) {
    if (!(fs > 0.0f)) fs = 44100.0f;
    const bool highPass = choice == 3;
    const float design = choice == 1 ? 150.0f : (choice == 2 ? 2500.0f : 5500.0f);
    const float f = std::min(design, 0.45f * fs);
    const float Q = choice == 1 ? 1.2f : (choice == 2 ? 0.8f : 0.9f);
    const float w = f / fs * 6.2831855f;
    const float alpha = std::sin(w) / (2.0f * Q);
    const float n = 1.0f + alpha;
    dsp::BiquadCoefficients k{};
    if (highPass) {
        k.b0 = (1.0f + std::cos(w)) * 0.5f / n;
        k.b1 = -(1.0f + std::cos(w)) / n;
        k.b2 = k.b0;
    } else {
        k.b0 = alpha / n;
        k.b1 = 0.0f;
        k.b2 = -alpha / n;
    }
    k.a1 = -2.0f * std::cos(w) / n;
    k.a2 = (1.0f - alpha) / n;
    return k;
}

}  // namespace korven::dsptest::formula
