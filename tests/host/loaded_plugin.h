// Loads the shipped plug-in binary and creates instances through its exported entry
// point, with a host callback that records every call.
#pragma once

#include <string>
#include <vector>

#include "vst/vst_abi.h"

namespace korven::testhost {

struct HostCall {
    int32_t opcode;
    int32_t index;
    intptr_t value;
    float opt;
};

// Calls the plug-in made to the host; one global record (the callback has no context).
std::vector<HostCall>& hostCalls();
intptr_t KORVEN_VST_CALL recordingHostCallback(vst::AEffect* effect, int32_t opcode, int32_t index,
                                               intptr_t value, void* ptr, float opt);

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

// The binary under test, loaded once per test program.
LoadedPlugin& shippedPlugin();

// Dispatcher shorthand.
intptr_t dispatch(vst::AEffect* e, int32_t opcode, int32_t index = 0, intptr_t value = 0,
                  void* ptr = nullptr, float opt = 0.0f);

}  // namespace korven::testhost
