#include "shield/crash_vault.h"

#include <atomic>
#include <cstdint>

#include "common/identity.h"
#include "platform/files.h"
#include "plugin/model/state_chunk.h"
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

// Unique per process and save, so two processes saving at once never share a new file.
platform::PathString temporaryPathFor(const platform::PathString& path) {
    static std::atomic<uint32_t> counter{0};
    platform::PathString temporary = path;
    appendAscii(temporary, "." + std::to_string(platform::currentProcessId()) + "-" +
                               std::to_string(counter.fetch_add(1, std::memory_order_relaxed)) + ".tmp");
    return temporary;
}

}  // namespace

platform::PathString vaultDirectory() {
    platform::PathChar root[kRootCapacity];
    if (platform::userDataRoot(root, kRootCapacity) == 0) return {};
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
    const platform::PathString temporary = temporaryPathFor(path);
    if (!platform::writeNewFile(temporary.c_str(), text)) {
        platform::removeFile(temporary.c_str());
        return false;
    }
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
    const platform::PathString path = sessionFilePath(kProductName);
    uint64_t size = 0;
    plugin.setVaultHoldsState(!path.empty() && platform::fileSize(path.c_str(), size) && size > 16);
}

void recoverSession(shield::ShieldedPlugin& plugin, platform::NativeWindow window) {
    const std::string text = readSessionFile(kProductName);
    if (text.empty()) return;
    if (loadStateChunk(plugin.vaultModel(), text.data(), text.size())) platform::invalidateWindow(window);
}

}  // namespace korven
