// Save and restore run on a host thread that is never the audio thread and never
// concurrent with run; each body runs under the host shield.
#include "format/lv2/lv2_state.h"

#include <lv2/atom/atom.h>

#include <mutex>
#include <string>

#include "format/lv2/lv2_plugin.h"
#include "format/lv2/state_text_form.h"
#include "model/state_chunk.h"
#include "shield/host_shield.h"

namespace korven::lv2 {
namespace {

using shield::Component;

LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
                      const LV2_Feature* const*) {
    LV2_State_Status status = LV2_STATE_ERR_UNKNOWN;
    shield::guarded(Component::StateSave, [&] {
        auto* plugin = static_cast<Lv2Plugin*>(handle);
        if (plugin == nullptr || store == nullptr) return;
        if (!plugin->urids.mapped()) {
            status = LV2_STATE_ERR_NO_FEATURE;
            return;
        }
        const std::string text = buildStateChunk(plugin->instance);
        // An atom:String's body ends with its NUL.
        status = store(state, plugin->urids.stateText, text.c_str(), text.size() + 1, plugin->urids.atomString,
                       LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
    });
    return status;
}

// A foreign or broken text is refused before anything is stored, so a refusal leaves
// the instance as it was.
LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t,
                         const LV2_Feature* const*) {
    LV2_State_Status status = LV2_STATE_ERR_UNKNOWN;
    shield::guarded(Component::StateRestore, [&] {
        auto* plugin = static_cast<Lv2Plugin*>(handle);
        if (plugin == nullptr || retrieve == nullptr) return;
        if (!plugin->urids.mapped()) {
            status = LV2_STATE_ERR_NO_FEATURE;
            return;
        }
        size_t size = 0;
        uint32_t type = 0;
        uint32_t flags = 0;
        const void* data = retrieve(state, plugin->urids.stateText, &size, &type, &flags);
        if (data == nullptr) {
            status = LV2_STATE_ERR_NO_PROPERTY;
            return;
        }
        if (type != plugin->urids.atomString) {
            status = LV2_STATE_ERR_BAD_TYPE;
            return;
        }
        PluginInstance& inst = plugin->instance;
        {
            const std::lock_guard<std::mutex> lock(inst.bankMutex);
            if (!wellFormedStateText(static_cast<const char*>(data), size, inst.programCount()) ||
                !loadStateChunk(inst, data, size))
                return;
        }
        plugin->noteRestored();
        inst.repaintEditor();
        status = LV2_STATE_SUCCESS;
    });
    return status;
}

constexpr LV2_State_Interface kStateInterface{save, restore};

}  // namespace

const LV2_State_Interface& stateInterface() { return kStateInterface; }

}  // namespace korven::lv2
