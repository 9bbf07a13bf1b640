#include "editor/interaction.h"

#include <cmath>

#include "common/unit_range.h"
#include "editor/compact_size.h"
#include "editor/editor_host.h"
#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/gestures.h"
#include "editor/program_menu.h"
#include "editor/value_entry.h"
#include "model/plugin_model.h"

namespace korven::editor {
namespace {

constexpr float kDragStep = 0.00625f;      // 160 base units for the whole range
constexpr float kDragStepFine = 0.002f;    // 500 with Shift
// 50 wheel steps cover the whole range, 500 with Shift.
constexpr float kWheelStep = 0.02f;
constexpr float kWheelStepFine = 0.002f;
constexpr float kDotHalfWidth = 8.5f;
constexpr int kDotHalfHeight = 10;

bool switchIsOn(const EditorPort& plugin, int index) { return plugin.model().param(index) >= 0.5f; }

void toggleSwitch(EditorPort& plugin, int index) {
    editParameterOnce(plugin, index, switchIsOn(plugin, index) ? 0.0f : 1.0f);
}

// A choice's segment or a switch's toggle, as the table places them. True when one was
// hit. (Bypass's header button takes its click before this, as a listening aid.)
bool clickSelector(EditorPort& plugin, Point p) {
    for (int param = 0; param < kNumParams; ++param) {
        const ParamRow& row = kParamTable[param];
        if (row.selector.panel == kNoPanel) continue;
        const int count = row.kind == ParamKind::kSwitch ? 1 : row.choiceCount;
        for (int i = 0; i < count; ++i) {
            if (!selectorRect(param, i).contains(p.x, p.y)) continue;
            if (row.kind == ParamKind::kSwitch) {
                toggleSwitch(plugin, param);
            } else {
                editParameterOnce(plugin, param, choiceValue(row.choiceCount, i));
            }
            return true;
        }
    }
    return false;
}

bool onResetEngineButton(Point p) {
    // Edges included, unlike every other hit area.
    const Rect& r = kResetEngineButton;
    return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

// The banner spans the canvas while an update is available; its band is its click area.
bool onUpdateBanner(EditorPort& plugin, Point p) {
    return plugin.updateBadge().updateWaits() && kBannerTop <= p.y &&
           p.y <= kBannerBottom;
}

void resetKnobAt(EditorPort& plugin, EditorHost& host, int clientX, int clientY) {
    const int k = hitTestKnob(toBasePoint(plugin.editorState(), clientX, clientY));
    if (k < 0) return;
    editParameterOnce(plugin, kKnobs[k].param, kKnobs[k].resetValue);
    plugin.editCommitted();
    host.invalidate();
}

// A chunk may leave currentProgram outside the bank; the arrows still land on a program.
int wrapProgram(int index, int count) { return ((index % count) + count) % count; }

}  // namespace

Point toBasePoint(const EditorState& state, int clientX, int clientY) {
    // Keeps a zero or tiny scale out of the divisions below; client pixels then count as base
    // units.
    const float scale = state.uiScale <= 0.01f ? 1.0f : state.uiScale;
    // float32 division as painting scales: 400 / 0.8f gives exactly 500.
    return {static_cast<int>(static_cast<float>(clientX) / scale), static_cast<int>(static_cast<float>(clientY) / scale)};
}

int hitTestKnob(Point p) {
    for (int k = 0; k < kKnobCount; ++k)
        if (kKnobs[k].hit.contains(p.x, p.y)) return k;
    return -1;
}

// For whole-unit points the zones are y 15 to 35 and x 1070 to 1086, 1090 to 1106 and 1110 to
// 1126, so no point belongs to two dots.
int hitTestDot(Point p) {
    if (std::abs(p.y - static_cast<int>(kDotY)) > kDotHalfHeight) return -1;
    for (int d = 0; d < 3; ++d)
        if (std::fabs(static_cast<float>(p.x) - kDotX[d]) <= kDotHalfWidth) return d;
    return -1;
}

void onMouseMove(EditorPort& plugin, EditorHost& host, int clientX, int clientY) {
    EditorState& ed = plugin.editorState();
    const Point p = toBasePoint(ed, clientX, clientY);
    if (ed.dragKnob >= 0 && ed.dragKnob < kKnobCount) {
        // Always measured from where the drag began, so Shift rescales the whole movement.
        const float step = host.shiftDown() ? kDragStepFine : kDragStep;
        const float dy = static_cast<float>(ed.dragStartY - p.y);
        const int param = kKnobs[ed.dragKnob].param;
        beginDrag(plugin, param);  // open since the press, unless something ended it
        plugin.setParameterAsGesture(param, clampUnit(ed.dragStartValue + dy * step));
        host.invalidate();
        return;
    }
    const int knob = hitTestKnob(p);
    const int dot = hitTestDot(p);
    const bool badge = ed.layout.updateBadge.contains(p.x, p.y);
    const bool feedback = ed.layout.feedback.contains(p.x, p.y);
    const bool recover = ed.layout.recover.contains(p.x, p.y);
    if (knob == ed.hoverKnob && dot == ed.hoverDot && badge == ed.hoverBadge && feedback == ed.hoverFeedback &&
        recover == ed.hoverRecover)
        return;
    ed.hoverKnob = knob;
    ed.hoverDot = dot;
    ed.hoverBadge = badge;
    ed.hoverFeedback = feedback;
    ed.hoverRecover = recover;
    host.invalidate();
}

void onLeftButtonDown(EditorPort& plugin, EditorHost& host, int clientX, int clientY) {
    EditorState& ed = plugin.editorState();
    const Layout& layout = ed.layout;
    host.setFocus();
    const Point p = toBasePoint(ed, clientX, clientY);

    // Header controls leave the value entry as it is; only knobs and the rest re-aim it.
    if (plugin.tripped() && onResetEngineButton(p)) {
        plugin.resetEngine();
        host.invalidate();
        return;
    }
    switch (hitTestDot(p)) {
        case 0:
            toggleSwitch(plugin, kBypass);
            host.invalidate();
            return;
        case 1:
            toggleCompactSize(plugin, &host);
            host.invalidate();
            return;
        case 2: host.hidePluginWindow(); return;
        default: break;
    }
    // The update badge, the update banner and "FEEDBACK" take their clicks (so a pending
    // entry survives) and hand them to the update service and the reporter.
    if (layout.updateBadge.contains(p.x, p.y) || onUpdateBanner(plugin, p)) {
        plugin.updateClicked(host);
        return;
    }
    if (layout.feedback.contains(p.x, p.y)) {
        plugin.feedbackClicked(host);
        return;
    }
    if (layout.recover.contains(p.x, p.y)) {
        plugin.recoverFromVault(host.window());
        return;
    }
    const int count = plugin.model().programCount();
    if (count > 0 && layout.presetPrev.contains(p.x, p.y)) {
        loadProgramAsEdit(plugin, wrapProgram(plugin.model().currentProgram - 1, count));
        host.invalidate();
        return;
    }
    if (count > 0 && layout.presetNext.contains(p.x, p.y)) {
        loadProgramAsEdit(plugin, wrapProgram(plugin.model().currentProgram + 1, count));
        host.invalidate();
        return;
    }
    if (layout.presetName.contains(p.x, p.y)) {
        showPresetMenu(plugin, host);
        return;
    }
    if (layout.bypass.contains(p.x, p.y)) {
        // Bypass is a listening aid, not an edit: no autosave.
        toggleSwitch(plugin, kBypass);
        host.invalidate();
        return;
    }

    const int k = hitTestKnob(p);
    if (k >= 0) {
        ed.dragKnob = k;
        ed.dragStartY = p.y;
        ed.dragStartValue = plugin.model().param(kKnobs[k].param);
        beginDrag(plugin, kKnobs[k].param);
        aimValueEntry(ed.valueEntry, kKnobs[k].param);
        host.setCapture();
        host.invalidate();
        return;
    }

    aimValueEntry(ed.valueEntry, -1);
    if (clickSelector(plugin, p)) plugin.editCommitted();
    host.invalidate();
}

void onLeftButtonUp(EditorPort& plugin, EditorHost& host) {
    EditorState& ed = plugin.editorState();
    if (ed.dragKnob < 0) return;
    ed.dragKnob = -1;
    host.releaseCapture();
    endGesture(plugin);
    plugin.editCommitted();
    host.invalidate();
}

// Does not set dragKnob, so holding the button after a double click starts no drag.
void onLeftDoubleClick(EditorPort& plugin, EditorHost& host, int clientX, int clientY) {
    resetKnobAt(plugin, host, clientX, clientY);
}

void onRightButtonDown(EditorPort& plugin, EditorHost& host, int clientX, int clientY) {
    resetKnobAt(plugin, host, clientX, clientY);
}

bool onMouseWheel(EditorPort& plugin, EditorHost& host, int clientX, int clientY, int wheelDelta) {
    const int k = hitTestKnob(toBasePoint(plugin.editorState(), clientX, clientY));
    if (k < 0) return false;
    // One step per message, whatever the size of the delta.
    float step = host.shiftDown() ? kWheelStepFine : kWheelStep;
    if (wheelDelta < 0) step = -step;
    const int param = kKnobs[k].param;
    wheelNotch(plugin, param, clampUnit(plugin.model().param(param) + step), host.tickCount());
    plugin.editCommitted();
    host.invalidate();
    return true;
}

// valueEntryKey works on the entry with the key and the current tick count; commitValueEntry then
// receives its result, and its answer tells the caller whether the key was used.
bool onKeyDown(EditorPort& plugin, EditorHost& host, int virtualKey) {
    const KeyResult result = valueEntryKey(plugin.editorState().valueEntry, virtualKey, host.tickCount());
    return commitValueEntry(plugin, host.window(), result);
}

}  // namespace korven::editor
