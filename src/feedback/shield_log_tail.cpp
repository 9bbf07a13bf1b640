/*
 * Reads the end of the shield log through a single file handle, closed on both ways out once it is
 * open, and answers with a fixed text when there is nothing to read.
 */
#include "feedback/shield_log_tail.h"

#include <cstdio>

#include "platform/app_data_folder.h"

namespace korven::feedback {

std::string readShieldLogTail(const std::string& appDataFolder) {
    if (appDataFolder.empty()) return "None";
    const char sep = platform::kNarrowSeparator;
    const std::string path =
        appDataFolder + sep + "KorvenAudio" + sep + "CrashReports" + sep + "host_shield_log.txt";
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return "None (Zero Faults)";
    // Stays -1 if the seek fails, so a failure and an empty file take the same exit.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    if (size <= 0) {
        std::fclose(file);
        return "None (Zero Faults)";
    }
    const long n = size < static_cast<long>(kShieldLogTailBytes) ? size : static_cast<long>(kShieldLogTailBytes);
    std::string tail(static_cast<size_t>(n), '\0');
    size_t got = 0;
    // A 5000-byte log is read from offset 3800; a 300-byte one from 0.
    if (std::fseek(file, size - n, SEEK_SET) == 0) got = std::fread(tail.data(), 1, tail.size(), file);
    std::fclose(file);
    // Trims the zero fill after a short read or failed seek.
    tail.resize(got);
    return tail;
}

}  // namespace korven::feedback
