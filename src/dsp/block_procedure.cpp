// The block procedure: channel routing, bypass, the sleep gate, then the per-sample
// chain (detector, gain law, drive and width on the delta, listen, output gain, soft
// clip, dry/wet) and the meter feed.
//
// The chain runs in chunks of up to 64 samples, stage by stage: only the filter and the
// trackers depend on the previous sample, so everything else runs four samples at a
// time. Every sample still sees exactly the float32 operations of the sample-by-sample
// chain, in the same order; meters that depend on order (applied gain, scope) are kept
// sample by sample.
#include <cstring>

#include "dsp/detector.h"
#include "dsp/engine.h"
#include "dsp/fp_guard.h"
#include "dsp/meter_feed.h"
#include "dsp/output_stage.h"
#include "dsp/simd.h"

namespace korven::dsp {
namespace {

constexpr int kChunk = 64;

struct Channels {
    const float* in0;
    const float* in1;
    float* out0;
    float* out1;
};

// Chunk-sized scratch on the stack; lanes past the chunk's length are kept neutral
// (zero input, unit gain) so that whole vectors can be processed.
struct Scratch {
    alignas(16) float left[kChunk];
    alignas(16) float right[kChunk];
    alignas(16) float detIn[kChunk];  // mid or side in "Center" / "Stereo"
    // Detector values per step, sample-major: in "Main" left and right alternate
    // (index 2i + c), which is also the order the chain meets them in.
    alignas(16) float m[2 * kChunk];
    alignas(16) float fast[2 * kChunk];
    alignas(16) float slow[2 * kChunk];
    alignas(16) float r[2 * kChunk];
    alignas(16) float g[2 * kChunk];   // dB
    alignas(16) float gS[2 * kChunk];  // dB, sustain part
    alignas(16) float G[2 * kChunk];
    alignas(16) float GS[2 * kChunk];
    alignas(16) float outL[kChunk];
    alignas(16) float outR[kChunk];
};

struct PeakAccumulators {
    Vec4 inL = splat<Vec4>(0.0f);
    Vec4 inR = splat<Vec4>(0.0f);
    Vec4 outL = splat<Vec4>(0.0f);
    Vec4 outR = splat<Vec4>(0.0f);
};

template <int Mode, bool WantSustain, bool ListenSustain>
class Chain {
public:
    static constexpr int kDetectors = Mode == kModeMain ? 2 : 1;

    Chain(EngineState& state, const BlockSettings& settings, const Channels& io, BlockMeters& meters)
        : state_(state), ds_(settings.detector), o_(settings.output), io_(io), meters_(meters),
          cursor_(ScopeCursor::load(state.scope)) {
        ch_[0] = loadChannel(state.detector, 0);
        ch_[1] = loadChannel(state.detector, 1);
        shaping_ = o_.transientScale != 0.0f || o_.sustainScale != 0.0f;
    }

    void run(int n) {
        for (int start = 0; start < n; start += kChunk) chunk(start, n - start < kChunk ? n - start : kChunk);
        storeChannel(state_.detector, 0, ch_[0]);
        if constexpr (kDetectors == 2) storeChannel(state_.detector, 1, ch_[1]);
        cursor_.store(state_.scope);
        meters_.inMaxL = horizontalMax(peaks_.inL);
        meters_.inMaxR = horizontalMax(peaks_.inR);
        meters_.outMaxL = horizontalMax(peaks_.outL);
        meters_.outMaxR = horizontalMax(peaks_.outR);
    }

private:
    void chunk(int start, int len) {
        const int padded = (len + 3) & ~3;
        readInputs(start, len, padded);
        track(len, padded);
        ratios(padded);
        gains(len, padded);
        scope(len);
        outputs(padded);
        write(start, len);
    }

