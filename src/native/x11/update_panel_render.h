// Off-screen renders of the update panel's picture (Linux, Cairo), at the panel's own
// scale, as 0x00RRGGBB pixels and optionally a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "update/update_panel.h"

namespace korven::platform {

bool renderUpdatePanelImage(const KorvenUpdateShield::UpdatePanelState& panel, int& width, int& height,
                            std::vector<uint32_t>& pixels, const std::string& pngPath = {});

}  // namespace korven::platform
