// The meter feed and the engine's sleep: per-block accumulators, the decimated scope,
// publication at block end, and the silence gate that lets the engine sleep.
#pragma once

#include <algorithm>
#include <cmath>

#include "dsp/engine_state.h"

namespace korven::dsp {

constexpr float kSilenceLevel = 0.000001f;
// The silence before sleep, counted in frames so that every host block size waits as
// long (50 blocks of 512 frames).
constexpr int32_t kFramesToSleep = 50 * 512;
constexpr float kHitSurge = 0.2f;

// A non-finite input sample is taken as silence everywhere, so it cannot stay in the
// trackers or the filter for the rest of the session.
inline float screened(float x) { return std::isfinite(x) ? x : 0.0f; }

struct BlockMeters {
    float inMaxL = 0.0f;
    float inMaxR = 0.0f;
    float outMaxL = 0.0f;
    float outMaxR = 0.0f;
    float surge = 0.0f;
    float gainDb = 0.0f;
    bool hit = false;

    void noteGain(float g) {
        if (std::fabs(g) > std::fabs(gainDb)) gainDb = g;
    }
};

// The scope's decimation counter and write index, held locally for one block.
struct ScopeCursor {
    int32_t counter;
    int32_t writeIndex;

    static ScopeCursor load(const ScopeRings& rings) {
        // Out-of-range words (never written by the engine) restart the ring rather than index past it.
        const int32_t counter = rings.scopeCounter;
        const int32_t index = rings.scopeWriteIndex.load(std::memory_order_relaxed);
        return {counter >= 0 && counter < kScopeDecimation ? counter : 0, index >= 0 && index < kScopePoints ? index : 0};
    }
    void store(ScopeRings& rings) const {
        rings.scopeCounter = counter;
        rings.scopeWriteIndex.store(writeIndex, std::memory_order_relaxed);
    }
    // One point per 32 processed samples; a point with a surge above 0.2 latches a hit.
    void advance(ScopeRings& rings, BlockMeters& meters, float absL, float absR) {
        if (++counter < kScopeDecimation) return;
        counter = 0;
        rings.scopeIn[static_cast<size_t>(writeIndex)].store((absL + absR) * 0.5f, std::memory_order_relaxed);
        rings.scopeDelta[static_cast<size_t>(writeIndex)].store(meters.surge, std::memory_order_relaxed);
        writeIndex = (writeIndex + 1) % kScopePoints;
        if (meters.surge > kHitSurge) meters.hit = true;
    }
};

// Largest input magnitude up to the first sample that is not silent.
float silenceScan(const float* in0, const float* in1, int n);

// Before processing: wakes on sound; returns true when the engine sleeps through this
// silent block (outputs zeroed, meters cleared once) and the block is done.
bool sleepGate(EngineState& state, float scanned, float* out0, float* out1, int n);

// After processing: the block's values go to the editor, then the sleep count runs.
void publishMeters(EngineState& state, const BlockMeters& meters);
void sleepCheck(EngineState& state, float scanned, const BlockMeters& meters, int n);

void clearMeterFeed(MeterFeed& feed);

// The host suspends the effect: the engine is left as a long silence leaves it, asleep
// with its meters cleared and the scope on its zero line. Only while no block runs.
void suspendEngine(EngineState& state);

}  // namespace korven::dsp
