// The target's native editor windows, as the portable lifecycle drives them. The
// exported entry point hands the instance the target's implementation (Win32 or X11);
// without one the editor cannot open.
#pragma once

#include "platform/native_window.h"

namespace korven::editor {

class EditorPort;

class EditorWindows {
public:
    virtual ~EditorWindows() = default;

    // Starts the drawing library once per instance, creates the child window inside
    // parent and starts its ticks. False when a window is open already, or (editorWindow
    // stays null) when it could not. The windows alone read and write editorWindow, so
    // that they can let a close on one thread take turns with an idle on another.
    virtual bool create(EditorPort& plugin, platform::NativeWindow parent) = 0;
    // Stops the ticks and destroys the window if there is one; editorWindow becomes null.
    virtual void destroy(EditorPort& plugin) = 0;
    // Shuts the drawing library down if this instance started it; surfaces are gone by then.
    virtual void shutdownGraphics(EditorPort& plugin) = 0;
    // The host's idle call on its user-interface thread, also while no window is open:
    // where the window has no timer of its own (X11), its ticks and events are driven
    // from here.
    virtual void idle(EditorPort& plugin) = 0;
};

}  // namespace korven::editor
