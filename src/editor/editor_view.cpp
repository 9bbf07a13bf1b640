#include "editor/editor_view.h"

#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/editor_timer.h"
#include "editor/frame.h"
#include "editor/interaction.h"

namespace korven::editor {
namespace {

bool hasSize(const std::unique_ptr<Layer>& layer, int cx, int cy) {
    return layer && layer->width() == cx && layer->height() == cy;
}

void remake(std::unique_ptr<Layer>& layer, ViewSurfaces& surfaces, int cx, int cy) {
    layer.reset();
    layer = surfaces.createLayer(cx, cy);
}

}  // namespace

void EditorView::paint(ViewSurfaces& surfaces, int cx, int cy, Rect invalid) {
    if (cx < 1 || cy < 1) return;
    EditorState& ed = plugin_.editorState();
    if (!hasSize(ed.frameBuffer, cx, cy)) remake(ed.frameBuffer, surfaces, cx, cy);
    if (!hasSize(ed.staticLayer, cx, cy)) {
        remake(ed.staticLayer, surfaces, cx, cy);
        // The static layer changes only with the client size.
        drawStaticLayer(*surfaces.canvasOn(*ed.staticLayer));
    }
    surfaces.copyLayer(*ed.staticLayer, *ed.frameBuffer);
    drawFrame(*surfaces.canvasOn(*ed.frameBuffer), plugin_);
    surfaces.present(*ed.frameBuffer, frameCopyRect(invalid, cx, cy));
}

void EditorView::tick(EditorHost& host) { onEditorTimer(plugin_, host); }
void EditorView::mouseMove(EditorHost& host, int x, int y) { onMouseMove(plugin_, host, x, y); }
void EditorView::leftButtonDown(EditorHost& host, int x, int y) { onLeftButtonDown(plugin_, host, x, y); }
void EditorView::leftButtonUp(EditorHost& host) { onLeftButtonUp(plugin_, host); }
void EditorView::leftDoubleClick(EditorHost& host, int x, int y) { onLeftDoubleClick(plugin_, host, x, y); }
void EditorView::rightButtonDown(EditorHost& host, int x, int y) { onRightButtonDown(plugin_, host, x, y); }
bool EditorView::mouseWheel(EditorHost& host, int x, int y, int delta) {
    return onMouseWheel(plugin_, host, x, y, delta);
}
bool EditorView::keyDown(EditorHost& host, int virtualKey) { return onKeyDown(plugin_, host, virtualKey); }

void EditorView::windowDestroyed(platform::NativeWindow window) {
    EditorState& ed = plugin_.editorState();
    releaseEditorSurfaces(ed);
    if (ed.editorWindow == window) ed.editorWindow = nullptr;
}

void releaseEditorSurfaces(EditorState& ed) {
    ed.knobFaceCache.clear();
    ed.frameBuffer.reset();
    ed.staticLayer.reset();
}

bool readFramePixels(const EditorState& ed, std::vector<uint32_t>& argb, int& width, int& height) {
    argb.clear();
    width = height = 0;
    if (!ed.frameBuffer || !ed.frameBuffer->readPixels(argb)) return false;
    width = ed.frameBuffer->width();
    height = ed.frameBuffer->height();
    return true;
}

}  // namespace korven::editor
