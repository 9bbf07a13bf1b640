// Loads the shipped plug-in binary and creates instances through its exported entry
// point, with the host callback that records every call.
#pragma once

#include <string>

#include "support/host_calls.h"
#include "format/vst2/vst_abi.h"

namespace korven::testhost {

using EntryPoint = vst::AEffect*(KORVEN_VST_CALL*)(vst::HostCallback);

class LoadedPlugin {
public:
    explicit LoadedPlugin(const char* path);
    ~LoadedPlugin();
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    EntryPoint symbol(const char* name) const;
    vst::AEffect* create() const;  // through VSTPluginMain with the recording callback

private:
    void* handle_ = nullptr;
};

// The binary under test, loaded once per test program. Inline, so that each program
// names its own binary with KORVEN_PLUGIN_PATH.
#if defined(KORVEN_PLUGIN_PATH)
inline LoadedPlugin& shippedPlugin() {
    static LoadedPlugin plugin(KORVEN_PLUGIN_PATH);
    return plugin;
}
#endif

// Dispatcher shorthand.
intptr_t dispatch(vst::AEffect* e, int32_t opcode, int32_t index = 0, intptr_t value = 0,
                  void* ptr = nullptr, float opt = 0.0f);

}  // namespace korven::testhost
