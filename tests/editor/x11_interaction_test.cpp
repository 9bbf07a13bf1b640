// The Linux editor's input as a user gives it: real pointer and key events sent through
// the X server with XTEST to the editor opened in our own parent window, effEditIdle
// driving it. Checked through getParameter, the host callback's records and the crash
// vault file in a private per-user folder; the same cases as the Windows window test.
#include <gtest/gtest.h>

#include "editor/layout.h"  // before Xlib too
#include "instance/plugin_instance.h"  // before Xlib, whose macros clash with the editor's names
#include "format/vst2/vst2_effect.h"
#include "support/loaded_plugin.h"
#include "window_cases.h"
#include "x11_editor_fixture.h"

#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using korven::testhost::automations;
using korven::testhost::dispatch;
using korven::testhost::hostCalls;
using korven::x11test::expectLayout;
using korven::x11test::framePixelsDiffering;

class X11InteractionTest : public korven::x11test::X11EditorFixture {
public:  // the shared cases' driver works through these
    using X11EditorFixture::editor;
    using X11EditorFixture::effect;
    using X11EditorFixture::folder;
    using X11EditorFixture::host;
    using X11EditorFixture::idle;

    void SetUp() override {
        X11EditorFixture::SetUp();
        hostCalls().clear();
    }

    float param(int index) const { return effect->getParameter(effect, index); }
    void click(int x, int y, int button = 1) {
        host.click(editor, x, y, button);
        idle();
    }
    void moveTo(int x, int y) {
        host.moveTo(editor, x, y);
        idle();
    }
    void press(bool down) {
        host.button(1, down);
        idle();
    }
    void wheel(int x, int y, bool up) { click(x, y, up ? 4 : 5); }
    void type(std::initializer_list<unsigned long> keys) {
        for (unsigned long k : keys) host.tap(k);
        idle();
    }
    // Waits out the double-click time, so that the next click on the same spot is single.
    void pause() { idle(550); }
    intptr_t hostKey(int character, int key) { return dispatch(effect, vst::effEditKeyDown, character, key); }
    const korven::PluginInstance& instance() const { return korven::vst2::effectOf(effect)->instance; }

};

// PERIOD from 0.3043 dragged up 40 pixels: 0.00625 a pixel, 0.002 with Shift held.
TEST_F(X11InteractionTest, DragsAKnobWithAndWithoutShiftAndSavesOnRelease) {
    struct Case {
        bool shift;
        float perPixel;
    };
    for (const Case c : {Case{false, 0.00625f}, Case{true, 0.002f}}) {
        SCOPED_TRACE(c.shift ? "with Shift" : "without Shift");
        effect->setParameter(effect, 2, 0.3043f);
        std::filesystem::remove(folder.vaultFile());
        hostCalls().clear();
        pause();
        moveTo(226, 296);
        if (c.shift) host.key(XK_Shift_L, true);
        press(true);
        moveTo(226, 256);
        EXPECT_NEAR(param(2), 0.3043f + 40 * c.perPixel, 1e-5f);
        EXPECT_FALSE(std::filesystem::exists(folder.vaultFile())) << "a drag saves only when it ends";
        if (c.shift) host.key(XK_Shift_L, false);
        // Below the window: the grab keeps the motion coming; the value stops at 0.
        moveTo(226, 980);
        EXPECT_EQ(param(2), 0.0f);
        moveTo(226, 256);
        press(false);
        EXPECT_NEAR(param(2), 0.3043f + 40 * 0.00625f, 1e-5f) << "Shift let go mid-drag rescales the whole move";
        const auto told = automations();
        ASSERT_GE(told.size(), 3u);
        for (const auto& call : told) EXPECT_EQ(call.index, 2);
        EXPECT_NE(folder.vaultText().find(",0.554300,"), std::string::npos) << folder.vaultText();
        // After the release the pointer moves freely again: no change.
        moveTo(226, 100);
        EXPECT_NEAR(param(2), 0.5543f, 1e-5f);
    }
}

