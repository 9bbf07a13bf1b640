// Where the running code lives: the plug-in's own module file (never the host's
// program) and the host program that loaded it. Narrow paths, empty when unknown.
#pragma once

#include <string>

namespace korven::platform {

// Full path of the module that contains this code (the DLL or .so the host loaded).
std::string ownModulePath();

// Full path of the process's main program.
std::string hostProgramPath();

}  // namespace korven::platform
