// Turns --state, --preset and --set into plug-in calls, and prints --list.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "options.h"

namespace korven::render {

class Effect;

// Program index for a name (case-insensitive, whole name) or a decimal index; throws
// ToolError for anything else.
int findProgram(const Effect& effect, const std::string& nameOrIndex);

// Parameter index for a short name, case-insensitive; throws ToolError if unknown.
int findParameter(const Effect& effect, const std::string& name);

// The saved state text of a file: "KORVENTSI_V1:..." or the 68-byte raw form.
std::string readStateFile(const std::string& path);

// Applies --state or --preset, then every --set in order. Returns the overrides as
// "Name=value (display)" for the summary. Throws ToolError on unknown names or values.
std::vector<std::string> applySettings(Effect& effect, const Options& options);

// Identity, parameters with their current texts, and the programs.
void printListing(std::ostream& out, const Effect& effect);

// e.g. 7 "Drum Bus Glue & Punch"
std::string describeProgram(const Effect& effect);

}  // namespace korven::render
