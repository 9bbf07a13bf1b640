// Everything the plug-in says of each parameter, one row per parameter: the host's name
// and label, the default, the kind and its choice texts, the mapping between the stored
// 0..1 value and the real unit, how the value reads, and where the editor puts it.
// Host texts, typed values, defaults, the editor's controls and the engine's block
// settings all read this table. Plain constexpr data, so a build step can read it too.
#pragma once

#include <cmath>

#include "common/parameter_ids.h"
#include "common/unit_range.h"

namespace korven {

enum class ParamKind { kContinuous, kChoice, kSwitch };

// real = (v - centre) * scale + offset in float32. A zero centre or offset is left out
// of the expression, so each mapping keeps its own order of operations.
struct UnitMap {
    float centre = 0.0f;
    float scale = 1.0f;
    float offset = 0.0f;
};

// A rectangle of the editor's base canvas: left <= x < right, top <= y < bottom.
struct BaseRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The editor's panels: 0 the header, 1 detection, 2 the monolith, 3 harmonics.
enum EditorPanel : int { kNoPanel = -1, kHeaderPanel = 0, kDetectionPanel = 1, kMonolithPanel = 2, kHarmonicsPanel = 3 };

struct KnobPlace {
    int panel = kNoPanel;  // kNoPanel: no knob
    BaseRect hit;
    float cx = 0, cy = 0, radius = 0;
    const char* caption = "";  // empty for the monolith, which draws its own
    bool bipolar = false;
    bool amber = false;  // accent; the monolith picks its colour by sign instead
    int decimals = 0;    // of the value text under the knob
};

// A row of segment buttons for a choice (one per choice), or one toggle for a switch.
struct SelectorPlace {
    int panel = kNoPanel;  // kNoPanel: no selector; the header paints its own
    BaseRect rects[4];
    const char* captions[4] = {};  // per choice; a switch's toggle text off, on
    bool amber = false;
    float font = 9.0f;
};

struct ParamRow {
    const char* name;   // the host's short name
    const char* label;  // the host's label
    float defaultValue;
    ParamKind kind;
    int choiceCount = 0;              // choices; 2 for a switch (off, on)
    const char* choiceTexts[4] = {};  // host texts per choice; a switch's off, on
    // Continuous values: the real unit, its text ("%", "ms", "dB") and how it reads.
    UnitMap unit{};
    const char* unitText = "";
    int decimals = 0;
    bool plusSign = false;
    bool inFactoryPrograms = true;  // false: every factory program holds the default
    KnobPlace knob{};
    SelectorPlace selector{};
};

namespace param_rows {

constexpr UnitMap kBipolarPercent{0.5f, 200.0f, 0.0f};
constexpr UnitMap kPercent{0.0f, 100.0f, 0.0f};

constexpr ParamRow continuous(const char* name, const char* label, float defaultValue, UnitMap unit,
                              const char* unitText, int decimals, bool plusSign, KnobPlace knob) {
    ParamRow row{name, label, defaultValue, ParamKind::kContinuous};
    row.unit = unit;
    row.unitText = unitText;
    row.decimals = decimals;
    row.plusSign = plusSign;
    row.knob = knob;
    return row;
}

constexpr ParamRow choice(const char* name, float defaultValue, int count, const char* const (&texts)[4],
                          SelectorPlace selector) {
    ParamRow row{name, "", defaultValue, ParamKind::kChoice};
    row.choiceCount = count;
    for (int i = 0; i < 4; ++i) row.choiceTexts[i] = texts[i];
    row.selector = selector;
    return row;
}

constexpr ParamRow onOff(const char* name, float defaultValue, const char* off, const char* on, SelectorPlace selector) {
    ParamRow row{name, "", defaultValue, ParamKind::kSwitch};
    row.choiceCount = 2;
    row.choiceTexts[0] = off;
    row.choiceTexts[1] = on;
    row.selector = selector;
    return row;
}

constexpr ParamRow outsidePrograms(ParamRow row) {
    row.inFactoryPrograms = false;
    return row;
}

// Dry/Wet, Drive, Sens and Width carry their "%" in the display text: a label as well
// would read "100% %" where a host shows the two together.
inline constexpr ParamRow kRows[kNumParams] = {
    continuous("Trans", "%", 0.5f, kBipolarPercent, "%", 1, true,
               {kMonolithPanel, {476, 114, 664, 302}, 570, 204, 68, "", true, true, 1}),
    choice("Speed", 0.5f, 3, {"Fast", "Med", "Slow"},
           {kDetectionPanel, {{34, 118, 114, 146}, {120, 118, 200, 146}, {206, 118, 286, 146}},
            {"FAST", "MED", "SLOW"}, false, 9.5f}),
    continuous("Period", "ms", 0.3043f, {0.0f, 115.0f, 5.0f}, "ms", 1, false,
               {kDetectionPanel, {180, 250, 272, 344}, 226, 296, 28, "PERIOD", false, false, 1}),
    choice("Mode", 0.0f, 3, {"Main", "Center", "Stereo"},
           {kHarmonicsPanel, {{854, 118, 934, 146}, {940, 118, 1020, 146}, {1026, 118, 1106, 146}},
            {"MAIN", "CENTER", "STEREO"}, true, 9.5f}),
    continuous("OutGain", "dB", 0.5f, {0.5f, 36.0f, 0.0f}, "dB", 1, true,
               {kHarmonicsPanel, {868, 420, 960, 512}, 914, 466, 28, "OUT GAIN", true, true, 1}),
    onOff("AutoLnk", 0.0f, "Unlink", "Linked",
          {kHarmonicsPanel, {{854, 550, 974, 582}}, {"AUTO-LINK: OFF", "AUTO-LINK: ON"}, false, 9.5f}),
    choice("Punch", 0.5f, 3, {"Prec1x", "Punc2x", "Brut4x"},
           {kHarmonicsPanel, {{854, 180, 934, 206}, {940, 180, 1020, 206}, {1026, 180, 1106, 206}},
            {"1x STD", "2x PUNCH", "4x BRUTAL"}, true, 9.0f}),
    continuous("Sustain", "%", 0.5f, kBipolarPercent, "%", 1, true,
               {kDetectionPanel, {106, 376, 214, 488}, 160, 432, 38, "SUSTAIN (TAIL)", true, false, 0}),
    choice("Focus", 0.0f, 4, {"Wide", "LowPnc", "SnrMid", "HiCrs"},
           {kDetectionPanel,
            {{34, 184, 94, 210}, {98, 184, 158, 210}, {162, 184, 222, 210}, {226, 184, 286, 210}},
            {"WIDE", "LOW", "MID", "HIGH"}, false, 9.0f}),
    onOff("SoftClp", 1.0f, "Off", "On",
          {kHarmonicsPanel, {{986, 550, 1106, 582}}, {"SOFT CLIP: OFF", "SOFT CLIP: ON"}, true, 9.5f}),
    continuous("Dry/Wet", "", 1.0f, kPercent, "%", 0, false,
               {kHarmonicsPanel, {1000, 420, 1092, 512}, 1046, 466, 28, "DRY / WET", false, false, 0}),
    outsidePrograms(onOff("Bypass", 0.0f, "Active", "Bypass", {kHeaderPanel, {{938, 12, 994, 38}}})),
    outsidePrograms(choice("Listen", 0.0f, 3, {"Full", "Trans", "Sust"},
                        {kHeaderPanel, {{770, 12, 820, 38}, {824, 12, 874, 38}, {878, 12, 928, 38}},
                         {"AUDIO", "DELTA", "SUST"}})),
    continuous("Drive", "", 0.0f, kPercent, "%", 0, false,
               {kHarmonicsPanel, {868, 300, 960, 392}, 914, 346, 28, "TRANS DRIVE", false, true, 0}),
    choice("Char", 0.33f, 4, {"Clean", "Tape", "Tube", "Clip"},
           {kHarmonicsPanel,
            {{854, 240, 914, 266}, {918, 240, 978, 266}, {982, 240, 1042, 266}, {1046, 240, 1106, 266}},
            {"CLEAN", "TAPE", "TUBE", "CLIP"}, true, 9.0f}),
    continuous("Sens", "", 0.5f, kPercent, "%", 0, false,
               {kDetectionPanel, {48, 250, 140, 344}, 94, 296, 28, "SENSITIVITY", false, true, 0}),
    continuous("Width", "", 0.5f, {0.0f, 200.0f, 0.0f}, "%", 0, false,
               {kHarmonicsPanel, {1000, 300, 1092, 392}, 1046, 346, 28, "TRANS WIDTH", true, false, 0}),
};

}  // namespace param_rows

inline constexpr const ParamRow (&kParamTable)[kNumParams] = param_rows::kRows;

constexpr bool validParamIndex(int index) { return index >= 0 && index < kNumParams; }

constexpr float toReal(const UnitMap& m, float v) {
    const float scaled = m.centre != 0.0f ? (v - m.centre) * m.scale : v * m.scale;
    return m.offset != 0.0f ? scaled + m.offset : scaled;
}

// The real value of stored value v of parameter index, e.g. Period's milliseconds.
constexpr float realValue(int index, float v) { return toReal(kParamTable[index].unit, v); }

// The choice the stored value v makes (a switch: 0 off, 1 on), by the choice rule.
inline int choiceOf(const ParamRow& row, float v) {
    if (row.kind == ParamKind::kSwitch) return switchOn(v) ? 1 : 0;
    return row.choiceCount == 4 ? choice4(v) : choice3(v);
}

// A typed number in the real unit as a stored 0..1 value (before the store's clamp):
// above the top of the range is 1, below its bottom 0.
inline float typedToStored(const ParamRow& row, float x) {
    const float low = toReal(row.unit, 0.0f);
    const float high = toReal(row.unit, 1.0f);
    if (x > high) return 1.0f;
    const float above = (x > low ? x : low) - low;
    return above / row.unit.scale;
}

// Only continuous values are typed; choices and switches are not.
constexpr bool takesTypedValue(int index) {
    return validParamIndex(index) && kParamTable[index].kind == ParamKind::kContinuous;
}

// The stored value the editor writes for choice i of a row of count: 0, 1/2, 1 for three
// choices, 0, 1/3, 2/3, 1 for four.
inline float choiceValue(int count, int i) {
    return count == 3 ? 0.5f * static_cast<float>(i) : static_cast<float>(i) / static_cast<float>(count - 1);
}

// A stored value as a host shows it on a control of its own: continuous values in their
// real unit, choices as their index, switches as 0 or 1.
inline float hostValue(int index, float v) {
    const ParamRow& row = kParamTable[index];
    return row.kind == ParamKind::kContinuous ? realValue(index, v) : static_cast<float>(choiceOf(row, v));
}

// The stored value a finite host value x asks for: the typed entry's inverse of a real
// value (clamped to 0..1), or the value the editor's selector stores for the nearest
// choice (clamped to the choices there are).
inline float storedOfHostValue(int index, float x) {
    const ParamRow& row = kParamTable[index];
    if (row.kind == ParamKind::kContinuous) return clampUnit(typedToStored(row, x));
    const float top = static_cast<float>(row.choiceCount - 1);
    const float nearest = std::nearbyint(x < 0.0f ? 0.0f : (x > top ? top : x));
    return choiceValue(row.choiceCount, static_cast<int>(nearest));
}

// What the readers of the table rely on: the choice rule knows three and four choices,
// a switch has its two texts, a continuous value a unit that maps both ways.
constexpr bool rowsAreWellFormed() {
    for (const ParamRow& row : kParamTable) {
        if (row.name == nullptr || row.label == nullptr || row.unitText == nullptr) return false;
        if (row.defaultValue < 0.0f || row.defaultValue > 1.0f) return false;
        const int texts = row.kind == ParamKind::kContinuous ? 0 : (row.kind == ParamKind::kSwitch ? 2 : row.choiceCount);
        if (row.kind == ParamKind::kChoice && texts != 3 && texts != 4) return false;
        if (row.choiceCount != texts) return false;
        for (int i = 0; i < texts; ++i)
            if (row.choiceTexts[i] == nullptr) return false;
        if (row.kind == ParamKind::kContinuous && row.unit.scale <= 0.0f) return false;
        if (row.kind != ParamKind::kContinuous && row.knob.panel != kNoPanel) return false;
    }
    return true;
}
static_assert(rowsAreWellFormed(), "a row of the parameter table breaks a rule its readers rely on");

constexpr int countKnobs() {
    int n = 0;
    for (const ParamRow& row : kParamTable) n += row.knob.panel != kNoPanel ? 1 : 0;
    return n;
}

constexpr int countFactoryColumns() {
    int n = 0;
    for (const ParamRow& row : kParamTable) n += row.inFactoryPrograms ? 1 : 0;
    return n;
}

}  // namespace korven
