// Where korven-render finds the plug-in when --plugin names none: beside the tool, then
// where a user installs it. Never a folder of the machine that built it.
#pragma once

#include <string>

namespace korven::render {

// How the default is described in --help and in the error when nothing is found.
extern const char* const kDefaultPluginPlaces;

// The first plug-in binary beside this program, in $VST_PATH's first folder or in ~/.vst
// that only its owner (or root) can change; throws ToolError naming the places otherwise.
std::string findDefaultPlugin();

}  // namespace korven::render
