#include "model/parameters.h"

#include <cmath>

#include "common/parameter_table.h"
#include "common/unit_range.h"
#include "dsp/engine.h"
#include "model/number_text.h"

namespace korven {
namespace {

// Choice texts are looked up by the choice rule; a value outside 0..1 (which the store
// never keeps) must still not read past a table.
const char* choiceText(const ParamRow& row, float v) {
    const int choice = choiceOf(row, v);
    return row.choiceTexts[choice < 0 ? 0 : (choice >= row.choiceCount ? row.choiceCount - 1 : choice)];
}

std::string displayUncut(int index, float v) {
    if (!validParamIndex(index)) return "0.0";
    const ParamRow& row = kParamTable[index];
    if (row.kind != ParamKind::kContinuous) return choiceText(row, v);
    // The unit is in the text where the host has no label to show it.
    const std::string number = formatFixed(toReal(row.unit, v), row.decimals, row.plusSign);
    return row.label[0] == '\0' ? number + row.unitText : number;
}

constexpr auto makeDefaults() {
    struct Defaults { float v[kNumParams]; } d{};
    for (int i = 0; i < kNumParams; ++i) d.v[i] = kParamTable[i].defaultValue;
    return d;
}
constexpr auto kDefaultValues = makeDefaults();

}  // namespace

const float (&kParamDefaults)[kNumParams] = kDefaultValues.v;

const char* paramName(int index) { return validParamIndex(index) ? kParamTable[index].name : "Unknown"; }

const char* paramLabel(int index) { return validParamIndex(index) ? kParamTable[index].label : ""; }

std::string paramDisplay(int index, float value) {
    // The C formats in a 32-byte buffer, then the first 7 characters.
    std::string text = displayUncut(index, value);
    if (text.size() > 31) text.resize(31);
    if (text.size() > 7) text.resize(7);
    return text;
}

void setParameter(PluginModel& inst, int index, float value) {
    if (!validParamIndex(index)) return;
    const float upper = std::isnan(value) ? 1.0f : std::fmin(value, 1.0f);
    const float stored = upper > 0.0f ? upper : 0.0f;
    inst.params[index].store(stored, std::memory_order_relaxed);
    if (index == kFocus) dsp::designFocusFilter(inst.engine, stored);
}

void setParameterAutomated(PluginModel& inst, int index, float value) {
    // A non-number is stored as 1, so that is what the host hears too.
    const float clamped = std::isnan(value) ? 1.0f : clampUnit(value);
    setParameter(inst, index, clamped);
    if (inst.host != nullptr) inst.host->parameterEdited(index, clamped);
}

void beginParameterEdit(const PluginModel& inst, int index) {
    if (validParamIndex(index) && inst.host != nullptr) inst.host->gestureBegan(index);
}

void endParameterEdit(const PluginModel& inst, int index) {
    if (validParamIndex(index) && inst.host != nullptr) inst.host->gestureEnded(index);
}

bool applyTypedValue(PluginModel& inst, int index, float x) {
    if (!takesTypedValue(index)) return false;
    const float clamped = clampUnit(typedToStored(kParamTable[index], x));
    setParameter(inst, index, clamped);
    if (inst.host != nullptr) inst.host->parameterEdited(index, clamped);
    return true;
}

}  // namespace korven
