// The plug-in's ports, in the order its description lists them: the 17 parameters (port
// index == parameter index, in real units), the host's enable switch, the stereo audio
// ports, then the meters it reports back.
#pragma once

#include <cstdint>

#include "common/parameter_ids.h"

namespace korven::lv2 {

enum PortIndex : uint32_t {
    kEnabledPort = kNumParams,  // lv2:enabled: 0 bypasses as Bypass On does, 1 leaves it to Bypass
    kInLeftPort,
    kInRightPort,
    kOutLeftPort,
    kOutRightPort,
    kInputPeakPort,   // dB, floored at kMeterFloorDb
    kOutputPeakPort,  // dB, floored at kMeterFloorDb
    kAppliedGainPort, // dB
    kSurgePort,       // 0..1
    kPortCount,
};

constexpr uint32_t kControlInputs = kEnabledPort + 1;  // parameters and enabled
constexpr float kMeterFloorDb = -60.0f;

}  // namespace korven::lv2
