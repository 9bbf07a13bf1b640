// The X11 editor's message box and clipboard, reached the way the editor's services
// reach them (through the window's editor host), on an editor opened in-process in a
// parent window of our own X client. That client is also the second X client that
// reads the clipboard back and, in one case, the clipboard manager the text is handed
// to when the editor closes. Real events throughout: XTEST input, real selections.
#include <gtest/gtest.h>

#include "editor/editor_api.h"
#include "editor/popup_picture.h"
#include "native/x11/editor_window_linux.h"
#include "native/x11/x11_editor_host.h"
#include "native/x11/x11_editor_window.h"
#include "format/vst2/vst2_effect.h"
#include "instance/plugin_instance.h"
#include "support/host_calls.h"
#include "x11_test_host.h"  // Xlib last: its macros clash with the editor's names

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace korven {
namespace {

using x11test::X11TestHost;

class X11DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.connected()) << "no X display";
        fx = std::make_unique<vst2::Vst2Effect>(testhost::recordingHostCallback, &platform::nativeEditorWindows());
        inst = &fx->instance;
        ASSERT_TRUE(editor::openEditor(*inst, inst->editorWindows(), host.parentHandle()));
        idle();
    }
    void TearDown() override {
        fx.reset();
        inst = nullptr;
    }

    void idle(int ms = 40) { host.idle(&fx->effect, ms); }
    platform::X11EditorWindow& window() {
        return *static_cast<platform::X11EditorWindow*>(static_cast<platform::RepaintMark*>(inst->editor.editorWindow));
    }
    std::string readClipboard(const char* targetName) {
        return host.readClipboard(targetName, [this] { dispatchIdle(); });
    }
    void dispatchIdle() { fx->effect.dispatcher(&fx->effect, vst::effEditIdle, 0, 0, nullptr, 0.0f); }

    x11test::PrivateUserFolder folder;
    X11TestHost host;
    std::unique_ptr<vst2::Vst2Effect> fx;
    PluginInstance* inst = nullptr;
};

TEST_F(X11DialogsTest, TheClipboardAnswersTargetsUtf8AndLatin1WhileTheEditorLives) {
    platform::X11EditorHost editorHost(window());
    ASSERT_TRUE(editorHost.setClipboardText("Gain \xB1" "3 dB\nok"));  // one byte above ASCII: U+00B1
    EXPECT_EQ(readClipboard("TARGETS"), "TARGETS UTF8_STRING STRING ");
    EXPECT_EQ(readClipboard("UTF8_STRING"), "Gain \xC2\xB1" "3 dB\nok");
    EXPECT_EQ(readClipboard("STRING"), "Gain \xB1" "3 dB\nok");
    EXPECT_EQ(readClipboard("image/png"), "<refused>");

    // Another client takes the clipboard over; a later copy takes it back.
    Display* d = host.display();
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    XSetSelectionOwner(d, clipboard, host.parent(), CurrentTime);
    XSync(d, False);
    idle();
    EXPECT_EQ(XGetSelectionOwner(d, clipboard), host.parent());
    ASSERT_TRUE(editorHost.setClipboardText("second copy"));
    EXPECT_EQ(XGetSelectionOwner(d, clipboard), host.editor());
    EXPECT_EQ(readClipboard("UTF8_STRING"), "second copy");
}

