// The guard, the exception table and the entry format, linked in directly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/fault_guard.h"
#include "platform/file_lock.h"
#include "shield/exception_names.h"
#include "shield/fault_log.h"
#include "shield/host_shield.h"
#include "shield_support.h"

#include <xmmintrin.h>

#if !defined(_WIN32)
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace korven::shieldtest {
namespace {

using shield::Component;

// Compares whole strings, since the log prints them as they are. The last three rows, 0 among
// them, are codes without an entry and give the bare word, with no number in front.
TEST(ExceptionNames, EveryListedCodeHasItsTextAndOthersAreUnknown) {
    struct Case {
        uint32_t code;
        const char* text;
    };
    const Case cases[] = {
        {0x80000002u, "0x80000002 (DATATYPE_MISALIGNMENT)"}, {0x80000003u, "0x80000003 (BREAKPOINT)"},
        {0x80000004u, "0x80000004 (SINGLE_STEP)"},           {0xC0000005u, "0xC0000005 (EXCEPTION_ACCESS_VIOLATION)"},
        {0xC0000006u, "0xC0000006 (IN_PAGE_ERROR)"},         {0xC000001Du, "0xC000001D (ILLEGAL_INSTRUCTION)"},
        {0xC0000025u, "0xC0000025 (NONCONTINUABLE_EXCEPTION)"}, {0xC000008Cu, "0xC000008C (ARRAY_BOUNDS_EXCEEDED)"},
        {0xC000008Du, "0xC000008D (FLT_DENORMAL_OPERAND)"},  {0xC000008Eu, "0xC000008E (FLT_DIVIDE_BY_ZERO)"},
        {0xC000008Fu, "0xC000008F (FLT_INEXACT_RESULT)"},    {0xC0000090u, "0xC0000090 (FLT_INVALID_OPERATION)"},
        {0xC0000091u, "0xC0000091 (FLT_OVERFLOW)"},          {0xC0000092u, "0xC0000092 (FLT_STACK_CHECK)"},
        {0xC0000093u, "0xC0000093 (FLT_UNDERFLOW)"},         {0xC0000094u, "0xC0000094 (INT_DIVIDE_BY_ZERO)"},
        {0xC0000095u, "0xC0000095 (INT_OVERFLOW)"},          {0xC0000096u, "0xC0000096 (PRIV_INSTRUCTION)"},
        {0xC00000FDu, "0xC00000FD (STACK_OVERFLOW)"},        {0xE06D7363u, "0xE06D7363 (CPP_EXCEPTION)"},
        {0xC0000409u, "UNKNOWN_EXCEPTION"},                  {0x20474343u, "UNKNOWN_EXCEPTION"},
        {0u, "UNKNOWN_EXCEPTION"},
    };
    for (const Case& c : cases) EXPECT_STREQ(shield::exceptionText(c.code), c.text) << std::hex << c.code;
}

// The entry, as the C formats of the log give it.
std::string expectedEntry(const char* time, const char* component, const char* exception, unsigned long long address,
                          unsigned long thread, const char* end) {
    // Spells the format out a second time, apart from formatShieldLogEntry, so a change there
    // shows up here. The address has sixteen upper-case digits: 0x7FFA12B4C0DE prints as
    // 0x00007FFA12B4C0DE. The thread appears in both bases, 48879 as 48879 (0xBEEF). The two ends
    // after the last line leave an empty line between entries.
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer,
                  "[%s] [KORVEN HOST SHIELD ACTIVE]%s  Plugin:    %s%s  Component: %s%s  Exception: %s%s"
                  "  Address:   0x%016llX%s  Thread ID: %lu (0x%lX)%s"
                  "  Action:    DAW SHIELDED. Auto-bypassed cleanly without host crash.%s%s",
                  time, end, "KorvenTransientShaper", end, component, end, exception, end, address, end, thread, thread,
                  end, end, end);
    return buffer;
}

TEST(FaultLogEntry, MatchesTheLogFormatWithEitherLineEnd) {
    // Single-digit fields show the zero padding: month 3, day 7 and 9:05:01 become 2026-03-07
    // 09:05:01.
    const platform::LocalTime time{2026, 3, 7, 9, 5, 1};
    for (const char* end : {"\n", "\r\n"}) {
        char out[1024];
        const size_t length = shield::formatShieldLogEntry(out, sizeof out, time, "SetParameter", 0xC0000094u,
                                                           reinterpret_cast<const void*>(0x7FFA12B4C0DEull), 48879, end);
        // The string is built from the returned length, so that length must count the text alone,
        // without a terminator.
        EXPECT_EQ(std::string(out, length),
                  expectedEntry("2026-03-07 09:05:01", "SetParameter", "0xC0000094 (INT_DIVIDE_BY_ZERO)",
                                0x7FFA12B4C0DEull, 48879, end));
    }
}

TEST(FaultLogEntry, NullComponentIsUnknownAndATooSmallBufferGivesNothing) {
    const platform::LocalTime time{1999, 12, 31, 23, 59, 58};
    char out[1024];
    // 0x1234 is not a listed code, and the null address must print as sixteen zeros.
    const size_t length = shield::formatShieldLogEntry(out, sizeof out, time, nullptr, 0x1234u, nullptr, 7, "\n");
    EXPECT_EQ(std::string(out, length),
              expectedEntry("1999-12-31 23:59:58", "Unknown", "UNKNOWN_EXCEPTION", 0, 7, "\n"));
    // A buffer of just length bytes is already too small: the text would fill it and leave no byte
    // for a terminator. The result is 0, not a shortened entry.
    EXPECT_EQ(shield::formatShieldLogEntry(out, length, time, nullptr, 0x1234u, nullptr, 7, "\n"), 0u);
}

// Works on the shield linked into this test program, not on the loaded plug-in, so it arms and
// disarms through faultTestCommand directly, with no effect instance.
class Guard : public ::testing::Test {
protected:
    void TearDown() override {
        intptr_t ignored = 0;
        // The armed fault belongs to the process, not to the fixture; left armed, it could strike
        // in a later test.
        shield::faultTestCommand(nullptr, shield::kFaultTestIndex, shield::kFaultTestDisarm, nullptr, ignored);
    }
    static void armHere(FaultSite site, FaultKind kind) {
        // The order is site, kind, count. The count of 1 is why the tests that repeat a fault arm
        // it again on each pass.
        int32_t args[3] = {static_cast<int32_t>(site), static_cast<int32_t>(kind), 1};
        intptr_t ignored = 0;
        shield::faultTestCommand(nullptr, shield::kFaultTestIndex, shield::kFaultTestArm, args, ignored);
    }
    TempUserFolder folder;
};

TEST_F(Guard, TheInnermostGuardCatchesAndTheOuterBodyGoesOn) {
    armHere(FaultSite::WndProc, FaultKind::AccessViolation);
    // Both flags start at the opposite of what is expected, so each check needs the code in
    // question to have run.
    bool innerClean = true;
    bool outerFinished = false;
    const bool outerClean = shield::guarded(Component::Dispatcher, [&] {
        // The inner guard ends only its own body and returns false; the outer body continues on
        // the next line and counts as clean. So the log has one entry, under the inner component.
        innerClean = shield::guarded(Component::WndProc, [] { shield::injectFault(FaultSite::WndProc); });
        outerFinished = true;
    });
    EXPECT_FALSE(innerClean);
    EXPECT_TRUE(outerFinished);
    EXPECT_TRUE(outerClean);
    const std::vector<LogEntry> log = readLog(folder.logPath());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].component, "WndProc");
    EXPECT_EQ(log[0].exception, "0xC0000005 (EXCEPTION_ACCESS_VIOLATION)");
}

