/*
 * Fetches a version manifest from the first source that delivers one and publishes the verdict
 * into the client. The developer folder comes first, then the configured base URL, then the
 * built-in one; CheckFailed is set only when all of them fail. Everything runs on the calling
 * thread, and the client is touched only while the life guard's mutex is held and its flag is
 * still true.
 */
#include "update/update_check.h"

#include <cstdio>
#include <ctime>

#include "update/http_operations.h"
#include "update/manifest_reader.h"
#include "update/update_decision.h"

namespace KorvenUpdateShield {
namespace {

// The answer can go stale once the mutex is released, so this only spares needless work;
// publishing tests the flag again under a held lock.
bool stillAlive(KorvenUpdateClient::LifeGuard& guard) {
    std::lock_guard<std::mutex> hold(guard.mutex);
    return guard.alive;
}

// The "?t=" query changes every second, so no cache on the way serves an old manifest.
std::string freshManifestUrl(const std::string& base) {
    return base + "/version_manifest.json?t=" + std::to_string(static_cast<long long>(std::time(nullptr)));
}

}  // namespace

bool readDeveloperManifest(const std::string& path, std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return false;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    // A failed seek or ftell leaves size at -1, which the lower bound rejects together with empty
    // files.
    bool ok = size >= 1 && size <= kDeveloperManifestLimit && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        text.assign(static_cast<size_t>(size), '\0');
        text.resize(std::fread(text.data(), 1, text.size(), file));  // text mode may read fewer
    }
    std::fclose(file);
    return ok;
}

void applyManifestText(KorvenUpdateClient& client, KorvenUpdateClient::LifeGuard& guard, const std::string& text,
                       const std::string& productName, uint32_t installedBuild) {
    const ManifestEntry entry = ParseManifestEntry(text, productName);
    // The client's destructor takes this mutex too, so holding it to the end keeps the client in
    // existence while its fields are written. It must come before client.lock, which belongs to
    // the client and may be gone.
    std::lock_guard<std::mutex> life(guard.mutex);
    if (!guard.alive) return;
    std::lock_guard<std::mutex> hold(client.lock);
    UpdateState state = UpToDate;
    if (entry.found) {
        client.status.latestVersion = entry.version;
        client.status.latestBuild = entry.build;
        client.status.releaseUrl = entry.url;
        client.status.releaseNotes = entry.notes;
        state = decideUpdateState(entry.build, entry.version, installedBuild, client.status.installedVersion);
    }
    // The state changes after the status fields, so whoever sees UpdateAvailable and then takes
    // the lock finds the matching release.
    client.state.exchange(state);
}

void runUpdateCheckFrom(const ReleaseSources& sources, KorvenUpdateClient* client,
                        const std::shared_ptr<KorvenUpdateClient::LifeGuard>& lifeGuard,
                        const std::string& productName, uint32_t installedBuild) {
    if (client == nullptr || !lifeGuard) return;
    if (!stillAlive(*lifeGuard)) return;

    std::string text;
    if (!sources.developerDir.empty() &&
        readDeveloperManifest(developerFile(sources, "version_manifest.json"), text)) {
        // A readable developer manifest settles the check, even when it does not list the product;
        // no network request follows.
        applyManifestText(*client, *lifeGuard, text, productName, installedBuild);
        return;
    }
    const std::string base = resolveReleaseBaseUrl(sources);
    if (!base.empty() && HttpGetText(freshManifestUrl(base), text)) {
        applyManifestText(*client, *lifeGuard, text, productName, installedBuild);
        return;
    }
    if (HttpGetText(freshManifestUrl(sources.builtInBase), text)) {
        applyManifestText(*client, *lifeGuard, text, productName, installedBuild);
        return;
    }
    std::lock_guard<std::mutex> life(lifeGuard->mutex);
    // The status keeps what an earlier successful check stored.
    if (lifeGuard->alive) client->state.exchange(CheckFailed);
}

void RunUpdateCheck(KorvenUpdateClient* client, const std::shared_ptr<KorvenUpdateClient::LifeGuard>& lifeGuard,
                    const std::string& productName, uint32_t installedBuild) {
    runUpdateCheckFrom(ReleaseSources::fromBuild(), client, lifeGuard, productName, installedBuild);
}

}  // namespace KorvenUpdateShield
