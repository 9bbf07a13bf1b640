// The parameter store: names, defaults, display texts and labels, and the three ways a
// value is stored (plain, automated by the editor, typed in real units).
#pragma once

#include <string>

#include "model/plugin_model.h"

namespace korven {

// The defaults of the parameter table, in index order.
extern const float (&kParamDefaults)[kNumParams];

const char* paramName(int index);   // "Unknown" outside 0..16
const char* paramLabel(int index);  // empty outside 0..16
std::string paramDisplay(int index, float value);  // at most 7 characters

// The plain store: clamps to 0..1 (a non-number stores 1) and redesigns the focus
// filter when Focus changes.
void setParameter(PluginModel& inst, int index, float value);

// The editor's store: clamps, stores and tells the host, which records automation.
void setParameterAutomated(PluginModel& inst, int index, float value);

// A user's gesture on a parameter starts and ends: the host is told, so that touch
// automation records the values in between.
void beginParameterEdit(const PluginModel& inst, int index);
void endParameterEdit(const PluginModel& inst, int index);

// Stores a value typed in the parameter's real unit and tells the host; false for
// choices and switches.
bool applyTypedValue(PluginModel& inst, int index, float realValue);

}  // namespace korven
