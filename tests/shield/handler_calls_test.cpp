// (Linux) The fault handler keeps to async-signal-safe calls: a fault can arrive while
// another thread of the host holds the C library's time-zone or heap lock, and a handler
// that then takes it never returns. Seen through the spy; the entry's time must still be
// the local time.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "libc_spy.h"
#include "platform/fault_guard.h"
#include "shield/host_shield.h"
#include "shield_support.h"

namespace korven::shieldtest {
namespace {

volatile uintptr_t gBadAddress = 0x40;

std::string localTimeText() {
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    char text[32];
    strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

TEST(FaultHandler, TakesNoTimeZoneOrHeapLockAndStillWritesTheLocalTime) {
    // Five and a half hours east, so a time written in UTC or with a whole-hour error shows.
    setenv("TZ", "IST-5:30", 1);
    platform::prepareLocalTime(time(nullptr));  // as the plug-in does when it loads
    TempUserFolder folder;
    shield::guarded(shield::Component::GetParameter, [] {});  // setting up may use them
    spy::takeCallsInSignalHandler();

    const std::string before = localTimeText();
    const bool clean =
        shield::guarded(shield::Component::WndProc, [] { *reinterpret_cast<volatile int*>(gBadAddress) = 1; });
    const std::string after = localTimeText();
    EXPECT_FALSE(clean);
    EXPECT_EQ(spy::takeCallsInSignalHandler(), std::vector<std::string>{});

    const std::vector<LogEntry> log = readLog(folder.logPath());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].component, "WndProc");
    const std::string written = readBytes(folder.logPath()).substr(1, 19);
    EXPECT_GE(written, before);
    EXPECT_LE(written, after);
}

}  // namespace
}  // namespace korven::shieldtest
