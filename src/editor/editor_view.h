// The editor as a native window drives it. The view owns the paint procedure (both
// layers' size and life, the static layer's redraw, the frame's composition, the part
// copied to the window) and the teardown of every surface; a native window only makes
// surfaces of its own kind, translates its events into these calls and drives the ticks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "draw/canvas.h"
#include "draw/surfaces.h"
#include "editor/layout.h"
#include "platform/native_window.h"

namespace korven::editor {

class EditorHost;
class EditorPort;
struct EditorState;

// What a native window makes for the view to paint with.
class ViewSurfaces {
public:
    virtual ~ViewSurfaces() = default;
    virtual std::unique_ptr<draw::Layer> createLayer(int width, int height) = 0;
    // A canvas on layer whose world transform maps base units onto the layer's pixels.
    // Its drawing is complete when it is destroyed.
    virtual std::unique_ptr<draw::Canvas> canvasOn(draw::Layer& layer) = 0;
    virtual void copyLayer(const draw::Layer& from, draw::Layer& to) = 0;  // the whole layer
    // Surfaces that can copy part of a layer let the view redraw only where a frame
    // changed since the last one; on the others every frame is composed whole.
    virtual bool copiesLayerAreas() const { return false; }
    // Copies area (pixels) of one layer into the same place of another.
    virtual void copyLayerArea(const draw::Layer& from, draw::Layer& to, Rect area) { (void)from, (void)to, (void)area; }
    virtual void present(const draw::Layer& frame, Rect area) = 0;    // area of frame onto the window
};

class EditorView {
public:
    explicit EditorView(EditorPort& plugin) : plugin_(plugin) {}

    // Paints a cx x cy client area (nothing when either is below 1); invalid is the
    // window's invalid rectangle in client pixels.
    void paint(ViewSurfaces& surfaces, int cx, int cy, Rect invalid);

    void tick(EditorHost& host);  // every 25 ms while the window is open
    void mouseMove(EditorHost& host, int clientX, int clientY);
    void leftButtonDown(EditorHost& host, int clientX, int clientY);
    void leftButtonUp(EditorHost& host);
    void leftDoubleClick(EditorHost& host, int clientX, int clientY);
    void rightButtonDown(EditorHost& host, int clientX, int clientY);
    bool mouseWheel(EditorHost& host, int clientX, int clientY, int wheelDelta);  // false: not used
    bool keyDown(EditorHost& host, int virtualKey);                              // false: not used

    // The window is being destroyed: its surfaces go, and the instance forgets it.
    void windowDestroyed(platform::NativeWindow window);

private:
    EditorPort& plugin_;
};

// Releases the cached knob faces and both layers (closing, destruction, shutdown).
void releaseEditorSurfaces(EditorState& state);

// The last composed frame as 0xAARRGGBB pixels, for the diagnostic report's screenshot;
// false when no frame has been painted.
bool readFramePixels(const EditorState& state, std::vector<uint32_t>& argb, int& width, int& height);

}  // namespace korven::editor
