// The host side of the Linux editor tests: an X11 client of its own with a top-level
// window the editor opens inside, effEditIdle called in a loop as a Linux host's UI
// thread would, input sent through the server with XTEST, pictures read back with
// XGetImage.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "layout_checks.h"
#include "picture.h"
#include "format/vst2/vst_abi.h"

namespace korven::x11test {

using testing::Picture;  // saved beside the build
using testing::Rgb;

class X11TestHost {
public:
    X11TestHost();  // connects to $DISPLAY and maps a 1140 x 700 parent window
    ~X11TestHost();
    X11TestHost(const X11TestHost&) = delete;
    X11TestHost& operator=(const X11TestHost&) = delete;

    bool connected() const { return display_ != nullptr && parent_ != 0; }
    Display* display() const { return display_; }
    Window parent() const { return parent_; }
    void* parentHandle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(parent_)); }
    Window remakeParent();  // destroys the parent window and makes a new one

    // effEditIdle on every effect every millisecond or so, for ms milliseconds.
    void idle(const std::vector<vst::AEffect*>& effects, int ms);
    void idle(vst::AEffect* effect, int ms = 40) { idle(std::vector<vst::AEffect*>{effect}, ms); }

    // The parent's children, and the one with the editor's class.
    int childCount() const;
    Window editor() const;
    bool geometry(Window window, int& width, int& height) const;
    // A mapped top-level window of the given class (the editor's menu and boxes), or 0.
    Window topLevel(const char* className) const;

    // Real input through the server (XTEST), at client pixels of window.
    void moveTo(Window window, int x, int y);
    void button(int number, bool down);
    void click(Window window, int x, int y, int number = 1);
    void key(unsigned long keysym, bool down);
    void tap(unsigned long keysym);

    // What a window manager sends when the user closes window (WM_DELETE_WINDOW).
    void closeAsWindowManager(Window window);

    // Makes window paint itself afresh (an exposure) and reads it back.
    Picture capture(vst::AEffect* effect, Window window);
    // What window shows now, without asking it to paint; a part of the screen.
    Picture read(Window window);
    Picture readScreen(int x, int y, int width, int height);

    // The CLIPBOARD as this second client gets it for a target ("UTF8_STRING"; TARGETS as
    // the atoms' names, each followed by a space); "<refused>" when the owner refused,
    // "<no answer>" when it did not answer. whileWaiting lets the owner run meanwhile.
    std::string readClipboard(const char* target, const std::function<void()>& whileWaiting);

    // Button presses the parent itself received (wheel notches passed on by the editor).
    std::vector<unsigned int> parentPresses();
    // Keys the parent itself received (passed on by the editor): "press space", "release a".
    std::vector<std::string> parentKeys();

    // Clients of the server and the X resources they hold (the XRes extension).
    bool serverUse(int& clients, long& resources) const;

private:
    Display* display_ = nullptr;
    Window parent_ = 0;
    std::vector<unsigned int> presses_;
    std::vector<std::string> keys_;
    Window makeParent();
    void drain();
};

// A per-user folder of the test's own ($XDG_CONFIG_HOME), made empty and removed after;
// set before an instance is made, as the instance looks for its vault then.
class PrivateUserFolder {
public:
    PrivateUserFolder();
    ~PrivateUserFolder();
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path vaultFile() const;
    std::string vaultText() const;

private:
    std::filesystem::path root_;
};

using testing::expectLayout;

// The frame the editor last composed (its Cairo layer) against what the window shows,
// corners left out (the rounded shape lets the parent show there). Mismatching pixels.
int framePixelsDiffering(vst::AEffect* effect, const Picture& shown);

}  // namespace korven::x11test
