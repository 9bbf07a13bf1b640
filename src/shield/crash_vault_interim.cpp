// Interim vault until the file-backed one lands: nothing is saved or found.
#include "plugin/plugin_instance.h"
#include "shield/crash_vault.h"

namespace korven {

void saveSession(PluginInstance&) {}
void probeSession(PluginInstance& inst) { inst.vaultAvailable = false; }
void recoverSession(PluginInstance&, platform::NativeWindow) {}

}  // namespace korven
