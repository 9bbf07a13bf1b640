// The one window operation the portable code needs outside the editor itself.
#pragma once

namespace korven::platform {

using NativeWindow = void*;

// Invalidates the whole client area without erasing, if the handle is a live window.
// Returns false when there is no such window.
bool invalidateWindow(NativeWindow window);

}  // namespace korven::platform
