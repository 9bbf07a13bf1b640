/*
 * Paints the header's update badge and the banner below it from an UpdateBadge's kind and
 * versions. badgeLook and bannerText settle colours and wording without touching a canvas, and the
 * two paint functions only place the result, so a new state needs a case in badgeLook rather than
 * in the painting.
 */
#include "editor/update_badge.h"

#include "common/base_size.h"
#include "draw/palette.h"
#include "draw/widgets.h"

namespace korven::editor {

BadgeLook badgeLook(UpdateBadge::Kind kind, const std::string& installedVersion, bool hovered) {
    const std::u16string version = u"v" + widen(installedVersion);
    switch (kind) {
        case UpdateBadge::Kind::kAvailable:
            // The values follow BadgeLook's field order: text, fill, outline, outline width, dot,
            // text colour. Hovering changes only the fill here, while the default look also
            // brightens its outline and text.
            return {u"UPDATE AVAIL", hovered ? 0xff2a1e0eu : 0xff1c140au, 0xffeab308, 1.4f, 0xffeab308, 0xfffad660};
        case UpdateBadge::Kind::kUpToDate:
            return {version, hovered ? 0xff101e1au : 0xff0b1412u, 0xff2db987, 1.0f, 0xff2db987, 0xffb4e4ce};
        // Not checked and check failed share this neutral look, so a failed check shows just the
        // installed version.
        default:
            return {version, hovered ? 0xff161d28u : 0xff0d1118u, hovered ? 0xff44c6f8u : 0xff242e3eu, 1.0f,
                    0xff6ec3e4, hovered ? 0xffecf0f5u : 0xffc4d0e0u};
    }
}

std::u16string bannerText(const std::string& latestVersion) {
    // "1.2" reads "v1.2" in the banner; an empty version reads "LATEST", without the v.
    const std::u16string version = latestVersion.empty() ? u"LATEST" : u"v" + widen(latestVersion);
    return u"UPDATE AVAILABLE (" + version + u")  \u2022  CLICK TO SYNC & UPDATE ALL 14 PLUGINS";
}

void paintUpdateBadge(Canvas& c, RectF rect, const UpdateBadge& badge, bool hovered) {
    const BadgeLook look = badgeLook(badge.kind, badge.installedVersion, hovered);
    c.fillRect(rect, Brush::solid(look.fill));
    c.drawLine({rect.x + 1, rect.y + 1}, {rect.x + rect.w - 1, rect.y + 1}, Pen::solid(0x18d2e6ff, 1.0f));
    c.strokeRect(rect, Pen::solid(look.outline, look.outlineWidth));
    float inset = 0.0f;
    // A badge narrower than 56 gets no dot, and its text then starts at the left edge.
    if (rect.w >= 56) {
        c.fillEllipse({rect.x + 7, rect.y + (rect.h - 5) * 0.5f, 5, 5}, Brush::solid(look.dot));
        inset = 11.0f;
    }
    // With the dot, a width of 60 leaves 60 - 11 - 2 = 47 for the text; the floor of 10 keeps the
    // width positive on a tiny badge.
    const float w = rect.w - inset - 2 > 10 ? rect.w - inset - 2 : 10;
    drawTextIn(c, look.text, boldFont(rect.h >= 24 ? 10.0f : 9.2f), {rect.x + inset, rect.y, w, rect.h}, FormatCenter,
               look.textColour);
}

void paintUpdateBanner(Canvas& c, const std::string& latestVersion, bool hovered) {
    c.fillRect({0, 51, kBaseWidth, 26}, Brush::solid(hovered ? 0xff181d26 : 0xff0e1219));
    const Pen line = Pen::solid(0xffeab308, 1.0f);
    c.drawLine({0, 51}, {kBaseWidth, 51}, line);
    c.drawLine({0, 77}, {kBaseWidth, 77}, line);
    drawTextIn(c, bannerText(latestVersion), boldFont(10.5f), {0, 51, kBaseWidth, 26}, FormatCenter, 0xfff5c444);
}

}  // namespace korven::editor