    // Both inputs are copied before anything is written, so in-place buffers are safe.
    void readInputs(int start, int len, int padded) {
        const size_t bytes = static_cast<size_t>(len) * sizeof(float);
        std::memcpy(s_.left, io_.in0 + start, bytes);
        std::memcpy(s_.right, io_.in1 + start, bytes);
        for (int i = len; i < padded; ++i) s_.left[i] = s_.right[i] = 0.0f;
        for (int i = 0; i < padded; i += 4) {
            const Vec4 L = finiteOrZero4(load4(s_.left + i));
            const Vec4 R = finiteOrZero4(load4(s_.right + i));
            store4(s_.left + i, L);
            store4(s_.right + i, R);
            peaks_.inL = max4(peaks_.inL, abs4(L));
            peaks_.inR = max4(peaks_.inR, abs4(R));
            if constexpr (Mode != kModeMain) {
                const Vec4 half = splat<Vec4>(0.5f);
                store4(s_.detIn + i, Mode == kModeCenter ? (L + R) * half : (L - R) * half);
            }
        }
    }

    // The recurrent part: focus filter and trackers, sample by sample. In "Main" both
    // channels run side by side in the lanes of one vector.
    void track(int len, int padded) {
        if constexpr (kDetectors == 2) {
            if (ds_.filtered) trackPair<true>(len);
            else trackPair<false>(len);
        } else {
            if (ds_.filtered) trackSingle<true>(len);
            else trackSingle<false>(len);
        }
        for (int k = kDetectors * len; k < kDetectors * padded; ++k) s_.m[k] = s_.fast[k] = s_.slow[k] = 0.0f;
    }

    template <bool Filtered>
    void trackSingle(int len) {
        const BiquadCoefficients k = activeFocusDesign(state_.detector);
        TrackerChannel ch = ch_[0];
        for (int i = 0; i < len; ++i) {
            s_.m[i] = trackStep<Filtered>(ds_, k, ch, s_.detIn[i]);
            s_.fast[i] = ch.fast;
            s_.slow[i] = ch.slow;
        }
        ch_[0] = ch;
    }

    static Vec4 pair(float a, float b) { return Vec4{a, b, 0.0f, 0.0f}; }
    static void storePair(float* p, Vec4 v) { std::memcpy(p, &v, 2 * sizeof(float)); }

    template <bool Filtered>
    void trackPair(int len) {
        // Both sections share the design; one read of the index serves both channels.
        const BiquadCoefficients k = activeFocusDesign(state_.detector);
        const Vec4 b0 = pair(k.b0, k.b0), b1 = pair(k.b1, k.b1), b2 = pair(k.b2, k.b2),
                   a1 = pair(k.a1, k.a1), a2 = pair(k.a2, k.a2);
        const Vec4 fastAttack = splat<Vec4>(ds_.cFastAttack), fastRelease = splat<Vec4>(ds_.cFastRelease);
        const Vec4 slowAttack = splat<Vec4>(ds_.cSlowAttack), slowRelease = splat<Vec4>(ds_.cSlowRelease);
        Vec4 fast = pair(ch_[0].fast, ch_[1].fast), slow = pair(ch_[0].slow, ch_[1].slow);
        Vec4 s1 = pair(ch_[0].s1, ch_[1].s1), s2 = pair(ch_[0].s2, ch_[1].s2);
        for (int i = 0; i < len; ++i) {
            const Vec4 x = pair(s_.left[i], s_.right[i]);
            Vec4 y = x;
            if constexpr (Filtered) {
                y = b0 * x + s1;
                s1 = b1 * x - a1 * y + s2;
                s2 = b2 * x - a2 * y;
            }
            const Vec4 m = abs4(y);
            fast = fast + (m - fast) * (m > fast ? fastAttack : fastRelease);
            slow = slow + (m - slow) * (m > slow ? slowAttack : slowRelease);
            storePair(s_.m + 2 * i, m);
            storePair(s_.fast + 2 * i, fast);
            storePair(s_.slow + 2 * i, slow);
        }
        for (int c = 0; c < 2; ++c) {
            ch_[c].fast = fast[c];
            ch_[c].slow = slow[c];
            if constexpr (Filtered) {
                ch_[c].s1 = s1[c];
                ch_[c].s2 = s2[c];
            }
        }
    }

