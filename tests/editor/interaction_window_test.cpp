// The editor's input as a host delivers it: real window messages sent to the editor
// opened through the dispatcher, keys through effEditKeyDown, the program menu picked
// with keys posted to the menu. Checked through getParameter, the host callback's
// records and the crash vault file in a private APPDATA.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/loaded_plugin.h"
#include "test_host_window.h"
#include "window_cases.h"

namespace {

using korven::testhost::dispatch;
using korven::testhost::automations;
using korven::testhost::hostCalls;

HWND makeParent() { return korven::testing::makeHostWindow(L"Interaction test host"); }

// Five rounds with a 2 ms sleep in each by default, so messages that arrive shortly after the
// first pass still get handled.
void pump(int rounds = 5) { korven::testing::pumpMessages(rounds, 2); }

// Keys for the open program menu, posted from a timer that the menu's own loop runs.
int gMenuDownPresses = 0;
bool gMenuSeen = false;
// Fires every 50 ms until a menu is up. #32768 is the window class of Windows menus, so the lookup
// needs no handle from the editor.
void CALLBACK pickFromMenu(HWND, UINT, UINT_PTR id, DWORD) {
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (menu == nullptr || !IsWindowVisible(menu)) return;
    // Stopped before the keys go out, so a second tick cannot post them again. When no menu is
    // visible yet, the early return above leaves the timer running.
    KillTimer(nullptr, id);
    gMenuSeen = true;
    // Posted rather than sent: the menu's modal loop takes its keys from the message queue.
    for (int i = 0; i < gMenuDownPresses; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
}

// Each test gets its own plug-in instance, parent window, open editor and vault folder, so
// parameters start at their defaults and the vault file does not exist yet.
class InteractionWindowTest : public ::testing::Test {
public:  // the shared cases' driver works through these

    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        // The process id and test name keep concurrent runs apart; remove_all then clears what an
        // earlier run with the same id may have left.
        appData = std::filesystem::path(temp) /
                  ("korven_interaction_" + std::to_string(GetCurrentProcessId()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(appData);
        std::filesystem::create_directories(appData);
        // Set before the instance is created, so that the vault path resolves inside the private
        // folder.
        SetEnvironmentVariableW(L"APPDATA", appData.wstring().c_str());

        ASSERT_TRUE(korven::testhost::shippedPlugin().loaded());
        parent = makeParent();
        ASSERT_NE(parent, nullptr);
        effect = korven::testhost::shippedPlugin().create();
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 1);
        editor = FindWindowExW(parent, nullptr, L"KorvenTransientShaperV30Editor", nullptr);
        ASSERT_NE(editor, nullptr);
        pump();
        // Drops whatever was recorded while opening, so the tests count only the calls their own
        // input causes.
        hostCalls().clear();
    }
    // Runs even after a failed assertion in SetUp, hence the null checks. The instance closes
    // before its parent goes, because destroying the parent would also destroy the editor window
    // under a live instance.
    void TearDown() override {
        if (effect) dispatch(effect, vst::effClose);
        if (parent) DestroyWindow(parent);
        pump(2);
        // The error_code overload does not throw, so a file still held open cannot fail the test
        // during cleanup.
        std::error_code ignored;
        std::filesystem::remove_all(appData, ignored);
    }

    float param(int index) const { return effect->getParameter(effect, index); }
    std::filesystem::path vaultFile() const {
        return appData / "KorvenAudio" / "CrashVault" / "KorvenTransientShaper_session.chnk";
    }
    // A missing file reads as an empty string, which the shared cases use to check that nothing
    // was saved.
    std::string vaultText() const {
        std::ifstream in(vaultFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The window belongs to this thread, so SendMessageW runs its procedure directly and the
    // effects can be checked on return without pumping. x and y are client coordinates; each keeps
    // its low 16 bits, so a negative y survives as a signed word.
    LRESULT send(UINT message, WPARAM wParam, int x, int y) {
        return SendMessageW(editor, message, wParam, MAKELPARAM(x, y));
    }
    void click(int x, int y) {
        send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        send(WM_LBUTTONUP, 0, x, y);
    }
    // Unlike the button messages, WM_MOUSEWHEEL carries screen coordinates. The delta goes in the
    // high word as a signed 16-bit value: -120 becomes 0xFF88.
    LRESULT wheel(int x, int y, int delta) {
        POINT p{x, y};
        ClientToScreen(editor, &p);
        return SendMessageW(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(delta))),
                            MAKELPARAM(p.x, p.y));
    }
    // Returns 1 when the editor used the key and 0 when it is left to the host.
    intptr_t hostKey(int character, int key) { return dispatch(effect, vst::effEditKeyDown, character, key); }

    std::filesystem::path appData;
    HWND parent = nullptr;
    HWND editor = nullptr;
    vst::AEffect* effect = nullptr;
};

TEST_F(InteractionWindowTest, DragsAKnobAndSavesOnRelease) {
    send(WM_LBUTTONDOWN, MK_LBUTTON, 226, 296);  // PERIOD
    EXPECT_EQ(GetCapture(), editor);
    send(WM_MOUSEMOVE, MK_LBUTTON, 226, 256);
    // 40 pixels up at 0.00625 a pixel add 0.25.
    EXPECT_NEAR(param(2), 0.3043f + 0.25f, 1e-5f);
    EXPECT_FALSE(std::filesystem::exists(vaultFile())) << "a drag saves only when it ends";
    send(WM_MOUSEMOVE, MK_LBUTTON, 226, -900);  // far above the window while captured
    EXPECT_EQ(param(2), 1.0f);
    // Back at the first position the value is 0.5543 again, so it follows from the distance to the
    // press and not from the clamped 1.0.
    send(WM_MOUSEMOVE, MK_LBUTTON, 226, 256);
    send(WM_LBUTTONUP, 0, 226, 256);
    EXPECT_NE(GetCapture(), editor);
    const auto told = automations();
    // One record for each of the three moves; neither the press nor the release adds one.
    ASSERT_EQ(told.size(), 3u);
    for (const auto& c : told) EXPECT_EQ(c.index, 2);
    EXPECT_EQ(told[1].opt, 1.0f);
    EXPECT_NEAR(told[2].opt, 0.5543f, 1e-5f);
    const std::string saved = vaultText();
    EXPECT_EQ(saved.rfind("KORVENTSI_V1:0:", 0), 0u) << saved;
    EXPECT_NE(saved.find(",0.554300,"), std::string::npos) << saved;
}

// The cases both native windows share, through window messages sent to the editor.
class Win32Driver : public korven::windowcases::WindowDriver {
public:
    explicit Win32Driver(InteractionWindowTest& test) : t_(test) {}
    void click(int x, int y) override { t_.click(x, y); }
    // The order Windows uses for a real double click. The shared reset case expects a single
    // report in total, so the leading click must not report a change.
    void doubleClick(int x, int y) override {
        t_.click(x, y);  // down, up ...
        t_.send(WM_LBUTTONDBLCLK, MK_LBUTTON, x, y);  // ... and the double click
        t_.send(WM_LBUTTONUP, 0, x, y);
    }
    void rightClick(int x, int y) override {
        t_.send(WM_RBUTTONDOWN, MK_RBUTTON, x, y);
        t_.send(WM_RBUTTONUP, 0, x, y);
    }
    // 120 is WHEEL_DELTA, one notch.
    void wheel(int x, int y, bool up) override { t_.wheel(x, y, up ? 120 : -120); }
    float param(int index) override { return t_.param(index); }
    void setParam(int index, float value) override { t_.effect->setParameter(t_.effect, index, value); }
    std::vector<int> toldIndices() override { return korven::testhost::automatedIndices(); }
    // Clears host calls of every kind, not just the automation records.
    void clearTold() override { hostCalls().clear(); }
    std::string vaultText() override { return t_.vaultText(); }
    void removeVault() override { std::filesystem::remove(t_.vaultFile()); }

private:
    InteractionWindowTest& t_;
};

TEST_F(InteractionWindowTest, SegmentsTogglesAndBypass) {
    Win32Driver driver(*this);
    korven::windowcases::runSegmentsTogglesAndBypass(driver);
}

TEST_F(InteractionWindowTest, WheelStepsOverKnobsAndPassesElsewhere) {
    Win32Driver driver(*this);
    korven::windowcases::runWheelSteps(driver);
}

TEST_F(InteractionWindowTest, DoubleAndRightClickReset) {
    Win32Driver driver(*this);
    korven::windowcases::runResets(driver);
}

TEST_F(InteractionWindowTest, TypesThroughTheHostAndTheWindow) {
    EXPECT_EQ(hostKey('5', 0), 0) << "no knob aimed yet: the host keeps the key";
    click(914, 466);  // OUT GAIN
    EXPECT_EQ(GetFocus(), editor);
    EXPECT_EQ(hostKey('-', 0), 1);
    EXPECT_EQ(hostKey('.', 0), 1);
    EXPECT_EQ(hostKey('5', 0), 1);
    // Leaves only what Enter causes, since the value is committed there.
    hostCalls().clear();
    EXPECT_EQ(hostKey(0, vst::VKEY_RETURN), 1);
    // The knob spans -18 to +18 dB, so -0.5 dB is (-0.5 + 18) / 36, stored as 0.486111.
    EXPECT_FLOAT_EQ(param(4), 17.5f / 36.0f);
    const auto told = automations();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].index, 4);
    EXPECT_EQ(hostKey(0, vst::VKEY_RETURN), 0) << "Enter with nothing typed goes to the host";
    EXPECT_NE(vaultText().find(",0.486111,"), std::string::npos) << vaultText();

