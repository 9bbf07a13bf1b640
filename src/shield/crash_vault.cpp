#include "shield/crash_vault.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

#include "common/identity.h"
#include "platform/files.h"
#include "model/state_chunk.h"
#include "shield/fault_injection.h"
#include "shield/shielded_plugin.h"

namespace korven {
namespace {

constexpr size_t kRootCapacity = 260;

void appendAscii(platform::PathString& path, const std::string& text) {
    for (char c : text) path.push_back(static_cast<platform::PathChar>(static_cast<unsigned char>(c)));
}

platform::PathString joined(const platform::PathString& base, const std::string& name) {
    platform::PathString path = base;
    path.push_back(platform::kPathSeparator);
    appendAscii(path, name);
    return path;
}

constexpr int kTemporaryAttempts = 8;

// A name for the new file of one save: process id, a tag drawn once per process and a
// count. Process ids repeat across containers that share a home folder, so the tag
// makes a clash unlikely and the exclusive create makes it harmless.
platform::PathString temporaryPathFor(const platform::PathString& path) {
    static const uint64_t tag = [] {
        uint64_t drawn = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        try {
            std::random_device device;
            drawn ^= (static_cast<uint64_t>(device()) << 32) ^ device();
        } catch (...) {
            // No random source: the clock alone still tells most processes apart.
        }
        const uint64_t clock = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return drawn ^ (clock * 0x9E3779B97F4A7C15ull);
    }();
    static std::atomic<uint32_t> counter{0};
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%u-%016llx-%u.tmp", static_cast<unsigned>(platform::currentProcessId()),
                  static_cast<unsigned long long>(tag),
                  static_cast<unsigned>(counter.fetch_add(1, std::memory_order_relaxed)));
    platform::PathString temporary = path;
    appendAscii(temporary, suffix);
    return temporary;
}

// "<product>_session.chnk.<writer's process id>-<anything>.tmp": a save's new file.
// The writer's id, or 0 when the name is not of that form.
uint32_t writerOfTemporary(const std::string& name, const std::string& sessionName) {
    const std::string suffix = ".tmp";
    if (name.size() <= sessionName.size() + 1 + suffix.size() ||
        name.compare(0, sessionName.size(), sessionName) != 0 || name[sessionName.size()] != '.' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return 0;
    }
    uint64_t id = 0;
    size_t at = sessionName.size() + 1;
    const size_t digitsStart = at;
    for (; at < name.size() && name[at] >= '0' && name[at] <= '9' && at - digitsStart < 10; ++at) {
        id = id * 10 + static_cast<uint64_t>(name[at] - '0');
    }
    if (at == digitsStart || at >= name.size() || name[at] != '-' || id > UINT32_MAX) return 0;
    return static_cast<uint32_t>(id);
}

// A save killed between writing its new file and putting it in place leaves that file;
// each probe clears away those of writers no longer running. A running writer's file,
// this process's own among them, stays: its save may still complete.
void removeLeftTemporaries(const platform::PathString& directory, const std::string& product) {
    const std::string sessionName = product + "_session.chnk";
    const uint32_t self = platform::currentProcessId();
    for (const std::string& name : platform::plainFileNamesIn(directory.c_str())) {
        const uint32_t writer = writerOfTemporary(name, sessionName);
        if (writer == 0 || writer == self || platform::processIsRunning(writer)) continue;
        platform::removeFile(joined(directory, name).c_str());
    }
}

}  // namespace

platform::PathString vaultDirectory() {
    platform::PathChar root[kRootCapacity];
    if (platform::userDataRoot(root, kRootCapacity) == 0) return {};
    platform::createUserDataRoot(root);
    const platform::PathString company = joined(root, "KorvenAudio");
    platform::createDirectory(company.c_str());
    platform::PathString vault = joined(company, "CrashVault");
    platform::createDirectory(vault.c_str());
    return vault;
}

platform::PathString sessionFilePath(const std::string& product) {
    const platform::PathString directory = vaultDirectory();
    if (directory.empty()) return {};
    return joined(directory, product + "_session.chnk");
}

bool writeSessionFile(const std::string& product, const std::string& text) {
    if (product.empty() || text.empty()) return false;
    const platform::PathString path = sessionFilePath(product);
    if (path.empty()) return false;
    // Written and on the disk under a name of its own, then put in place in one step:
    // after a crash or a power loss the vault holds the old text or the new, whole.
    platform::PathString temporary;
    platform::NewFileResult written = platform::NewFileResult::NameTaken;
    for (int attempt = 0; attempt < kTemporaryAttempts && written == platform::NewFileResult::NameTaken; ++attempt) {
        temporary = temporaryPathFor(path);
        written = platform::writeNewFileDurably(temporary.c_str(), text);
    }
    if (written != platform::NewFileResult::Written) return false;
    shield::injectFault(shield::FaultSite::VaultSave);
    if (!platform::replaceFileWith(temporary.c_str(), path.c_str())) {
        platform::removeFile(temporary.c_str());
        return false;
    }
    return true;
}

std::string readSessionFile(const std::string& product) {
    const platform::PathString path = sessionFilePath(product);
    std::string content;
    if (path.empty() || !platform::readWholeFile(path.c_str(), content)) return {};
    return content;
}

void saveSession(shield::ShieldedPlugin& plugin) {
    const std::string text = buildStateChunk(plugin.vaultModel());
    if (text.empty()) return;
    if (writeSessionFile(kProductName, text)) plugin.setVaultHoldsState(true);
}

void probeSession(shield::ShieldedPlugin& plugin) {
    const platform::PathString directory = vaultDirectory();
    if (!directory.empty()) removeLeftTemporaries(directory, kProductName);
    const platform::PathString path =
        directory.empty() ? directory : joined(directory, std::string(kProductName) + "_session.chnk");
    uint64_t size = 0;
    plugin.setVaultHoldsState(!path.empty() && platform::fileSize(path.c_str(), size) && size > 16);
}

void recoverSession(shield::ShieldedPlugin& plugin, platform::NativeWindow window) {
    // What dead writers left goes first, as at a probe: the vault may not have been
    // probed yet in this instance.
    const platform::PathString directory = vaultDirectory();
    if (!directory.empty()) removeLeftTemporaries(directory, kProductName);
    const std::string text = readSessionFile(kProductName);
    if (text.empty()) return;
    if (loadStateChunk(plugin.vaultModel(), text.data(), text.size())) platform::invalidateWindow(window);
}

}  // namespace korven
