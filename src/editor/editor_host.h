// What the portable editor code asks of its window. The Win32 and X11 windows implement it; tests
// give a fake. All calls happen on the editor's user-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/native_window.h"

namespace korven::editor {

struct MenuItem {
    int id = 0;  // non-zero; 0 is "nothing chosen"
    std::string text;
    bool checked = false;
};

// Confirmation: Yes and No, the information icon, top-most; Escape does nothing. Its text is
// UTF-8 and shown as Unicode (the others widen byte by byte, as every text the editor shows).
enum class MessageBoxKind { Info, Warning, Error, YesNoCancel, Confirmation };

// A message box's answers, with the values Windows gives them (IDOK, IDCANCEL, IDYES, IDNO);
// 0 when no box could be shown.
enum MessageBoxAnswer : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

class EditorHost;

// The answer of a pop-up menu (the chosen id, 0 for none) or of a message box, given on
// the editor's thread with the host of the window that showed it.
using MenuAnswer = std::function<void(EditorHost& host, int chosen)>;
using MessageBoxDone = std::function<void(EditorHost& host, int answer)>;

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

    // The same two where the window system has no modal loop that also runs the host's
    // events (X11): the menu or box stays open after the call returns and answers from
    // a later event, or never when the editor closes first. A modal window answers
    // before the call returns, which is what these do by default.
    virtual void showPopupMenu(const std::vector<MenuItem>& items, int clientX, int clientY, MenuAnswer answer) {
        answer(*this, popupMenu(items, clientX, clientY));
    }
    virtual void showMessageBox(const std::string& text, const std::string& caption, MessageBoxKind kind,
                                MessageBoxDone done) {
        done(*this, messageBox(text, caption, kind));
    }

    // Puts text on the clipboard as plain 8-bit text; false when the clipboard refused.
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
