// The factory bank of programs and program selection.
#pragma once

#include "model/plugin_model.h"

namespace korven {

constexpr int kFactoryProgramCount = 30;

// Empties the bank and fills it with the factory table (padded with "User Preset"
// copies of program 0 should the table ever hold fewer than thirty).
void buildFactoryPresets(PluginModel& inst);

// Makes index the current program and stores its values; out-of-range does nothing.
void setProgram(PluginModel& inst, int index);

// Program index's name (empty outside the bank), read under the bank's lock: any thread.
std::string programName(const PluginModel& inst, int index);

// Stores program index's values through the plain store (no range test).
void loadProgramValues(PluginModel& inst, int index);

}  // namespace korven
