/*
 * Opens the editor on a plug-in instance and carries traffic both ways between it and an LV2 host.
 * Edits arrive from the plug-in through the attached link and go out to the host's callbacks; host
 * events come in and act on the instance. Construction touches nothing, so no edit reaches the
 * host until open succeeds.
 */
#include "format/lv2/lv2_editor.h"

#include "editor/compact_size.h"
#include "editor/editor_api.h"
#include "format/lv2/lv2_plugin.h"
#include "native/x11/editor_window_linux.h"

namespace korven::lv2 {

Lv2Editor::Lv2Editor(Lv2Plugin& plugin, LV2UI_Write_Function write, LV2UI_Controller controller,
                     const UiFeatures& features)
    : plugin_(plugin), write_(write), controller_(controller), features_(features) {}

Lv2Editor::~Lv2Editor() {
    // Only a successful open sets attached_, so discarding a refused second UI leaves the first
    // one's editor and link alone.
    if (!attached_) return;
    // Detached before the close, so nothing the close sets off can call into a link being
    // destroyed.
    plugin_.attachUi(nullptr);
    editor::closeEditor(plugin_.instance, plugin_.instance.editorWindows());
}

bool Lv2Editor::open(LV2UI_Widget* widget) {
    PluginInstance& instance = plugin_.instance;
    // One editor per instance: a second UI of the same instance is refused here.
    if (!editor::openEditor(instance, instance.editorWindows(), features_.parent)) return false;
    const unsigned long id = platform::openEditorWindowId(instance);
    if (id == 0) {
        editor::closeEditor(instance, instance.editorWindows());
        return false;
    }
    plugin_.attachUi(this);
    attached_ = true;
    *widget = reinterpret_cast<LV2UI_Widget>(static_cast<uintptr_t>(id));
    const editor::EditorSize size = instance.editor.size;
    resize(size.width, size.height);
    return true;
}

int Lv2Editor::idle() {
    editor::idleEditor(plugin_.instance, plugin_.instance.editorWindows());
    return platform::openEditorWindowId(plugin_.instance) != 0 ? 0 : 1;
}

void Lv2Editor::portEvent(uint32_t port, uint32_t size, uint32_t format) {
    // Only a parameter's control value shows in the editor; meters it reads itself.
    if (format != 0 || size != sizeof(float) || port >= static_cast<uint32_t>(kNumParams)) return;
    plugin_.instance.repaintEditor();
}

int Lv2Editor::hostResize(int width, int height) {
    // The match is exact: one pixel off either size falls through to the refusal.
    for (const bool compact : {false, true}) {
        if (width != editor::editorWidth(compact) || height != editor::editorHeight(compact)) continue;
        return platform::setEditorCompact(plugin_.instance, compact) ? 0 : 1;
    }
    return 1;
}

void Lv2Editor::portWritten(uint32_t index, float realValue) {
    // Format 0 marks a plain float. The pointer is to this call's own argument, so it is good only
    // until the return.
    if (write_ != nullptr) write_(controller_, index, sizeof(float), 0, &realValue);
}

void Lv2Editor::touch(uint32_t index, bool grabbed) {
    if (features_.touch != nullptr) features_.touch->touch(features_.touch->handle, index, grabbed);
}

void Lv2Editor::resize(int width, int height) {
    if (features_.resize != nullptr) features_.resize->ui_resize(features_.resize->handle, width, height);
}

}  // namespace korven::lv2
