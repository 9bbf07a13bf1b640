/*
 * Turns stored 0..1 parameter values into the names, units and short texts a host shows, and takes
 * new values in. The host's writes end in setParameter, which clamps, stores and redesigns the
 * focus filter when needed; setParameterAutomated and applyTypedValue go through it too and then
 * tell the host. The scaling in displayUncut and applyTypedValue is inverse, so a range changed in
 * one must change in the other.
 */
#include "plugin/model/parameters.h"

#include <cmath>

#include "common/unit_range.h"
#include "dsp/engine.h"
#include "plugin/model/number_text.h"

namespace korven {
namespace {

// Rows are found by parameter index, so they must stay in the order of the parameter ids, or names
// and units land on the wrong control.
struct ParamInfo {
    const char* name;
    const char* label;
};

// Dry/Wet, Drive, Sens and Width carry their "%" in the display text: a label as well
// would read "100% %" where a host shows the two together.
constexpr ParamInfo kParamInfo[kNumParams] = {
    {"Trans", "%"},  {"Speed", ""},  {"Period", "ms"}, {"Mode", ""},  {"OutGain", "dB"},
    {"AutoLnk", ""}, {"Punch", ""},  {"Sustain", "%"}, {"Focus", ""}, {"SoftClp", ""},
    {"Dry/Wet", ""}, {"Bypass", ""}, {"Listen", ""},   {"Drive", ""}, {"Char", ""},
    {"Sens", ""},    {"Width", ""},
};

// In this and the following tables the position is the choice number worked out from the stored
// value: reordering the texts changes what an existing setting shows.
constexpr const char* kSpeedTexts[] = {"Fast", "Med", "Slow"};
constexpr const char* kModeTexts[] = {"Main", "Center", "Stereo"};
constexpr const char* kPunchTexts[] = {"Prec1x", "Punc2x", "Brut4x"};
constexpr const char* kFocusTexts[] = {"Wide", "LowPnc", "SnrMid", "HiCrs"};
constexpr const char* kListenTexts[] = {"Full", "Trans", "Sust"};
constexpr const char* kCharTexts[] = {"Clean", "Tape", "Tube", "Clip"};

bool validIndex(int index) { return index >= 0 && index < kNumParams; }

// Choice texts are looked up by the choice rule; a value outside 0..1 (which the store
// never keeps) must still not read past a table.
template <size_t N>
const char* choiceText(const char* const (&texts)[N], int choice) {
    return texts[choice < 0 ? 0 : (choice >= static_cast<int>(N) ? static_cast<int>(N) - 1 : choice)];
}

std::string percentOf(float scaled) { return formatFixed(scaled, 0) + "%"; }

std::string displayUncut(int index, float v) {
    switch (index) {
        case kTrans:
        // Centred on 0.5 and always signed: 0.75 gives (0.75 - 0.5) * 200 = 50, shown as "+50.0",
        // and 0.5 shows "+0.0".
        case kSustain: return formatFixed((v - 0.5f) * 200.0f, 1, true);
        case kSpeed: return choiceText(kSpeedTexts, choice3(v));
        case kPeriod: return formatFixed(v * 115.0f + 5.0f, 1);
        case kMode: return choiceText(kModeTexts, choice3(v));
        case kOutGain: return formatFixed((v - 0.5f) * 36.0f, 1, true);
        case kAutoLink: return switchOn(v) ? "Linked" : "Unlink";
        case kPunch: return choiceText(kPunchTexts, choice3(v));
        case kFocus: return choiceText(kFocusTexts, choice4(v));
        case kSoftClip: return switchOn(v) ? "On" : "Off";
        case kDryWet:
        case kDrive:
        case kSens: return percentOf(v * 100.0f);
        case kBypass: return switchOn(v) ? "Bypass" : "Active";
        case kListen: return choiceText(kListenTexts, choice3(v));
        case kChar: return choiceText(kCharTexts, choice4(v));
        case kWidth: return percentOf(v * 200.0f);
        default: return "0.0";
    }
}

}  // namespace

// In parameter order, as stored 0..1 values rather than shown ones: Period's 0.3043 is 0.3043 *
// 115 + 5, shown as "40.0" ms.
const float kParamDefaults[kNumParams] = {0.5f, 0.5f, 0.3043f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f,
                                          1.0f, 1.0f, 0.0f,    0.0f, 0.0f, 0.33f, 0.5f, 0.5f};

const char* paramName(int index) { return validIndex(index) ? kParamInfo[index].name : "Unknown"; }

const char* paramLabel(int index) { return validIndex(index) ? kParamInfo[index].label : ""; }

std::string paramDisplay(int index, float value) {
    // The C formats in a 32-byte buffer, then the first 7 characters.
    std::string text = displayUncut(validIndex(index) ? index : -1, value);
    if (text.size() > 31) text.resize(31);
    // Texts for values in 0..1 fit already; the cut matters for values outside it, such as Trans
    // at 100, where "+19900.0" becomes "+19900.".
    if (text.size() > 7) text.resize(7);
    return text;
}

void setParameter(PluginModel& inst, int index, float value) {
    if (!validIndex(index)) return;
    // A NaN would fail every comparison and end up as 0 below, so it is turned into 1 first. The
    // second step sends negative values, and minus zero, to plain 0.
    const float upper = std::isnan(value) ? 1.0f : std::fmin(value, 1.0f);
    const float stored = upper > 0.0f ? upper : 0.0f;
    inst.params[index].store(stored, std::memory_order_relaxed);
    // The filter is designed from the clamped value, and only a Focus change needs it.
    if (index == kFocus) dsp::designFocusFilter(inst.engine, stored);
}

void setParameterAutomated(PluginModel& inst, int index, float value) {
    // A non-number is stored as 1, so that is what the host hears too.
    const float clamped = std::isnan(value) ? 1.0f : clampUnit(value);
    // Stored before the host hears of it, so a host that reads the parameter back during the
    // callback gets the new value.
    setParameter(inst, index, clamped);
    inst.callHost(vst::audioMasterAutomate, index, 0, clamped);
}

// Takes a number in displayed units, limits it to the parameter's range and scales it to 0..1: 50
// typed for Trans gives (50 + 100) / 200 = 0.75, and 130 for Period gives 1. Switches and choices
// have no typed form: they return false, with nothing stored or sent.
bool applyTypedValue(PluginModel& inst, int index, float x) {
    float normalised = 0.0f;
    switch (index) {
        case kTrans:
        case kSustain: normalised = x > 100.0f ? 1.0f : (std::fmax(x, -100.0f) + 100.0f) / 200.0f; break;
        case kPeriod: normalised = x > 120.0f ? 1.0f : (x < 5.0f ? 0.0f : (x - 5.0f) / 115.0f); break;
        case kOutGain: normalised = x > 18.0f ? 1.0f : (std::fmax(x, -18.0f) + 18.0f) / 36.0f; break;
        case kDryWet:
        case kDrive:
        case kSens: normalised = x > 100.0f ? 1.0f : (x < 0.0f ? 0.0f : x / 100.0f); break;
        case kWidth: normalised = x > 200.0f ? 1.0f : (x < 0.0f ? 0.0f : x / 200.0f); break;
        default: return false;
    }
    const float clamped = clampUnit(normalised);
    setParameter(inst, index, clamped);
    inst.callHost(vst::audioMasterAutomate, index, 0, clamped);
    return true;
}

}  // namespace korven
