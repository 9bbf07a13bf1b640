#include <windows.h>
#include <ntsecapi.h>

#include "platform/machine_identity.h"

namespace korven::platform {

std::string machineGuidText() {
    HKEY key = nullptr;
    // Asks for the 64-bit registry view, since a 32-bit process would otherwise be redirected to
    // another one.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Cryptography", 0, KEY_READ | KEY_WOW64_64KEY,
                      &key) != ERROR_SUCCESS) {
        return {};
    }
    // One byte short of the buffer, so the value always ends in a NUL.
    char buffer[128] = {};
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    const LONG status =
        RegQueryValueExA(key, "MachineGuid", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return {};
    return std::string(buffer);
}

bool systemVolumeSerial(uint32_t& serial) {
    DWORD value = 0;
    if (!GetVolumeInformationA("C:\\", nullptr, 0, &value, nullptr, nullptr, nullptr, 0)) return false;
    serial = value;
    return true;
}

bool systemRandomBytes(uint8_t* out, size_t size) {
    while (size > 0) {
        const ULONG chunk = size > 0x10000 ? 0x10000 : static_cast<ULONG>(size);
        if (!RtlGenRandom(out, chunk)) return false;  // advapi32's SystemFunction036
        out += chunk;
        size -= chunk;
    }
    return true;
}

}  // namespace korven::platform