    // The same knob through the window's own keys: 1, 2, Enter gives +12 dB.
    send(WM_KEYDOWN, '1', 0, 0);
    // Sent straight to the window, these keys never pass TranslateMessage, so no WM_CHAR follows
    // and the editor has to read the digits from WM_KEYDOWN.
    send(WM_KEYDOWN, VK_NUMPAD2, 0, 0);
    send(WM_KEYDOWN, VK_RETURN, 0, 0);
    EXPECT_FLOAT_EQ(param(4), 30.0f / 36.0f);
}

TEST_F(InteractionWindowTest, PicksAProgramFromTheMenu) {
    effect->setParameter(effect, 11, 1.0f);  // Bypass on
    // The first Down selects item 0, so the ninth reaches item 8.
    gMenuDownPresses = 9;                    // from no selection to item 8
    gMenuSeen = false;
    // Must be started before the click, which blocks inside the menu's loop; that loop dispatches
    // the timer.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, pickFromMenu);
    ASSERT_NE(timer, 0u);
    send(WM_LBUTTONDOWN, MK_LBUTTON, 460, 25);  // the program name: returns when the menu closes
    // Needed when no menu appeared, as the callback then never stopped the timer.
    KillTimer(nullptr, timer);
    send(WM_LBUTTONUP, 0, 460, 25);
    ASSERT_TRUE(gMenuSeen);
    EXPECT_EQ(dispatch(effect, vst::effGetProgram), 8);
    char name[32] = {};
    dispatch(effect, vst::effGetProgramName, 0, 0, name);
    EXPECT_STREQ(name, "Brutal Drum Smack");
    // Loading the program overwrites the bypass set above.
    EXPECT_EQ(param(11), 0.0f);
    EXPECT_EQ(param(6), 1.0f);  // Punch "Brut4x"
    const auto told = automations();
    // Every parameter is reported once, in index order, with its new value. The direct
    // setParameter call adds no record.
    ASSERT_EQ(told.size(), 17u);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(told[i].index, i);
        EXPECT_EQ(told[i].opt, param(i)) << i;
    }
    EXPECT_EQ(vaultText().rfind("KORVENTSI_V1:8:", 0), 0u) << vaultText();
}

