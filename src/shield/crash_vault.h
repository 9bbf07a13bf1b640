// The crash vault: the state text saved after every edit made in the editor, so the same
// or a later instance can take it back with "RECOVER". One file per product and user,
// shared by every instance in every process; the last completed save wins.
#pragma once

#include <string>

#include "platform/native_window.h"
#include "platform/user_folders.h"

namespace korven::shield {
class ShieldedPlugin;
}

namespace korven {

// <per-user folder>/KorvenAudio/CrashVault, created on the way; empty when the per-user
// folder is unknown (which disables the vault).
platform::PathString vaultDirectory();
// <vault directory>/<product>_session.chnk, or empty.
platform::PathString sessionFilePath(const std::string& product);
// Replaces the file whole: the text goes to a new file in the same folder, which then
// takes the old one's place, so a save cut short leaves the previous file as it was.
bool writeSessionFile(const std::string& product, const std::string& text);
// The whole file, or empty.
std::string readSessionFile(const std::string& product);

// Called by the editor right after each edit gesture it makes (never for host changes,
// the bypass switch, recover, timers or closing).
void saveSession(shield::ShieldedPlugin& plugin);
// Construction: vaultAvailable when the file exists with more than 16 bytes.
void probeSession(shield::ShieldedPlugin& plugin);
// "RECOVER": the file's text through the state-chunk reader; repaints when accepted.
void recoverSession(shield::ShieldedPlugin& plugin, platform::NativeWindow window);

}  // namespace korven
