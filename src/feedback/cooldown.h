// The twelve-hour gate on report submissions: one stamp file per user, shared by every
// instance and process on the machine.
#pragma once

#include <cstdint>
#include <string>

namespace korven::feedback {

inline constexpr int64_t kFeedbackCooldownSeconds = 43200;

// appDataFolder + "KorvenAudio" + "feedback_cooldown.dat"; empty for an empty folder.
std::string cooldownFilePath(const std::string& appDataFolder);

// The gate's answer at time now without touching the file: true when a submission is
// permitted; false inside the period, with remainingSeconds = 1..43200. An empty folder,
// an unreadable or unparsable file permit.
bool feedbackCooldownOpenAt(const std::string& appDataFolder, int64_t now, int64_t& remainingSeconds);

// Starts a new period at now: the file then holds now. Only a post actually started
// stamps it. Nothing happens for an empty folder or an unwritable file.
void stampFeedbackCooldownAt(const std::string& appDataFolder, int64_t now);

// Both in one: the gate against the stamp file under appDataFolder at time now (seconds since 1970
// UTC). True when a submission is permitted, and then the file holds now; false inside
// the period, with remainingSeconds = 1..43200 and the file left alone. An empty folder
// (unknown) permits without touching anything; an unreadable or unparsable file counts as
// no previous submission; an unwritable one lets every check pass.
bool checkFeedbackCooldownAt(const std::string& appDataFolder, int64_t now, int64_t& remainingSeconds);

// The same against the shell's application-data folder and the system clock.
bool checkFeedbackCooldown(int64_t& remainingSeconds);

// Whole seconds since 1970-01-01 UTC, truncated.
int64_t secondsSinceEpoch();

}  // namespace korven::feedback
