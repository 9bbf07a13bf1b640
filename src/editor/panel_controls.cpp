#include <algorithm>

#include "draw/palette.h"
#include "draw/widgets.h"
#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/frame.h"
#include "editor/knob.h"
#include "editor/layout.h"
#include "editor/value_entry_box.h"
#include "editor/visuals.h"
#include "plugin/model/plugin_model.h"

namespace korven::editor {
namespace {

void segmentRow(Canvas& c, const Rect* rects, int count, const char* const* labels, int chosen, float h, bool amber,
                float font) {
    for (int i = 0; i < count; ++i) {
        const Rect& r = rects[i];
        drawButton(c, static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.width()), h,
                   widen(labels[i]), chosen == i, amber, false, font, 4.5f);
    }
}

void toggle(Canvas& c, const Rect& r, const std::u16string& text, bool on, bool amber) {
    drawButton(c, static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.width()), 32, text, on,
               amber, false, 9.5f, 5.5f);
}

void knob(Canvas& c, EditorPort& plugin, int index) {
    EditorState& ed = plugin.editorState();
    const KnobSpec& spec = kKnobs[index];
    const float v = plugin.model().param(spec.param);
    KnobLook look{spec.cx,
                  spec.cy,
                  spec.radius,
                  v,
                  widen(spec.caption),
                  widen(knobValueText(spec, v)),
                  spec.bipolar,
                  ed.hoverKnob == index,
                  ed.valueEntry.target == spec.param,
                  ed.dragKnob == index,
                  spec.amber};
    drawKnob(c, ed.knobFaceCache, look);
    if (ed.valueEntry.target == spec.param) drawValueEntryBox(c, spec.cx, spec.cy, spec.radius, ed.valueEntry);
}

}  // namespace

void drawPanelControls(Canvas& c, EditorPort& plugin) {
    const EditorState& ed = plugin.editorState();
    const Layout& L = ed.layout;
    const auto& meters = plugin.model().engine.meters;

    segmentRow(c, L.speed, 3, kSpeedLabels, choice3(plugin.model().param(kSpeed)), 28, false, 9.5f);
    segmentRow(c, L.focus, 4, kFocusLabels, choice4(plugin.model().param(kFocus)), 26, false, 9);
    for (int index : {5, 1, 2}) knob(c, plugin, index);
    drawSurgeGainMeters(c, ed.smoothedSurge, ed.smoothedGainDb);

    drawMonolith(c, plugin);
    drawScope(c, plugin);

    segmentRow(c, L.mode, 3, kModeLabels, choice3(plugin.model().param(kMode)), 28, true, 9.5f);
    segmentRow(c, L.punch, 3, kPunchLabels, choice3(plugin.model().param(kPunch)), 26, true, 9);
    segmentRow(c, L.harmonics, 4, kHarmonicsLabels, choice4(plugin.model().param(kChar)), 26, true, 9);
    for (int index : {6, 7, 3, 4}) knob(c, plugin, index);
    const bool autoLink = switchOn(plugin.model().param(kAutoLink));
    toggle(c, L.autoLink, autoLink ? u"AUTO-LINK: ON" : u"AUTO-LINK: OFF", autoLink, false);
    const bool softClip = switchOn(plugin.model().param(kSoftClip));
    toggle(c, L.softClip, softClip ? u"SOFT CLIP: ON" : u"SOFT CLIP: OFF", softClip, true);
    const float in = std::max(meters.inPeakL.load(std::memory_order_relaxed), meters.inPeakR.load(std::memory_order_relaxed));
    const float out =
        std::max(meters.outPeakL.load(std::memory_order_relaxed), meters.outPeakR.load(std::memory_order_relaxed));
    // An audio that stopped has no level, whatever its last block left.
    drawInOutMeters(c, ed.audioStopped ? 0.0f : in, ed.audioStopped ? 0.0f : out);
}

}  // namespace korven::editor
