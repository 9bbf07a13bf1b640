/*
 * Mixes drum hits into a buffer sample by sample, adding to what is already there so that hits may
 * overlap. Each voice shapes sines or filtered noise with exponential decays and stops at the
 * buffer's end. The voices draw one noise value per sample from the caller's generator, so the
 * order and length of earlier hits change the noise of later ones.
 */
#include "drum_voices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korven::drumgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

size_t lengthOf(double seconds, double rate) { return static_cast<size_t>(seconds * rate); }

// One-pole low-pass coefficient for a corner frequency.
double onePole(double hz, double rate) { return 1.0 - std::exp(-kTwoPi * hz / rate); }

}  // namespace

// The state must not be zero, since zero would stay zero; the constructor replaces such a seed.
// Dividing by 2^31 gives 0 to just under 2, and subtracting 1 centres it.
double Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

void addKick(std::vector<double>& out, size_t start, double rate, double velocity, Noise& noise) {
    // The inner min keeps the subtraction from wrapping when start lies past the end, giving n =
    // 0. At 48000 Hz a hit has 24000 samples; with 10000 left, n is 10000.
    const size_t n = std::min(lengthOf(0.5, rate), out.size() - std::min(start, out.size()));
    double phase = 0.0;
    double clickLow = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Falls from 168 Hz towards 48 Hz. Because the pitch moves, the phase is summed step by
        // step instead of computed from t.
        const double hz = 48.0 + 120.0 * std::exp(-t / 0.03);
        phase += kTwoPi * hz / rate;
        const double body = std::sin(phase) * std::exp(-t / 0.16) * std::min(1.0, t / 0.0008);
        // The beater click: high-passed noise over the first few milliseconds.
        const double white = noise.next();
        clickLow += onePole(1500.0, rate) * (white - clickLow);
        const double click = (white - clickLow) * std::exp(-t / 0.0025);
        out[start + i] += velocity * (0.95 * body + 0.35 * click);
    }
}

void addSnare(std::vector<double>& out, size_t start, double rate, double velocity, Noise& noise) {
    const size_t n = std::min(lengthOf(0.4, rate), out.size() - std::min(start, out.size()));
    double low = 0.0, band = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double attack = std::min(1.0, t / 0.0005);
        const double tone = (0.6 * std::sin(kTwoPi * 190.0 * t) + 0.35 * std::sin(kTwoPi * 330.0 * t)) *
                            std::exp(-t / 0.05);
        // Snare wires: noise between about 1 kHz and 7 kHz, with a longer tail.
        const double white = noise.next();
        band += onePole(7000.0, rate) * (white - band);
        low += onePole(1000.0, rate) * (band - low);
        const double wires = (band - low) * (0.9 * std::exp(-t / 0.012) + 0.55 * std::exp(-t / 0.11));
        out[start + i] += velocity * attack * (0.55 * tone + 1.6 * wires);
    }
}

void addHat(std::vector<double>& out, size_t start, double rate, double velocity, bool open, Noise& noise) {
    const double decay = open ? 0.16 : 0.022;
    // The cut comes when the decay has fallen to about 4% (open) or 2% (closed).
    const size_t n = std::min(lengthOf(open ? 0.5 : 0.09, rate), out.size() - std::min(start, out.size()));
    double low1 = 0.0, low2 = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double white = noise.next();
        // Two stacked high-passes leave the metallic top end.
        low1 += onePole(6000.0, rate) * (white - low1);
        const double high1 = white - low1;
        low2 += onePole(6000.0, rate) * (high1 - low2);
        const double high = high1 - low2;
        out[start + i] += velocity * 0.5 * high * std::exp(-t / decay) * std::min(1.0, t / 0.0003);
    }
}

}  // namespace korven::drumgen
