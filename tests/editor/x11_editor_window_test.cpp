// The Linux editor as a host sees it: a parent window of our own X client, the editor
// opened through the plug-in's dispatcher with the parent's id, effEditIdle called in a
// loop, input through XTEST and the picture read back with XGetImage. Pixels at known
// places prove the layout, and the window shows exactly the frame the editor composed.
#include <gtest/gtest.h>

#include "plugin/plugin_instance.h"  // before Xlib, whose macros clash with the editor's names
#include "support/loaded_plugin.h"
#include "x11_test_host.h"

#include <X11/extensions/shape.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using korven::testhost::dispatch;
using korven::x11test::Picture;
using korven::x11test::Rgb;
using korven::x11test::expectLayout;
using korven::x11test::framePixelsDiffering;
using korven::x11test::X11TestHost;

class X11EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(korven::testhost::shippedPlugin().loaded());
        ASSERT_TRUE(host.connected()) << "no X display";
        effect = korven::testhost::shippedPlugin().create();
        ASSERT_NE(effect, nullptr);
    }
    void TearDown() override {
        if (effect) dispatch(effect, vst::effClose);
        if (!host.connected()) return;
        XSync(host.display(), False);
        EXPECT_EQ(host.childCount(), 0) << "the editor's window outlived its instance";
    }
    korven::PluginInstance& instance() { return *static_cast<korven::PluginInstance*>(effect->object); }
    intptr_t open() { return dispatch(effect, vst::effEditOpen, 0, 0, host.parentHandle()); }
    Picture capture() { return host.capture(effect, host.editor()); }

    korven::x11test::PrivateUserFolder folder;
    X11TestHost host;
    vst::AEffect* effect = nullptr;
};

TEST_F(X11EditorWindowTest, OpensOnceAtFullSizeAndShowsTheFrameItComposed) {
    vst::ERect* rect = nullptr;
    EXPECT_EQ(dispatch(effect, vst::effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 1140);
    EXPECT_EQ(rect->bottom, 700);

    EXPECT_EQ(open(), 1);
    EXPECT_EQ(open(), 0);
    host.idle(effect);
    EXPECT_EQ(host.childCount(), 1);
    const Window editor = host.editor();
    ASSERT_NE(editor, 0u);
    int w = 0, h = 0;
    ASSERT_TRUE(host.geometry(editor, w, h));
    EXPECT_EQ(w, 1140);
    EXPECT_EQ(h, 700);

    const Picture rest = capture();
    ASSERT_EQ(rest.width, 1140);
    expectLayout(rest);
    EXPECT_EQ(framePixelsDiffering(effect, rest), 0);
    EXPECT_LT(rest.at(636, 204).r, 80);  // Trans at its centre: the dark track

    effect->setParameter(effect, 0, 1.0f);
    const Picture full = capture();
    full.save("linux_editor_full.png");
    const Rgb arc = full.at(636, 204);  // 90 degrees clockwise from the top, radius 66
    EXPECT_GT(arc.r, 180);
    EXPECT_GT(arc.g, 140);
    EXPECT_GT(arc.r, arc.b + 60);
    EXPECT_EQ(framePixelsDiffering(effect, full), 0);
}

TEST_F(X11EditorWindowTest, AmberDotMakesItCompactWithRoundedCornersAndItSurvivesReopening) {
    ASSERT_EQ(open(), 1);
    host.idle(effect);
    korven::testhost::hostCalls().clear();
    host.click(host.editor(), 1098, 25);
    host.idle(effect);
    vst::ERect* rect = nullptr;
    dispatch(effect, vst::effEditGetRect, 0, 0, &rect);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 912);
    EXPECT_EQ(rect->bottom, 560);
    int w = 0, h = 0;
    ASSERT_TRUE(host.geometry(host.editor(), w, h));
    EXPECT_EQ(w, 912);
    EXPECT_EQ(h, 560);
    bool sized = false;
    for (const auto& call : korven::testhost::hostCalls())
        if (call.opcode == vst::audioMasterSizeWindow && call.index == 912 && call.value == 560) sized = true;
    EXPECT_TRUE(sized);

    int count = 0, ordering = 0;
    XRectangle* shape = XShapeGetRectangles(host.display(), host.editor(), ShapeBounding, &count, &ordering);
    ASSERT_NE(shape, nullptr);
    bool cornerIn = false, centreIn = false;
    int right = 0;
    for (int i = 0; i < count; ++i) {
        const XRectangle& r = shape[i];
        if (r.x <= 0 && r.y <= 0 && r.x + r.width > 0 && r.y + r.height > 0) cornerIn = true;
        if (r.x <= 456 && r.y <= 280 && r.x + r.width > 456 && r.y + r.height > 280) centreIn = true;
        right = std::max(right, r.x + r.width);
    }
    XFree(shape);
    EXPECT_FALSE(cornerIn) << "the corner pixel lies outside the rounded shape";
    EXPECT_TRUE(centreIn);
    EXPECT_EQ(right, 912);

    const Picture compact = capture();
    compact.save("linux_editor_compact.png");
    expectLayout(compact);
    EXPECT_EQ(framePixelsDiffering(effect, compact), 0);

    // Closed while compact, it reopens compact; the dot at 0.8 scale restores full size.
    dispatch(effect, vst::effEditClose);
    XSync(host.display(), False);
    EXPECT_EQ(host.childCount(), 0);
    ASSERT_EQ(open(), 1);
    host.idle(effect);
    ASSERT_TRUE(host.geometry(host.editor(), w, h));
    EXPECT_EQ(w, 912);
    host.click(host.editor(), 878, 20);
    host.idle(effect);
    ASSERT_TRUE(host.geometry(host.editor(), w, h));
    EXPECT_EQ(w, 1140);
    EXPECT_EQ(h, 700);
    EXPECT_EQ(rect->right, 1140);
    expectLayout(capture());
}

