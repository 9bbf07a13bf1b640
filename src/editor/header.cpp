/*
 * Draws the header row from the editor's layout, hover flags and the plugin's current state, which
 * are read afresh on each call. Drawing changes none of them; the mouse handlers set the hover
 * flags and act on clicks.
 */
#include "draw/palette.h"
#include "draw/widgets.h"
#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/frame.h"
#include "editor/layout.h"
#include "model/plugin_model.h"
#include "model/presets.h"

namespace korven::editor {
namespace {

// Only the position and width come from r; the height is h, so a layout rectangle of another
// height would change the click area but not the picture.
void button(Canvas& c, const Rect& r, float h, const std::u16string& text, bool active, bool amber, bool hovered,
            float font, float radius = 4.5f) {
    drawButton(c, static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.width()), h, text,
               active, amber, hovered, font, radius);
}

}  // namespace

std::u16string presetButtonText(const EditorPort& plugin) {
    // A loaded chunk can leave this outside the bank: program 7 of 5 shows the default name
    // instead of indexing past the end.
    const int program = plugin.model().currentProgram;
    // A host thread may rename the program while we paint: read the name under the bank's lock.
    const std::string name =
        (program >= 0 && program < plugin.model().programCount()) ? programName(plugin.model(), program) : "Default Neutral";
    return widen(name) + u"  v";
}

void drawHeader(Canvas& c, EditorPort& plugin) {
    const EditorState& ed = plugin.editorState();
    const Layout& L = ed.layout;
    button(c, L.presetPrev, 26, u"<", false, false, false, 9.5f);
    button(c, L.presetName, 26, presetButtonText(plugin), false, false, false, 10);
    button(c, L.presetNext, 26, u">", false, false, false, 9.5f);
    // Lit while the vault holds a state, but the click handler takes the button's click either
    // way.
    button(c, L.recover, 26, u"RECOVER", plugin.vaultHoldsState(), true, ed.hoverRecover, 9);
    button(c, L.feedback, 26, u"FEEDBACK", false, false, ed.hoverFeedback, 9);
    const int listen = choice3(plugin.model().param(kListen));
    for (int i = 0; i < 3; ++i) button(c, L.monitor[i], 26, widen(kMonitorLabels[i]), listen == i, i == 1, false, 9);
    const bool bypass = switchOn(plugin.model().param(kBypass));
    // Lit while processing is active, so the flag is the inverse of bypass.
    button(c, L.bypass, 26, bypass ? u"BYPASS" : u"ACTIVE", !bypass, false, false, 9);

    // Read once, so the badge and the banner below agree within a frame.
    const UpdateBadge badge = plugin.updateBadge();
    paintUpdateBadge(c, {1002, 12, 66, 26}, badge, ed.hoverBadge);

    drawStatusDot(c, kDotX[0], 0xFF34D399, bypass, ed.hoverDot == 0);
    drawStatusDot(c, kDotX[1], 0xFFF5B848, false, ed.hoverDot == 1);
    drawStatusDot(c, kDotX[2], 0xFFEF6262, false, ed.hoverDot == 2);

    if (badge.updateWaits()) paintUpdateBanner(c, badge.latestVersion, ed.hoverBadge);
}

}  // namespace korven::editor
