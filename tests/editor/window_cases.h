// The editor's input cases that both native windows must pass, one table each, run by
// the Win32 window test and the X11 one over a small driver of their own: how a click,
// a double click, a right click and a wheel notch reach the window is the platform's,
// what they must do to the parameters, the host and the vault is the same.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korven::windowcases {

class WindowDriver {
public:
    virtual ~WindowDriver() = default;
    // Each gesture ends with the window's messages or events handled.
    virtual void click(int x, int y) = 0;
    virtual void doubleClick(int x, int y) = 0;
    virtual void rightClick(int x, int y) = 0;
    virtual void wheel(int x, int y, bool up) = 0;
    // The host's side: a parameter's value, a store, the parameters it was told of since
    // the last clear, and the crash vault's file.
    virtual float param(int index) = 0;
    virtual void setParam(int index, float value) = 0;
    virtual std::vector<int> toldIndices() = 0;
    virtual void clearTold() = 0;
    virtual std::string vaultText() = 0;
    virtual void removeVault() = 0;
};

struct ClickCase {
    const char* what;
    int x, y;
    int index;
    float value;  // of parameter index afterwards
};

// Segments and toggles save the vault; the bypass button and the green dot do not.
inline const ClickCase kSavedClicks[] = {
    {"speed SLOW", 246, 132, 1, 1.0f},
    {"focus HIGH", 250, 196, 8, 1.0f},
    {"auto-link on", 900, 566, 5, 1.0f},
    {"the gap's left edge belongs to no segment", 114, 132, 1, 1.0f},
};
inline const ClickCase kUnsavedClicks[] = {
    {"bypass button", 960, 25, 11, 1.0f},
    {"green dot", 1078, 25, 11, 0.0f},
};

inline void runSegmentsTogglesAndBypass(WindowDriver& w) {
    for (const ClickCase& c : kSavedClicks) {
        w.click(c.x, c.y);
        EXPECT_EQ(w.param(c.index), c.value) << c.what;
    }
    EXPECT_EQ(w.vaultText().rfind("KORVENTSI_V1:0:0.500000,1.000000,", 0), 0u) << w.vaultText();
    w.removeVault();
    for (const ClickCase& c : kUnsavedClicks) {
        w.click(c.x, c.y);
        EXPECT_EQ(w.param(c.index), c.value) << c.what;
    }
    EXPECT_EQ(w.vaultText(), "") << "the bypass is not a state worth keeping";
    EXPECT_EQ(w.toldIndices(), (std::vector<int>{1, 8, 5, 11, 11}));
}

// SENSITIVITY steps by 0.01 a notch and stops at 1; a notch over the scope changes nothing.
inline void runWheelSteps(WindowDriver& w) {
    w.setParam(15, 0.99f);
    w.wheel(94, 296, true);
    EXPECT_EQ(w.param(15), 1.0f);
    w.wheel(94, 296, false);
    EXPECT_NEAR(w.param(15), 0.98f, 1e-6f);
    EXPECT_NE(w.vaultText(), "") << "a notch is an edit: saved";
    w.clearTold();
    w.wheel(570, 500, true);
    EXPECT_TRUE(w.toldIndices().empty());
    EXPECT_NEAR(w.param(15), 0.98f, 1e-6f);
}

struct ResetCase {
    const char* what;
    bool right;  // a right click, else a double click
    int x, y;
    int index;
    float before, after;
};

inline const ResetCase kResets[] = {
    {"double-click DRY / WET", false, 1046, 466, 10, 0.3f, 1.0f},
    {"right-click TRANS DRIVE", true, 914, 346, 13, 0.6f, 0.0f},
};

inline void runResets(WindowDriver& w) {
    for (const ResetCase& c : kResets) {
        w.setParam(c.index, c.before);
        w.clearTold();
        if (c.right)
            w.rightClick(c.x, c.y);
        else
            w.doubleClick(c.x, c.y);
        EXPECT_FLOAT_EQ(w.param(c.index), c.after) << c.what;
        EXPECT_EQ(w.toldIndices(), std::vector<int>{c.index}) << c.what;
    }
}

}  // namespace korven::windowcases
