/*
 * Builds the machine identifier in two steps: salt, GUID text and optional volume serial are
 * joined into one string, then two different 64-bit hashes run over its bytes and are mixed and
 * cut to 24 hex digits. A change to the salt, the order, the format or a constant changes the
 * resulting ids.
 */
#include "feedback/machine_identity.h"

#include <cstdio>

#include "platform/machine_identity.h"

namespace korven::feedback {
namespace {

uint64_t splitMix64Finish(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

}  // namespace

std::string machineIdentityText(const std::string& guid, const uint32_t* volumeSerial) {
    std::string text = kIdentitySalt;
    text += guid;
    if (volumeSerial != nullptr) {
        char part[16];
        // Padded to eight digits, so 0x1A2B gives "|00001A2B". A null pointer leaves the bar out
        // too, which keeps a missing serial apart from serial 0.
        std::snprintf(part, sizeof part, "|%08lX", static_cast<unsigned long>(*volumeSerial));
        text += part;
    }
    return text;
}

std::string machineIdFromText(const std::string& identityText) {
    uint64_t a = 0xcbf29ce484222325ULL;
    uint64_t b = 0x9e3779b97f4a7c15ULL;
    for (const char ch : identityText) {
        const uint64_t c = static_cast<unsigned char>(ch);
        a = (a ^ c) * 0x100000001b3ULL;
        b ^= c + 0x9e3779b97f4a7c15ULL + (b << 6) + (b >> 2);
    }
    a = splitMix64Finish(a);
    b = splitMix64Finish(b);
    char id[32];
    std::snprintf(id, sizeof id, "%016llx%08lx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long>(b & 0xffffffffULL));
    return id;
}

std::string machineId() {
    uint32_t serial = 0;
    const bool haveSerial = platform::systemVolumeSerial(serial);
    return machineIdFromText(machineIdentityText(platform::machineGuidText(), haveSerial ? &serial : nullptr));
}

}  // namespace korven::feedback