// The host resizes the editor's window itself: both layers follow the new size.
TEST_F(X11EditorWindowTest, PaintsAtTheSizeTheHostGivesIt) {
    ASSERT_EQ(open(), 1);
    host.idle(effect);
    effect->setParameter(effect, 0, 1.0f);
    struct Case {
        int width, height;
        bool layout;  // big enough to check
    };
    for (const Case c : {Case{912, 560, true}, Case{1, 1, false}, Case{1140, 700, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        XResizeWindow(host.display(), host.editor(), static_cast<unsigned>(c.width), static_cast<unsigned>(c.height));
        host.idle(effect);
        const Picture pic = capture();
        ASSERT_EQ(pic.width, c.width);
        const auto& frame = instance().editor.frameBuffer;
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->width(), c.width);
        EXPECT_EQ(frame->height(), c.height);
        if (!c.layout) continue;
        expectLayout(pic);
        EXPECT_GT(pic.at(636, 204).r, 180);  // the Trans arc, scaled
        EXPECT_EQ(framePixelsDiffering(effect, pic), 0);
    }
}

TEST_F(X11EditorWindowTest, ShowsTheTrippedOverlay) {
    ASSERT_EQ(open(), 1);
    EXPECT_GE(capture().at(380, 384).b, capture().at(380, 384).r);
    // The shield trips on a fault in the audio entry; here the flag is set directly, and
    // the repaint the shield asks for comes at the next idle.
    instance().shieldTripped.store(true);
    const Picture pic = capture();
    pic.save("linux_editor_tripped.png");
    EXPECT_GT(pic.at(380, 384).r, pic.at(380, 384).b + 5);
    const Rgb button = pic.at(504, 350);  // "RESET ENGINE", lit amber
    EXPECT_GT(button.r, button.b + 20);
    expectLayout(pic);
    host.click(host.editor(), 570, 360);  // the button resets the shield
    host.idle(effect);
    EXPECT_FALSE(instance().shieldTripped.load());
}

// The editor's time, given by the test: a tick depends on how much of it has passed,
// never on how fast this machine runs the loop.
std::atomic<uint64_t> gTestClockMs{5000000};
uint64_t testClock() { return gTestClockMs.load(); }

// Ticks come from the clock, not from the number of idle calls: however often a host
// idles, a tick (which takes the latched transient hit) comes at most every 25 ms, and
// a host that idles late gets one tick, not the ones it missed.
TEST_F(X11EditorWindowTest, TicksByElapsedTimeNotByIdleCalls) {
    instance().editor.clockMs = testClock;
    ASSERT_EQ(open(), 1);
    auto& hit = instance().engine.meters.transientHit;
    const auto ticks = [&](int idleCalls) {
        int taken = 0;
        for (int i = 0; i < idleCalls; ++i) {
            hit.store(1.0f);
            dispatch(effect, vst::effEditIdle);
            if (hit.load() == 0.0f) ++taken;
        }
        return taken;
    };
    EXPECT_EQ(ticks(50), 0) << "no time has passed since the editor opened";
    gTestClockMs += 24;
    EXPECT_EQ(ticks(50), 0);
    gTestClockMs += 1;
    EXPECT_EQ(ticks(50), 1);
    for (int step = 0; step < 8; ++step) {
        gTestClockMs += 25;
        EXPECT_EQ(ticks(20), 1) << "step " << step;
    }
    gTestClockMs += 250;  // ten ticks' worth while the host did not idle
    EXPECT_EQ(ticks(50), 1);
    gTestClockMs += 24;
    EXPECT_EQ(ticks(50), 0) << "the next tick is due 25 ms after the late one";
    gTestClockMs += 1;
    EXPECT_EQ(ticks(50), 1);
    EXPECT_TRUE(instance().editor.ripples[0].active || instance().editor.ripples[1].active)
        << "the hits taken started ripples";
    // Closed, nothing takes the hit any more.
    dispatch(effect, vst::effEditClose);
    gTestClockMs += 1000;
    hit.store(1.0f);
    dispatch(effect, vst::effEditIdle);
    EXPECT_EQ(hit.load(), 1.0f);
}

// A host thread other than the UI thread changes the program while the editor paints:
// no Xlib call happens there, the repaint it asks for comes at the UI thread's next idle.
TEST_F(X11EditorWindowTest, DispatcherCallsFromAnotherThreadRepaintAtTheNextIdle) {
    ASSERT_EQ(open(), 1);
    host.idle(effect);
    std::atomic<bool> stop{false};
    std::thread other([&] {
        for (int i = 0; !stop.load(); ++i) {
            dispatch(effect, vst::effSetProgram, 0, i % 30);
            effect->setParameter(effect, 0, (i % 10) / 10.0f);
            char text[16];
            dispatch(effect, vst::effGetParamDisplay, 0, 0, text);
        }
    });
    instance().editor.dragKnob = 0;  // keeps the editor repainting every tick meanwhile
    host.idle(effect, 400);
    instance().editor.dragKnob = -1;
    stop.store(true);
    other.join();

    dispatch(effect, vst::effSetProgram, 0, 8);  // "Brutal Drum Smack", from this thread
    const Picture brutal = host.capture(effect, host.editor());
    std::thread([&] { dispatch(effect, vst::effSetProgram, 0, 0); }).join();
    host.idle(effect);  // no exposure: only the other thread's request makes it paint
    const Picture pic = host.read(host.editor());
    EXPECT_EQ(framePixelsDiffering(effect, pic), 0);
    EXPECT_NE(pic.pixels, brutal.pixels);
    expectLayout(pic);
}

TEST_F(X11EditorWindowTest, RefusesWhatCannotHoldAWindow) {
    EXPECT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, nullptr), 0);
    // An id that names no window: the server's error stays inside the plug-in.
    EXPECT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t{0x3fffff0})), 0);
    // No display at all (a headless host).
    const std::string display = getenv("DISPLAY");
    unsetenv("DISPLAY");
    EXPECT_EQ(open(), 0);
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(instance().editor.editorWindow, nullptr);
    EXPECT_EQ(open(), 1);
    host.idle(effect);
    EXPECT_EQ(host.childCount(), 1);
}

