// The Linux editor as a host sees it: a parent window of our own X client, the editor
// opened through the plug-in's dispatcher with the parent's id, effEditIdle called in a
// loop, input through XTEST and the picture read back with XGetImage. Pixels at known
// places prove the layout, and the window shows exactly the frame the editor composed.
#include <gtest/gtest.h>

#include "instance/plugin_instance.h"  // before Xlib, whose macros clash with the editor's names
#include "format/vst2/vst2_effect.h"
#include "support/loaded_plugin.h"
#include "x11_draw_recorder.h"
#include "x11_test_host.h"

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using korven::testhost::dispatch;
using korven::x11test::X11DrawRecorder;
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
    korven::PluginInstance& instance() { return korven::vst2::effectOf(effect)->instance; }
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
            hit.store(1.0f);  // as a block does, which the editor counts
            instance().audioBlocks.store(instance().audioBlocks.load() + 1);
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

// A host callback that stalls, longer than anything in the plug-in might wait, when the
// editor tells it of a drag step: a close from another thread then lands while the idle
// call that made the step is still inside the window.
std::atomic<bool> gStallArmed{false}, gStalling{false}, gClosedDuringStall{false};
std::atomic<bool> gClosed{false};

intptr_t KORVEN_VST_CALL stallingHost(vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                      float opt) {
    if (opcode == vst::audioMasterAutomate && gStallArmed.exchange(false)) {
        gStalling = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        gClosedDuringStall = gClosed.load();
        gStalling = false;
    }
    return korven::testhost::recordingHostCallback(effect, opcode, index, value, ptr, opt);
}

TEST_F(X11EditorWindowTest, ACloseFromAnotherThreadWaitsForTheIdleCallInFlight) {
    const auto entry = korven::testhost::shippedPlugin().symbol("VSTPluginMain");
    ASSERT_NE(entry, nullptr);
    for (const int32_t closing : {vst::effEditClose, vst::effClose}) {
        SCOPED_TRACE(closing == vst::effClose ? "effClose" : "effEditClose");
        vst::AEffect* stalling = entry(&stallingHost);
        ASSERT_NE(stalling, nullptr);
        ASSERT_EQ(dispatch(stalling, vst::effEditOpen, 0, 0, host.parentHandle()), 1);
        host.idle(stalling);
        const Window editor = host.editor();
        host.moveTo(editor, 226, 296);  // PERIOD
        host.button(1, true);
        host.idle(stalling);
        gStallArmed = true;
        gClosed = false;
        gClosedDuringStall = false;
        host.moveTo(editor, 226, 260);  // the drag's next step reaches the host at the next idle
        XSync(host.display(), False);
        std::thread closer([&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!gStalling.load() && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            dispatch(stalling, closing);
            gClosed = true;
        });
        while (!gClosed.load()) {
            dispatch(stalling, vst::effEditIdle);  // a closed instance's record answers 0
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        closer.join();
        host.button(1, false);
        EXPECT_FALSE(gStallArmed.load()) << "the drag never reached the host";
        EXPECT_FALSE(gClosedDuringStall.load()) << "the close returned while an idle call was inside the window";
        XSync(host.display(), False);
        EXPECT_EQ(host.childCount(), 0);
        if (closing == vst::effEditClose) {
            EXPECT_EQ(korven::vst2::effectOf(stalling)->instance.editor.editorWindow, nullptr);
            dispatch(stalling, vst::effClose);
        }
    }
}

// Hosts hide the plug-in's window by unmapping a window above it (Ardour its own
// top-level when the user closes it): nothing is drawn while it is hidden, however much
// moves, and one whole frame when it shows again.
TEST_F(X11EditorWindowTest, DrawsNothingWhileAWindowAboveIsUnmappedAndOneFrameWhenShown) {
    Display* d = host.display();
    // The host's frame for the plug-in inside its top-level, as toolkits nest them.
    const Window frame = XCreateSimpleWindow(d, host.parent(), 0, 0, 1140, 700, 0, 0, 0);
    XMapWindow(d, frame);
    XSync(d, False);
    ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(frame))), 1);
    host.idle(effect);
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    ASSERT_TRUE(XQueryTree(d, frame, &root, &up, &children, &count));
    ASSERT_EQ(count, 1u);
    const Window editor = children[0];
    XFree(children);
    X11DrawRecorder recorder(editor);
    ASSERT_TRUE(recorder.recording()) << "no RECORD extension";

    dispatch(effect, vst::effSetProgram, 0, 1);  // a whole frame, as a measure
    host.idle(effect, 60);
    const int perFrame = recorder.take();
    ASSERT_GT(perFrame, 0);
    instance().editor.dragKnob = 0;  // moving: a frame every tick
    host.idle(effect, 200);
    ASSERT_GT(recorder.take(), perFrame);

    XUnmapWindow(d, host.parent());
    XSync(d, False);
    host.idle(effect, 400);
    instance().editor.dragKnob = -1;  // comes to rest while hidden
    host.idle(effect, 200);
    EXPECT_EQ(recorder.take(), 0) << "requests drawn into a hidden window";

    XMapWindow(d, host.parent());
    XSync(d, False);
    host.idle(effect, 300);
    EXPECT_EQ(recorder.take(), perFrame) << "one whole frame once shown";
    EXPECT_EQ(framePixelsDiffering(effect, host.read(editor)), 0) << "the window shows the frame at rest";
    dispatch(effect, vst::effEditClose);
    XDestroyWindow(d, frame);
}

