// A real click on the update badge of the shipped DLL's editor under Wine and Xvfb: the
// check runs against the loopback server, the "KorvenUpdatePanelModalCls" panel appears
// with the fresh result, its answer is carried out (Return takes the updater path: the
// shipped build pins no publisher certificate, so it neither downloads nor starts the
// signed test updater offered; Escape does nothing more), and the badge and banner show
// the new state afterwards. The start itself is shown with a pinned certificate by the
// launch tests.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "editor/window_picture.h"
#include "net/test_server.h"
#include "support/loaded_plugin.h"
#include "test_host_window.h"

namespace {

using korven::nettest::TestServer;
using korven::testhost::dispatch;
namespace fs = std::filesystem;

// Clicks the update badge in the plugin's real editor window and follows the click through the
// manifest request, the panel, its answer and the repainted editor. The fixture points
// settings.ini at the loopback server before it creates the effect and opens its editor in a host
// window. While the panel is open it runs its own message loop, so a thread timer does the test's
// work from inside that loop: onTick finds the panel and calls gInPanel, which must post an
// answer. The timer callback has no parameter for user data, so globals carry the state, and
// clickBadge resets them for each click.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fixture writes settings.ini here, and a downloaded updater is expected to land here as
// KorvenUpdater.exe.
std::string userFolder() {
    char buffer[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer);
    return std::string(buffer) + "\\KorvenAudio";
}

using Picture = korven::testing::WindowPicture;

// Through WM_PRINTCLIENT (the editor) or from the window's own surface (the panel).
Picture capture(HWND window, bool printClient) {
    return korven::testing::captureWindow(window, printClient ? korven::testing::CaptureBy::PrintClient
                                                              : korven::testing::CaptureBy::ScreenCopy);
}

std::function<void(HWND)> gInPanel;
// With a null window SetTimer picks the id itself, so the returned value must be kept for
// KillTimer.
UINT_PTR gTimer = 0;
int gTicks = 0;
// Stays false when onTick gives up, so tests assert it before they trust anything the step
// recorded.
bool gPanelSeen = false;

void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD) {
    HWND panel = FindWindowW(L"KorvenUpdatePanelModalCls", nullptr);
    // The counter moves only while no visible panel is found. At 60 ms a tick, 300 misses give the
    // check and the panel about 18 seconds.
    if ((panel == nullptr || !IsWindowVisible(panel)) && ++gTicks < 300) return;
    // Killed before the step runs, because the panel's loop goes on dispatching timers and a later
    // tick would run the step again.
    KillTimer(nullptr, gTimer);
    if (panel == nullptr) return;
    gPanelSeen = true;
    UpdateWindow(panel);
    // Gives the painted panel time to reach the screen, since its picture is copied from there.
    Sleep(150);
    gInPanel(panel);
}

class UpdateClickWindow : public ::testing::Test {
protected:
    TestServer& server = TestServer::get();
    std::string folder = userFolder();
    std::string prefix;
    HWND parent = nullptr;
    HWND editor = nullptr;
    vst::AEffect* effect = nullptr;
    std::string log;

    void SetUp() override {
        // The test's name keeps its served files and its log apart from those of the other test,
        // so request counts cover one click only.
        prefix = std::string("clickwin_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(folder);
        // Leftovers would decide the result: an old KorvenUpdater.exe, for example, would satisfy
        // the check for a download that never took place.
        for (const char* name : {"settings.ini", "release_url.txt", "KorvenUpdater.exe"}) fs::remove(folder + "\\" + name);
        std::ofstream(folder + "\\settings.ini") << "[Updates]\nTunnelUrl=" << server.url("http", "/files/" + prefix) << "\n";
        log = (fs::temp_directory_path() / (prefix + ".log")).string();
        fs::remove(log);
        // A started process inherits this environment, so the updater can find the log path. The
        // log's existence is then the sign that it ran.
        SetEnvironmentVariableA("KORVEN_TEST_UPDATER_LOG", log.c_str());

        ASSERT_TRUE(korven::testhost::shippedPlugin().loaded());
        parent = korven::testing::makeHostWindow(L"Update click test host");
        ASSERT_NE(parent, nullptr);
        effect = korven::testhost::shippedPlugin().create();
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 1);
        editor = FindWindowExW(parent, nullptr, L"KorvenTransientShaperV30Editor", nullptr);
        ASSERT_NE(editor, nullptr);
        korven::testing::pumpMessages(5, 20);
    }
    // Also runs when an ASSERT stopped SetUp halfway, hence the null checks. The effect is closed
    // while its parent window still exists.
    void TearDown() override {
        if (effect) dispatch(effect, vst::effClose);
        if (parent) DestroyWindow(parent);
        korven::testing::pumpMessages(2, 20);
        for (const char* name : {"settings.ini", "KorvenUpdater.exe"}) fs::remove(folder + "\\" + name);
    }

