// The editor entries the UI binary forwards to, each under the host shield: a fault in
// one is logged and the entry answers as if it had refused.
#include "format/lv2/editor_entry.h"

#include <memory>

#include "format/lv2/lv2_editor.h"
#include "format/lv2/lv2_plugin.h"
#include "shield/host_shield.h"

namespace korven::lv2 {
namespace {

using shield::Component;

Lv2Editor* editorOf(void* ui) { return static_cast<Lv2Editor*>(ui); }

void* instantiate(void* pluginHandle, LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                  const LV2_Feature* const* features) {
    // Stays null unless open succeeds, so a refusal or a fault on the way answers null to the
    // host.
    Lv2Editor* made = nullptr;
    shield::guarded(Component::UiInstantiate, [&] {
        UiFeatures found;
        if (pluginHandle == nullptr || widget == nullptr || !readUiFeatures(features, found)) return;
        auto ui = std::make_unique<Lv2Editor>(*static_cast<Lv2Plugin*>(pluginHandle), write, controller, found);
        // If open refuses, the unique_ptr destroys the editor. After release the host holds the
        // only handle, and cleanup deletes it.
        if (ui->open(widget)) made = ui.release();
    });
    return made;
}

void cleanup(void* ui) {
    // Needs no null test, as deleting a null pointer does nothing.
    shield::guarded(Component::UiCleanup, [&] { delete editorOf(ui); });
}

void portEvent(void* ui, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    shield::guarded(Component::UiPortEvent, [&] {
        // The buffer is only tested for null; the editor is told the port, size and format, not
        // the value.
        if (ui != nullptr && buffer != nullptr) editorOf(ui)->portEvent(port, size, format);
    });
}

int idle(void* ui) {
    // Starts at 1 so that a null handle or a fault reports the UI as closed, which is what
    // non-zero means to an LV2 host.
    int result = 1;
    shield::guarded(Component::UiIdle, [&] {
        if (ui != nullptr) result = editorOf(ui)->idle();
    });
    return result;
}

int resize(void* ui, int width, int height) {
    int result = 1;
    shield::guarded(Component::UiResize, [&] {
        if (ui != nullptr) result = editorOf(ui)->hostResize(width, height);
    });
    return result;
}

// The initializers are positional and must follow the field order of EditorEntry. A changed layout
// needs a new kEditorEntryVersion, the only field that tells a UI binary which table it got.
constexpr EditorEntry kEditorEntry{kEditorEntryVersion, instantiate, cleanup, portEvent, idle, resize};

}  // namespace

const EditorEntry& editorEntry() { return kEditorEntry; }

}  // namespace korven::lv2
