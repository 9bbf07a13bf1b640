// Repaint requests for the Linux editor windows. Xlib is used only on the thread that
// drives a window (the host's idle calls), yet repaints are asked for from any thread:
// a request only marks the window, which paints at its next idle call.
#pragma once

#include <atomic>

#include "platform/native_window.h"

namespace korven::platform {

// A window's handle (NativeWindow) is the address of its mark.
struct RepaintMark {
    std::atomic<bool> wanted{false};
};

// A registered mark is found by invalidateWindow; unregistering waits for a request
// that is marking it at that moment, so the mark may be freed right after.
void registerRepaintMark(RepaintMark& mark);
void unregisterRepaintMark(RepaintMark& mark);

inline NativeWindow handleOf(RepaintMark& mark) { return &mark; }

}  // namespace korven::platform
