#include "format/lv2/entry_functions.h"

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cstring>

#include "format/lv2/editor_entry.h"
#include "format/lv2/lv2_fault_test.h"
#include "format/lv2/lv2_plugin.h"
#include "format/lv2/lv2_state.h"
#include "format/lv2/lv2_uris.h"
#include "native/x11/editor_window_linux.h"
#include "native/x11/update_panel_linux.h"
#include "shield/fault_injection.h"
#include "shield/host_shield.h"

namespace korven::lv2 {
namespace {

using shield::Component;

Lv2Plugin* pluginOf(LV2_Handle handle) { return static_cast<Lv2Plugin*>(handle); }

const LV2_URID_Map* uridMap(const LV2_Feature* const* features) {
    if (features == nullptr) return nullptr;
    for (const LV2_Feature* const* f = features; *f != nullptr; ++f) {
        if ((*f)->URI != nullptr && std::strcmp((*f)->URI, LV2_URID__map) == 0) {
            const auto* map = static_cast<const LV2_URID_Map*>((*f)->data);
            return map != nullptr && map->map != nullptr ? map : nullptr;
        }
    }
    return nullptr;
}

// Any rate the host runs at; the engine takes what it can use (see dsp::setSampleRate).
// Without urid:map (lv2apply gives no features at all) the instance runs on its ports
// alone and refuses to save or restore state, which needs the map's URIDs.
LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const* features) {
    Lv2Plugin* plugin = nullptr;
    shield::guarded(Component::Instantiate, [&] {
        Urids urids;
        if (const LV2_URID_Map* map = uridMap(features)) {
            urids.stateText = map->map(map->handle, kStateTextUri);
            urids.atomString = map->map(map->handle, LV2_ATOM__String);
        }
        plugin = new Lv2Plugin(rate, urids, &platform::nativeEditorWindows(), &platform::nativeUpdateUi());
    });
    return plugin;
}

void connectPort(LV2_Handle handle, uint32_t port, void* data) {
    shield::guarded(Component::ConnectPort, [&] {
        if (Lv2Plugin* plugin = pluginOf(handle)) plugin->connectPort(port, data);
    });
}

void activate(LV2_Handle handle) {
    shield::guarded(Component::Activate, [&] {
        if (Lv2Plugin* plugin = pluginOf(handle)) plugin->activate();
    });
}

// The engine's block runs in runAudioBlock under the Run guard; the ports around it
// under one of their own, so a fault there is logged as Run too and passes the audio
// through as well.
void run(LV2_Handle handle, uint32_t frames) {
    Lv2Plugin* plugin = pluginOf(handle);
    if (plugin == nullptr) return;
    if (!shield::guarded(Component::Run, [&] { plugin->run(frames); })) plugin->passThroughAfterFault(frames);
}

void deactivate(LV2_Handle handle) {
    shield::guarded(Component::Deactivate, [&] {
        if (Lv2Plugin* plugin = pluginOf(handle)) plugin->deactivate();
    });
}

void cleanup(LV2_Handle handle) {
    shield::guarded(Component::Cleanup, [&] { delete pluginOf(handle); });
}

#if defined(KORVEN_FAULT_INJECTION)
intptr_t faultTestCommand(void* handle, int32_t index, intptr_t command, void* ptr) {
    intptr_t result = 0;
    Lv2Plugin* plugin = static_cast<Lv2Plugin*>(handle);
    shield::faultTestCommand(plugin ? &plugin->instance : nullptr, index, command, ptr, result);
    return result;
}
constexpr FaultTestEntry kFaultTestEntry{faultTestCommand};
#endif

const void* extensionData(const char* uri) {
    if (uri == nullptr) return nullptr;
    if (std::strcmp(uri, LV2_STATE__interface) == 0) return &stateInterface();
#if defined(KORVEN_LV2_EDITOR)
    if (std::strcmp(uri, kEditorEntryUri) == 0) return &editorEntry();
#endif
#if defined(KORVEN_FAULT_INJECTION)
    if (std::strcmp(uri, kFaultTestUri) == 0) return &kFaultTestEntry;
#endif
    return nullptr;
}

constexpr LV2_Descriptor kDescriptor{kPluginUri, instantiate, connectPort, activate,
                                     run,        deactivate,  cleanup,     extensionData};

}  // namespace

const LV2_Descriptor& descriptor() { return kDescriptor; }

}  // namespace korven::lv2
