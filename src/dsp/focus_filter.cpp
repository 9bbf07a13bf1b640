#include "dsp/focus_filter.h"

#include <cmath>

#include "dsp/engine.h"

namespace korven::dsp {
namespace {

struct FocusDesign {
    bool highPass;
    float frequency;
    float q;
};

FocusDesign designFor(int choice) {
    switch (choice) {
        case kFocusLowPunch: return {false, 150.0f, 1.2f};
        case kFocusSnareMid: return {false, 2500.0f, 0.8f};
        default: return {true, 5500.0f, 0.9f};
    }
}

}  // namespace

BiquadCoefficients focusCoefficients(int focusChoice, float fs) {
    if (!(fs > 0.0f)) fs = 44100.0f;
    const FocusDesign design = designFor(focusChoice);
    const float omega = design.frequency / fs * 6.2831855f;
    const float cosOmega = std::cos(omega);
    const float alpha = std::sin(omega) / (2.0f * design.q);
    const float norm = 1.0f + alpha;
    BiquadCoefficients c{};
    if (design.highPass) {
        c.b0 = (1.0f + cosOmega) * 0.5f / norm;
        c.b1 = -(1.0f + cosOmega) / norm;
        c.b2 = c.b0;
    } else {
        c.b0 = alpha / norm;
        c.b1 = 0.0f;
        c.b2 = -alpha / norm;
    }
    c.a1 = -2.0f * cosOmega / norm;
    c.a2 = (1.0f - alpha) / norm;
    return c;
}

void designFocusFilter(EngineState& state, float focusValue) {
    const int choice = choice4(focusValue);
    // "Wide" bypasses the filter and keeps the last coefficients.
    if (choice == kFocusWide) return;
    const BiquadCoefficients c = focusCoefficients(choice, state.sampleRate);
    for (BiquadSection& section : state.detector.focusFilter) {
        section.b0.store(c.b0, std::memory_order_relaxed);
        section.b1.store(c.b1, std::memory_order_relaxed);
        section.b2.store(c.b2, std::memory_order_relaxed);
        section.a1.store(c.a1, std::memory_order_relaxed);
        section.a2.store(c.a2, std::memory_order_relaxed);
    }
}

}  // namespace korven::dsp
