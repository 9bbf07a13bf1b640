// Repaint requests for the Linux editor windows. Xlib is used only on the thread that
// drives a window (the host's idle calls), yet repaints are asked for from any thread:
// a request only marks the window, which paints at its next idle call.
#pragma once

#include <atomic>
#include <string>

#include "platform/native_window.h"

namespace korven::platform {

// A window's handle (NativeWindow) is the address of its mark. The services below the
// editor (the diagnostics report's clipboard) reach the window through it too.
struct RepaintMark {
    virtual ~RepaintMark() = default;
    // Owns the clipboard with text; the window's own thread only. False when refused.
    virtual bool copyText(const std::string& text) = 0;

    std::atomic<bool> wanted{false};
};

// A registered mark is found by invalidateWindow; unregistering waits for a request
// that is marking it at that moment, so the mark may be freed right after.
void registerRepaintMark(RepaintMark& mark);
void unregisterRepaintMark(RepaintMark& mark);

inline NativeWindow handleOf(RepaintMark& mark) { return &mark; }

// The registered mark behind a handle; null when it names none. The caller must be the
// only thread that unregisters it (the window's own).
RepaintMark* findRepaintMark(NativeWindow handle);

// The clipboard of the editor window behind handle, on that window's thread (a click's
// handler); false when handle is no live editor window or the clipboard was refused.
bool copyTextToEditorClipboard(NativeWindow handle, const std::string& text);

}  // namespace korven::platform
