// The two machine facts the diagnostics identifier is hashed from. Both are read anew at
// every call; a part that cannot be read is reported as missing, never as an error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korven::platform {

// The machine's own identifier text up to its first NUL: the registry's MachineGuid
// (64-bit view) on Windows, the first line of /etc/machine-id (else
// /var/lib/dbus/machine-id) on Linux. Empty when it cannot be read.
std::string machineGuidText();

// The system volume's serial number: drive C:'s on Windows, the low 32 bits of the root
// file system's id on Linux. False when it cannot be read.
bool systemVolumeSerial(uint32_t& serial);

// size bytes from the operating system's random source (Linux: getrandom; Windows:
// RtlGenRandom). False, with nothing promised about out, when it gives none.
bool systemRandomBytes(uint8_t* out, size_t size);

}  // namespace korven::platform