    // The build is spliced in without quotes, so it has to be a plain number such as 20270404.
    void serveManifest(const std::string& version, const std::string& build) {
        server.putFile(prefix + "/version_manifest.json",
                       "{\"KorvenTransientShaper\": {\"version\": \"" + version + "\", \"build\": " + build +
                           ", \"notes\": \"Clicked from the badge.\"}}");
    }

    // Clicks the badge; `inPanel` runs once the panel is up and must answer it.
    void clickBadge(std::function<void(HWND)> inPanel) {
        gInPanel = std::move(inPanel);
        gTicks = 0;
        gPanelSeen = false;
        // The timer must be running before the click is handled, because control may not come back
        // here until the panel has been answered.
        gTimer = SetTimer(nullptr, 0, 60, onTick);
        PostMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1035, 25));
        PostMessageW(editor, WM_LBUTTONUP, 0, MAKELPARAM(1035, 25));
        korven::testing::pumpMessages(40, 25);
    }
};

TEST_F(UpdateClickWindow, ReturnWithoutAPinnedPublisherFetchesAndStartsNothing) {
    serveManifest("3.5.0", "20270404");
    std::string dir = std::string("Z:") + KORVEN_TEST_UPDATERS_DIR + "/good.exe";
    for (char& c : dir) c = c == '/' ? '\\' : c;
    const std::string updater = readAll(dir);
    ASSERT_GT(updater.size(), 1024u);
    server.putFile(prefix + "/precompiled/KorvenUpdater.exe", updater);
    Picture panelPicture;
    clickBadge([&](HWND panel) {
        panelPicture = capture(panel, false);
        PostMessageW(panel, WM_KEYDOWN, VK_RETURN, 0);
    });
    ASSERT_TRUE(gPanelSeen) << "the panel did not appear";
    panelPicture.save("update_click_panel_available.png");
    const float scale = static_cast<float>(panelPicture.width) / 500.0f;
    EXPECT_EQ(panelPicture.pixel(static_cast<int>(23 * scale), static_cast<int>(22 * scale)), 0xeab308u);  // status dot
    EXPECT_EQ(server.requests("/files/" + prefix + "/version_manifest.json?t=").size(), 1u);

    korven::testing::pumpMessages(20, 30);
    EXPECT_TRUE(server.requests("/files/" + prefix + "/precompiled/").empty());
    EXPECT_FALSE(fs::exists(log)) << readAll(log);
    EXPECT_FALSE(fs::exists(folder + "\\KorvenUpdater.exe"));

    // The badge and the banner show the state the check left.
    korven::testing::pumpMessages(3, 30);
    const Picture after = capture(editor, true);
    after.save("update_click_editor_after.png");
    EXPECT_EQ(after.pixel(1062, 33), 0x1c140au);  // the badge's "update available" fill
    EXPECT_EQ(after.pixel(5, 64), 0x0e1219u);     // the banner's band
    EXPECT_EQ(after.pixel(5, 51), 0xeab308u);     // its amber line
}

TEST_F(UpdateClickWindow, EscapeOnAnUpToDateResultDoesNothingMore) {
    // The same version and build as the installed ones, so the check ends in the up-to-date state.
    serveManifest("3.0.0", "20261121");
    clickBadge([&](HWND panel) { PostMessageW(panel, WM_KEYDOWN, VK_ESCAPE, 0); });
    ASSERT_TRUE(gPanelSeen);
    // Leaves time for a wrongly started download or updater to show itself before its absence is
    // checked.
    korven::testing::pumpMessages(10, 30);
    EXPECT_FALSE(fs::exists(log));
    EXPECT_FALSE(fs::exists(folder + "\\KorvenUpdater.exe"));
    EXPECT_TRUE(server.requests("/files/" + prefix + "/precompiled/").empty());
    const Picture after = capture(editor, true);
    EXPECT_EQ(after.pixel(1062, 33), 0x0b1412u);  // the badge's "up to date" fill
    EXPECT_NE(after.pixel(5, 51), 0xeab308u);     // no banner
}

}  // namespace
