// "FEEDBACK" clicked in the real editor window of the shipped DLL, under Wine and Xvfb:
// the report files appear in the prefix's own per-user folder, the clipboard holds the
// summary, the confirmation box is found, its text read and answered No, and the editor
// goes on taking input afterwards.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/loaded_plugin.h"
#include "png_writer.h"
#include "test_host_window.h"

namespace {

namespace fs = std::filesystem;
using korven::testhost::dispatch;

// One long test clicks the button in the loaded plugin and follows the report from place to place.
// The click is sent, not posted, so it returns only after the box is closed; a timer set
// beforehand answers the box and leaves what it saw in gBox. The id, timestamp and state are then
// taken from the report itself, because the real clock makes them unknown beforehand, and the log
// row, screenshot, clipboard and box text have to agree with them.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Empty when the folder cannot be found. The test must stop on that before it cleans up, since the
// paths it deletes would otherwise be relative to the current directory.
std::string shellAppData() {
    char buffer[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer))) return {};
    return buffer;
}

std::string clipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return "<clipboard busy>";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            text = bytes;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// The first call only measures, the second fills the string. Passing the length keeps the
// terminating zero out of the count. UTF-8 lets the check marks and bullets of the box compare
// equal to the test's literals.
std::string narrowFromWide(const std::wstring& wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// What the box watcher saw while the box was open; filled on the UI thread by a timer
// that runs inside the box's own message loop.
struct BoxSeen {
    bool found = false;
    std::string caption;
    std::string text;
    std::string clipboard;
    bool reportOnDisk = false;
    // The only input, set by the test before the timer starts. A timer callback gets no pointer
    // from its caller, hence the global.
    std::string reportsFolder;
    int ticks = 0;
} gBox;

// Until the box is visible, each tick returns at once and the next one tries again. Once the box
// is found the timer is stopped first, so the work below is done a single time.
void CALLBACK answerTheBox(HWND, UINT, UINT_PTR id, DWORD) {
    if (++gBox.ticks > 2000) KillTimer(nullptr, id);  // about 20 s: give up, the test fails
    HWND box = FindWindowW(L"#32770", L"Korven Feedback Shield");
    if (box == nullptr || !IsWindowVisible(box)) return;
    KillTimer(nullptr, id);
    gBox.found = true;
    wchar_t caption[128] = {};
    GetWindowTextW(box, caption, 128);
    gBox.caption = narrowFromWide(caption);
    wchar_t text[4096] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 4096);
    gBox.text = narrowFromWide(text);
    gBox.clipboard = clipboardText();
    // This iterator throws when the folder is missing, which is why the test creates it before the
    // click. Looking now, with the box still open, proves that the file came first.
    for (const auto& entry : fs::directory_iterator(gBox.reportsFolder)) {
        if (entry.path().extension() == ".json") gBox.reportOnDisk = true;
    }
    // No: the button's own click, as a user's.
    SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDNO)));
}

// The one member line of the JSON report, without its key and the trailing comma.
std::string member(const std::string& json, const std::string& key) {
    // The key is found by its exact layout: two spaces of indent and a space after the colon. The
    // state is compact, so a key inside it, such as plugin, does not match. The value keeps its
    // quotes and escapes.
    const std::string start = "  \"" + key + "\": ";
    const size_t at = json.find(start);
    if (at == std::string::npos) return "<missing " + key + ">";
    const size_t from = at + start.size();
    std::string value = json.substr(from, json.find("\r\n", from) - from);
    if (!value.empty() && value.back() == ',') value.pop_back();
    return value;
}

// Takes off the outer quotes and undoes no escape. The size test keeps a lone quote from making
// size() - 2 wrap around; the marker for a missing key passes through and shows in the failure.
std::string unquoted(const std::string& value) {
    return value.size() >= 2 && value.front() == '"' ? value.substr(1, value.size() - 2) : value;
}

