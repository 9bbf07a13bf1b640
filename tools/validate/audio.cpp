/*
 * Generates repeatable test signals from a seed, runs them through an effect block by block and
 * compares or classifies the resulting samples. The two drum-like signals add decaying hits to a
 * buffer and then zero tiny values; the extreme one keeps its subnormals. render() works on a
 * copy, so the caller's signal can be reused for other layouts. Results are then compared with
 * firstDifference(), which is exact, or maxDifference(), which gives a size.
 */
#include "audio.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace korven::validate {
namespace {

// A small fixed generator, so every run and both targets see the same signals.
struct Noise {
    uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly: 0 gives -1 and 16777215 gives just under 1, so the
        // range is -1 up to but excluding 1.
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// A decaying sine with a noise click: a kick-like hit of `frames` frames.
void addHit(Stereo& out, size_t at, size_t frames, float sampleRate, float pitch, float pan, Noise& noise) {
    for (size_t i = 0; i < frames && at + i < out.frames(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float envelope = std::exp(-t * 18.0f);
        // The click fades out over 64 frames. The generator is drawn from only there, so a hit's
        // length beyond 64 frames does not shift later noise.
        const float click = i < 64 ? noise.next() * 0.4f * (1.0f - static_cast<float>(i) / 64.0f) : 0.0f;
        const float sample = 0.5f * envelope * std::sin(6.2831853f * pitch * t) + click;
        out.left[at + i] += sample * (1.0f - pan);
        out.right[at + i] += sample * pan;
    }
}

// Values so small they would be subnormal once processed are left to the engine:
// the generator itself writes none.
void flushTiny(Stereo& s) {
    for (auto* channel : {&s.left, &s.right})
        for (float& x : *channel)
            if (std::fabs(x) < 1e-30f) x = 0.0f;
}

}  // namespace

Stereo continuousSignal(size_t frames, float sampleRate, uint32_t seed) {
    Stereo s(frames);
    Noise noise{seed};
    for (size_t i = 0; i < frames; ++i) {
        s.left[i] = noise.next() * 0.01f;
        s.right[i] = noise.next() * 0.01f;
    }
    // At 44100 Hz this is 3969 + 37 = 4006 frames, so hits start at 11, 4017 and 8023, which are
    // offsets 11, 177 and 87 within 256-frame blocks.
    const size_t spacing = static_cast<size_t>(sampleRate * 0.09f) + 37;
    float pan = 0.3f;
    for (size_t at = 11; at < frames; at += spacing) {
        addHit(s, at, spacing, sampleRate, 60.0f + 40.0f * pan, pan, noise);
        pan = pan > 0.6f ? 0.2f : pan + 0.25f;
    }
    flushTiny(s);
    return s;
}

Stereo gappedSignal(size_t burstFrames, const std::vector<size_t>& gapFrames, float sampleRate, uint32_t seed) {
    size_t total = 0;
    for (size_t gap : gapFrames) total += burstFrames + gap;
    Stereo s(total);
    Noise noise{seed};
    size_t start = 0;
    // The step reads gapFrames[b] before b moves on. With bursts of 1000 and gaps of 100 and 200,
    // the bursts start at 0 and 1100 and the total is 2300.
    for (size_t b = 0; b < gapFrames.size(); start += burstFrames + gapFrames[b], ++b) {
        // Built apart so that no hit can ring into the gap that follows.
        Stereo burst(burstFrames);
        const size_t spacing = burstFrames / 3;
        for (size_t hit = 0; hit < 3; ++hit)
            addHit(burst, hit * spacing + 5, burstFrames - hit * spacing - 5, sampleRate, 55.0f + 20.0f * hit,
                   0.35f + 0.15f * static_cast<float>(hit), noise);
        // Audible up to the burst's last frame, so that the silence starts on the burst
        // grid whatever the block size; from there on exact zeros.
        for (size_t i = 0; i < burstFrames; ++i) {
            s.left[start + i] = burst.left[i];
            s.right[start + i] = burst.right[i];
        }
        s.left[start + burstFrames - 1] = 0.001f;
        s.right[start + burstFrames - 1] = -0.001f;
    }
    flushTiny(s);
    return s;
}

Stereo extremeSignal(size_t frames, uint32_t seed) {
    static const float kLevels[] = {1e20f, -1e20f, FLT_MAX, -FLT_MAX, 1e-40f, -1e-42f, 3e37f, 0.0f, 1e10f, -1e30f};
    Stereo s(frames);
    Noise noise{seed};
    for (size_t i = 0; i < frames; ++i) {
        // Maps the noise range to indices 0 to 9: a draw of 0 gives 5.
        const size_t pick = static_cast<size_t>((noise.next() + 1.0f) * 5.0f) % 10;
        s.left[i] = kLevels[pick];
        // Every third frame has opposite channels; elsewhere the right level is picked i places
        // further on, so at frame 4 pick 8 gives 1e10 left and FLT_MAX right.
        s.right[i] = i % 3 == 0 ? -kLevels[pick] : kLevels[(pick + i) % 10];
    }
    return s;
}

Stereo render(const Effect& effect, const Stereo& input, size_t block, Buffers buffers) {
    Stereo out(input.frames());
    Stereo work = input;  // the in-place variants overwrite their input
    // block must not be 0, or the loop would never advance.
    for (size_t at = 0; at < input.frames(); at += block) {
        const int32_t n = static_cast<int32_t>(std::min(block, input.frames() - at));
        float* in[2] = {work.left.data() + at, work.right.data() + at};
        float* o[2] = {out.left.data() + at, out.right.data() + at};
        switch (buffers) {
            case Buffers::Separate: effect.process(in, o, n); break;
            case Buffers::InPlace: effect.process(in, in, n); break;
            case Buffers::SharedInput: {
                // Both inputs on one buffer: the left channel's.
                float* shared[2] = {in[0], in[0]};
                effect.process(shared, o, n);
                break;
            }
        }
    }
    if (buffers == Buffers::InPlace) return work;
    return out;
}

SampleCensus census(const Stereo& audio) {
    SampleCensus c;
    for (const auto* channel : {&audio.left, &audio.right}) {
        for (float x : *channel) {
            switch (std::fpclassify(x)) {
                case FP_NAN: ++c.nan; break;
                case FP_INFINITE: ++c.inf; break;
                case FP_SUBNORMAL: ++c.subnormal; break;
                default: break;
            }
        }
    }
    return c;
}

size_t firstDifference(const Stereo& a, const Stereo& b) {
    const size_t n = std::min(a.frames(), b.frames());
    for (size_t i = 0; i < n; ++i) {
        // Bytes are compared, not values: +0 and -0 count as different, and NaNs with the same
        // bits as equal.
        if (std::memcmp(&a.left[i], &b.left[i], sizeof(float)) != 0 ||
            std::memcmp(&a.right[i], &b.right[i], sizeof(float)) != 0)
            return i;
    }
    return n;
}

float maxDifference(const Stereo& a, const Stereo& b) {
    float worst = 0.0f;
    const size_t n = std::min(a.frames(), b.frames());
    for (size_t i = 0; i < n; ++i) {
        worst = std::max({worst, std::fabs(a.left[i] - b.left[i]), std::fabs(a.right[i] - b.right[i])});
    }
    return worst;
}

}  // namespace korven::validate
