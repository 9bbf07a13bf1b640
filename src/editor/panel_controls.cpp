/*
 * Paints the controls inside the panels, with drawPanelControls as the entry point. Selectors,
 * switches and knobs are found by walking the parameter and knob tables and keeping the entries of
 * the requested panel, while the meters, the monolith and the scope are drawn by functions of
 * their own. Values are read from the model on each call, and hover, drag and typing states from
 * the editor state.
 */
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
#include "model/plugin_model.h"

namespace korven::editor {

using namespace draw;
namespace {

// Each rectangle gives a segment's position and width, but h sets the height of the whole row. A
// chosen index outside 0..count - 1 lights no segment.
void segmentRow(Canvas& c, const Rect* rects, int count, const char* const* labels, int chosen, float h, bool amber,
                float font) {
    for (int i = 0; i < count; ++i) {
        const Rect& r = rects[i];
        drawButton(c, static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.width()), h,
                   widen(labels[i]), chosen == i, amber, false, font, 4.5f);
    }
}

// The height is 32 whatever r says, so a switch's rectangle in the table has to be 32 high for the
// picture to match it.
void toggle(Canvas& c, const Rect& r, const std::u16string& text, bool on, bool amber) {
    drawButton(c, static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.width()), 32, text, on,
               amber, false, 9.5f, 5.5f);
}

// A choice's segment row, painted as the table places and captions it.
void selector(Canvas& c, EditorPort& plugin, int param) {
    const ParamRow& row = kParamTable[param];
    const SelectorPlace& place = row.selector;
    // Room for four segments, so a row's choiceCount must not exceed 4. The first one's height is
    // used for the whole row.
    Rect rects[4];
    for (int i = 0; i < row.choiceCount; ++i) rects[i] = toRect(place.rects[i]);
    segmentRow(c, rects, row.choiceCount, place.captions, choiceOf(row, plugin.model().param(param)),
               static_cast<float>(rects[0].height()), place.amber, place.font);
}

// A switch's toggle, reading its on or off caption.
void toggle(Canvas& c, EditorPort& plugin, int param) {
    const SelectorPlace& place = kParamTable[param].selector;
    const bool on = switchOn(plugin.model().param(param));
    toggle(c, toRect(place.rects[0]), widen(place.captions[on ? 1 : 0]), on, place.amber);
}

// The selectors and switches a panel holds, in parameter order.
void selectorsOf(Canvas& c, EditorPort& plugin, int panel, ParamKind kind) {
    for (int i = 0; i < kNumParams; ++i) {
        const ParamRow& row = kParamTable[i];
        if (row.selector.panel != panel || row.kind != kind) continue;
        if (kind == ParamKind::kSwitch) {
            toggle(c, plugin, i);
        } else {
            // Every kind other than kSwitch ends up here and is painted as a choice, so callers
            // pass one of those two.
            selector(c, plugin, i);
        }
    }
}

// index is a position in kKnobs, not a parameter number. hoverKnob and dragKnob hold such
// positions, whereas valueEntry.target holds a parameter; mixing the two would highlight the wrong
// knob.
void knob(Canvas& c, EditorPort& plugin, int index) {
    EditorState& ed = plugin.editorState();
    const KnobSpec& spec = kKnobs[index];
    // Read once, so the pointer and the value text show the same value even if the parameter
    // changes meanwhile.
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
    // Comes after the knob so that the entry box covers it.
    if (ed.valueEntry.target == spec.param) drawValueEntryBox(c, spec.cx, spec.cy, spec.radius, ed.valueEntry);
}

void knobsOf(Canvas& c, EditorPort& plugin, int panel) {
    for (int k = 0; k < kKnobCount; ++k)
        if (kKnobs[k].panel == panel) knob(c, plugin, k);
}

}  // namespace

void drawPanelControls(Canvas& c, EditorPort& plugin) {
    const EditorState& ed = plugin.editorState();
    const auto& meters = plugin.model().engine.meters;

    selectorsOf(c, plugin, kDetectionPanel, ParamKind::kChoice);
    knobsOf(c, plugin, kDetectionPanel);
    drawSurgeGainMeters(c, ed.smoothedSurge, ed.smoothedGainDb);

    drawMonolith(c, plugin);
    drawScope(c, plugin);

    selectorsOf(c, plugin, kHarmonicsPanel, ParamKind::kChoice);
    knobsOf(c, plugin, kHarmonicsPanel);
    // Switches are requested for this panel alone; a switch the table places in another panel is
    // not painted from here.
    selectorsOf(c, plugin, kHarmonicsPanel, ParamKind::kSwitch);
    // The louder channel sets the bar: peaks of 0.3 and 0.5 show 0.5. The relaxed loads may pair
    // values from different moments, which matters little for a meter.
    const float in = std::max(meters.inPeakL.load(std::memory_order_relaxed), meters.inPeakR.load(std::memory_order_relaxed));
    const float out =
        std::max(meters.outPeakL.load(std::memory_order_relaxed), meters.outPeakR.load(std::memory_order_relaxed));
    // An audio that stopped has no level, whatever its last block left.
    drawInOutMeters(c, ed.audioStopped ? 0.0f : in, ed.audioStopped ? 0.0f : out);
}

}  // namespace korven::editor
