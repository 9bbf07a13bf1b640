// What the portable editor code asks of its window. The Win32 window implements it; tests
// give a fake. All calls happen on the editor's user-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/native_window.h"

namespace korven::editor {

struct MenuItem {
    int id = 0;  // non-zero; 0 is "nothing chosen"
    std::string text;
    bool checked = false;
};

enum class MessageBoxKind { Info, Warning, Error, YesNoCancel };

class EditorHost {
public:
    virtual ~EditorHost() = default;

    virtual platform::NativeWindow window() const = 0;

    // Whole client area, never erasing.
    virtual void invalidate() = 0;

    virtual void setCapture() = 0;
    virtual void releaseCapture() = 0;
    virtual void setFocus() = 0;
    virtual bool shiftDown() const = 0;

    // Shows a pop-up menu at a client point (pixels); returns the chosen id, 0 for none.
    virtual int popupMenu(const std::vector<MenuItem>& items, int clientX, int clientY) = 0;

    // A modal message box owned by the editor; returns the platform's answer (IDYES...).
    virtual int messageBox(const std::string& text, const std::string& caption, MessageBoxKind kind) = 0;

    // Puts text on the clipboard, widened byte by byte; false when the clipboard refused.
    virtual bool setClipboardText(const std::string& text) = 0;

    // Resizes the editor window to w x h pixels (keeping its position) and re-applies
    // the rounded region. The host frame is asked separately, through the host callback.
    virtual void resizeWindow(int width, int height) = 0;

    // The red dot: hides the host's plug-in window (or the editor's parent).
    virtual void hidePluginWindow() = 0;

    // Monotonic milliseconds (GetTickCount64 on Win32).
    virtual uint64_t tickCount() const = 0;
};

}  // namespace korven::editor