TEST_F(Guard, RepeatedStackOverflowsOnOneThreadAreAllCaught) {
    // Catching one overflow does not show that the next can be caught: what the first used up,
    // such as the stack guard page on Windows, has to be ready again each time.
    for (int i = 0; i < 3; ++i) {
        armHere(FaultSite::WndProc, FaultKind::StackOverflow);
        EXPECT_FALSE(shield::guarded(Component::WndProc, [] { shield::injectFault(FaultSite::WndProc); }));
    }
    const std::vector<LogEntry> log = readLog(folder.logPath());
    ASSERT_EQ(log.size(), 3u);
    for (const LogEntry& entry : log) EXPECT_EQ(entry.exception, "0xC00000FD (STACK_OVERFLOW)");
}

// On Linux an alternate signal stack belongs to a single thread, so the one serving the main
// thread is no help to the worker. Two rounds check that the worker can recover as well.
TEST_F(Guard, OverflowsOnAnotherThreadAreCaughtThere) {
    bool clean[2] = {true, true};
    std::thread worker([&] {
        for (bool& result : clean) {
            armHere(FaultSite::WndProc, FaultKind::StackOverflow);
            // The site and the component differ on purpose: the log must name the component given
            // to guarded, not the place where the fault was injected.
            result = shield::guarded(Component::ProcessReplacing, [] { shield::injectFault(FaultSite::WndProc); });
        }
    });
    worker.join();
    EXPECT_FALSE(clean[0]);
    EXPECT_FALSE(clean[1]);
    const std::vector<LogEntry> log = readLog(folder.logPath());
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].component, "ProcessReplacing");
    EXPECT_EQ(log[1].exception, "0xC00000FD (STACK_OVERFLOW)");
    EXPECT_NE(log[1].threadId, testThreadId());
}

