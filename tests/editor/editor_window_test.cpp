// The editor as a host sees it: a parent window, the editor opened through the
// plug-in's dispatcher, messages pumped, and the picture read back with WM_PRINTCLIENT.
// Pixels at known places prove the layout; screenshots are written for a human look.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "format/vst2/vst2_effect.h"
#include "busy_frame.h"
#include "instance/plugin_instance.h"
#include "support/loaded_plugin.h"
#include "test_host_window.h"
#include "layout_checks.h"
#include "window_picture.h"

namespace {

using korven::testhost::dispatch;

using korven::testing::Rgb;
using Picture = korven::testing::WindowPicture;

HWND makeParent() { return korven::testing::makeHostWindow(L"Editor test host"); }

void pump(int rounds = 20) { korven::testing::pumpMessages(rounds, 5); }

int editorCount(HWND parent) {
    int n = 0;
    for (HWND w = FindWindowExW(parent, nullptr, L"KorvenTransientShaperV30Editor", nullptr); w;
         w = FindWindowExW(parent, w, L"KorvenTransientShaperV30Editor", nullptr)) {
        ++n;
    }
    return n;
}

HWND editorOf(HWND parent) { return FindWindowExW(parent, nullptr, L"KorvenTransientShaperV30Editor", nullptr); }

Picture capture(HWND editor) { return korven::testing::captureWindow(editor, korven::testing::CaptureBy::PrintClient); }

class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(korven::testhost::shippedPlugin().loaded());
        // One host window for all tests: Wine takes seconds to destroy a top-level window.
        if (parent == nullptr || !IsWindow(parent)) parent = makeParent();
        ASSERT_NE(parent, nullptr);
        effect = korven::testhost::shippedPlugin().create();
        ASSERT_NE(effect, nullptr);
    }
    void TearDown() override {
        if (effect) dispatch(effect, vst::effClose);
        pump(2);
        EXPECT_EQ(editorCount(parent), 0);
    }
    korven::PluginInstance& instance() { return korven::vst2::effectOf(effect)->instance; }

    static inline HWND parent = nullptr;
    vst::AEffect* effect = nullptr;
};

// The checks that prove the layout, at any client size.
using korven::testing::expectLayout;

TEST_F(EditorWindowTest, OpensOnceAtFullSizeAndShowsTheLayout) {
    vst::ERect* rect = nullptr;
    EXPECT_EQ(dispatch(effect, vst::effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 1140);
    EXPECT_EQ(rect->bottom, 700);

    EXPECT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 1);
    EXPECT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 0);
    pump();
    EXPECT_EQ(editorCount(parent), 1);
    HWND editor = editorOf(parent);
    ASSERT_NE(editor, nullptr);

    const Picture rest = capture(editor);
    ASSERT_EQ(rest.width, 1140);
    ASSERT_EQ(rest.height, 700);
    expectLayout(rest);
    // Trans at its centre: the track's dark colour where the arc would pass.
    const Rgb centre = rest.at(636, 204);
    EXPECT_LT(centre.r, 80);

    effect->setParameter(effect, 0, 1.0f);
    const Picture full = capture(editor);
    full.save("editor_full.png");
    const Rgb arc = full.at(636, 204);  // 90 degrees clockwise from the top, radius 66
    EXPECT_GT(arc.r, 180);
    EXPECT_GT(arc.g, 140);
    EXPECT_LT(arc.b, arc.g);
    EXPECT_GT(arc.r, arc.b + 60);
}

TEST_F(EditorWindowTest, DrawsTheSamePictureAt912By560) {
    ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 1);
    HWND editor = editorOf(parent);
    ASSERT_NE(editor, nullptr);
    SetWindowPos(editor, nullptr, 0, 0, 912, 560, SWP_NOZORDER | SWP_NOMOVE);
    pump();
    effect->setParameter(effect, 0, 1.0f);
    const Picture pic = capture(editor);
    ASSERT_EQ(pic.width, 912);
    ASSERT_EQ(pic.height, 560);
    pic.save("editor_compact.png");
    expectLayout(pic);
    const Rgb arc = pic.at(636, 204);
    EXPECT_GT(arc.r, 180);
    EXPECT_GT(arc.r, arc.b + 60);
}

void click(HWND editor, int x, int y) {
    SendMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(editor, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

TEST_F(EditorWindowTest, AmberDotTogglesCompactSizeAndItSurvivesReopening) {
    ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 1);
    HWND editor = editorOf(parent);
    korven::testhost::hostCalls().clear();
    click(editor, 1098, 25);
    pump(3);
    vst::ERect* rect = nullptr;
    dispatch(effect, vst::effEditGetRect, 0, 0, &rect);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 912);
    EXPECT_EQ(rect->bottom, 560);
    RECT client{};
    GetClientRect(editor, &client);
    EXPECT_EQ(client.right, 912);
    EXPECT_EQ(client.bottom, 560);
    bool sized = false;
    for (const auto& call : korven::testhost::hostCalls())
        if (call.opcode == vst::audioMasterSizeWindow && call.index == 912 && call.value == 560) sized = true;
    EXPECT_TRUE(sized);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(editor, region), COMPLEXREGION);  // the rounded corners
    RECT box{};
    GetRgnBox(region, &box);
    EXPECT_EQ(box.right, 912);
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    DeleteObject(region);
    const Picture pic = capture(editor);
    pic.save("editor_compact_toggled.png");
    expectLayout(pic);

    // Closed while compact, the editor reopens compact; the dot then restores full size.
    dispatch(effect, vst::effEditClose);
    ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 1);
    editor = editorOf(parent);
    GetClientRect(editor, &client);
    EXPECT_EQ(client.right, 912);
    click(editor, 878, 20);  // the amber dot at 0.8 scale
    pump(3);
    GetClientRect(editor, &client);
    EXPECT_EQ(client.right, 1140);
    EXPECT_EQ(client.bottom, 700);
}

