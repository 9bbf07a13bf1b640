// Whether a found manifest entry is newer than what is installed.
#pragma once

#include <cstdint>
#include <string_view>

#include "update/update_client.h"

namespace KorvenUpdateShield {

// A greater build wins outright; otherwise the dotted triples decide, so a lower build
// with a higher version still counts as an update.
UpdateState decideUpdateState(uint32_t latestBuild, std::string_view latestVersion, uint32_t installedBuild,
                              std::string_view installedVersion);

}  // namespace KorvenUpdateShield
