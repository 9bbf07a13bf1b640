// What the portable editor asks of its window, answered on X11 for the window being
// driven by the current idle call.
#pragma once

#include "editor/editor_host.h"

namespace korven::platform {

class X11EditorWindow;

// Keeps no state but the window reference, so handlers build one on the stack per event or tick.
class X11EditorHost : public editor::EditorHost {
public:
    explicit X11EditorHost(X11EditorWindow& window) : window_(window) {}

    NativeWindow window() const override;
    // Only sets a flag; the idle call's closing paint turns any number of requests into one full
    // repaint.
    void invalidate() override;
    void setCapture() override;
    void releaseCapture() override;
    void setFocus() override;
    // Read from the last pointer or key event handled, not the live keyboard.
    bool shiftDown() const override;
    int popupMenu(const std::vector<editor::MenuItem>& items, int clientX, int clientY) override;
    int messageBox(const std::string& text, const std::string& caption, editor::MessageBoxKind kind) override;
    // If the menu's window can't be made, answer runs before this returns.
    void showPopupMenu(const std::vector<editor::MenuItem>& items, int clientX, int clientY,
                       editor::MenuAnswer answer) override;
    // Replaces a standing dialog, whose callback is then dropped uncalled.
    void showMessageBox(const std::string& text, const std::string& caption, editor::MessageBoxKind kind,
                        editor::MessageBoxDone done) override;
    bool setClipboardText(const std::string& text) override;
    void resizeWindow(int width, int height) override;
    void hidePluginWindow() override;
    uint64_t tickCount() const override;

private:
    X11EditorWindow& window_;
};

}  // namespace korven::platform