TEST_F(Guard, ACleanBodyLeavesNoEntry) {
    int runs = 0;
    EXPECT_TRUE(shield::guarded(Component::GetParameter, [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    // The file must not exist at all, which is stricter than being empty: a guard without a fault
    // leaves the disk alone.
    EXPECT_FALSE(fileExists(folder.logPath()));
}

// Another host process holding the log's lock and never letting go (hung, or stopped in
// a debugger) costs a writer one bounded wait: the entry is still appended, and nothing
// is moved aside without the lock, even past the bound. Once the lock is free again the
// full log moves aside as usual.
TEST_F(Guard, AWriterKeptFromTheLockKeepsItsEntryAndMovesNothing) {
    armHere(FaultSite::WndProc, FaultKind::AccessViolation);
    ASSERT_FALSE(shield::guarded(Component::WndProc, [] { shield::injectFault(FaultSite::WndProc); }));
    const std::string entry = readBytes(folder.logPath());
    std::string full;
    while (full.size() + entry.size() <= shield::kShieldLogLimitBytes) full += entry;
    writeBytes(folder.logPath(), full);
    writeBytes(folder.olderLogPath(), "an older log\n");

    const std::string lockName = folder.path() + "/KorvenAudio/CrashReports/host_shield_log.lock";
    const platform::PathString lockPath(lockName.begin(), lockName.end());
    platform::FileLock other;
    ASSERT_EQ(other.acquire(lockPath.c_str(), 0), platform::LockResult::Held);
    armHere(FaultSite::WndProc, FaultKind::AccessViolation);
    EXPECT_FALSE(shield::guarded(Component::WndProc, [] { shield::injectFault(FaultSite::WndProc); }));
    EXPECT_EQ(readBytes(folder.olderLogPath()), "an older log\n");
    const std::string grown = readBytes(folder.logPath());
    EXPECT_EQ(grown.size(), full.size() + entry.size());
    EXPECT_EQ(readLog(folder.logPath()).size(), full.size() / entry.size() + 1);

    other.release();
    armHere(FaultSite::WndProc, FaultKind::AccessViolation);
    EXPECT_FALSE(shield::guarded(Component::WndProc, [] { shield::injectFault(FaultSite::WndProc); }));
    EXPECT_TRUE(readBytes(folder.olderLogPath()) == grown);
    EXPECT_EQ(readLog(folder.logPath()).size(), 1u);
}

// Volatile, so the compiler has to read the address at run time and cannot reason about a write to
// a known bad one. It lies in the lowest page, which is normally unmapped.
volatile uintptr_t gControlWordBadAddress = 0x30;

// The way back from a fault skips the engine's own restore of the control word (and on
// Linux a handler starts with a fresh one); the guard puts back what the thread had.
TEST(GuardState, AFaultLeavesTheFloatingPointControlWordAsItWas) {
    TempUserFolder folder;
    const unsigned int original = _mm_getcsr();
    // From the usual 0x1F80 this gives 0x9F80, and the body raises it to 0xFFC0 before faulting.
    // The guard must bring back 0x9F80, the caller's value, not the 0x1F80 a thread starts with.
    _mm_setcsr(original | 0x8000);  // the host runs with flush-to-zero
    const unsigned int before = _mm_getcsr();
    const bool clean = shield::guarded(Component::ProcessReplacing, [] {
        _mm_setcsr(_mm_getcsr() | 0x6040);  // round toward zero, denormals-are-zero
        *reinterpret_cast<volatile int*>(gControlWordBadAddress) = 1;
    });
    const unsigned int after = _mm_getcsr();
    // Put back before the checks, so that a failure cannot leave the remaining tests running with
    // flush-to-zero.
    _mm_setcsr(original);
    EXPECT_FALSE(clean);
    EXPECT_EQ(after, before);
}

#if !defined(_WIN32)
// Sharing the Windows codes lets one table of names serve both systems: FPE_INTDIV becomes
// 0xC0000094, which the log shows as INT_DIVIDE_BY_ZERO. The row with nearStack set is the one
// expected to read as a stack overflow.
TEST(LinuxFaultCodes, SignalsMapOntoTheWindowsCodes) {
    struct Case {
        int sig, code;
        bool nearStack;
        uint32_t expected;
    };
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, 0xC0000005u}, {SIGSEGV, SEGV_ACCERR, true, 0xC00000FDu},
        {SIGBUS, BUS_ADRALN, false, 0x80000002u},   {SIGBUS, BUS_OBJERR, false, 0xC0000006u},
        {SIGFPE, FPE_INTDIV, false, 0xC0000094u},   {SIGFPE, FPE_INTOVF, false, 0xC0000095u},
        {SIGFPE, FPE_FLTDIV, false, 0xC000008Eu},   {SIGFPE, FPE_FLTOVF, false, 0xC0000091u},
        {SIGFPE, FPE_FLTUND, false, 0xC0000093u},   {SIGFPE, FPE_FLTRES, false, 0xC000008Fu},
        {SIGFPE, FPE_FLTINV, false, 0xC0000090u},   {SIGILL, ILL_ILLOPN, false, 0xC000001Du},
        {SIGILL, ILL_PRVOPC, false, 0xC0000096u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::faultCodeForSignal(c.sig, c.code, c.nearStack), c.expected) << c.sig << "/" << c.code;
    }
}

// The fault path's local time, from offsets taken ahead of time, against the C library's
// for zones with and without summer time (whole, half and odd offsets, southern rules),
// every 97 minutes over the prepared span and on both sides of each change.
TEST(LinuxLocalTime, ThePreparedOffsetsGiveTheCLibrarysLocalTime) {
    // POSIX zone strings, which need no zone database. Their sign is reversed: IST-5:30 is ahead
    // of UTC and <-0330>3:30 is behind it. The fifth zone shifts by only half an hour and has its
    // summer time from October to April.
    const char* zones[] = {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0", "IST-5:30",
                           "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", "<-0330>3:30"};
    const char* saved = std::getenv("TZ");
    // Copied at once, because setenv below may invalidate the pointer; later the pointer serves
    // only to tell an unset TZ from a set one.
    const std::string savedZone = saved ? saved : "";
    const int64_t from = 1782000000;  // mid 2026
    for (const char* zone : zones) {
        setenv("TZ", zone, 1);
        // Has to follow setenv, since the offsets are taken for the zone in force now. localTimeAt
        // then works from them.
        platform::prepareLocalTime(from);
        int mismatches = 0;
        int changes = 0;
        int32_t lastOffset = 0;
        // 399 days from June 2026 reach into July 2027, so one change into and one out of summer
        // time fall inside. As 97 shares no factor with 60, the samples come round to every minute
        // of the hour.
        for (int64_t t = from; t < from + 399 * 86400; t += 97 * 60) {
            const time_t instant = static_cast<time_t>(t);
            struct tm expected {};
            localtime_r(&instant, &expected);
            // The first sample has no earlier offset to compare with. Later, a different offset
            // means the change lies somewhere in the 5820 seconds since the previous sample, so
            // the loop below tries each of them.
            if (t != from && expected.tm_gmtoff != lastOffset) {
                ++changes;
                // Either side of the change, to the second.
                for (int64_t s = t - 97 * 60; s <= t; ++s) {
                    const time_t near = static_cast<time_t>(s);
                    struct tm want {};
                    localtime_r(&near, &want);
                    platform::LocalTime got{};
                    platform::localTimeAt(s, got);
                    // Hour, minute and day are enough here, because a wrong offset moves at least
                    // one of them.
                    mismatches += got.hour != want.tm_hour || got.minute != want.tm_min || got.day != want.tm_mday;
                }
            }
            lastOffset = static_cast<int32_t>(expected.tm_gmtoff);
            platform::LocalTime got{};
            platform::localTimeAt(t, got);
            const bool same = got.year == expected.tm_year + 1900 && got.month == expected.tm_mon + 1 &&
                              got.day == expected.tm_mday && got.hour == expected.tm_hour &&
                              got.minute == expected.tm_min && got.second == expected.tm_sec;
            // Details are printed only while nothing has been counted for this zone; after that,
            // mismatches are just counted, so one bad zone does not flood the output.
            if (!same && mismatches++ == 0) {
                ADD_FAILURE() << zone << " at " << t << ": " << got.year << "-" << got.month << "-" << got.day << " "
                              << got.hour << ":" << got.minute << ":" << got.second;
            }
        }
        EXPECT_EQ(mismatches, 0) << zone;
        // Only the strings with change rules contain a comma. Counting the changes makes sure the
        // C library really switched; otherwise the comparison would say nothing about summer time.
        const bool summerTime = std::strchr(zone, ',') != nullptr;
        EXPECT_EQ(changes, summerTime ? 2 : 0) << zone;
    }
    if (saved) {
        setenv("TZ", savedZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    // Takes the offsets again for the restored zone and the present time, so later tests do not
    // keep those of the last zone tried.
    platform::prepareLocalTime(static_cast<int64_t>(time(nullptr)));
}

volatile uintptr_t gBadAddress = 0x20;

// Exit code 42 marks that the host's handler received the fault. _exit may be called from a signal
// handler, which exit may not.
void exitWith42(int, siginfo_t*, void*) { _exit(42); }

// Called ahead of any guard in the death tests, so that the shield finds a handler to pass faults
// on to. It covers SIGSEGV alone.
void installHostHandler() {
    struct sigaction action {};
    action.sa_sigaction = exitWith42;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, nullptr);
}

// Each in a fresh process, so the host's handler is there before ours.
class LinuxChain : public ::testing::Test {
protected:
    // The threadsafe style runs the test program afresh for each death test instead of only
    // forking, so handlers set up by earlier tests are not inherited.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(LinuxChain, AFaultOutsideAnyGuardGoesToTheHostsHandler) {
    EXPECT_EXIT(
        {
            installHostHandler();
            // Ours takes the faults inside a guard...
            if (shield::guarded(Component::GetParameter, [] { *reinterpret_cast<volatile int*>(gBadAddress) = 1; })) {
                // Reached only if guarded reports the faulting body as clean; code 1 then fails
                // the expected 42.
                _exit(1);
            }
            // ...and hands on the rest.
            *reinterpret_cast<volatile int*>(gBadAddress) = 1;
        },
        ::testing::ExitedWithCode(42), "");
}

// The empty guarded call brings the shield into play on the main thread, while the new thread has
// no guard of its own when it faults. The host's handler ends the whole process, so join does not
// return.
TEST_F(LinuxChain, AFaultOnAThreadThatNeverEnteredAGuardGoesToTheHostsHandler) {
    EXPECT_EXIT(
        {
            installHostHandler();
            shield::guarded(Component::GetParameter, [] {});
            std::thread([] { *reinterpret_cast<volatile int*>(gBadAddress) = 1; }).join();
        },
        ::testing::ExitedWithCode(42), "");
}

// With no host handler to pass to, the process must still die of SIGSEGV itself, neither exiting
// normally nor faulting for ever, so that whoever started it sees the true cause.
TEST_F(LinuxChain, AFaultOutsideAnyGuardStillEndsAProcessWithoutHandler) {
    EXPECT_EXIT(
        {
            shield::guarded(Component::GetParameter, [] {});
            *reinterpret_cast<volatile int*>(gBadAddress) = 1;
        },
        ::testing::KilledBySignal(SIGSEGV), "");
}

// raise sends the same signal number without any bad memory access. Were it taken for a fault,
// guarded would return, the statement would run to its end and the death test would fail.
TEST_F(LinuxChain, ASentSignalInsideAGuardIsNotTakenForAFault) {
    EXPECT_EXIT(
        {
            installHostHandler();
            shield::guarded(Component::GetParameter, [] { raise(SIGSEGV); });
        },
        ::testing::ExitedWithCode(42), "");
}
#endif

}  // namespace
}  // namespace korven::shieldtest
