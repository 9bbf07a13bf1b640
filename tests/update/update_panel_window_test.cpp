// The update panel as a real Win32 pop-up under Wine and Xvfb: its class, size and
// place, its picture (pixels checked, screenshots saved), and the answers to keys,
// clicks and closing. Run with --dpi N it first sets the prefix's LogPixels and runs
// itself again, so the panel opens at that DPI.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "editor/window_picture.h"
#include "native/win32/update_panel_win32.h"
#include "update/update_control.h"
#include "update/update_panel.h"

namespace {

using namespace KorvenUpdateShield;

// Goes only into the screenshot names. The scale the tests expect is read from the system by
// expectedScale, so a wrong label cannot change a check.
int gDpiLabel = 96;

// In design units at the panel's scale.
uint32_t designPixel(const korven::testing::WindowPicture& pic, float designX, float designY, float scale) {
    // Truncates like the lookup of a pixel in a row, so the sampled pixel is the one that contains
    // the scaled point.
    return pic.pixel(static_cast<int>(designX * scale), static_cast<int>(designY * scale));
}

// Copies what is on the screen, so the panel must be visible and already painted; onTick sees to
// that before it runs a step.
korven::testing::WindowPicture capture(HWND window) {
    return korven::testing::captureWindow(window, korven::testing::CaptureBy::ScreenCopy);
}

// What the test does once the panel is up; runs inside the panel's own loop.
std::function<void(HWND)> gStep;
// The timer belongs to no window, so the system picks its id, and KillTimer needs exactly that id.
UINT_PTR gTimer = 0;
int gTicks = 0;

// Called by the message loop of the panel itself, since ShowUpdatePanel does not return while the
// panel is open. It looks every 60 ms and gives up waiting after 100 ticks, about 6 seconds. The
// counter moves only while the panel is absent or hidden.
void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD) {
    HWND panel = FindWindowW(L"KorvenUpdatePanelModalCls", nullptr);
    if ((panel == nullptr || !IsWindowVisible(panel)) && ++gTicks < 100) return;
    // Stopped before the step runs, so that a step which handles messages or takes long cannot be
    // started a second time.
    KillTimer(nullptr, gTimer);
    // The step is skipped when no panel ever came, so the variables it should fill keep their
    // initial values and the checks after runPanel fail on them.
    if (panel == nullptr) return;
    // Let it paint once before anything is looked at.
    UpdateWindow(panel);
    // UpdateWindow makes the panel paint, but the result may take a moment to reach the screen
    // that capture reads.
    Sleep(150);
    gStep(panel);
}

// The step and the timer have to be in place first, because ShowUpdatePanel blocks until the panel
// is answered. Each step must therefore end by making the panel close, or the test hangs. Steps
// may capture the caller's locals by reference, as they run before this call returns.
int runPanel(UpdateState state, const UpdateStatus& status, std::function<void(HWND)> step, HWND owner = nullptr) {
    gStep = std::move(step);
    gTicks = 0;
    gTimer = SetTimer(nullptr, 0, 60, onTick);
    return korven::platform::ShowUpdatePanel(owner, status, state);
}

UpdateStatus statusOf(const std::string& latest, uint32_t build, const std::string& notes) {
    UpdateStatus s;
    s.productName = "KorvenTransientShaper";
    s.installedVersion = "3.0.0";
    s.installedBuild = 20261121;
    s.latestVersion = latest;
    s.latestBuild = build;
    s.releaseNotes = notes;
    return s;
}

// Repeats the measurement the panel should make for itself: the primary monitor's work area,
// without task bars, and the screen's horizontal dpi. No size is written into the tests, so they
// hold at whatever dpi the program was started with.
float expectedScale() {
    HMONITOR m = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(m, &info);
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(nullptr, dc);
    return computePanelScale(info.rcWork.right - info.rcWork.left, info.rcWork.bottom - info.rcWork.top, dpi);
}

// Rounds to the nearest pixel, so converting back can land one unit lower: 475 at 1.15 is 546.25,
// sent as 546, and 546 / 1.15 = 474.8 truncates to 474. The points used in the tests keep several
// units away from the edges for that reason.
LPARAM at(float x, float y, float scale) {
    return MAKELPARAM(static_cast<int>(x * scale + 0.5f), static_cast<int>(y * scale + 0.5f));
}