TEST_F(InteractionWindowTest, AmberDotTogglesCompactSize) {
    click(1098, 25);
    vst::ERect* rect = nullptr;
    dispatch(effect, vst::effEditGetRect, 0, 0, &rect);
    ASSERT_NE(rect, nullptr);
    // 0.8 of the full size: 1140 becomes 912 and 700 becomes 560.
    EXPECT_EQ(rect->right, 912);
    EXPECT_EQ(rect->bottom, 560);
    RECT client{};
    GetClientRect(editor, &client);
    EXPECT_EQ(client.right, 912);
    EXPECT_EQ(client.bottom, 560);
    bool sized = false;
    for (const auto& c : hostCalls())
        if (c.opcode == vst::audioMasterSizeWindow && c.index == 912 && c.value == 560) sized = true;
    EXPECT_TRUE(sized);

    // Compact: client (720, 400) is base (900, 500) on OUT GAIN; 40 pixels up are 50 units.
    send(WM_LBUTTONDOWN, MK_LBUTTON, 720, 400);
    send(WM_MOUSEMOVE, MK_LBUTTON, 720, 360);
    send(WM_LBUTTONUP, 0, 720, 360);
    // Drag distance counts in base units, so 40 / 0.8 = 50 and the value becomes 0.8125.
    EXPECT_NEAR(param(4), 0.5f + 50 * 0.00625f, 1e-5f);

    // Integer division gives client (878, 20).
    click(1098 * 4 / 5, 25 * 4 / 5);  // the amber dot again, at 0.8 scale
    // Read through the pointer fetched earlier, with no new effEditGetRect, so the plug-in must
    // update that same rectangle in place.
    EXPECT_EQ(rect->right, 1140);
    EXPECT_EQ(rect->bottom, 700);
}

}  // namespace
