/*
 * Returns both channels' trackers and filter memory to zero, either unconditionally or only where
 * a value is no longer finite.
 */
#include "dsp/detector.h"

namespace korven::dsp {

void resetDetector(DetectorState& d) {
    for (int c = 0; c < 2; ++c) storeChannel(d, c, TrackerChannel{0.0f, 0.0f, 0.0f, 0.0f});
}

void repairDetector(DetectorState& d) {
    for (int c = 0; c < 2; ++c) {
        const TrackerChannel ch = loadChannel(d, c);
        // One bad word clears all four, since the filter feeds both trackers.
        if (!std::isfinite(ch.fast) || !std::isfinite(ch.slow) || !std::isfinite(ch.s1) || !std::isfinite(ch.s2)) {
            storeChannel(d, c, TrackerChannel{0.0f, 0.0f, 0.0f, 0.0f});
        }
    }
}

}  // namespace korven::dsp
