#include "update/update_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace KorvenUpdateShield {

using namespace korven::draw;

namespace {

struct HitBox {
    int x0, x1, y0, y1;
    PanelArea area;
};

// Tested in this order: the close box first.
constexpr HitBox kHitBoxes[] = {
    {462, 490, 10, 34, CloseBox},
    {20, 232, 270, 306, PrimaryButton},
    {244, 380, 270, 306, PortalButton},
    {392, 480, 270, 306, CloseButton},
};

// Last row, in design units, where a press outside the hit boxes drags the panel.
constexpr int kHeaderBottom = 43;

Argb statusColour(UpdateState state) { return state == UpdateAvailable ? 0xffeab308 : 0xff2db987; }

constexpr TextFormat kLeft{Align::Near, Align::Center, false, false};
constexpr TextFormat kCentre{Align::Center, Align::Center, false, false};
constexpr TextFormat kTopWrapped{Align::Near, Align::Near, false, false};

Font segoe(float size, bool bold) { return Font{"Segoe UI", size, bold}; }

void text(Canvas& c, const std::u16string& s, const Font& f, RectF r, const TextFormat& format, Argb colour) {
    c.drawText(s, f, r, &format, Brush::solid(colour));
}

// The same rectangle serves as fill, outline and text box, so the label is centred in the button.
void button(Canvas& c, RectF r, const std::u16string& label, bool primary, bool hovered) {
    const Argb fill = primary ? (hovered ? 0xff163e34 : 0xff102c24) : (hovered ? 0xff1c2430 : 0xff12171f);
    const Argb outline = primary ? (hovered ? 0xff44dca0 : 0xff2db987) : (hovered ? 0xff44c6f8 : 0xff2a3444);
    c.fillRect(r, Brush::solid(fill));
    c.strokeRect(r, Pen::solid(outline, 1.2f));
    text(c, label, segoe(11.0f, true), r, kCentre, 0xffecf0f5);
}

void card(Canvas& c, RectF r) {
    c.fillRect(r, Brush::solid(0xff0d1118));
    c.strokeRect(r, Pen::solid(0xff222b3a, 1.0f));
}

std::u16string versionAndBuild(const std::string& version, uint32_t build) {
    return u"v" + widen(version) + u"  (" + widen(std::to_string(build)) + u")";
}

}  // namespace

PanelArea panelHitArea(int x, int y) {
    for (const HitBox& b : kHitBoxes) {
        if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) return b.area;
    }
    return NoArea;
}

// Only the low 16 bits count and the fraction is cut off: 301 at scale 1.5 gives 200. A coordinate
// of -1 arrives as 65535 and so falls outside the hit boxes. The scale must not be zero.
int toDesignUnit(uint32_t coordinate16, float scale) {
    return static_cast<int>(static_cast<float>(coordinate16 & 0xffffu) / scale);
}

bool panelMouseMove(UpdatePanelState& panel, int x, int y) {
    const int32_t hover = panelHitArea(x, y);
    // Moves within one area report no change, which spares a repaint for each mouse message.
    const bool changed = hover != panel.hoverIndex;
    panel.hoverIndex = hover;
    return changed;
}

PressOutcome panelMousePress(UpdatePanelState& panel, int x, int y) {
    switch (panelHitArea(x, y)) {
        case CloseBox:
        case CloseButton:
            panel.result = kAnswerClosed;
            break;
        case PrimaryButton:
            panel.result = kAnswerUpdater;
            break;
        case PortalButton:
            panel.result = kAnswerPortal;
            break;
        case NoArea:
            // Areas are tested before the header, so a press on the close box, which lies inside
            // the header, answers instead of dragging.
            return y <= kHeaderBottom ? PressOutcome::StartDrag : PressOutcome::Nothing;
    }
    panel.done = true;
    return PressOutcome::Answered;
}

bool panelKeyDown(UpdatePanelState& panel, PanelKey key) {
    // Other keys leave result and done as they were.
    if (key == PanelKey::Other) return false;
    panel.result = key == PanelKey::Escape ? kAnswerClosed : kAnswerUpdater;
    panel.done = true;
    return true;
}

// Takes the smaller of what fits the work area and what the dpi asks for. At 1366 x 768 and 240
// dpi, the dpi asks for 2.5 but the height allows 768 * 0.90 / 326 = 2.12, so 2.12 wins.
float computePanelScale(int workWidth, int workHeight, int dpi) {
    // These floors also cover a zero or negative work area; with them fit is at least about 1.2,
    // so the result stays between 1.0 and 2.25.
    const float w = static_cast<float>(std::max(workWidth, 640));
    const float h = static_cast<float>(std::max(workHeight, 480));
    const float fit = std::clamp(std::min(w * 0.94f / kPanelWidth, h * 0.90f / kPanelHeight), 0.65f, 2.25f);
    float s = static_cast<float>(dpi) / 96.0f;
    // On wide work areas 96 dpi gives 1.15 instead of 1.0.
    if (w >= 1600 && s < 1.15f) s = 1.15f;
    float dpiScale = std::round(s * 20.0f) * 0.05f;  // nearest twentieth, halves away from zero
    if (dpiScale < 1.0f) dpiScale = 1.0f;
    return std::clamp(std::min(fit, dpiScale), 0.65f, 2.25f);
}

