// Fixed layout of the editor in base units (a 1140 x 700 canvas): panels, the hit
// rectangles of every control and the knob table. Plain data shared by painting and
// hit testing.
#pragma once

#include <cstdint>

#include "common/base_size.h"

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

constexpr int kKnobCount = 8;

// One knob: where it is, what it changes and how its value reads. The value text is
// formatted from real = (v - centre) * scale + offset, computed in float32.
struct KnobSpec {
    Rect hit;
    float cx, cy, radius;
    const char* caption;  // empty for the monolith, which draws its own
    int param;
    float resetValue;
    bool bipolar;
    bool amber;  // accent; the monolith picks its colour by sign instead
    float centre, scale, offset;
    int decimals;
    bool plusSign;
    const char* suffix;
};

constexpr KnobSpec kKnobs[kKnobCount] = {
    {{476, 114, 664, 302}, 570, 204, 68, "", 0, 0.5f, true, true, 0.5f, 200.0f, 0.0f, 1, true, "%"},
    {{180, 250, 272, 344}, 226, 296, 28, "PERIOD", 2, 0.3043f, false, false, 0.0f, 115.0f, 5.0f, 1, false, " ms"},
    {{106, 376, 214, 488}, 160, 432, 38, "SUSTAIN (TAIL)", 7, 0.5f, true, false, 0.5f, 200.0f, 0.0f, 0, true, "%"},
    {{868, 420, 960, 512}, 914, 466, 28, "OUT GAIN", 4, 0.5f, true, true, 0.5f, 36.0f, 0.0f, 1, true, " dB"},
    {{1000, 420, 1092, 512}, 1046, 466, 28, "DRY / WET", 10, 1.0f, false, false, 0.0f, 100.0f, 0.0f, 0, false, "%"},
    {{48, 250, 140, 344}, 94, 296, 28, "SENSITIVITY", 15, 0.5f, false, true, 0.0f, 100.0f, 0.0f, 0, false, "%"},
    {{868, 300, 960, 392}, 914, 346, 28, "TRANS DRIVE", 13, 0.0f, false, true, 0.0f, 100.0f, 0.0f, 0, false, "%"},
    {{1000, 300, 1092, 392}, 1046, 346, 28, "TRANS WIDTH", 16, 0.5f, true, false, 0.0f, 200.0f, 0.0f, 0, false, "%"},
};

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
    Rect monitor[3]{{770, 12, 820, 38}, {824, 12, 874, 38}, {878, 12, 928, 38}};  // 12 Listen
    Rect bypass{938, 12, 994, 38};                                               // 11 Bypass
    Rect updateBadge{1002, 12, 1068, 38};
    Rect speed[3]{{34, 118, 114, 146}, {120, 118, 200, 146}, {206, 118, 286, 146}};  // 1 Speed
    Rect focus[4]{{34, 184, 94, 210}, {98, 184, 158, 210}, {162, 184, 222, 210}, {226, 184, 286, 210}};  // 8
    Rect mode[3]{{854, 118, 934, 146}, {940, 118, 1020, 146}, {1026, 118, 1106, 146}};  // 3 Mode
    Rect punch[3]{{854, 180, 934, 206}, {940, 180, 1020, 206}, {1026, 180, 1106, 206}};  // 6 Punch
    Rect harmonics[4]{{854, 240, 914, 266}, {918, 240, 978, 266}, {982, 240, 1042, 266}, {1046, 240, 1106, 266}};  // 14
    Rect autoLink{854, 550, 974, 582};  // 5 AutoLnk
    Rect softClip{986, 550, 1106, 582};  // 9 SoftClp
    Rect scope{332, 356, 808, 644};      // not clickable
    Rect knobs[kKnobCount]{kKnobs[0].hit, kKnobs[1].hit, kKnobs[2].hit, kKnobs[3].hit,
                           kKnobs[4].hit, kKnobs[5].hit, kKnobs[6].hit, kKnobs[7].hit};
};

// Segment texts in choice order.
extern const char* const kMonitorLabels[3];
extern const char* const kSpeedLabels[3];
extern const char* const kFocusLabels[4];
extern const char* const kModeLabels[3];
extern const char* const kPunchLabels[3];
extern const char* const kHarmonicsLabels[4];

}  // namespace korven::editor
