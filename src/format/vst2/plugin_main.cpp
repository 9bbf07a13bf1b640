// The exported entry point, under both names hosts look for: each effect gets this
// target's native editor windows and update windows. Linked into the loadable module
// only, so that test programs keep their own main.
#include "format/vst2/vst2_effect.h"

#if defined(_WIN32)
#include "native/win32/editor_window_win32.h"
#include "native/win32/update_panel_win32.h"
#define KORVEN_EXPORT extern "C" __declspec(dllexport)
#else
#include "native/x11/editor_window_linux.h"
#include "native/x11/update_panel_linux.h"
#define KORVEN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

KORVEN_EXPORT vst::AEffect* KORVEN_VST_CALL VSTPluginMain(vst::HostCallback hostCallback) {
    return &(new korven::vst2::Vst2Effect(hostCallback, &korven::platform::nativeEditorWindows(),
                                          &korven::platform::nativeUpdateUi()))
                ->effect;
}

// Older hosts look for "main"; C++ reserves that name, so give the symbol its name by hand.
KORVEN_EXPORT vst::AEffect* KORVEN_VST_CALL korvenLegacyMain(vst::HostCallback hostCallback) __asm__("main");
KORVEN_EXPORT vst::AEffect* KORVEN_VST_CALL korvenLegacyMain(vst::HostCallback hostCallback) {
    return VSTPluginMain(hostCallback);
}
