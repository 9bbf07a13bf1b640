// The update badge in the editor's header and the banner shown while an update waits.
#pragma once

#include <string>

#include "draw/canvas.h"
#include "update/update_client.h"

namespace KorvenUpdateShield {

struct BadgeLook {
    std::u16string text;
    korven::editor::Argb fill;
    korven::editor::Argb outline;
    float outlineWidth;
    korven::editor::Argb dot;
    korven::editor::Argb textColour;
};

BadgeLook badgeLook(UpdateState state, const std::string& installedVersion, bool hovered);
std::u16string bannerText(const std::string& latestVersion);

void DrawUpdateBadge(korven::editor::Canvas& c, korven::editor::RectF rect, KorvenUpdateClient& client, bool hovered);
void DrawUpdateBanner(korven::editor::Canvas& c, const std::string& latestVersion, bool hovered);

}  // namespace KorvenUpdateShield
