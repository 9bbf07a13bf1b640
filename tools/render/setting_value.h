// The value a --set text stands for, by the plug-in's own parameter table: a bare number
// is the normalised 0..1 value; a number with the parameter's unit ("+40%", "25ms",
// "-3dB") is what typing it into the editor stores; a choice's name ("Fast", "Off") is
// what the editor's button for it stores.
#pragma once

#include <string>

namespace korven::render {

// Throws ToolError with a line naming the allowed range or choices.
float settingValue(int index, const std::string& name, const std::string& text);

}  // namespace korven::render
