// The update badge and the FEEDBACK button of the shipped .so's editor, clicked for real
// (XTEST) on a private Xvfb display while the host idles it: the check runs against the
// loopback server, the update panel stands after the click returned and answers from its
// own events; FEEDBACK writes its report, puts the summary on the clipboard (read back by
// a second client, the test host's) and asks its question in a box that answers later.
// What a browser or file manager would open goes to a stand-in xdg-open that records its
// argument (there is no desktop here).
#include <gtest/gtest.h>

#include "format/vst2/vst2_effect.h"
#include "net/test_server.h"
#include "native/x11/update_panel_render.h"
#include "instance/plugin_instance.h"  // before Xlib, whose macros clash with the editor's names
#include "support/loaded_plugin.h"
#include "x11_editor_fixture.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using korven::nettest::TestServer;
using korven::testhost::dispatch;

constexpr char kPanelClass[] = "KorvenUpdatePanelModalCls";
constexpr char kBoxClass[] = "KorvenTransientShaperV30EditorBox";

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class X11ServicesTest : public korven::x11test::X11EditorFixture {
protected:
    void SetUp() override {
        prefix = std::string("x11_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The stand-in for the desktop's opener, first on the search path.
        const fs::path bin = folder.root() / "bin";
        fs::create_directories(bin);
        opened = bin / "opened.log";
        std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
        userFolder = folder.root() / "KorvenAudio";
        fs::create_directories(userFolder);
        std::ofstream(userFolder / "settings.ini")
            << "[Updates]\nTunnelUrl=" << server.url("http", "/files/" + prefix) << "\n[Feedback]\nRelayUrl="
            << server.url("http", "/") << "\n";

        X11EditorFixture::SetUp();
    }
    void TearDown() override {
        X11EditorFixture::TearDown();
        setenv("PATH", savedPath.c_str(), 1);
    }
    korven::PluginInstance& instance() const { return korven::vst2::effectOf(effect)->instance; }
    // A top-level window of the class once the host has idled a while, else 0.
    Window waitFor(const char* className) {
        for (int i = 0; i < 100; ++i) {
            if (Window w = host.topLevel(className)) return w;
            idle(30);
        }
        return 0;
    }
    // What the stand-in opener was given, one line each, after the host idled a while.
    std::string openedAfterAWhile() {
        for (int i = 0; i < 40 && !fs::exists(opened); ++i) idle(25);
        return readAll(opened);
    }
    void serveManifest(const std::string& version, const std::string& build) {
        server.putFile(prefix + "/version_manifest.json",
                       "{\"KorvenTransientShaper\": {\"version\": \"" + version + "\", \"build\": " + build +
                           ", \"notes\": \"Clicked from the badge.\"}}");
    }
    // Clicks the badge; the click returns with the panel standing.
    Window clickBadge() {
        host.click(editor, 1035, 25);
        idle();
        return waitFor(kPanelClass);
    }
    void rootPosition(Window w, int& x, int& y) {
        Window child = 0;
        XTranslateCoordinates(host.display(), w, DefaultRootWindow(host.display()), 0, 0, &x, &y, &child);
    }

    TestServer& server = TestServer::get();
    std::string prefix, savedPath;
    fs::path opened, userFolder;
};

// 1600 x 1000 at 100 dpi: the wide-screen rule gives 1.15, so 575 x 375 pixels.
constexpr float kScale = 1.15f;
int scaled(double units) { return static_cast<int>(units * kScale); }

TEST_F(X11ServicesTest, TheBadgeChecksThenThePanelStandsAndReturnAsksForTheUpdater) {
    serveManifest("3.5.0", "20270404");
    const Window panel = clickBadge();
    ASSERT_NE(panel, 0u) << "no panel after the click";
    EXPECT_EQ(server.requests("/files/" + prefix + "/version_manifest.json?t=").size(), 1u);
    int w = 0, h = 0, x = 0, y = 0;
    ASSERT_TRUE(host.geometry(panel, w, h));
    EXPECT_EQ(w, 575);
    EXPECT_EQ(h, 375);
    rootPosition(panel, x, y);
    EXPECT_EQ(x, (1140 - 575) / 2) << "centred on the editor";
    EXPECT_EQ(y, (700 - 375) / 2);

    // Its picture is the panel's own, with the fresh result.
    const korven::x11test::Picture shown = host.read(panel);
    shown.save("linux_update_panel.png");
    KorvenUpdateShield::UpdatePanelState expected;
    expected.status = instance().updateClient.status;
    expected.state = KorvenUpdateShield::UpdateAvailable;
    expected.scale = kScale;
    int rw = 0, rh = 0;
    std::vector<uint32_t> rendered;
    ASSERT_TRUE(korven::platform::renderUpdatePanelImage(expected, rw, rh, rendered));
    ASSERT_EQ(rw, shown.width);
    ASSERT_EQ(rh, shown.height);
    int differing = 0;
    for (int py = 0; py < rh; ++py)
        for (int px = 0; px < rw; ++px) {
            const bool corner = (px < 8 || px >= rw - 8) && (py < 8 || py >= rh - 8);  // shaped away
            if (!corner && shown.pixel(px, py) != rendered[static_cast<size_t>(py) * rw + px]) ++differing;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(shown.pixel(scaled(23), scaled(22)), 0xeab308u);  // the status dot, amber

    // The editor takes no input while it stands: a segment click does nothing.
    const float before = effect->getParameter(effect, 1);
    host.click(editor, 246, 132);
    idle();
    EXPECT_EQ(effect->getParameter(effect, 1), before);

    // Hover lights the primary button; Return answers 6: no updater can be trusted in
    // this build (no key configured), so the release repository opens instead.
    host.moveTo(panel, scaled(100), scaled(288));
    idle();
    EXPECT_EQ(host.read(panel).pixel(scaled(30), scaled(275)), 0x163e34u);
    host.tap(XK_Return);
    idle();
    EXPECT_EQ(host.topLevel(kPanelClass), 0u);
    EXPECT_EQ(openedAfterAWhile(), "https://korvenaudio.example/releases/repository\n");

    // The badge and the banner show the check's result (the pointer moved off the badge).
    host.moveTo(editor, 600, 400);
    idle();
    const korven::x11test::Picture after = host.capture(effect, editor);
    after.save("linux_editor_update_available.png");
    const auto badge = after.at(1062, 33);
    EXPECT_EQ((badge.r << 16) | (badge.g << 8) | badge.b, 0x1c140a);
    const auto band = after.at(5, 64);
    EXPECT_EQ((band.r << 16) | (band.g << 8) | band.b, 0x0e1219);
}

TEST_F(X11ServicesTest, PanelAnswersByButtonsKeysAndTheWindowManager) {
    serveManifest("3.0.0", "20261121");
    struct Case {
        const char* what;
        double clickX, clickY;  // design units; negative: the key instead
        unsigned long key;
        const char* opens;
    };
    const Case cases[] = {
        {"release portal button", 312, 288, 0, "https://korvenaudio.example/releases\n"},
        {"close button", 436, 288, 0, ""},
        {"close box", 476, 22, 0, ""},
        {"Escape", -1, -1, XK_Escape, ""},
        {"the window manager's close", -1, -1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(opened);
        const Window panel = clickBadge();
        ASSERT_NE(panel, 0u);
        if (c.clickX >= 0) {
            host.click(panel, scaled(c.clickX), scaled(c.clickY));
        } else if (c.key != 0) {
            host.tap(c.key);
        } else {
            host.closeAsWindowManager(panel);
        }
        idle();
        EXPECT_EQ(host.topLevel(kPanelClass), 0u);
        EXPECT_EQ(openedAfterAWhile(), c.opens);
    }
    // Up to date: the badge's green fill, no banner; the editor takes input again.
    host.moveTo(editor, 600, 400);
    idle();
    const korven::x11test::Picture after = host.capture(effect, editor);
    const auto badge = after.at(1062, 33);
    EXPECT_EQ((badge.r << 16) | (badge.g << 8) | badge.b, 0x0b1412);
    host.click(editor, 246, 132);
    idle();
    EXPECT_EQ(effect->getParameter(effect, 1), 1.0f);
}

TEST_F(X11ServicesTest, TheHeaderDragsThePanelAndAPressBetweenButtonsDoesNothing) {
    serveManifest("3.0.0", "20261121");
    const Window panel = clickBadge();
    ASSERT_NE(panel, 0u);
    int x0 = 0, y0 = 0;
    rootPosition(panel, x0, y0);
    host.moveTo(panel, scaled(100), scaled(20));
    host.button(1, true);
    idle();
    host.moveTo(panel, scaled(100) + 60, scaled(20) + 45);  // relative to where it stands now
    idle();
    host.button(1, false);
    idle();
    int x1 = 0, y1 = 0;
    rootPosition(panel, x1, y1);
    EXPECT_EQ(x1 - x0, 60);
    EXPECT_EQ(y1 - y0, 45);
    host.click(panel, scaled(238), scaled(288));  // between the primary and portal buttons
    idle();
    EXPECT_EQ(host.topLevel(kPanelClass), panel);
    host.tap(XK_Escape);
    idle();
    EXPECT_EQ(host.topLevel(kPanelClass), 0u);
}

TEST_F(X11ServicesTest, AnEditorClosedWhileThePanelStandsTakesItAlongUnanswered) {
    serveManifest("3.5.0", "20270404");
    ASSERT_NE(clickBadge(), 0u);
    dispatch(effect, vst::effEditClose);
    XSync(host.display(), False);
    EXPECT_EQ(host.topLevel(kPanelClass), 0u);
    EXPECT_EQ(host.childCount(), 0);
    EXPECT_EQ(openedAfterAWhile(), "");
    ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, host.parentHandle()), 1);
    idle();
    editor = host.editor();
    EXPECT_NE(clickBadge(), 0u) << "the next click opens it again";
}

// FEEDBACK: the report and the clipboard come with the click; the box answers later.
TEST_F(X11ServicesTest, FeedbackWritesTheReportCopiesTheSummaryAndAsksLater) {
    struct Case {
        const char* what;
        bool yes;  // Return (Yes, the first button), else the window manager's close (No)
    };
    for (const Case& c : {Case{"Yes by Return", true}, Case{"No by the window manager", false}}) {
        SCOPED_TRACE(c.what);
        fs::remove(opened);
        idle(550);  // so that this click is no double-click with the last
        host.click(editor, 722, 25);
        idle();
        const Window box = waitFor(kBoxClass);
        ASSERT_NE(box, 0u) << "the box stands after the click returned";

        const fs::path root = userFolder / "Feedback";
        // The newest report (the names carry the time; one of the same second is replaced).
        fs::path report;
        for (const auto& entry : fs::directory_iterator(root / "reports"))
            if (report.empty() || entry.path().filename() > report.filename()) report = entry.path();
        ASSERT_FALSE(report.empty());
        const std::string id = report.stem().string();
        EXPECT_EQ(id.rfind("KorvenTransientShaper_", 0), 0u) << id;
        EXPECT_TRUE(fs::exists(root / "screenshots" / (id + ".bmp")));
        const std::string summary =
            host.readClipboard("UTF8_STRING", [&] { dispatch(effect, vst::effEditIdle); });
        EXPECT_EQ(summary.rfind("### Korven Audio Diagnostic Report (`" + id + "`)\n", 0), 0u) << summary;
        EXPECT_NE(summary.find(report.string()), std::string::npos);
        host.read(box).save("linux_feedback_box.png");

        if (c.yes) {
            host.tap(XK_Return);
        } else {
            host.closeAsWindowManager(box);
        }
        idle();
        EXPECT_EQ(host.topLevel(kBoxClass), 0u);
        EXPECT_EQ(openedAfterAWhile(), c.yes ? (root / "reports").string() + "\n" : "");
    }
    // The first report went to the relay; the second was held back by the cooldown.
    std::vector<korven::nettest::RecordedRequest> posts;
    for (int i = 0; i < 100 && posts.empty(); ++i) {
        posts = server.requests("/v1/feedback");
        if (posts.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    posts = server.requests("/v1/feedback");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_NE(posts[0].body.find("KorvenTransientShaper_"), std::string::npos) << posts[0].body;
}

}  // namespace
