// The editor's window procedure under each kind of fault, through the fault-injection
// build of the plug-in opened in a parent window: the faulting message is answered as
// the default window procedure answers it, one well-formed log entry names "WndProc",
// the window goes on handling the next messages, and the instance is not tripped.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "shield/shield_support.h"
#include "support/loaded_plugin.h"
#include "test_host_window.h"

namespace korven::shieldtest {
namespace {

using testhost::dispatch;

constexpr wchar_t kEditorClass[] = L"KorvenTransientShaperV30Editor";
constexpr uint32_t kUnpainted = 0x00FF00FF;  // no colour of the editor's picture

struct KindCase {
    FaultKind kind;
    const char* name;
    const char* text;
};

const KindCase kKinds[] = {
    {FaultKind::AccessViolation, "AccessViolation", "0xC0000005 (EXCEPTION_ACCESS_VIOLATION)"},
    {FaultKind::IntDivideByZero, "IntDivideByZero", "0xC0000094 (INT_DIVIDE_BY_ZERO)"},
    {FaultKind::StackOverflow, "StackOverflow", "0xC00000FD (STACK_OVERFLOW)"},
    {FaultKind::CppException, "CppException", "0xE06D7363 (CPP_EXCEPTION)"},
    {FaultKind::IllegalInstruction, "IllegalInstruction", "0xC000001D (ILLEGAL_INSTRUCTION)"},
    {FaultKind::UnlistedCode, "UnlistedCode", "UNKNOWN_EXCEPTION"},
};

// The messages sent while the fault is armed. The editor answers WM_ERASEBKGND with 1
// itself, while the default procedure (the class has no background brush) answers 0;
// WM_NCHITTEST is left to the default procedure, whose answer is not 0. Between them
// they tell the default procedure's answer from the editor's own and from a plain 0.
struct MessageCase {
    UINT message;
    const char* name;
};

const MessageCase kMessages[] = {
    {WM_ERASEBKGND, "EraseBackground"},
    {WM_TIMER, "Timer"},
    {WM_MOUSEMOVE, "MouseMove"},
    {WM_NCHITTEST, "HitTest"},
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }
void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

HWND makeParent() { return korven::testing::makeHostWindow(L"Window procedure fault test host"); }

void pump(int rounds = 5) { korven::testing::pumpMessages(rounds, 2); }

int editorCount(HWND parent) {
    int n = 0;
    for (HWND w = FindWindowExW(parent, nullptr, kEditorClass, nullptr); w;
         w = FindWindowExW(parent, w, kEditorClass, nullptr)) {
        ++n;
    }
    return n;
}

// A memory device context with a 32-bit top-down DIB, filled with kUnpainted.
class Surface {
public:
    Surface(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ReleaseDC(nullptr, screen);
        bits_ = static_cast<uint32_t*>(bits);
        if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
        if (bits_) {
            for (size_t i = 0; i < size(); ++i) bits_[i] = kUnpainted;
        }
    }
    ~Surface() {
        if (old_) SelectObject(dc_, old_);
        if (bitmap_) DeleteObject(bitmap_);
        if (dc_) DeleteDC(dc_);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    bool valid() const { return dc_ && bitmap_ && bits_; }
    HDC dc() const { return dc_; }
    size_t size() const { return static_cast<size_t>(width_) * height_; }
    uint32_t at(int x, int y) const {
        GdiFlush();
        return bits_[static_cast<size_t>(y) * width_ + x] & 0x00FFFFFF;
    }
    size_t unpainted() const {
        GdiFlush();
        size_t n = 0;
        for (size_t i = 0; i < size(); ++i)
            if ((bits_[i] & 0x00FFFFFF) == kUnpainted) ++n;
        return n;
    }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// A train of clicks, which the shaper changes when it processes them with Trans up.
struct Block {
    std::vector<float> inL = std::vector<float>(256), inR = std::vector<float>(256);
    std::vector<float> outL, outR;
    Block() {
        for (size_t i = 0; i < inL.size(); ++i) {
            inL[i] = (i % 32 == 0) ? 0.9f : 0.05f * std::sin(0.2f * static_cast<float>(i));
            inR[i] = 0.7f * inL[i];
        }
    }
    void run(vst::AEffect* e) {
        outL.assign(inL.size(), 3.0f);
        outR.assign(inR.size(), 3.0f);
        float* inputs[2] = {inL.data(), inR.data()};
        float* outputs[2] = {outL.data(), outR.data()};
        e->processReplacing(e, inputs, outputs, static_cast<int32_t>(inL.size()));
    }
};

using Case = std::tuple<KindCase, MessageCase>;

class WndProcFault : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(faultPlugin().loaded()) << KORVEN_FAULT_PLUGIN_PATH;
        // One host window for all tests: Wine takes seconds to destroy a top-level window.
        if (parent == nullptr || !IsWindow(parent)) parent = makeParent();
        ASSERT_NE(parent, nullptr);
        effect = faultPlugin().create();
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, parent), 1);
        pump();
        ASSERT_EQ(editorCount(parent), 1);
        editor = FindWindowExW(parent, nullptr, kEditorClass, nullptr);
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override {
        disarmAll();
        if (effect) dispatch(effect, vst::effClose);
        pump(2);
        EXPECT_EQ(editorCount(parent), 0);
    }

