// The editor's native window, as the portable lifecycle drives it.
#pragma once

#include "platform/native_window.h"

namespace korven {
struct PluginInstance;
}

namespace korven::platform {

// Starts the drawing library once per instance, creates the child window inside
// parent, colours the host frame, gives the window its region and starts the timer.
// False (editorWindow stays null) when the window could not be created.
bool createEditorWindow(PluginInstance& inst, NativeWindow parent);

// Stops the timer and destroys the window if there is one; editorWindow becomes null.
void destroyEditorWindow(PluginInstance& inst);

// Shuts the drawing library down if this instance started it. Cached faces and layers
// must be gone by then.
void shutdownEditorGraphics(PluginInstance& inst);

}  // namespace korven::platform
