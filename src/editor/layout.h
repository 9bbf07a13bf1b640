// Fixed layout of the editor in base units (a 1140 x 700 canvas): panels, the hit
// rectangles of every control (the parameters' controls as the parameter table places
// them) and the knobs. Plain data shared by painting and hit testing.
#pragma once

#include <cstdint>

#include "common/base_size.h"
#include "common/parameter_table.h"

namespace korven::editor {

// left <= x < right, top <= y < bottom, like PtInRect.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr bool contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
};

struct Point {
    int x = 0;
    int y = 0;
};

struct PanelSpec {
    float x, y, w, h;
    const char* title;
    bool amber;
};

constexpr PanelSpec kPanels[3] = {
    {16, 60, 288, 602, "01 // DETECTION & TIMING", false},
    {316, 60, 508, 602, "02 // TRANSIENT MONOLITH & DIFFERENTIAL SCOPE", true},
    {836, 60, 288, 602, "03 // HARMONICS & SPATIAL", true},
};

// The knobs, in parameter order: every parameter the table gives a knob.
constexpr int kKnobCount = countKnobs();

// One knob: where it is and what it changes; its value text follows the parameter's row.
struct KnobSpec {
    Rect hit;
    float cx, cy, radius;
    const char* caption;  // empty for the monolith, which draws its own
    int param;
    float resetValue;
    bool bipolar;
    bool amber;  // accent; the monolith picks its colour by sign instead
    int panel;   // the panel that paints it
};

constexpr Rect toRect(const BaseRect& r) { return {r.left, r.top, r.right, r.bottom}; }

struct KnobTable {
    KnobSpec knobs[kKnobCount];
};

constexpr KnobTable makeKnobTable() {
    KnobTable t{};
    int k = 0;
    for (int i = 0; i < kNumParams; ++i) {
        const KnobPlace& p = kParamTable[i].knob;
        if (p.panel == kNoPanel) continue;
        t.knobs[k++] = {toRect(p.hit), p.cx, p.cy, p.radius, p.caption, i, kParamTable[i].defaultValue,
                        p.bipolar, p.amber, p.panel};
    }
    return t;
}

inline constexpr KnobTable kKnobTable = makeKnobTable();
inline constexpr const KnobSpec (&kKnobs)[kKnobCount] = kKnobTable.knobs;

// The knob of parameter param, -1 for none.
constexpr int knobOf(int param) {
    for (int k = 0; k < kKnobCount; ++k)
        if (kKnobs[k].param == param) return k;
    return -1;
}

// Segment i of a choice's selector, or a switch's toggle (i = 0), as the table places it.
constexpr Rect selectorRect(int param, int i) { return toRect(kParamTable[param].selector.rects[i]); }

// Header status dots: centre y 25, hit when |y - 25| <= 10 and |x - centre| <= 8.5.
constexpr float kDotY = 25.0f;
constexpr float kDotX[3] = {1078.0f, 1098.0f, 1118.0f};  // green, amber, red

// The band of the update banner, also its click area (y 50..76, any x).
constexpr int kBannerTop = 50;
constexpr int kBannerBottom = 76;

// "RESET ENGINE" on the shield overlay: 500 <= x <= 640, 346 <= y <= 376 (edges included).
constexpr Rect kResetEngineButton{500, 346, 640, 376};

// Segment rows, toggles and header buttons; set at construction, never changed.
struct Layout {
    Rect presetPrev{330, 12, 352, 38};
    Rect presetName{356, 12, 570, 38};
    Rect presetNext{574, 12, 596, 38};
    Rect recover{604, 12, 678, 38};
    Rect feedback{684, 12, 760, 38};
    Rect monitor[3]{selectorRect(kListen, 0), selectorRect(kListen, 1), selectorRect(kListen, 2)};
    Rect bypass{selectorRect(kBypass, 0)};
    Rect updateBadge{1002, 12, 1068, 38};
    Rect speed[3]{selectorRect(kSpeed, 0), selectorRect(kSpeed, 1), selectorRect(kSpeed, 2)};
    Rect focus[4]{selectorRect(kFocus, 0), selectorRect(kFocus, 1), selectorRect(kFocus, 2), selectorRect(kFocus, 3)};
    Rect mode[3]{selectorRect(kMode, 0), selectorRect(kMode, 1), selectorRect(kMode, 2)};
    Rect punch[3]{selectorRect(kPunch, 0), selectorRect(kPunch, 1), selectorRect(kPunch, 2)};
    Rect harmonics[4]{selectorRect(kChar, 0), selectorRect(kChar, 1), selectorRect(kChar, 2), selectorRect(kChar, 3)};
    Rect autoLink{selectorRect(kAutoLink, 0)};
    Rect softClip{selectorRect(kSoftClip, 0)};
    Rect scope{332, 356, 808, 644};  // not clickable
};

// Segment texts in choice order, as the table captions them.
inline constexpr const char* const (&kMonitorLabels)[4] = kParamTable[kListen].selector.captions;
inline constexpr const char* const (&kSpeedLabels)[4] = kParamTable[kSpeed].selector.captions;
inline constexpr const char* const (&kFocusLabels)[4] = kParamTable[kFocus].selector.captions;
inline constexpr const char* const (&kModeLabels)[4] = kParamTable[kMode].selector.captions;
inline constexpr const char* const (&kPunchLabels)[4] = kParamTable[kPunch].selector.captions;
inline constexpr const char* const (&kHarmonicsLabels)[4] = kParamTable[kChar].selector.captions;

}  // namespace korven::editor
