/*
 * Limits report submissions through one stamp file that holds the time of the last one as decimal
 * text. feedbackCooldownOpenAt only reads it and stampFeedbackCooldownAt only writes it, so a
 * caller can ask first and stamp once a post has really started; checkFeedbackCooldownAt does both
 * at once. The folder and the time are passed in, and only checkFeedbackCooldown takes them from
 * the system.
 */
#include "feedback/cooldown.h"

#include <chrono>
#include <cstdio>

#include "platform/app_data_folder.h"
#include "platform/files.h"
#include "platform/narrow_files.h"

namespace korven::feedback {
namespace {

std::string korvenFolder(const std::string& appDataFolder) {
    return appDataFolder + platform::kNarrowSeparator + "KorvenAudio";
}

}  // namespace

std::string cooldownFilePath(const std::string& appDataFolder) {
    if (appDataFolder.empty()) return {};
    return korvenFolder(appDataFolder) + platform::kNarrowSeparator + "feedback_cooldown.dat";
}

bool feedbackCooldownOpenAt(const std::string& appDataFolder, int64_t now, int64_t& remainingSeconds) {
    remainingSeconds = 0;
    if (appDataFolder.empty()) return true;
    long long last = 0;
    if (FILE* file = std::fopen(cooldownFilePath(appDataFolder).c_str(), "r")) {
        // An empty or garbled file leaves 0, which counts as no earlier submission.
        if (std::fscanf(file, "%lld", &last) != 1) last = 0;
        std::fclose(file);
    }
    // A stamp later than now, as after the clock was set back, does not hold anything up.
    if (last > 0 && now >= last && now - last < kFeedbackCooldownSeconds) {
        // With a stamp of 1000, now = 1000 leaves 43200 and now = 44199 leaves 1; at 44200 the
        // gate is open.
        remainingSeconds = last - now + kFeedbackCooldownSeconds;
        return false;
    }
    return true;
}

void stampFeedbackCooldownAt(const std::string& appDataFolder, int64_t now) {
    if (appDataFolder.empty()) return;
    // The stamp lies inside this folder, so the folder has to exist before the write.
    platform::createFolder(korvenFolder(appDataFolder));
    // As text mode writes it: the target's own line end. Never through a link.
    platform::rewritePlainFile(cooldownFilePath(appDataFolder),
                               std::to_string(static_cast<long long>(now)) + platform::textLineEnd());
}

bool checkFeedbackCooldownAt(const std::string& appDataFolder, int64_t now, int64_t& remainingSeconds) {
    if (!feedbackCooldownOpenAt(appDataFolder, now, remainingSeconds)) return false;
    stampFeedbackCooldownAt(appDataFolder, now);
    return true;
}

bool checkFeedbackCooldown(int64_t& remainingSeconds) {
    return checkFeedbackCooldownAt(platform::shellAppDataFolder(), secondsSinceEpoch(), remainingSeconds);
}

int64_t secondsSinceEpoch() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace korven::feedback