// The editor's own connection to the X server breaks (the server went away, or a client
// killed it): only the editor closes; the host's process lives on, its calls answer and
// its audio is processed.
TEST_F(X11EditorWindowTest, ABrokenConnectionClosesOnlyTheEditor) {
    ASSERT_EQ(open(), 1);
    host.idle(effect);
    XKillClient(host.display(), host.editor());
    XSync(host.display(), False);
    host.idle(effect, 100);
    EXPECT_EQ(instance().editor.editorWindow, nullptr);
    EXPECT_EQ(host.childCount(), 0);

    std::vector<float> left(256, 0.0f), right(256, 0.0f), outLeft(256, 0.0f), outRight(256, 0.0f);
    for (size_t i = 0; i < left.size(); i += 32) left[i] = right[i] = 0.9f;  // clicks
    float* inputs[] = {left.data(), right.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    effect->processReplacing(effect, inputs, outputs, 256);
    float peak = 0.0f;
    for (float v : outLeft) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f) << "the audio goes on";

    EXPECT_EQ(dispatch(effect, vst::effEditClose), 1);
    ASSERT_EQ(open(), 1) << "the next opening makes a connection of its own";
    host.idle(effect);
    EXPECT_NE(host.editor(), 0u);
    dispatch(effect, vst::effEditClose);
}

// The host's window is no bigger than the editor: the red dot asks the window manager
// (here the test itself) to iconify it, and leaves it to the manager to hide it.
TEST_F(X11EditorWindowTest, RedDotAsksTheWindowManagerToIconifyTheHostsWindow) {
    ASSERT_EQ(open(), 1);
    host.idle(effect);
    Display* d = host.display();
    XSelectInput(d, DefaultRootWindow(d), SubstructureRedirectMask);
    XSync(d, False);
    host.click(host.editor(), 1118, 25);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < end) {  // not host.idle: it would take our events
        dispatch(effect, vst::effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    XSync(d, False);
    XEvent e{};
    ASSERT_TRUE(XCheckTypedEvent(d, ClientMessage, &e)) << "no request reached the window manager";
    EXPECT_EQ(e.xclient.message_type, XInternAtom(d, "WM_CHANGE_STATE", False));
    EXPECT_EQ(e.xclient.window, host.parent());
    EXPECT_EQ(e.xclient.data.l[0], IconicState);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(d, host.parent(), &a));
    EXPECT_EQ(a.map_state, IsViewable) << "hiding it is the manager's";
    XSelectInput(d, DefaultRootWindow(d), NoEventMask);
}

}  // namespace
