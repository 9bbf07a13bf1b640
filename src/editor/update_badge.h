// The update badge in the editor's header and the banner shown while an update waits,
// painted from what the update service last found.
#pragma once

#include <string>

#include "draw/canvas.h"

namespace korven::editor {

struct UpdateBadge {
    enum class Kind { kNotChecked, kUpToDate, kAvailable, kCheckFailed };
    Kind kind = Kind::kNotChecked;
    std::string installedVersion;
    std::string latestVersion;  // of the release found; empty before a check

    bool updateWaits() const { return kind == Kind::kAvailable; }
};

struct BadgeLook {
    std::u16string text;
    Argb fill;
    Argb outline;
    float outlineWidth;
    Argb dot;
    Argb textColour;
};

BadgeLook badgeLook(UpdateBadge::Kind kind, const std::string& installedVersion, bool hovered);
std::u16string bannerText(const std::string& latestVersion);

void paintUpdateBadge(Canvas& c, RectF rect, const UpdateBadge& badge, bool hovered);
void paintUpdateBanner(Canvas& c, const std::string& latestVersion, bool hovered);

}  // namespace korven::editor
