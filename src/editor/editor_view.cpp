#include "editor/editor_view.h"

#include <utility>

#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/editor_timer.h"
#include "editor/frame.h"
#include "editor/frame_damage.h"
#include "editor/gestures.h"
#include "editor/interaction.h"
#include "model/plugin_model.h"

namespace korven::editor {

using namespace draw;
namespace {

bool hasSize(const std::unique_ptr<Layer>& layer, int cx, int cy) {
    return layer && layer->width() == cx && layer->height() == cy;
}

void remake(std::unique_ptr<Layer>& layer, ViewSurfaces& surfaces, int cx, int cy) {
    layer.reset();
    layer = surfaces.createLayer(cx, cy);
}

// Above this share of the client in changed pixels, one whole frame costs less than
// many pieces.
constexpr long long kWholeFrameShare = 3;  // of 5

// Taken before the frame is drawn: a change made while it is drawn shows at the next tick.
void noteDrawnWith(EditorState& ed, const EditorPort& plugin) {
    EditorState::DrawnWith& drawn = ed.drawnWith;
    for (int i = 0; i < kNumParams; ++i) drawn.params[i] = plugin.model().param(i);
    drawn.program = plugin.model().currentProgram.load(std::memory_order_relaxed);
    drawn.tripped = plugin.tripped();
    drawn.valid = true;
}

long long pixels(const std::vector<Rect>& rects) {
    long long sum = 0;
    for (const Rect& r : rects) sum += static_cast<long long>(r.width()) * r.height();
    return sum;
}

}  // namespace

void EditorView::paint(ViewSurfaces& surfaces, int cx, int cy, Rect invalid) {
    if (cx < 1 || cy < 1) return;
    EditorState& ed = plugin_.editorState();
    bool fresh = false;
    if (!hasSize(ed.frameBuffer, cx, cy)) {
        remake(ed.frameBuffer, surfaces, cx, cy);
        fresh = true;
    }
    if (!hasSize(ed.staticLayer, cx, cy)) {
        remake(ed.staticLayer, surfaces, cx, cy);
        // The static layer changes only with the client size.
        drawStaticLayer(*surfaces.canvasOn(*ed.staticLayer));
        fresh = true;
    }
    noteDrawnWith(ed, plugin_);
    if (!surfaces.copiesLayerAreas()) {
        ed.shownFrameValid = false;
        surfaces.copyLayer(*ed.staticLayer, *ed.frameBuffer);
        drawFrame(*surfaces.canvasOn(*ed.frameBuffer), plugin_);
        surfaces.present(*ed.frameBuffer, frameCopyRect(invalid, cx, cy));
        return;
    }

    // Record the frame; a backend canvas is made only if a call needs one (a knob face
    // rendered for the first time), on the static layer, which it does not draw on.
    DisplayList& next = ed.nextFrame;
    {
        std::unique_ptr<Canvas> resources;
        DisplayListRecorder recorder(next, [&]() -> Canvas& {
            if (!resources) resources = surfaces.canvasOn(*ed.staticLayer);
            return *resources;
        });
        drawFrame(recorder, plugin_);
    }

    // The frame buffer keeps the last frame: only where a call changed is the static
    // layer copied back and the frame's calls drawn again, clipped to that place.
    std::vector<Rect> damage;
    const bool whole = fresh || !ed.shownFrameValid;
    if (!whole) damage = frameDamage(ed.shownFrame, next, cx, cy);
    if (whole || pixels(damage) * 5 > static_cast<long long>(cx) * cy * kWholeFrameShare) {
        surfaces.copyLayer(*ed.staticLayer, *ed.frameBuffer);
        next.replay(*surfaces.canvasOn(*ed.frameBuffer));
    } else if (!damage.empty()) {
        for (const Rect& r : damage) surfaces.copyLayerArea(*ed.staticLayer, *ed.frameBuffer, r);
        std::unique_ptr<Canvas> canvas = surfaces.canvasOn(*ed.frameBuffer);
        for (const Rect& r : damage) {
            const RectF area = baseUnits(r, cx, cy);
            canvas->save();
            canvas->intersectClip(area);
            next.replay(*canvas, area);
            canvas->restore();
        }
    }
    std::swap(ed.shownFrame, ed.nextFrame);
    ed.shownFrameValid = true;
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
    endGesture(plugin_);  // a drag cut short by the window's end still ends for the host
    releaseEditorSurfaces(ed);
    if (ed.editorWindow == window) ed.editorWindow = nullptr;
}

void releaseEditorSurfaces(EditorState& ed) {
    // The shown frame's calls name the faces: both go together.
    ed.shownFrame.ops.clear();
    ed.nextFrame.ops.clear();
    ed.shownFrameValid = false;
    ed.drawnWith.valid = false;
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
