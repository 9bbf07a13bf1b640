/*
 * Paints the editor's picture in two parts: a static layer that depends on no plugin state, and a
 * frame drawn over it from the current parameters. The frame runs header, controls, footer and,
 * while the plugin is tripped, the shield box, so later pieces cover earlier ones. Drawing
 * coordinates are base units; only the rectangle clipping works in client pixels.
 */
#include "editor/frame.h"

#include "common/identity.h"
#include "draw/palette.h"
#include "draw/widgets.h"
#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/layout.h"
#include "editor/visuals.h"
#include "model/number_text.h"
#include "model/plugin_model.h"

namespace korven::editor {

using namespace draw;

// Takes no plugin on purpose of its contents: anything that follows a parameter or the mouse
// belongs in drawFrame, since here it would stay stale until the layer is next redrawn.
void drawStaticLayer(Canvas& c) {
    drawBackground(c);
    drawLogo(c, 16, 11, 16.5f);
    for (const PanelSpec& panel : kPanels) {
        drawSectionPanel(c, panel.x, panel.y, panel.w, panel.h, widen(panel.title), panel.amber, 8);
    }
    const Font caption = boldFont(8.5f);
    drawTextAt(c, u"ATTACK WINDOW SPEED", caption, 34, 100, palette::TextLabel);
    drawTextAt(c, u"DETECTOR FOCUS FILTER", caption, 34, 166, palette::TextLabel);
    drawTextAt(c, u"STEREO ROUTING MODE", caption, 854, 100, palette::TextLabel);
    drawTextAt(c, u"PUNCH MULTIPLIER", caption, 854, 162, palette::TextLabel);
    drawTextAt(c, u"TRANSIENT HARMONICS", caption, 854, 222, palette::TextLabel);
    drawScopeBox(c);
    drawMeterBoxes(c);
    drawTextAt(c, u"LEAKY PEAK TRACKER // 0.1ms DUAL-EXP", caption, 34, 634, palette::TextDim);
}

void drawFrame(Canvas& c, EditorPort& plugin) {
    drawHeader(c, plugin);
    drawPanelControls(c, plugin);
    drawFooter(c, plugin);
    if (plugin.tripped()) drawShieldOverlay(c);
}

Rect frameCopyRect(Rect invalid, int cx, int cy) {
    const int x0 = invalid.left > 0 ? invalid.left : 0;
    const int y0 = invalid.top > 0 ? invalid.top : 0;
    const int x1 = invalid.right < cx ? invalid.right : cx;
    const int y1 = invalid.bottom < cy ? invalid.bottom : cy;
    // In a 1000 x 600 client area, {-5, 10, 50, 900} is cut to {0, 10, 50, 600}, while an empty
    // {0, 0, 0, 0} falls through to {0, 0, 1000, 600}.
    if (x1 - x0 <= 0 || y1 - y0 <= 0) return {0, 0, cx, cy};
    return {x0, y0, x1, y1};
}

void drawFooter(Canvas& c, const EditorPort& plugin) {
    drawTextIn(c, widen(statusLineText(plugin)), regularFont(9.5f), {22, 670, 760, 22}, FormatLeft, palette::TextDim);
    drawTextIn(c, KORVEN_FOOTER_IDENTITY u"  \u2022  Click any knob to type  \u2022  Double-click to reset",
               boldFont(8.5f), {740, 670, 380, 22}, FormatRight, palette::Cyan);
}

std::string statusLineText(const EditorPort& plugin) {
    // The parameter is a fraction, so 0.25 reads as 25; the percent sign is added below.
    const std::string drive = formatFixed(static_cast<double>(plugin.model().param(kDrive)) * 100.0, 0);
    return std::string("Mode: ") + kModeLabels[choice3(plugin.model().param(kMode))] +
           "  |  Speed: " + kSpeedLabels[choice3(plugin.model().param(kSpeed))] +
           "  |  Focus: " + kFocusLabels[choice4(plugin.model().param(kFocus))] +
           "  |  Punch: " + kPunchLabels[choice3(plugin.model().param(kPunch))] + "  |  Drive: " + drive + "% (" +
           kHarmonicsLabels[choice4(plugin.model().param(kChar))] + ")  |  Soft-Clip: " +
           (switchOn(plugin.model().param(kSoftClip)) ? "On" : "Off");
}

void drawShieldOverlay(Canvas& c) {
    const Brush fill = Brush::solid(0xEB1C0C0E);
    const Pen pen = Pen::solid(0xFFF06C5C, 1.5f);
    roundedRect(c, 370, 300, 400, 92, 8, &fill, &pen);
    drawTextIn(c, u"HOST SHIELD TRIPPED \u2014 AUDIO AUTO-BYPASSED", boldFont(12), {380, 310, 380, 24}, FormatCenter,
               palette::AmberLight);
    // Clicks are tested against kResetEngineButton, not these numbers, so moving the button means
    // changing both.
    drawButton(c, 500, 346, 140, 30, u"RESET ENGINE", true, true, false, 10, 4.5f);
}

}  // namespace korven::editor
