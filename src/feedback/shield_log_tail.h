// The end of the host shield's fault log, as a report carries it.
#pragma once

#include <cstddef>
#include <string>

namespace korven::feedback {

inline constexpr size_t kShieldLogTailBytes = 1200;

// The last 1200 bytes of appDataFolder/KorvenAudio/CrashReports/host_shield_log.txt,
// exactly as stored (the cut may fall inside an entry); "None (Zero Faults)" when there
// is no log or it is empty; "None" when the folder is unknown (empty).
std::string readShieldLogTail(const std::string& appDataFolder);

}  // namespace korven::feedback
