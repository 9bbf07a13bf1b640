// The block procedure: channel routing, bypass, the sleep gate, then the per-sample
// chain (detector, gain law, drive and width on the delta, listen, output gain, soft
// clip, dry/wet) and the meter feed.
#include <cstring>

#include "dsp/detector.h"
#include "dsp/engine.h"
#include "dsp/fp_guard.h"
#include "dsp/meter_feed.h"
#include "dsp/output_stage.h"

namespace korven::dsp {
namespace {

struct Channels {
    const float* in0;
    const float* in1;
    float* out0;
    float* out1;
};

// One detector step's gains: g (dB) and G go to the shaped signal; GS, the sustain part
// alone, only matters when someone listens to it.
struct StepGains {
    float g;
    float G;
    float GS;
};

template <bool WantSustain>
inline StepGains gainsFor(const OutputSettings& o, const DetectorStep& step) {
    const float gT = o.transientScale * step.r;
    const float gS = o.sustainScale * step.q;
    const float g = gT + gS;
    const float G = gainFromDb(g);
    float GS = 1.0f;
    if constexpr (WantSustain) GS = gT == 0.0f ? G : gainFromDb(gS);
    return {g, G, GS};
}

template <int Mode, bool WantSustain, bool WantListenSustain>
void runChain(EngineState& state, const BlockSettings& settings, const Channels& io, int n, BlockMeters& meters) {
    const DetectorSettings& ds = settings.detector;
    const OutputSettings& o = settings.output;
    DetectorState& det = state.detector;
    TrackerChannel ch0 = loadChannel(det, 0);
    TrackerChannel ch1 = loadChannel(det, 1);
    ScopeCursor cursor = ScopeCursor::load(state.scope);
    const bool fullListen = o.listen == kListenFull;
    const bool clip = o.softClip && fullListen;
    const bool monoOut = io.out1 == io.out0;

    for (int i = 0; i < n; ++i) {
        // Both inputs are read before anything is written: in-place buffers are safe.
        const float L = screened(io.in0[i]);
        const float R = screened(io.in1[i]);
        const float absL = std::fabs(L);
        const float absR = std::fabs(R);
        meters.inMaxL = std::max(meters.inMaxL, absL);
        meters.inMaxR = std::max(meters.inMaxR, absR);

        float yL, yR, dL, dR, uL = 0.0f, uR = 0.0f;
        if constexpr (Mode == kModeMain) {
            const DetectorStep stepL = detectStep<WantSustain>(ds, det.focusFilter[0], ch0, L);
            meters.surge = std::max(meters.surge, stepL.r);
            const StepGains gl = gainsFor<WantListenSustain>(o, stepL);
            meters.noteGain(gl.g);
            const DetectorStep stepR = detectStep<WantSustain>(ds, det.focusFilter[1], ch1, R);
            meters.surge = std::max(meters.surge, stepR.r);
            const StepGains gr = gainsFor<WantListenSustain>(o, stepR);
            meters.noteGain(gr.g);
            yL = gl.G * L;
            dL = yL - L;
            yR = gr.G * R;
            dR = yR - R;
            if constexpr (WantListenSustain) {
                uL = gl.GS * L;
                uR = gr.GS * R;
            }
        } else {
            const float M = (L + R) * 0.5f;
            const float S = (L - R) * 0.5f;
            const DetectorStep step =
                detectStep<WantSustain>(ds, det.focusFilter[0], ch0, Mode == kModeCenter ? M : S);
            meters.surge = std::max(meters.surge, step.r);
            const StepGains gs = gainsFor<WantListenSustain>(o, step);
            meters.noteGain(gs.g);
            if constexpr (Mode == kModeCenter) {
                const float shaped = gs.G * M;
                yL = shaped + S;
                yR = shaped - S;
                dL = shaped - M;
                dR = dL;
                if constexpr (WantListenSustain) {
                    uL = gs.GS * M + S;
                    uR = gs.GS * M - S;
                }
            } else {
                const float shaped = gs.G * S;
                yL = M + shaped;
                yR = M - shaped;
                dL = shaped - S;
                dR = -(shaped - S);
                if constexpr (WantListenSustain) {
                    uL = M + gs.GS * S;
                    uR = M - gs.GS * S;
                }
            }
        }

        // Drive and width act on the delta only; the shaped signal follows the new delta.
        if (o.driveOn) {
            const float dL1 = shape(dL, o.driveGain, o.character);
            const float dR1 = shape(dR, o.driveGain, o.character);
            yL = yL - dL + dL1;
            yR = yR - dR + dR1;
            dL = dL1;
            dR = dR1;
        }
        if (o.widthOn) {
            const float mid = (dL + dR) * 0.5f;
            const float side = (dL - dR) * 0.5f * o.widthFactor;
            const float dL2 = mid + side;
            const float dR2 = mid - side;
            yL = yL - dL + dL2;
            yR = yR - dR + dR2;
            dL = dL2;
            dR = dR2;
        }

        float vL, vR;
        if constexpr (WantListenSustain) {
            vL = uL;
            vR = uR;
        } else if (fullListen) {
            vL = yL;
            vR = yR;
        } else {
            vL = dL;
            vR = dR;
        }
        vL = vL * o.outLin;
        vR = vR * o.outLin;
        if (clip) {
            vL = softClip(vL);
            vR = softClip(vR);
        }

        const float outL = o.dry * L + o.wet * vL;
        const float outR = o.dry * R + o.wet * vR;
        io.out0[i] = outL;
        io.out1[i] = outR;
        // With one output buffer the right result is what the host keeps.
        meters.outMaxL = std::max(meters.outMaxL, std::fabs(monoOut ? outR : outL));
        meters.outMaxR = std::max(meters.outMaxR, std::fabs(outR));
        cursor.advance(state.scope, meters, absL, absR);
    }

    storeChannel(det, 0, ch0);
    if constexpr (Mode == kModeMain) storeChannel(det, 1, ch1);
    cursor.store(state.scope);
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
    sleepCheck(state, scanned, meters);
}

}  // namespace

void processBlock(EngineState& state, const ParamArray& params, bool shieldTripped, float* const* inputs,
                  float* const* outputs, int n) {
    const DenormalGuard guard;
    processGuarded(state, params, shieldTripped, inputs, outputs, n);
}

}  // namespace korven::dsp