// The casts to uint8_t matter where char is signed: the height 700 is stored as BC 02 00 00, and
// BC would otherwise count as -68 instead of 188. With them, 188 + 2 x 256 = 700.
uint32_t le32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

TEST(FeedbackWindow, ClickWritesTheReportFillsTheClipboardAndAsks) {
    const std::string appData = shellAppData();
    ASSERT_FALSE(appData.empty());
    const fs::path korvenFolder = fs::path(appData) / "KorvenAudio";
    const fs::path root = korvenFolder / "Feedback";
    std::error_code ignored;
    fs::remove_all(root, ignored);  // the prefix is kept between runs
    fs::remove(korvenFolder / "feedback_cooldown.dat", ignored);
    fs::remove(korvenFolder / "settings.ini", ignored);  // no relay: nothing is sent
    fs::create_directories(root / "reports");
    gBox = {};
    gBox.reportsFolder = (root / "reports").string();

    ASSERT_TRUE(korven::testhost::shippedPlugin().loaded());
    HWND parent = korven::testing::makeHostWindow(L"Feedback test host");
    ASSERT_NE(parent, nullptr);
    vst::AEffect* effect = korven::testhost::shippedPlugin().create();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 1);
    HWND editor = FindWindowExW(parent, nullptr, L"KorvenTransientShaperV30Editor", nullptr);
    ASSERT_NE(editor, nullptr);
    korven::testing::pumpMessages(20, 5);  // painted at least once: the frame exists

    // Without a window the timer gets an id of its own, and its callback is run by whichever
    // message loop is active on this thread. It has to be set before the click, since the
    // button-up message does not return until the box is answered.
    SetTimer(nullptr, 0, 10, answerTheBox);
    SendMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(722, 25));  // "FEEDBACK"
    SendMessageW(editor, WM_LBUTTONUP, 0, MAKELPARAM(722, 25));

    ASSERT_TRUE(gBox.found) << "no confirmation box appeared";
    EXPECT_EQ(gBox.caption, "Korven Feedback Shield");
    EXPECT_TRUE(gBox.reportOnDisk) << "the report is written before the box is shown";

    std::vector<fs::path> reports;
    for (const auto& entry : fs::directory_iterator(root / "reports")) reports.push_back(entry.path());
    ASSERT_EQ(reports.size(), 1u);
    const std::string id = reports[0].stem().string();
    EXPECT_EQ(id.rfind("KorvenTransientShaper_", 0), 0u) << id;
    const std::string json = readAll(reports[0]);
    EXPECT_EQ(unquoted(member(json, "id")), id);
    EXPECT_EQ(unquoted(member(json, "screenshot")), "screenshots/" + id + ".bmp");
    EXPECT_EQ(unquoted(member(json, "host_shield_log")), "None (Zero Faults)");
    const std::string state = member(json, "state");
    EXPECT_EQ(state.rfind("{\"plugin\":\"KorvenTransientShaper\",\"version\":\"3.0.0\",\"sampleRate\":44100", 0), 0u)
        << state;
    const std::string timestamp = unquoted(member(json, "timestamp"));

    const std::string log = readAll(root / "FEEDBACK_LOG.md");
    EXPECT_EQ(log, "| " + timestamp + " | **KorvenTransientShaper** v3.0.0 | `BUG REPORT` | Diagnostics snapshot captured | [screenshots/" +
                       id + ".bmp](screenshots/" + id + ".bmp) | [View JSON](reports/" + id + ".json) |\r\n");

    // The screenshot is the editor's frame at its pixel size.
    const std::string bmp = readAll(root / "screenshots" / (id + ".bmp"));
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(le32(bmp, 18), 1140u);
    EXPECT_EQ(le32(bmp, 22), 700u);
    // A row is 1140 x 3 = 3420 bytes, already a multiple of 4, so no padding is added and the
    // reads below can step from row to row without it.
    EXPECT_EQ(bmp.size(), 54u + 1140u * 3u * 700u);
    {
        // For a human look: the BMP as PNG beside the test.
        std::vector<uint8_t> rgb;
        // The file stores the bottom row first and blue before red, so the rows are walked
        // backwards and the bytes swapped to give top-down RGB.
        for (int y = 699; y >= 0; --y) {
            for (int x = 0; x < 1140; ++x) {
                const size_t at = 54 + (static_cast<size_t>(y) * 1140 + x) * 3;
                rgb.push_back(static_cast<uint8_t>(bmp[at + 2]));
                rgb.push_back(static_cast<uint8_t>(bmp[at + 1]));
                rgb.push_back(static_cast<uint8_t>(bmp[at]));
            }
        }
        korven::testing::writePng("feedback_screenshot.png", 1140, 700, rgb);
        // The header band is painted, not black: the picture is the real frame.
        const size_t headerPixel = 54 + (static_cast<size_t>(699 - 25) * 1140 + 722) * 3;
        // The point clicked above: 25 pixels below the top is row 699 - 25 = 674 of the file.
        EXPECT_NE(bmp.substr(headerPixel, 3), std::string(3, '\0'));
    }

    const std::string jsonPath = reports[0].string();
    const std::string summary = "### Korven Audio Diagnostic Report (`" + id +
                                "`)\n- **Plugin**: KorvenTransientShaper v3.0.0\n- **Timestamp**: " + timestamp +
                                "\n- **Host**: VST2 Host\n- **Local Report File**: `" + jsonPath +
                                "`\n- **Host Shield Log**: `None (Zero Faults)`\n\n**Describe what happened:**\n(Write a "
                                "brief note here)\n\n<details><summary>Telemetry State Snapshot</summary>\n\n```json\n" +
                                state + "\n```\n</details>\n";
    EXPECT_EQ(gBox.clipboard, summary);
    EXPECT_EQ(clipboardText(), summary) << "No leaves the clipboard as it was";

    EXPECT_EQ(gBox.text,
              "KORVEN AUDIO // DIAGNOSTICS & FEEDBACK SHIELD\n\n\u2713 Full plugin state, telemetry & UI screenshot "
              "captured!\n\u2713 Diagnostic summary COPIED TO CLIPBOARD (Ctrl+V ready)!\n\u2022 Diagnostics saved "
              "locally & ready to paste anywhere with Ctrl+V. Nothing is sent to Korven Audio Engineering.\n\u2022 "
              "Report ID: " + id +
                  "\n\u2022 Saved to:  %APPDATA%\\KorvenAudio\\Feedback\\reports\\" + id +
                  ".json\n\nOpen your local Reports folder now?\n\u2022 [YES] : Open Local Reports Folder\n\u2022 "
                  "[NO]  : Return to DAW");
    EXPECT_FALSE(fs::exists(korvenFolder / "feedback_cooldown.dat")) << "no relay, no post: the twelve hours stay unused";

    // The editor goes on: the box is gone and a knob still takes a drag.
    EXPECT_EQ(FindWindowW(L"#32770", L"Korven Feedback Shield"), nullptr);
    korven::testing::pumpMessages(5, 5);
    ASSERT_TRUE(IsWindow(editor));
    // The upward drag of 40 pixels adds a quarter of the range, so the value has to start at 0.75
    // or below, as a parameter ends at 1.
    const float before = effect->getParameter(effect, 2);
    SendMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(226, 296));  // PERIOD
    SendMessageW(editor, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(226, 256));
    SendMessageW(editor, WM_LBUTTONUP, 0, MAKELPARAM(226, 256));
    EXPECT_NEAR(effect->getParameter(effect, 2), before + 0.25f, 1e-5f);

    dispatch(effect, vst::effClose);
    DestroyWindow(parent);
    korven::testing::pumpMessages(2, 5);
}

}  // namespace