    // r, q and the gains in dB, four detector steps at a time.
    void ratios(int padded) {
        const Vec4 tScale = splat<Vec4>(o_.transientScale);
        const Vec4 sScale = splat<Vec4>(o_.sustainScale);
        for (int k = 0; k < kDetectors * padded; k += 4) {
            const Ratios<Vec4> rq = ratiosOf<WantSustain>(ds_, load4(s_.fast + k), load4(s_.slow + k), load4(s_.m + k));
            const Vec4 gT = tScale * rq.r;
            const Vec4 gS = sScale * rq.q;
            store4(s_.r + k, rq.r);
            store4(s_.g + k, gT + gS);
            if constexpr (ListenSustain) store4(s_.gS + k, gS);
        }
    }

    // The base-10 powers and the applied-gain meter, step by step in the chain's order.
    // Without transient or sustain amount every g is 0 and every gain 1.
    void gains(int len, int padded) {
        const int steps = kDetectors * len;
        if (shaping_) {
            for (int k = 0; k < steps; ++k) {
                const float g = s_.g[k];
                meters_.noteGain(g);
                s_.G[k] = gainFromDb(g);
                if constexpr (ListenSustain) {
                    // Without a transient part g is the sustain gain itself.
                    const float gS = s_.gS[k];
                    s_.GS[k] = g == gS ? s_.G[k] : gainFromDb(gS);
                }
            }
        } else if (!unitGains_) {
            for (int k = 0; k < 2 * kChunk; ++k) s_.G[k] = s_.GS[k] = 1.0f;
            unitGains_ = true;
        }
        for (int k = steps; k < kDetectors * padded; ++k) s_.G[k] = s_.GS[k] = 1.0f;
    }

    // The running surge of the block and a scope point every 32 samples. Only the points
    // need the running maximum, so it is taken segment by segment.
    void scope(int len) {
        int i = 0;
        while (i < len) {
            const int point = i + (kScopeDecimation - 1 - cursor_.counter);
            const int end = point < len ? point + 1 : len;
            float surge = meters_.surge;
            for (int k = kDetectors * i; k < kDetectors * end; ++k) surge = std::max(surge, s_.r[k]);
            meters_.surge = surge;
            if (point >= len) {
                cursor_.counter += len - i;
                break;
            }
            cursor_.counter = kScopeDecimation - 1;
            cursor_.advance(state_.scope, meters_, std::fabs(s_.left[point]), std::fabs(s_.right[point]));
            i = point + 1;
        }
    }

    // Per-sample gains of the left and right channel, four samples from index i.
    void gainsAt(const float* gains, int i, Vec4& left, Vec4& right) const {
        if constexpr (kDetectors == 2) {
            const Vec4 lo = load4(gains + 2 * i), hi = load4(gains + 2 * i + 4);
            left = __builtin_shufflevector(lo, hi, 0, 2, 4, 6);
            right = __builtin_shufflevector(lo, hi, 1, 3, 5, 7);
        } else {
            left = right = load4(gains + i);
        }
    }

