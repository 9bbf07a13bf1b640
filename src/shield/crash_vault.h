// The crash vault: the state text saved after every edit made in the editor, so the same
// or a later instance can take it back with "RECOVER".
#pragma once

#include "platform/native_window.h"

namespace korven {

struct PluginInstance;

void saveSession(PluginInstance& inst);
void probeSession(PluginInstance& inst);
void recoverSession(PluginInstance& inst, platform::NativeWindow window);

}  // namespace korven
