// The one fake of the editor's window for the portable editor code: it counts and keeps
// what the editor asks of it. A fake because the unit tests run without a window system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor_host.h"

namespace korven::testhost {

// Actions are recorded and questions are answered from public fields, so a test sets the answer it
// wants before the editor asks and reads the record afterwards. Nothing is ever reset: counts and
// lists grow for the life of the object.
class FakeEditorHost : public editor::EditorHost {
public:
    platform::NativeWindow window() const override { return nullptr; }
    void invalidate() override { ++invalidations; }
    // The counters keep totals while captured follows the latest call: capture, capture, release
    // gives captures 2, releases 1 and captured false.
    void setCapture() override { ++captures; captured = true; }
    void releaseCapture() override { ++releases; captured = false; }
    void setFocus() override { ++focuses; }
    bool shiftDown() const override { return shift; }
    // Returns at once instead of waiting for a choice. Only the latest menu's items and position
    // are kept; menus tells whether there were earlier ones.
    int popupMenu(const std::vector<editor::MenuItem>& items, int clientX, int clientY) override {
        ++menus;
        menuItems = items;
        menuX = clientX;
        menuY = clientY;
        return menuAnswer;
    }
    int messageBox(const std::string& text, const std::string& caption, editor::MessageBoxKind kind) override {
        messages.push_back({text, caption, kind});
        return messageAnswer;
    }
    bool setClipboardText(const std::string& text) override {
        clipboard.push_back(text);
        return true;
    }
    void resizeWindow(int width, int height) override { resizes.push_back({width, height}); }
    void hidePluginWindow() override { ++hides; }
    // Time stands still until the test moves now, so delays are exact.
    uint64_t tickCount() const override { return now; }

    int invalidations = 0;
    int captures = 0;
    int releases = 0;
    bool captured = false;
    int focuses = 0;
    bool shift = false;
    int menus = 0;
    std::vector<editor::MenuItem> menuItems;
    // -1 tells "no menu yet" from a menu at the corner, 0,0.
    int menuX = -1;
    int menuY = -1;
    int menuAnswer = 0;
    struct Message {
        std::string text, caption;
        editor::MessageBoxKind kind;
    };
    std::vector<Message> messages;
    int messageAnswer = 0;
    std::vector<std::string> clipboard;
    struct Size {
        int width, height;
        bool operator==(const Size& other) const { return width == other.width && height == other.height; }
    };
    std::vector<Size> resizes;
    int hides = 0;
    uint64_t now = 50000;
};

}  // namespace korven::testhost
