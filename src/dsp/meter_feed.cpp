/*
 * Decides when the engine may skip its work and hands each block's levels to the editor. A block's
 * input peak goes to the gate, which either wakes the engine, lets a quiet block through while it
 * is still awake, or answers with zeros. After a processed block, the sleep check counts silent
 * frames and puts the engine to sleep once the span is full. The asleep flag and the meter values
 * are relaxed atomics, while the frame count and the cleared flag are plain fields.
 */
#include "dsp/meter_feed.h"

#include <cstring>

#include "dsp/detector.h"

namespace korven::dsp {

// Stops at the first loud frame, so a result at or above the silence level is not the block's true
// peak; only the comparison with that level is meaningful. Zero frames give 0.
float silenceScan(const float* in0, const float* in1, int n) {
    float m = 0.0f;
    for (int i = 0; i < n; ++i) {
        m = std::max(std::max(std::fabs(screened(in0[i])), std::fabs(screened(in1[i]))), m);
        if (m >= kSilenceLevel) break;
    }
    return m;
}

void clearMeterFeed(MeterFeed& feed) {
    for (std::atomic<float>* value : {&feed.inPeakL, &feed.inPeakR, &feed.outPeakL, &feed.outPeakR,
                                      &feed.transientSurge, &feed.appliedGainDb, &feed.transientHit}) {
        value->store(0.0f, std::memory_order_relaxed);
    }
}

// Enters sleep at once instead of counting up to it. The meters are zeroed here, so the cleared
// flag is set and the gate need not repeat it.
void suspendEngine(EngineState& state) {
    SleepState& sleep = state.sleep;
    sleep.silentFrames = kFramesToSleep;
    sleep.asleep.store(true, std::memory_order_relaxed);
    sleep.metersCleared = true;
    resetDetector(state.detector);
    clearMeterFeed(state.meters);
    // Silence would have written zero points all round the ring before the engine slept.
    for (int k = 0; k < kScopePoints; ++k) {
        state.scope.scopeIn[static_cast<size_t>(k)].store(0.0f, std::memory_order_relaxed);
        state.scope.scopeDelta[static_cast<size_t>(k)].store(0.0f, std::memory_order_relaxed);
    }
}

// True means the block is finished and both outputs hold zeros. The scan must come first, because
// the outputs may share the input buffers.
bool sleepGate(EngineState& state, float scanned, float* out0, float* out1, int n) {
    SleepState& sleep = state.sleep;
    if (scanned >= kSilenceLevel) {
        sleep.silentFrames = 0;
        sleep.asleep.store(false, std::memory_order_relaxed);
        sleep.metersCleared = false;
        return false;
    }
    // Quiet input alone does not end processing: until sleep begins, the block still runs.
    if (!sleep.asleep.load(std::memory_order_relaxed)) return false;
    const size_t bytes = static_cast<size_t>(n) * sizeof(float);
    std::memset(out0, 0, bytes);
    if (out1 != out0) std::memset(out1, 0, bytes);
    // A rate change sets the engine asleep without touching the meters, so the first gated block
    // clears them, and later ones skip the stores.
    if (!sleep.metersCleared) {
        clearMeterFeed(state.meters);
        sleep.metersCleared = true;
    }
    return true;
}

void publishMeters(EngineState& state, const BlockMeters& meters) {
    MeterFeed& feed = state.meters;
    feed.inPeakL.store(meters.inMaxL, std::memory_order_relaxed);
    feed.inPeakR.store(meters.inMaxR, std::memory_order_relaxed);
    feed.outPeakL.store(meters.outMaxL, std::memory_order_relaxed);
    feed.outPeakR.store(meters.outMaxR, std::memory_order_relaxed);
    feed.transientSurge.store(meters.surge, std::memory_order_relaxed);
    feed.appliedGainDb.store(meters.gainDb, std::memory_order_relaxed);
    // Only the editor takes the latch back to 0 (by exchange).
    if (meters.hit) feed.transientHit.store(1.0f, std::memory_order_relaxed);
}

void sleepCheck(EngineState& state, float scanned, const BlockMeters& meters, int n) {
    SleepState& sleep = state.sleep;
    // Output counts as well as input, so a sounding output keeps the engine awake. With 100 frames
    // left to the span, a block of 128 fills it exactly.
    if (scanned < kSilenceLevel && meters.outMaxL < kSilenceLevel && meters.outMaxR < kSilenceLevel) {
        // Saturates at the span: a long silence cannot wrap the count.
        sleep.silentFrames = n >= kFramesToSleep - sleep.silentFrames ? kFramesToSleep : sleep.silentFrames + n;
        if (sleep.silentFrames >= kFramesToSleep) {
            sleep.asleep.store(true, std::memory_order_relaxed);
            sleep.metersCleared = false;
            resetDetector(state.detector);
            clearMeterFeed(state.meters);
        }
    } else {
        // Silence has to be consecutive, so one louder block starts the count again.
        sleep.silentFrames = 0;
    }
}

}  // namespace korven::dsp
