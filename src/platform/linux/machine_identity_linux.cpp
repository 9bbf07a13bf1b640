/*
 * Identifies the machine by text from the first of two machine-id files that yields any, and by a
 * number taken from the root file system's id.
 */
#include <sys/statvfs.h>

#include <cstdio>
#include <cstring>

#include "platform/machine_identity.h"

namespace korven::platform {
namespace {

// The file's first line without its line end; empty when missing or empty.
std::string firstLineOf(const char* path) {
    FILE* file = std::fopen(path, "re");
    if (file == nullptr) return {};
    char buffer[128] = {};
    const bool got = std::fgets(buffer, sizeof buffer, file) != nullptr;
    std::fclose(file);
    if (!got) return {};
    return std::string(buffer, std::strcspn(buffer, "\r\n"));
}

}  // namespace

std::string machineGuidText() {
    std::string id = firstLineOf("/etc/machine-id");
    if (id.empty()) id = firstLineOf("/var/lib/dbus/machine-id");
    return id;
}

bool systemVolumeSerial(uint32_t& serial) {
    struct statvfs info;
    if (statvfs("/", &info) != 0) return false;
    // Only the low 32 bits are kept; on failure above, serial is left untouched.
    serial = static_cast<uint32_t>(info.f_fsid);
    return true;
}

}  // namespace korven::platform