// Adding 0.5 before the cut rounds to the nearest pixel: height 326 at 1.15 is 374.9 and becomes
// 375.
int panelPixelWidth(float scale) { return static_cast<int>(scale * kPanelWidth + 0.5f); }
int panelPixelHeight(float scale) { return static_cast<int>(scale * kPanelHeight + 0.5f); }

void paintUpdatePanel(Canvas& c, const UpdatePanelState& panel) {
    const UpdateStatus& st = panel.status;
    const Argb status = statusColour(panel.state);
    const bool available = panel.state == UpdateAvailable;

    c.fillRect({0, 0, 500, 326}, Brush::solid(0xff080a0f));
    // An inset of half the 1.5 pen width keeps the whole outline within the 500 x 326 area.
    c.strokeRect({0.75f, 0.75f, 498.5f, 324.5f}, Pen::solid(0xff2a3444, 1.5f));
    c.fillRect({1, 1, 498, 44}, Brush::solid(0xff10141b));
    c.drawLine({1, 45}, {499, 45}, Pen::solid(0xff202834, 1.0f));
    c.fillEllipse({18, 17, 10, 10}, Brush::solid(status));
    text(c, u"KORVEN AUDIO SUITE // UPDATE CONTROL", segoe(12.5f, true), {36, 10, 410, 26}, kLeft, 0xffecf0f5);
    // Drawn slightly smaller than its hit box, which reaches one or two units further on each
    // side.
    c.fillRect({464, 11, 24, 22}, Brush::solid(panel.hoverIndex == CloseBox ? 0xff3c191e : 0xff161b24));
    text(c, u"\u2715", segoe(11.0f, true), {464, 11, 24, 22}, kCentre, 0xffb0bcca);
    text(c, widen(st.productName) + (available ? u"  \u2022  New Update Ready" : u"  \u2022  Up to Date"),
         segoe(15.0f, true), {20, 56, 460, 24}, kLeft, status);

    card(c, {20, 88, 224, 48});
    text(c, u"INSTALLED BUILD", segoe(9.5f, true), {30, 94, 200, 14}, kLeft, 0xff7e8a98);
    text(c, versionAndBuild(st.installedVersion, st.installedBuild), Font{"Consolas", 12.5f, true},
         {30, 110, 204, 20}, kLeft, 0xffecf0f5);
    card(c, {256, 88, 224, 48});
    text(c, u"LIVE MANIFEST", segoe(9.5f, true), {266, 94, 200, 14}, kLeft, 0xff7e8a98);
    // Until a check has found an entry, the installed values stand in; an empty version and a zero
    // build are replaced separately.
    text(c,
         versionAndBuild(st.latestVersion.empty() ? st.installedVersion : st.latestVersion,
                         st.latestBuild == 0 ? st.installedBuild : st.latestBuild),
         Font{"Consolas", 12.5f, true}, {266, 110, 204, 20}, kLeft, status);

    c.fillRect({20, 148, 460, 108}, Brush::solid(0xff06080c));
    c.strokeRect({20, 148, 460, 108}, Pen::solid(0xff222b3a, 1.0f));
    const std::u16string notes =
        st.releaseNotes.empty()
            ? u"Your installed binary matches the latest release manifest. Launch KorvenUpdater.exe anytime to "
              u"verify and synchronize all 15 Korven Audio Suite plugins."
            : widen(st.releaseNotes);
    text(c, notes, segoe(11.5f, false), {30, 156, 440, 92}, kTopWrapped, 0xffb0bcca);

    // Each button rectangle must match its entry in kHitBoxes: x 20 plus width 212 gives 232, y
    // 270 plus height 36 gives 306.
    button(c, {20, 270, 212, 36}, available ? u"SYNC & UPDATE ALL 15" : u"VERIFY ALL 15 PLUGINS", true,
           panel.hoverIndex == PrimaryButton);
    button(c, {244, 270, 136, 36}, u"RELEASE PORTAL", false, panel.hoverIndex == PortalButton);
    button(c, {392, 270, 88, 36}, u"CLOSE", false, panel.hoverIndex == CloseButton);
}

}  // namespace KorvenUpdateShield
