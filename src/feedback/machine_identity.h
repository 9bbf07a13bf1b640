// The machine identifier reports carry: a salted 96-bit hash of the machine's own id and
// its system volume's serial, so the relay can tell machines apart without learning
// either value. Where the machine has no id of its own, a 32-bit serial alone would be
// found by trying them all; the hash is then taken over a random value made for this
// install and kept in the per-user folder instead.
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

inline constexpr char kInstallValueFile[] = "install_id.dat";

// The install's random value: 32 lower-case hex digits kept in
// appDataFolder/KorvenAudio/install_id.dat, made from the system's random source (the
// file created new, never through a link, private to the user) when there is none yet.
// Empty when it can neither be read nor made (no folder, a link or a damaged file there).
std::string installRandomValue(const std::string& appDataFolder);

// The identifier for these parts: with a guid, the hash of machineIdentityText(guid,
// serial); without one, the hash of the salt, "install|" and the install's random value
// (or, when none can be kept, a fresh random value, so that the serial never stands alone).
std::string machineIdFor(const std::string& guid, const uint32_t* volumeSerial, const std::string& appDataFolder);

// The identifier of this machine, from what the platform can read now. Never fails.
std::string machineId();

}  // namespace korven::feedback