// Pointer motion alone lights the knob under it, repainted at the next idle.
TEST_F(X11InteractionTest, MotionLightsTheKnobUnderThePointer) {
    moveTo(570, 640);
    const korven::x11test::Picture before = host.read(editor);
    moveTo(914, 466);  // OUT GAIN
    EXPECT_EQ(instance().editor.hoverKnob, korven::editor::knobOf(korven::kOutGain));
    const korven::x11test::Picture lit = host.read(editor);
    EXPECT_EQ(korven::x11test::framePixelsDiffering(effect, lit), 0) << "the window shows the repainted frame";
    EXPECT_NE(lit.pixels, before.pixels);
    moveTo(570, 640);
    EXPECT_EQ(instance().editor.hoverKnob, -1);
    EXPECT_TRUE(hostCalls().empty()) << "hovering changes no parameter";
}

// The cases both native windows share, through real pointer events.
class X11Driver : public korven::windowcases::WindowDriver {
public:
    explicit X11Driver(X11InteractionTest& test) : t_(test) {}
    void click(int x, int y) override {
        t_.pause();  // never the second click of a double click
        t_.click(x, y);
    }
    void doubleClick(int x, int y) override {
        t_.pause();
        t_.host.click(t_.editor, x, y);
        t_.host.click(t_.editor, x, y);
        t_.idle();
    }
    void rightClick(int x, int y) override {
        t_.pause();
        t_.click(x, y, 3);
    }
    void wheel(int x, int y, bool up) override { t_.wheel(x, y, up); }
    float param(int index) override { return t_.param(index); }
    void setParam(int index, float value) override { t_.effect->setParameter(t_.effect, index, value); }
    std::vector<int> toldIndices() override { return korven::testhost::automatedIndices(); }
    void clearTold() override { hostCalls().clear(); }
    std::string vaultText() override { return t_.folder.vaultText(); }
    void removeVault() override { std::filesystem::remove(t_.folder.vaultFile()); }

private:
    X11InteractionTest& t_;
};

TEST_F(X11InteractionTest, SegmentsTogglesAndBypass) {
    X11Driver driver(*this);
    korven::windowcases::runSegmentsTogglesAndBypass(driver);
}

TEST_F(X11InteractionTest, WheelStepsOverKnobsAndPassesTheRestToTheHost) {
    X11Driver driver(*this);
    korven::windowcases::runWheelSteps(driver);
    // Of the three notches only the one over the scope went on to the host's window.
    const auto passed = host.parentPresses();
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0], 4u);
}

TEST_F(X11InteractionTest, DoubleAndRightClickReset) {
    X11Driver driver(*this);
    korven::windowcases::runResets(driver);
    // The editor tells a double click itself on X11: the second click within 2 pixels.
    struct Case {
        const char* what;
        int secondDx;
        float after;
    };
    for (const Case& c : {Case{"2 pixels off", 2, 1.0f}, Case{"3 pixels apart", 3, 0.3f}}) {
        SCOPED_TRACE(c.what);
        effect->setParameter(effect, 10, 0.3f);
        pause();
        host.click(editor, 1046, 466);
        host.click(editor, 1046 + c.secondDx, 466);
        idle();
        EXPECT_FLOAT_EQ(param(10), c.after);
    }
}