    void outputs(int padded) {
        const Vec4 outLin = splat<Vec4>(o_.outLin);
        const Vec4 dry = splat<Vec4>(o_.dry);
        const Vec4 wet = splat<Vec4>(o_.wet);
        const Vec4 half = splat<Vec4>(0.5f);
        const Vec4 w2 = splat<Vec4>(o_.widthFactor);
        const bool full = o_.listen == kListenFull;
        const bool clip = o_.softClip && full;
        // A non-finite result stays on top of the output peaks (maxBits4), so one test of the
        // peaks after the loop finds it; at normal levels nothing else is spent.
        const PeakAccumulators peaksBefore = peaks_;
        for (int i = 0; i < padded; i += 4) {
            const Vec4 L = load4(s_.left + i);
            const Vec4 R = load4(s_.right + i);
            Vec4 yL, yR, dL, dR, uL{}, uR{};
            Vec4 GL, GR, GSL{}, GSR{};
            gainsAt(s_.G, i, GL, GR);
            if constexpr (ListenSustain) gainsAt(s_.GS, i, GSL, GSR);
            if constexpr (Mode == kModeMain) {
                yL = GL * L;
                dL = yL - L;
                yR = GR * R;
                dR = yR - R;
                if constexpr (ListenSustain) {
                    uL = GSL * L;
                    uR = GSR * R;
                }
            } else {
                const Vec4 M = (L + R) * half;
                const Vec4 S = (L - R) * half;
                const Vec4 G = GL;
                if constexpr (Mode == kModeCenter) {
                    const Vec4 shaped = G * M;
                    yL = shaped + S;
                    yR = shaped - S;
                    dL = shaped - M;
                    dR = dL;
                    if constexpr (ListenSustain) {
                        const Vec4 GS = GSL;
                        uL = GS * M + S;
                        uR = GS * M - S;
                    }
                } else {
                    const Vec4 shaped = G * S;
                    yL = M + shaped;
                    yR = M - shaped;
                    dL = shaped - S;
                    dR = -(shaped - S);
                    if constexpr (ListenSustain) {
                        const Vec4 GS = GSL;
                        uL = M + GS * S;
                        uR = M - GS * S;
                    }
                }
            }

            // Drive and width act on the delta only; the shaped signal follows the new delta.
            if (o_.driveOn) {
                const Vec4 dL1 = shape4(dL, o_.driveGain, o_.character);
                const Vec4 dR1 = shape4(dR, o_.driveGain, o_.character);
                yL = yL - dL + dL1;
                yR = yR - dR + dR1;
                dL = dL1;
                dR = dR1;
            }
            if (o_.widthOn) {
                const Vec4 mid = (dL + dR) * half;
                const Vec4 side = (dL - dR) * half * w2;
                const Vec4 dL2 = mid + side;
                const Vec4 dR2 = mid - side;
                yL = yL - dL + dL2;
                yR = yR - dR + dR2;
                dL = dL2;
                dR = dR2;
            }

            Vec4 vL, vR;
            if constexpr (ListenSustain) {
                vL = uL;
                vR = uR;
            } else if (full) {
                vL = yL;
                vR = yR;
            } else {
                vL = dL;
                vR = dR;
            }
            vL = vL * outLin;
            vR = vR * outLin;
            if (clip) {
                vL = softClip4(vL);
                vR = softClip4(vR);
            }
            const Vec4 outL = dry * L + wet * vL;
            const Vec4 outR = dry * R + wet * vR;
            store4(s_.outL + i, outL);
            store4(s_.outR + i, outR);
            // Padding lanes carry zeros and cannot raise a peak.
            peaks_.outR = maxBits4(peaks_.outR, abs4(outR));
            peaks_.outL = maxBits4(peaks_.outL, abs4(io_.out1 == io_.out0 ? outR : outL));
        }
        if (anyLane(nonFiniteLanes4(peaks_.outL) | nonFiniteLanes4(peaks_.outR))) screenChunk(padded, peaksBefore);
    }

    // Makes the chunk's outputs finite and takes its peaks again from what is written.
    void screenChunk(int padded, const PeakAccumulators& peaksBefore) {
        peaks_ = peaksBefore;
        for (int i = 0; i < padded; ++i) {
            s_.outL[i] = finiteOrLargest(s_.outL[i]);
            s_.outR[i] = finiteOrLargest(s_.outR[i]);
        }
        for (int i = 0; i < padded; i += 4) {
            const Vec4 outL = load4(s_.outL + i), outR = load4(s_.outR + i);
            peaks_.outR = max4(peaks_.outR, abs4(outR));
            peaks_.outL = max4(peaks_.outL, abs4(io_.out1 == io_.out0 ? outR : outL));
        }
    }

