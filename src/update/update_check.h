// The update check: developer manifest, configured location, built-in location; the
// outcome is published into the client's state and status.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "update/release_location.h"
#include "update/update_client.h"

namespace KorvenUpdateShield {

// Developer manifests outside 1..99,999 bytes are ignored.
constexpr long kDeveloperManifestLimit = 99999;

// Runs the whole check on the calling thread. productName and installedBuild are copies
// taken under the client's lock; the guard is consulted before starting and before
// publishing, so a client torn down meanwhile is never touched.
void RunUpdateCheck(KorvenUpdateClient* client, const std::shared_ptr<KorvenUpdateClient::LifeGuard>& lifeGuard,
                    const std::string& productName, uint32_t installedBuild);
void runUpdateCheckFrom(const ReleaseSources& sources, KorvenUpdateClient* client,
                        const std::shared_ptr<KorvenUpdateClient::LifeGuard>& lifeGuard,
                        const std::string& productName, uint32_t installedBuild);

// Publishes one manifest text: the product's entry and the decided state, or UpToDate
// with the status untouched when the product is not listed. Holds the guard's mutex,
// then the client's lock.
void applyManifestText(KorvenUpdateClient& client, KorvenUpdateClient::LifeGuard& guard, const std::string& text,
                       const std::string& productName, uint32_t installedBuild);

// The developer folder's manifest when its size is 1..99,999 bytes (read as text).
bool readDeveloperManifest(const std::string& path, std::string& text);

}  // namespace KorvenUpdateShield