TEST(UpdatePanelWindow, PicturesOfTheThreeSituations) {
    struct Case {
        const char* name;
        UpdateState state;
        UpdateStatus status;
        uint32_t statusColour;
    };
    const Case cases[] = {
        {"available", UpdateAvailable, statusOf("3.1.0", 20270101, "Faster transient detector and a new Tape curve."),
         0xeab308},
        {"uptodate", UpToDate, statusOf("3.0.0", 20261121, ""), 0x2db987},
        {"failed", CheckFailed, statusOf("", 0, ""), 0x2db987},
    };
    const float scale = expectedScale();
    for (const Case& c : cases) {
        korven::testing::WindowPicture pic;
        RECT rect{};
        DWORD exStyle = 0;
        const int answer = runPanel(c.state, c.status, [&](HWND panel) {
            GetWindowRect(panel, &rect);
            exStyle = static_cast<DWORD>(GetWindowLongPtrW(panel, GWL_EXSTYLE));
            pic = capture(panel);
            // Posted, not sent: the panel handles the key only after this step has returned, so it
            // is not destroyed while the step still works with it.
            PostMessageW(panel, WM_KEYDOWN, VK_ESCAPE, 0);
        });
        EXPECT_EQ(answer, 2) << c.name;
        EXPECT_EQ(rect.right - rect.left, panelPixelWidth(scale)) << c.name;
        EXPECT_EQ(rect.bottom - rect.top, panelPixelHeight(scale)) << c.name;
        EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
        EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
        // Stops here when the picture has the wrong width, as it does when the step never ran,
        // because the pixel positions below are only meaningful at the full size.
        ASSERT_EQ(pic.width, panelPixelWidth(scale)) << c.name;
        pic.save(std::string("update_panel_") + c.name + "_" + std::to_string(gDpiLabel) + "dpi.png");
        EXPECT_EQ(designPixel(pic, 10, 200, scale), 0x080a0fu) << c.name;       // background
        EXPECT_EQ(designPixel(pic, 250, 40, scale), 0x10141bu) << c.name;       // header
        EXPECT_EQ(designPixel(pic, 23, 22, scale), c.statusColour) << c.name;   // status dot
        EXPECT_EQ(designPixel(pic, 25, 300, scale), 0x102c24u) << c.name;       // primary button
        EXPECT_EQ(designPixel(pic, 250, 300, scale), 0x12171fu) << c.name;      // portal button
        EXPECT_EQ(designPixel(pic, 470, 30, scale), 0x161b24u) << c.name;       // close box
        EXPECT_EQ(designPixel(pic, 25, 250, scale), 0x06080cu) << c.name;       // notes box
    }
}

