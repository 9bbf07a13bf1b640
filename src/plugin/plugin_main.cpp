// The exported entry point, under both names hosts look for. Linked into the loadable
// module only, so that test programs keep their own main.
#include "plugin/plugin_instance.h"

#if defined(_WIN32)
#define KORVEN_EXPORT extern "C" __declspec(dllexport)
#else
#define KORVEN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

KORVEN_EXPORT vst::AEffect* KORVEN_VST_CALL VSTPluginMain(vst::HostCallback hostCallback) {
    return &(new korven::PluginInstance(hostCallback))->effect;
}

// Older hosts look for "main"; C++ reserves that name, so give the symbol its name by hand.
KORVEN_EXPORT vst::AEffect* KORVEN_VST_CALL korvenLegacyMain(vst::HostCallback hostCallback) __asm__("main");
KORVEN_EXPORT vst::AEffect* KORVEN_VST_CALL korvenLegacyMain(vst::HostCallback hostCallback) {
    return VSTPluginMain(hostCallback);
}