TEST_F(X11InteractionTest, TypesThroughTheWindowAndTheHost) {
    EXPECT_EQ(hostKey('5', 0), 0) << "no knob aimed yet: the host keeps the key";
    click(914, 466);  // OUT GAIN: aimed, and the editor has the keyboard
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(host.display(), &focus, &revert);
    EXPECT_EQ(focus, editor);

    // '-', '.', '5', Return: -0.5 dB.
    type({XK_minus, XK_period, XK_5});
    EXPECT_EQ(instance().editor.valueEntry.text, "-0.5");
    hostCalls().clear();
    type({XK_Return});
    EXPECT_FLOAT_EQ(param(4), 17.5f / 36.0f);
    ASSERT_EQ(automations().size(), 1u);
    EXPECT_NE(folder.vaultText().find(",0.486111,"), std::string::npos) << folder.vaultText();

    struct Case {
        std::vector<unsigned long> keys;
        float value;  // OUT GAIN afterwards
    };
    const Case cases[] = {
        {{XK_1, XK_2, XK_KP_Enter}, 30.0f / 36.0f},                 // +12 dB, keypad Enter
        {{XK_3, XK_BackSpace, XK_6, XK_Return}, 24.0f / 36.0f},    // 3 rubbed out: +6 dB
        {{XK_9, XK_Delete, XK_Escape, XK_Return}, 24.0f / 36.0f},  // Delete is no entry key; Escape drops
    };
    // Enter and Escape give the keyboard back: each value is typed after a click on the knob.
    const auto aim = [&] {
        pause();
        click(914, 466);
    };
    for (const Case& c : cases) {
        aim();
        for (unsigned long k : c.keys) host.tap(k);
        idle();
        EXPECT_FLOAT_EQ(param(4), c.value);
        EXPECT_EQ(instance().editor.valueEntry.text, "");
    }

    // The keypad with Num Lock on: its digits and point; off, they are no entry keys.
    host.tap(XK_Num_Lock);
    aim();
    type({XK_KP_1, XK_KP_Decimal, XK_KP_5, XK_KP_Enter});
    EXPECT_FLOAT_EQ(param(4), 19.5f / 36.0f);  // +1.5 dB
    host.tap(XK_Num_Lock);
    aim();
    type({XK_KP_7});
    EXPECT_EQ(instance().editor.valueEntry.text, "") << "KP_7 without Num Lock is Home";

    // The host's keys reach the same entry.
    EXPECT_EQ(hostKey('-', 0), 1);
    EXPECT_EQ(hostKey('3', 0), 1);
    EXPECT_EQ(hostKey(0, vst::VKEY_RETURN), 1);
    EXPECT_FLOAT_EQ(param(4), 15.0f / 36.0f);
    EXPECT_EQ(hostKey(0, vst::VKEY_RETURN), 0) << "Enter with nothing typed goes to the host";
}

