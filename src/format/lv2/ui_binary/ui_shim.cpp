// The LV2 UI binary: no editor of its own. It asks the plug-in instance beside it, through
// Instance Access and Data Access, for the editor's entries and forwards every call to
// them, so the editor runs on the plug-in binary's code and the instance's own state.
// A host without either feature, or a plug-in binary of another build, is refused.
#include <lv2/data-access/data-access.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <cstring>
#include <new>

#include "format/lv2/editor_entry.h"

namespace {

using korven::lv2::EditorEntry;

constexpr char kUiUri[] = "https://korvenaudio.example/lv2/KorvenTransientShaper#ui";

// What one UI instance forwards to: the table, and the handle it gave.
struct ShimUi {
    const EditorEntry* entry;
    void* ui;
};

const void* featureData(const LV2_Feature* const* features, const char* uri) {
    if (features == nullptr) return nullptr;
    for (const LV2_Feature* const* f = features; *f != nullptr; ++f)
        if ((*f)->URI != nullptr && std::strcmp((*f)->URI, uri) == 0) return (*f)->data;
    return nullptr;
}

bool complete(const EditorEntry* entry) {
    return entry != nullptr && entry->version == korven::lv2::kEditorEntryVersion && entry->instantiate != nullptr &&
           entry->cleanup != nullptr && entry->portEvent != nullptr && entry->idle != nullptr &&
           entry->resize != nullptr;
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features) {
    void* pluginHandle = const_cast<void*>(featureData(features, LV2_INSTANCE_ACCESS_URI));
    const auto* access = static_cast<const LV2_Extension_Data_Feature*>(featureData(features, LV2_DATA_ACCESS_URI));
    if (pluginHandle == nullptr || access == nullptr || access->data_access == nullptr) return nullptr;
    const auto* entry = static_cast<const EditorEntry*>(access->data_access(korven::lv2::kEditorEntryUri));
    if (!complete(entry)) return nullptr;
    auto* shim = new (std::nothrow) ShimUi{entry, nullptr};
    if (shim == nullptr) return nullptr;
    shim->ui = entry->instantiate(pluginHandle, write, controller, widget, features);
    if (shim->ui == nullptr) {
        delete shim;
        return nullptr;
    }
    return shim;
}

ShimUi* shimOf(LV2UI_Handle handle) { return static_cast<ShimUi*>(handle); }

void cleanup(LV2UI_Handle handle) {
    ShimUi* shim = shimOf(handle);
    if (shim == nullptr) return;
    shim->entry->cleanup(shim->ui);
    delete shim;
}

void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    if (ShimUi* shim = shimOf(handle)) shim->entry->portEvent(shim->ui, port, size, format, buffer);
}

int idle(LV2UI_Handle handle) {
    ShimUi* shim = shimOf(handle);
    return shim != nullptr ? shim->entry->idle(shim->ui) : 1;
}

int resize(LV2UI_Feature_Handle handle, int width, int height) {
    ShimUi* shim = shimOf(handle);
    return shim != nullptr ? shim->entry->resize(shim->ui, width, height) : 1;
}

constexpr LV2UI_Idle_Interface kIdle{idle};
// As extension data the host calls ui_resize with the UI's own handle.
constexpr LV2UI_Resize kResize{nullptr, resize};

const void* extensionData(const char* uri) {
    if (uri == nullptr) return nullptr;
    if (std::strcmp(uri, LV2_UI__idleInterface) == 0) return &kIdle;
    if (std::strcmp(uri, LV2_UI__resize) == 0) return &kResize;
    return nullptr;
}

constexpr LV2UI_Descriptor kDescriptor{kUiUri, instantiate, cleanup, portEvent, extensionData};

}  // namespace

extern "C" __attribute__((visibility("default"))) const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
    return index == 0 ? &kDescriptor : nullptr;
}