    const KindCase& kind() const { return std::get<0>(GetParam()); }
    const MessageCase& message() const { return std::get<1>(GetParam()); }
    bool tripped() { return command(effect, shield::kFaultTestShieldTripped) == 1; }

    // The client area as WM_PRINTCLIENT paints it: no pixel left unpainted, and the
    // background gradient's colour left of the first panel.
    void expectPaints() {
        RECT client{};
        ASSERT_TRUE(GetClientRect(editor, &client));
        ASSERT_EQ(client.right, 1140);
        ASSERT_EQ(client.bottom, 700);
        Surface picture(client.right, client.bottom);
        ASSERT_TRUE(picture.valid());
        EXPECT_EQ(SendMessageW(editor, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture.dc()), PRF_CLIENT), 0);
        EXPECT_EQ(picture.unpainted(), 0u);
        const uint32_t background = picture.at(6, 120);
        EXPECT_LT((background >> 16) & 0xFF, 16u);
        EXPECT_NEAR(static_cast<int>(background & 0xFF), 0x11 - 6 * 120 / 700, 3);
    }

    TempUserFolder folder;
    static inline HWND parent = nullptr;
    vst::AEffect* effect = nullptr;
    HWND editor = nullptr;
};

TEST_P(WndProcFault, AnswersAsTheDefaultProcedureAndTheWindowGoesOn) {
    const UINT msg = message().message;
    Surface erased(64, 64);  // the device context WM_ERASEBKGND carries
    ASSERT_TRUE(erased.valid());
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT normal = 0;
    if (msg == WM_ERASEBKGND) {
        wParam = reinterpret_cast<WPARAM>(erased.dc());
        normal = 1;
    } else if (msg == WM_TIMER) {
        wParam = 1;  // the editor's own timer
    } else if (msg == WM_NCHITTEST) {
        POINT at{300, 300};
        ClientToScreen(editor, &at);
        lParam = MAKELPARAM(at.x, at.y);
    } else {
        lParam = MAKELPARAM(300, 300);
    }
    const LRESULT byDefault = DefWindowProcW(editor, msg, wParam, lParam);
    if (msg == WM_ERASEBKGND) {
        ASSERT_NE(byDefault, normal);
    }
    if (msg == WM_NCHITTEST) {
        ASSERT_EQ(byDefault, HTCLIENT);
        normal = byDefault;
    }

    // Handled normally before, and nothing logged.
    EXPECT_EQ(SendMessageW(editor, msg, wParam, lParam), normal);
    EXPECT_FALSE(fileExists(folder.logPath()));

    arm(FaultSite::WndProc, kind().kind);
    EXPECT_EQ(SendMessageW(editor, msg, wParam, lParam), byDefault);

    // One entry, from this thread, which is the window's.
    const std::vector<LogEntry> entries = readLog(folder.logPath());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].component, "WndProc");
    EXPECT_EQ(entries[0].exception, kind().text);
    EXPECT_EQ(entries[0].threadId, static_cast<uint64_t>(GetCurrentThreadId()));

    // The window is still there and handles the next messages itself.
    EXPECT_TRUE(IsWindow(editor));
    EXPECT_EQ(FindWindowExW(parent, nullptr, kEditorClass, nullptr), editor);
    EXPECT_EQ(SendMessageW(editor, msg, wParam, lParam), normal);
    expectPaints();
    pump();
    EXPECT_TRUE(IsWindow(editor));
    EXPECT_EQ(readLog(folder.logPath()).size(), 1u);

    // Not tripped: the audio is processed, exactly as by an instance that never faulted.
    EXPECT_FALSE(tripped());
    effect->setParameter(effect, 0, 1.0f);  // Trans fully up
    Block faulted;
    faulted.run(effect);
    EXPECT_NE(faulted.outL, faulted.inL);
    EXPECT_FALSE(tripped());
    vst::AEffect* control = faultPlugin().create();
    ASSERT_NE(control, nullptr);
    control->setParameter(control, 0, 1.0f);
    Block clean;
    clean.run(control);
    dispatch(control, vst::effClose);
    EXPECT_EQ(faulted.outL, clean.outL);
    EXPECT_EQ(faulted.outR, clean.outR);
    EXPECT_EQ(readLog(folder.logPath()).size(), 1u);
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(KindsAndMessages, WndProcFault,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kMessages)), caseName);

}  // namespace
}  // namespace korven::shieldtest
