// The machine identifier reports carry: a salted 96-bit hash of the machine's own id and
// its system volume's serial, so the relay can tell machines apart without learning
// either value.
#pragma once

#include <cstdint>
#include <string>

namespace korven::feedback {

inline constexpr char kIdentitySalt[] = "VELDOR-MISTY-8413-PANORAMA-WHEY|";

// The salt, then guid (if any), then "|%08lX" of the serial (if any).
std::string machineIdentityText(const std::string& guid, const uint32_t* volumeSerial);

// 24 lower-case hex digits: FNV-1a 64 and a golden-ratio hash combine over the bytes,
// each finished with SplitMix64; the first whole, the second's low 32 bits.
std::string machineIdFromText(const std::string& identityText);

// The identifier of this machine, from what the platform can read now. Never fails.
std::string machineId();

}  // namespace korven::feedback
