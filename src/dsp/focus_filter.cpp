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
    // A design at or past Nyquist is unstable (low rates and "HiCrs"): keep it below 0.45 of
    // the rate, which leaves every design as it is from 22.05 kHz up.
    const float limit = 0.45f * fs;
    const float frequency = design.frequency < limit ? design.frequency : limit;
    const float omega = frequency / fs * 6.2831855f;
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

void designFocusTable(FocusDesigns& designs, float fs) {
    designs.entry[0] = kPassThrough;
    for (int choice = kFocusLowPunch; choice <= kFocusHiCrisp; ++choice) {
        designs.entry[choice] = focusCoefficients(choice, fs);
    }
}

FocusDesigns::FocusDesigns() { designFocusTable(*this, 44100.0f); }

void designFocusFilter(EngineState& state, float focusValue) {
    const int choice = choice4(focusValue);
    // "Wide" bypasses the filter and keeps the last design.
    if (choice == kFocusWide) return;
    // The table holds every choice at the state's rate, so selecting the entry is the design.
    const int entry = choice == kFocusLowPunch || choice == kFocusSnareMid ? choice : kFocusHiCrisp;
    state.detector.focusDesign.store(entry, std::memory_order_relaxed);
}

}  // namespace korven::dsp