// The keyboard stays with the host's window, whose shortcuts then reach it as real
// events, except while a typed value is pending: a click on a knob takes it, and Enter,
// Escape or a click elsewhere gives it back to the window that had it.
TEST_F(X11InteractionTest, HoldsTheKeyboardOnlyWhileAValueIsTyped) {
    Display* d = host.display();
    XSetInputFocus(d, host.parent(), RevertToParent, CurrentTime);
    XSync(d, False);
    const auto focus = [&] {
        Window now = 0;
        int revert = 0;
        XGetInputFocus(d, &now, &revert);
        return now;
    };
    click(570, 500);  // the scope
    EXPECT_EQ(focus(), host.parent()) << "a click that aims no knob leaves the keyboard where it was";
    click(246, 132);  // speed "SLOW"
    EXPECT_EQ(focus(), host.parent());

    struct Case {
        const char* what;
        std::vector<unsigned long> keys;
        float period;  // afterwards
    };
    const Case cases[] = {
        {"40, Enter", {XK_4, XK_0, XK_Return}, 35.0f / 115.0f},  // 40 ms
        {"9, Escape", {XK_9, XK_Escape}, 35.0f / 115.0f},
        {"Enter alone", {XK_Return}, 35.0f / 115.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pause();
        click(226, 296);  // PERIOD
        EXPECT_EQ(focus(), editor) << "a click on a knob takes the keyboard for the typed value";
        for (unsigned long k : c.keys) host.tap(k);
        idle();
        EXPECT_NEAR(param(2), c.period, 1e-6f);
        EXPECT_EQ(focus(), host.parent()) << "given back";
    }
    pause();
    click(226, 296);
    ASSERT_EQ(focus(), editor);
    pause();
    click(570, 500);
    EXPECT_EQ(focus(), host.parent()) << "a click elsewhere gives it back";
    host.parentKeys();
    type({XK_space});
    EXPECT_EQ(host.parentKeys(), (std::vector<std::string>{"press space", "release space"}));
}

// A click on a knob with nothing typed after it holds the keyboard no longer than typed
// text would stand: the entry's eight seconds.
TEST_F(X11InteractionTest, GivesTheKeyboardBackWhenTheEntryTimesOut) {
    Display* d = host.display();
    XSetInputFocus(d, host.parent(), RevertToParent, CurrentTime);
    click(226, 296);  // PERIOD
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    ASSERT_EQ(focus, editor);
    idle(8300);
    XGetInputFocus(d, &focus, &revert);
    EXPECT_EQ(focus, host.parent());
}

// The editor took the keyboard with the click; what it has no use for goes on to the
// host's window (a host's transport keys, say), presses and their releases.
TEST_F(X11InteractionTest, KeysTheEditorDoesNotUseGoToTheHostsWindow) {
    click(914, 466);  // OUT GAIN aimed: digits and Return are the entry's
    host.parentKeys();
    type({XK_space, XK_a, XK_5, XK_Return});
    EXPECT_FLOAT_EQ(param(4), 23.0f / 36.0f);  // +5 dB typed
    type({XK_Return});  // nothing typed: no use for it
    EXPECT_EQ(host.parentKeys(), (std::vector<std::string>{"press space", "release space", "press a", "release a",
                                                           "press Return", "release Return"}));
}

// The menu does not block: the idle call that opened it has returned while it stands,
// so the host's own window goes on working; keys pick from it as on Windows.
TEST_F(X11InteractionTest, PicksAProgramFromTheMenuWithoutBlockingTheHost) {
    effect->setParameter(effect, 11, 1.0f);  // Bypass on
    click(460, 25);                          // the program name
    const Window menu = host.topLevel("KorvenTransientShaperV30EditorMenu");
    ASSERT_NE(menu, 0u) << "the menu stands after the idle call returned";
    int w = 0, h = 0;
    ASSERT_TRUE(host.geometry(menu, w, h));
    EXPECT_EQ(h, 30 * 22 + 8) << "one row per program";
    host.readScreen(0, 0, 1140, std::min(1000, 40 + h + 8)).save("linux_editor_menu.png");
    EXPECT_EQ(dispatch(effect, vst::effGetProgram), 0);

    for (int i = 0; i < 9; ++i) host.tap(XK_Down);  // from no selection to item 8
    type({XK_Return});
    EXPECT_EQ(host.topLevel("KorvenTransientShaperV30EditorMenu"), 0u);
    EXPECT_EQ(dispatch(effect, vst::effGetProgram), 8);
    char name[32] = {};
    dispatch(effect, vst::effGetProgramName, 0, 0, name);
    EXPECT_STREQ(name, "Brutal Drum Smack");
    EXPECT_EQ(param(11), 0.0f);
    EXPECT_EQ(param(6), 1.0f);  // Punch "Brut4x"
    const auto told = automations();
    ASSERT_EQ(told.size(), 17u);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(told[i].index, i);
    EXPECT_EQ(folder.vaultText().rfind("KORVENTSI_V1:8:", 0), 0u) << folder.vaultText();
}

TEST_F(X11InteractionTest, TheMenuAnswersNothingForEscapeOrAClickElsewhereAndAClickedRow) {
    enum class Close { Escape, ClickElsewhere, ClickThirdRow };
    struct Case {
        const char* what;
        Close how;
        int program;  // afterwards
    };
    const Case cases[] = {
        {"Escape", Close::Escape, 0},
        {"a click right of the menu", Close::ClickElsewhere, 0},
        {"the third row clicked", Close::ClickThirdRow, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pause();
        click(460, 25);
        const Window menu = host.topLevel("KorvenTransientShaperV30EditorMenu");
        ASSERT_NE(menu, 0u);
        switch (c.how) {
            case Close::Escape: type({XK_Escape}); break;
            case Close::ClickElsewhere: click(1000, 300); break;
            case Close::ClickThirdRow:
                host.click(menu, 60, 4 + 2 * 22 + 10);
                idle();
                break;
        }
        EXPECT_EQ(host.topLevel("KorvenTransientShaperV30EditorMenu"), 0u);
        EXPECT_EQ(dispatch(effect, vst::effGetProgram), c.program);
    }
    // The editor takes clicks again once the menu is gone.
    click(246, 132);  // speed "SLOW"
    EXPECT_EQ(param(1), 1.0f);
}

TEST_F(X11InteractionTest, CompactModeScalesThePointer) {
    click(1098, 25);  // the amber dot
    int w = 0, h = 0;
    ASSERT_TRUE(host.geometry(editor, w, h));
    EXPECT_EQ(w, 912);
    EXPECT_EQ(h, 560);
    // Compact: client (720, 400) is base (900, 500) on OUT GAIN; 40 pixels up are 50 units.
    moveTo(720, 400);
    press(true);
    moveTo(720, 360);
    press(false);
    EXPECT_NEAR(param(4), 0.5f + 50 * 0.00625f, 1e-5f);
    click(1098 * 4 / 5, 25 * 4 / 5);  // the amber dot again, at 0.8 scale
    ASSERT_TRUE(host.geometry(editor, w, h));
    EXPECT_EQ(w, 1140);
}

}  // namespace