// A clipboard manager (the test host's client, on a thread of its own) is asked to save
// the text when the editor closes, reads it from the editor and confirms.
TEST_F(X11DialogsTest, ClosingHandsTheTextToAClipboardManager) {
    // The way the services below the editor reach it: through the window's handle.
    ASSERT_TRUE(platform::copyTextToEditorClipboard(inst->editor.editorWindow, "report summary"));
    EXPECT_FALSE(platform::copyTextToEditorClipboard(nullptr, "no window"));

    Display* manager = XOpenDisplay(nullptr);
    ASSERT_NE(manager, nullptr);
    const Window managerWindow = XCreateSimpleWindow(manager, DefaultRootWindow(manager), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(manager, XInternAtom(manager, "CLIPBOARD_MANAGER", False), managerWindow, CurrentTime);
    XSync(manager, False);
    std::string saved;
    std::atomic<bool> asked{false};
    std::thread managerThread([&] {
        const Atom saveTargets = XInternAtom(manager, "SAVE_TARGETS", False);
        const Atom copy = XInternAtom(manager, "KORVEN_MANAGER_COPY", False);
        for (int round = 0; round < 2000 && saved.empty(); ++round) {
            XEvent e;
            if (!XPending(manager)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            XNextEvent(manager, &e);
            if (e.type == SelectionRequest && e.xselectionrequest.target == saveTargets) {
                asked = true;
                const XSelectionRequestEvent request = e.xselectionrequest;
                XConvertSelection(manager, XInternAtom(manager, "CLIPBOARD", False),
                                  XInternAtom(manager, "UTF8_STRING", False), copy, managerWindow, CurrentTime);
                XEvent got;
                XIfEvent(manager, &got, [](Display*, XEvent* ev, XPointer) -> Bool { return ev->type == SelectionNotify; },
                         nullptr);
                Atom type = None;
                int format = 0;
                unsigned long items = 0, left = 0;
                unsigned char* data = nullptr;
                if (got.xselection.property != None &&
                    XGetWindowProperty(manager, managerWindow, copy, 0, 1 << 16, True, AnyPropertyType, &type, &format,
                                       &items, &left, &data) == Success && data != nullptr) {
                    saved.assign(reinterpret_cast<char*>(data), items);
                    XFree(data);
                }
                XEvent done{};
                done.xselection.type = SelectionNotify;
                done.xselection.requestor = request.requestor;
                done.xselection.selection = request.selection;
                done.xselection.target = request.target;
                done.xselection.property = request.property;
                done.xselection.time = request.time;
                XSendEvent(manager, request.requestor, False, NoEventMask, &done);
                XFlush(manager);
            }
        }
    });
    editor::closeEditor(*inst, inst->editorWindows());  // waits for the manager, a second at most
    managerThread.join();
    XCloseDisplay(manager);
    EXPECT_TRUE(asked.load());
    EXPECT_EQ(saved, "report summary");
    EXPECT_EQ(inst->editor.editorWindow, nullptr);
}

TEST_F(X11DialogsTest, AMessageBoxAnswersLaterAndTheEditorWaitsMeanwhile) {
    struct Case {
        const char* what;
        editor::MessageBoxKind kind;
        unsigned long key;       // 0: click the button with this answer instead
        int clickAnswer;
        int expected;
    };
    const Case cases[] = {
        {"No clicked", editor::MessageBoxKind::YesNoCancel, 0, editor::kAnswerNo, editor::kAnswerNo},
        {"Return takes the first button", editor::MessageBoxKind::YesNoCancel, XK_Return, 0, editor::kAnswerYes},
        {"Escape cancels", editor::MessageBoxKind::YesNoCancel, XK_Escape, 0, editor::kAnswerCancel},
        {"Escape on a notice is OK", editor::MessageBoxKind::Warning, XK_Escape, 0, editor::kAnswerOk},
        {"Yes/No answered Yes by Return", editor::MessageBoxKind::Confirmation, XK_Return, 0, editor::kAnswerYes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int answer = -1;
        platform::X11EditorHost editorHost(window());
        editorHost.showMessageBox("An update is ready.\nInstall it now?", "Korven Update", c.kind,
                                  [&](editor::EditorHost&, int given) { answer = given; });
        idle();
        const Window box = host.topLevel("KorvenTransientShaperV30EditorBox");
        ASSERT_NE(box, 0u) << "the box stands after the call returned";
        EXPECT_EQ(answer, -1);
        if (c.kind == editor::MessageBoxKind::YesNoCancel && c.clickAnswer == editor::kAnswerNo) {
            int w = 0, h = 0;
            ASSERT_TRUE(host.geometry(box, w, h));
            host.read(box).save("linux_editor_message_box.png");
            // The editor takes no input while the box stands: a segment click does nothing.
            host.click(host.editor(), 246, 132);
            idle();
            EXPECT_NE(inst->param(1), 1.0f);
        }
        if (c.key != 0) {
            host.tap(c.key);
        } else {
            const editor::MessageBoxPicture picture =
                editor::layoutMessageBox("An update is ready.\nInstall it now?", c.kind);
            for (const auto& b : picture.buttons)
                if (b.answer == c.clickAnswer) host.click(box, b.rect.left + 10, b.rect.top + 10);
        }
        idle();
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(host.topLevel("KorvenTransientShaperV30EditorBox"), 0u);
    }
    // A Yes/No box takes no Escape: it stands until a button answers.
    int answer = -1;
    platform::X11EditorHost(window()).showMessageBox("Open the report folder?", "Korven Feedback",
                                                     editor::MessageBoxKind::Confirmation,
                                                     [&](editor::EditorHost&, int given) { answer = given; });
    idle();
    host.tap(XK_Escape);
    idle();
    const Window box = host.topLevel("KorvenTransientShaperV30EditorBox");
    ASSERT_NE(box, 0u);
    EXPECT_EQ(answer, -1);
    const auto picture = editor::layoutMessageBox("Open the report folder?", editor::MessageBoxKind::Confirmation);
    host.click(box, picture.buttons[1].rect.left + 10, picture.buttons[1].rect.top + 10);
    idle();
    EXPECT_EQ(answer, editor::kAnswerNo);

    // Input reaches the editor again.
    host.click(host.editor(), 246, 132);
    idle();
    EXPECT_EQ(inst->param(1), 1.0f);
}

TEST_F(X11DialogsTest, ABoxStillOpenWhenTheEditorClosesNeverAnswers) {
    bool answered = false;
    platform::X11EditorHost editorHost(window());
    editorHost.showMessageBox("text", "caption", editor::MessageBoxKind::Info,
                              [&](editor::EditorHost&, int) { answered = true; });
    idle();
    ASSERT_NE(host.topLevel("KorvenTransientShaperV30EditorBox"), 0u);
    editor::closeEditor(*inst, inst->editorWindows());
    XSync(host.display(), False);
    EXPECT_EQ(host.topLevel("KorvenTransientShaperV30EditorBox"), 0u);
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace korven
