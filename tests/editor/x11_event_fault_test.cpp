// The X11 editor's event handlers under each kind of fault, through the fault-injection
// build of the plug-in opened in a parent window of our own client: one well-formed log
// entry names "WndProc", the editor stays open and handles the next events, and the
// instance is not tripped. The Linux twin of the window-procedure fault test.
#include <gtest/gtest.h>

#include "shield/shield_support.h"
#include "support/loaded_plugin.h"
#include "x11_test_host.h"  // Xlib last: its macros clash with the plug-in's names

#include <ostream>
#include <vector>

namespace korven::shieldtest {
namespace {

using testhost::dispatch;
using x11test::expectLayout;
using x11test::framePixelsDiffering;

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
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

class X11EventFault : public ::testing::TestWithParam<KindCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(faultPlugin().loaded()) << KORVEN_FAULT_PLUGIN_PATH;
        ASSERT_TRUE(host.connected()) << "no X display";
        effect = faultPlugin().create();
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, host.parentHandle()), 1);
        host.idle(effect);
    }
    void TearDown() override {
        disarmAll();
        if (effect) dispatch(effect, vst::effClose);
    }

    TempUserFolder folder;
    x11test::X11TestHost host;
    vst::AEffect* effect = nullptr;
};

TEST_P(X11EventFault, OneEventIsDroppedAndTheEditorGoesOn) {
    const Window editor = host.editor();
    ASSERT_NE(editor, 0u);
    arm(FaultSite::WndProc, GetParam().kind);
    host.click(editor, 1000, 640);  // the status line: no control, so nothing changes either way
    host.idle(effect, 80);          // the press, the release or a tick takes the fault
    const std::vector<LogEntry> entries = readLog(folder.logPath());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].component, "WndProc");
    EXPECT_EQ(entries[0].exception, GetParam().text);
    EXPECT_EQ(entries[0].threadId, testThreadId());
    EXPECT_FALSE(command(effect, shield::kFaultTestShieldTripped) == 1);

    // Open still, and handling what comes next.
    EXPECT_EQ(host.editor(), editor);
    host.click(editor, 246, 132);  // speed "SLOW"
    host.idle(effect);
    EXPECT_EQ(effect->getParameter(effect, 1), 1.0f);
    const x11test::Picture pic = host.capture(effect, editor);
    EXPECT_EQ(x11test::framePixelsDiffering(effect, pic), 0);
    EXPECT_EQ(readLog(folder.logPath()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, X11EventFault, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korven::shieldtest