    // With one output buffer the right result overwrites the left one.
    void write(int start, int len) {
        const size_t bytes = static_cast<size_t>(len) * sizeof(float);
        if (io_.out1 != io_.out0) std::memcpy(io_.out0 + start, s_.outL, bytes);
        std::memcpy(io_.out1 + start, s_.outR, bytes);
    }

    EngineState& state_;
    const DetectorSettings& ds_;
    const OutputSettings& o_;
    const Channels& io_;
    BlockMeters& meters_;
    ScopeCursor cursor_;
    TrackerChannel ch_[2];
    bool shaping_ = false;
    bool unitGains_ = false;
    PeakAccumulators peaks_;
    Scratch s_;
};

template <int Mode, bool WantSustain, bool ListenSustain>
[[gnu::noinline]] void runChain(EngineState& state, const BlockSettings& settings, const Channels& io, int n,
                                BlockMeters& meters) {
    Chain<Mode, WantSustain, ListenSustain>(state, settings, io, meters).run(n);
}

template <int Mode>
void runMode(EngineState& state, const BlockSettings& settings, const Channels& io, int n, BlockMeters& meters) {
    const bool wantSustain = settings.output.sustainAmount != 0.0f;
    const bool listenSustain = settings.output.listen == kListenSust;
    if (listenSustain) {
        if (wantSustain) runChain<Mode, true, true>(state, settings, io, n, meters);
        else runChain<Mode, false, true>(state, settings, io, n, meters);
    } else {
        if (wantSustain) runChain<Mode, true, false>(state, settings, io, n, meters);
        else runChain<Mode, false, false>(state, settings, io, n, meters);
    }
}

// Kept out of line so that nothing of it can be scheduled across the control-word switch.
[[gnu::noinline]] void processGuarded(EngineState& state, const ParamArray& params, bool shieldTripped,
                                      float* const* inputs, float* const* outputs, int n) {
    float* out0 = outputs[0];
    float* out1 = outputs[1] != nullptr ? outputs[1] : out0;
    const size_t bytes = static_cast<size_t>(n) * sizeof(float);
    if (inputs == nullptr || inputs[0] == nullptr) {
        std::memset(out0, 0, bytes);
        if (out1 != out0) std::memset(out1, 0, bytes);
        return;
    }
    const float* in0 = inputs[0];
    const float* in1 = inputs[1] != nullptr ? inputs[1] : in0;

    if (switchOn(params[kBypass].load(std::memory_order_relaxed)) || shieldTripped) {
        if (out0 != in0) std::memmove(out0, in0, bytes);
        if (out1 != in1 && out1 != out0) std::memmove(out1, in1, bytes);
        return;
    }

    const float scanned = silenceScan(in0, in1, n);
    if (sleepGate(state, scanned, out0, out1, n)) return;

    const BlockSettings settings = blockSettings(params, state.sampleRate);
    const Channels io{in0, in1, out0, out1};
    BlockMeters meters;
    switch (settings.output.mode) {
        case kModeCenter: runMode<kModeCenter>(state, settings, io, n, meters); break;
        case kModeStereo: runMode<kModeStereo>(state, settings, io, n, meters); break;
        default: runMode<kModeMain>(state, settings, io, n, meters); break;
    }
    repairDetector(state.detector);

    publishMeters(state, meters);
    sleepCheck(state, scanned, meters, n);
}

}  // namespace

void processBlock(EngineState& state, const ParamArray& params, bool shieldTripped, float* const* inputs,
                  float* const* outputs, int n) {
    const DenormalGuard guard;
    processGuarded(state, params, shieldTripped, inputs, outputs, n);
}

}  // namespace korven::dsp