TEST_F(X11EditorWindowTest, DestroyingTheParentLeavesTheEditorClosed) {
    ASSERT_EQ(open(), 1);
    host.idle(effect);
    host.remakeParent();
    host.idle(effect);
    EXPECT_EQ(instance().editor.editorWindow, nullptr);
    EXPECT_EQ(instance().editor.frameBuffer, nullptr);
    EXPECT_EQ(open(), 1);
    host.idle(effect);
    EXPECT_EQ(host.childCount(), 1);
    expectLayout(capture());
}

TEST_F(X11EditorWindowTest, AHostThatClosesTheInstanceWithTheEditorOpen) {
    ASSERT_EQ(open(), 1);
    host.idle(effect);
    ASSERT_EQ(host.childCount(), 1);
    dispatch(effect, vst::effClose);
    effect = nullptr;
    XSync(host.display(), False);
    EXPECT_EQ(host.childCount(), 0);
}

// Some hosts close the editor from another thread than the one that idles it: the
// close lands at any point of an idle call and leaves the editor closed and clean.
TEST_F(X11EditorWindowTest, ClosedFromAnotherThreadWhileThisOneIdles) {
    for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(open(), 1);
        instance().editor.dragKnob = 0;  // painting every tick meanwhile
        std::atomic<bool> closed{false};
        std::thread closer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5 + 3 * round));
            dispatch(effect, vst::effEditClose);
            closed = true;
        });
        while (!closed.load()) dispatch(effect, vst::effEditIdle);
        closer.join();
        instance().editor.dragKnob = -1;
        host.idle(effect);
        EXPECT_EQ(instance().editor.editorWindow, nullptr);
        EXPECT_EQ(host.childCount(), 0);
    }
    ASSERT_EQ(open(), 1);
    expectLayout(capture());
}

TEST_F(X11EditorWindowTest, RedDotHidesTheHostsWindow) {
    ASSERT_EQ(open(), 1);
    host.idle(effect);
    host.click(host.editor(), 1118, 25);
    host.idle(effect);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(host.display(), host.parent(), &a));
    EXPECT_EQ(a.map_state, IsUnmapped) << "the host's window is no bigger than the editor: it goes";
}

}  // namespace