TEST(UpdatePanelWindow, HoverLightsTheButtonUnderThePointer) {
    const float scale = expectedScale();
    korven::testing::WindowPicture pic;
    runPanel(UpdateAvailable, statusOf("3.1.0", 1, ""), [&](HWND panel) {
        // Sent, so the hover state is already changed when UpdateWindow repaints; a posted move
        // could still be waiting when the picture is taken.
        SendMessageW(panel, WM_MOUSEMOVE, 0, at(300, 288, scale));
        UpdateWindow(panel);
        Sleep(100);
        pic = capture(panel);
        PostMessageW(panel, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    ASSERT_GT(pic.width, 0);
    // Sampled near the button's left edge, away from the pointer at (300, 288) and the centred
    // part of the button, to show that the whole fill changes. The primary button, checked next,
    // must keep its plain colour.
    EXPECT_EQ(designPixel(pic, 250, 300, scale), 0x1c2430u);  // portal, hovered
    EXPECT_EQ(designPixel(pic, 25, 300, scale), 0x102c24u);   // primary, not
}

// Each case opens its own panel and delivers one message as the system would. Closing by key,
// button, close box or WM_CLOSE gives 2, so the caller has a single value for a refusal; Return
// and the primary button share 6.
TEST(UpdatePanelWindow, AnswersToKeysClicksAndClosing) {
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        float x, y;
        int answer;
    };
    const Case cases[] = {
        {"escape", WM_KEYDOWN, VK_ESCAPE, 0, 0, 2},     {"return", WM_KEYDOWN, VK_RETURN, 0, 0, 6},
        {"primary", WM_LBUTTONDOWN, MK_LBUTTON, 100, 290, 6}, {"portal", WM_LBUTTONDOWN, MK_LBUTTON, 300, 290, 7},
        {"close", WM_LBUTTONDOWN, MK_LBUTTON, 430, 290, 2},   {"closebox", WM_LBUTTONDOWN, MK_LBUTTON, 475, 22, 2},
        {"wm_close", WM_CLOSE, 0, 0, 0, 2},
    };
    const float scale = expectedScale();
    for (const Case& c : cases) {
        const int answer = runPanel(UpToDate, statusOf("3.0.0", 20261121, ""), [&](HWND panel) {
            // Only a mouse press carries a position; the key and close messages get 0.
            const LPARAM lp = c.message == WM_LBUTTONDOWN ? at(c.x, c.y, scale) : 0;
            PostMessageW(panel, c.message, c.wParam, lp);
        });
        EXPECT_EQ(answer, c.answer) << c.name;
        // The window must be gone when the call returns. onTick finds the panel by class name, so
        // a leftover one would be mistaken for the next case's panel.
        EXPECT_EQ(FindWindowW(L"KorvenUpdatePanelModalCls", nullptr), nullptr) << c.name;
    }
}

TEST(UpdatePanelWindow, APressBetweenButtonsOrAnotherKeyDoesNothing) {
    const float scale = expectedScale();
    bool stillOpen = false;
    const int answer = runPanel(UpToDate, statusOf("", 0, ""), [&](HWND panel) {
        // These are sent so that they are fully handled before IsWindow looks. x = 238 is in the
        // middle of the gap between the primary and portal buttons, which runs from 233 to 243.
        SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, at(238, 290, scale));
        SendMessageW(panel, WM_KEYDOWN, 'A', 0);
        stillOpen = IsWindow(panel) != 0;
        PostMessageW(panel, WM_KEYDOWN, VK_RETURN, 0);
    });
    EXPECT_TRUE(stillOpen);
    // The answer 6 comes from the Return posted last, which shows that the ignored press and key
    // left the panel able to answer.
    EXPECT_EQ(answer, 6);
}

// The fall-back when no panel can be made: a Yes/No/Cancel box with its texts.
TEST(UpdatePanelWindow, TheFallBackBoxAsksAndAnswers) {
    const std::string text = fallbackBoxText("KorvenTransientShaper", "3.0.0");
    struct Seen {
        std::string caption, body;
    };
    // The panel's answers 6, 7 and 2 are the same numbers as IDYES, IDNO and IDCANCEL, so callers
    // can treat the box and the panel alike.
    for (const auto& [command, answer] : {std::pair{IDYES, 6}, std::pair{IDNO, 7}, std::pair{IDCANCEL, 2}}) {
        Seen seen;
        // A timer callback is a plain function pointer, so the lambda below cannot capture
        // anything; statics are how it reaches this pass's data. Both are set again for each pass,
        // since current points to a local that lives for one pass only.
        static Seen* current = nullptr;
        static WPARAM reply = 0;
        current = &seen;
        reply = static_cast<WPARAM>(command);
        gTicks = 0;
        gTimer = SetTimer(nullptr, 0, 60, [](HWND, UINT, UINT_PTR, DWORD) {
            // #32770 is the window class of standard dialogs, message boxes included. The wait is
            // the same as in onTick, but without a pause for painting, as only texts are read.
            HWND box = FindWindowW(L"#32770", nullptr);
            if ((box == nullptr || !IsWindowVisible(box)) && ++gTicks < 100) return;
            KillTimer(nullptr, gTimer);
            if (box == nullptr) return;
            char buffer[1024] = {};
            GetWindowTextA(box, buffer, sizeof buffer);
            current->caption = buffer;
            // 0xFFFF is the id of the static control that holds a message box's text.
            GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
            current->body = buffer;
            // Answers the way a pressed button does, with its id in a WM_COMMAND, so no button
            // position is needed.
            PostMessageW(box, WM_COMMAND, reply, 0);
        });
        // Starts at a value that is no answer, so a callback that is never called, or called only
        // after askYesNoCancel returns, fails the check.
        int got = -1;
        korven::platform::nativeUpdateUi().askYesNoCancel(nullptr, text, kFallbackCaption,
                                                          [&](int given) { got = given; });
        EXPECT_EQ(got, answer) << "answered before the call returned";
        EXPECT_EQ(seen.caption, "Korven Audio Suite - Auto-Updater");
        std::string body = seen.body;
        // The box may give its line ends back as \r\n while the original text uses \n. Each
        // replacement shortens the string by one character, so the loop ends.
        for (size_t at; (at = body.find("\r\n")) != std::string::npos;) body.replace(at, 2, "\n");
        EXPECT_EQ(body, text);
        // MB_TOPMOST is passed, but Wine makes only system-modal boxes topmost, so the
        // flag cannot be seen here.
    }
}

// Window lists and screen readers name the panel by its title.
TEST(UpdatePanelWindow, CarriesItsTitle) {
    // Starts empty, so the comparison fails if the panel never appears.
    wchar_t title[64] = {};
    runPanel(UpToDate, statusOf("3.0.0", 20261121, ""), [&](HWND panel) {
        GetWindowTextW(panel, title, 64);
        PostMessageW(panel, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_STREQ(title, L"Korven Audio Suite Update Control");
}

// Centred on an editor at the top of the screen, the panel would stand partly above it,
// its header (the handle it is dragged by) cut: it opens inside the work area instead.
TEST(UpdatePanelWindow, OpensInsideTheWorkAreaOfItsOwnersMonitor) {
    // A borderless window 80 pixels high at the very top. At scale 1 the panel centred on it would
    // start at (80 - 326) / 2 = -123, so its top has to be moved down to the work area.
    HWND owner = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"editor", WS_POPUP | WS_VISIBLE, 400, 0, 300, 80,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &info));
    const RECT work = info.rcWork;
    RECT rect{};
    runPanel(UpToDate, statusOf("3.0.0", 20261121, ""), [&](HWND panel) {
        GetWindowRect(panel, &rect);
        PostMessageW(panel, WM_KEYDOWN, VK_ESCAPE, 0);
    }, owner);
    // Destroyed only after the panel has closed: destroying an owner also destroys the windows it
    // owns.
    DestroyWindow(owner);
    EXPECT_EQ(rect.top, work.top);
    EXPECT_GE(rect.left, work.left);
    EXPECT_LE(rect.bottom, work.bottom);
    // Only the vertical position is corrected. At scale 1 the left edge is 400 + (300 - 500) / 2 =
    // 300, which needs no shift as long as the work area contains it.
    EXPECT_EQ(rect.left, 400 + (300 - (rect.right - rect.left)) / 2) << "still centred across the editor";
}

// A given window comes back unchanged; the desktop window serves here simply as a valid handle.
// Without one, the thread's active window is expected, and the foreground window only if the
// thread has none.
TEST(UpdatePanelWindow, TheOwnerIsTheEditorElseTheActiveOrForegroundWindow) {
    auto& ui = korven::platform::nativeUpdateUi();
    const auto editor = reinterpret_cast<korven::platform::NativeWindow>(GetDesktopWindow());
    EXPECT_EQ(ui.owner(editor), editor);
    HWND active = GetActiveWindow();
    EXPECT_EQ(ui.owner(nullptr), active != nullptr ? active : GetForegroundWindow());
}

// Runs this program again after the prefix's DPI is set, since Wine reads it at start.
int runAtDpi(int dpi, int argc, char** argv) {
    HKEY key = nullptr;
    // Opens the key or creates it if absent. A failure returns 3 and a failed start of the child
    // 4.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return 3;
    }
    const DWORD value = static_cast<DWORD>(dpi);
    RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
    // The child gets --child-dpi, not --dpi; with the latter it would start itself again without
    // end.
    std::string command = "\"" + std::string(argv[0]) + "\" --child-dpi " + std::to_string(dpi);
    for (int i = 1; i < argc; ++i) {
        // Leaves out --dpi and the value after it and passes on the rest, each in quotes so that
        // spaces survive. Thus "--dpi 144 --gtest_filter=X" reaches the child as --child-dpi 144
        // "--gtest_filter=X".
        if (std::string(argv[i]).rfind("--dpi", 0) != 0 && (i == 0 || std::string(argv[i - 1]) != "--dpi")) {
            command += " \"" + std::string(argv[i]) + "\"";
        }
    }
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 4;
    WaitForSingleObject(pi.hProcess, INFINITE);
    // Starts as a failure, so the run does not count as passed if the exit code cannot be read.
    // The child's own code becomes this program's, which carries its test result to whoever
    // started it.
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return static_cast<int>(code);
}

}  // namespace

// The options are read before GoogleTest starts, because with --dpi this process runs no tests
// itself and only hands on the child's result. The bound i + 1 < argc means an option given last,
// without a value, is ignored.
int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--dpi") return runAtDpi(std::stoi(argv[i + 1]), argc, argv);
        if (std::string(argv[i]) == "--child-dpi") gDpiLabel = std::stoi(argv[i + 1]);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