TEST_F(EditorWindowTest, TimerTakesTransientHitsAndStartsRipples) {
    ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 1);
    korven::PluginInstance& inst = instance();
    inst.engine.meters.transientHit.store(1.0f);
    for (int i = 0; i < 400 && inst.engine.meters.transientHit.load() != 0.0f; ++i) pump(1);
    EXPECT_EQ(inst.engine.meters.transientHit.load(), 0.0f);
    EXPECT_TRUE(inst.editor.ripples[0].active || inst.editor.ripples[0].radius > 68.0f);
    // After close the timer is gone: a new hit stays latched.
    dispatch(effect, vst::effEditClose);
    inst.engine.meters.transientHit.store(1.0f);
    pump(10);
    EXPECT_EQ(inst.engine.meters.transientHit.load(), 1.0f);
}

// A host hides its plug-in window, or the user minimises it: however much moves, no
// frame is composed while nobody can see it, and painting goes on once it shows again.
TEST_F(EditorWindowTest, ComposesNoFrameWhileTheHostsWindowIsHiddenOrMinimised) {
    ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 1);
    korven::PluginInstance& inst = instance();
    const auto frame = [&] {
        std::vector<uint32_t> pixels;
        if (inst.editor.frameBuffer) inst.editor.frameBuffer->readPixels(pixels);
        return pixels;
    };
    inst.editor.dragKnob = 0;  // moving: a frame every tick
    pump();
    for (const int hide : {SW_HIDE, SW_MINIMIZE}) {
        SCOPED_TRACE(hide == SW_HIDE ? "hidden" : "minimised");
        ShowWindow(parent, hide);
        pump(10);
        const std::vector<uint32_t> before = frame();
        ASSERT_FALSE(before.empty());
        pump(20);  // some eight ticks
        EXPECT_TRUE(frame() == before) << "frames composed for a window nobody sees";
        ShowWindow(parent, SW_RESTORE);
        ShowWindow(parent, SW_SHOW);
        pump();
        EXPECT_FALSE(frame() == before) << "no painting once shown again";
    }
    inst.editor.dragKnob = -1;
}

TEST_F(EditorWindowTest, BusyFrame) {
    ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 1);
    HWND editor = editorOf(parent);
    KillTimer(editor, 1);  // keep the animated state as set
    korven::testing::makeBusy(instance());
    const Picture pic = capture(editor);
    pic.save("editor_busy.png");
    expectLayout(pic);
    const Rgb in = pic.at(950, 611), out = pic.at(1000, 631);
    EXPECT_GT(in.b, in.r + 60);
    EXPECT_GT(out.r, out.b + 60);
    const Rgb gain = pic.at(200, 592);
    EXPECT_GT(gain.r, gain.b + 60);
}

TEST_F(EditorWindowTest, OnePixelClientPaintsWithoutFailing) {
    ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 1);
    HWND editor = editorOf(parent);
    SetWindowPos(editor, nullptr, 0, 0, 1, 1, SWP_NOZORDER | SWP_NOMOVE);
    const Picture pic = capture(editor);
    ASSERT_EQ(pic.pixels.size(), 1u);  // GDI+ draws sub-pixel lines a pixel wide: no colour to expect
    EXPECT_TRUE(IsWindow(editor));
    SetWindowPos(editor, nullptr, 0, 0, 1140, 700, SWP_NOZORDER | SWP_NOMOVE);
    expectLayout(capture(editor));  // both layers rebuilt at the new size
}

TEST_F(EditorWindowTest, ClosesAndReopens) {
    ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 1);
    pump(3);
    EXPECT_EQ(dispatch(effect, vst::effEditClose), 1);
    pump(3);
    EXPECT_EQ(editorCount(parent), 0);
    EXPECT_EQ(dispatch(effect, vst::effEditClose), 1);
    ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 1);
    pump(3);
    EXPECT_EQ(editorCount(parent), 1);
    expectLayout(capture(editorOf(parent)));
}

TEST_F(EditorWindowTest, DestroyingTheParentLeavesTheEditorClosed) {
    ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 1);
    DestroyWindow(parent);
    parent = makeParent();
    EXPECT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 1);
    EXPECT_EQ(editorCount(parent), 1);
}

TEST_F(EditorWindowTest, NullParentIsRefused) {
    EXPECT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, nullptr), 0);
    EXPECT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 1);
}

TEST_F(EditorWindowTest, ShowsTheTrippedOverlay) {
    ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 1);
    HWND editor = editorOf(parent);
    const Rgb before = capture(editor).at(380, 384);
    EXPECT_GE(before.b, before.r);
    // The shield trips on a fault in the audio entry; here we set the flag directly.
    instance().shieldTripped.store(true);
    const Picture pic = capture(editor);
    pic.save("editor_tripped.png");
    const Rgb box = pic.at(380, 384);
    EXPECT_GT(box.r, box.b + 5);
    const Rgb button = pic.at(504, 350);  // "RESET ENGINE", lit amber
    EXPECT_GT(button.r, button.b + 20);
    // Panel 1 and 3 stay visible around it.
    expectLayout(pic);
}

}  // namespace
