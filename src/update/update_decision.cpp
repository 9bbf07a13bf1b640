/*
 * Decides whether a manifest entry counts as an update, by build number first and version triple
 * second.
 */
#include "update/update_decision.h"

#include "update/manifest_reader.h"

namespace KorvenUpdateShield {

UpdateState decideUpdateState(uint32_t latestBuild, std::string_view latestVersion, uint32_t installedBuild,
                              std::string_view installedVersion) {
    if (latestBuild > installedBuild) return UpdateAvailable;
    const auto latest = parseVersionTriple(latestVersion);
    const auto installed = parseVersionTriple(installedVersion);
    // The first differing part settles it: 2.1.0 against 2.0.9 is an update at the second part.
    for (int i = 0; i < 3; ++i) {
        if (latest[i] != installed[i]) return latest[i] > installed[i] ? UpdateAvailable : UpToDate;
    }
    return UpToDate;
}

}  // namespace KorvenUpdateShield
