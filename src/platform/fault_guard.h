// The platform's fault guard: runs a body so that a hardware fault (or a thrown exception)
// escaping it comes back here as a false result instead of ending the process. The
// platform reports each fault to a sink on the faulting thread before it leaves the
// faulting context (Windows: in the exception filter, before unwinding; Linux: in the
// signal handler, before the jump back).
#pragma once

#include <cstdint>

namespace korven::platform {

// Windows exception codes; the Linux guard maps its signals onto the same codes so a
// log reads the same on both targets.
constexpr uint32_t kCodeAccessViolation = 0xC0000005u;
constexpr uint32_t kCodeIllegalInstruction = 0xC000001Du;
constexpr uint32_t kCodeFltDivideByZero = 0xC000008Eu;
constexpr uint32_t kCodeFltInexact = 0xC000008Fu;
constexpr uint32_t kCodeFltInvalid = 0xC0000090u;
constexpr uint32_t kCodeFltOverflow = 0xC0000091u;
constexpr uint32_t kCodeFltUnderflow = 0xC0000093u;
constexpr uint32_t kCodeIntDivideByZero = 0xC0000094u;
constexpr uint32_t kCodeIntOverflow = 0xC0000095u;
constexpr uint32_t kCodePrivInstruction = 0xC0000096u;
constexpr uint32_t kCodeStackOverflow = 0xC00000FDu;
constexpr uint32_t kCodeInPageError = 0xC0000006u;
constexpr uint32_t kCodeArrayBoundsExceeded = 0xC000008Cu;
constexpr uint32_t kCodeDatatypeMisalignment = 0x80000002u;
// What a thrown C++ exception is logged as, whatever code our run time raises for it.
constexpr uint32_t kCodeCppException = 0xE06D7363u;

using FaultBody = void (*)(void* context);

struct FaultSink {
    // Called once per caught fault, on the faulting thread, before the guard returns.
    // May run inside a signal handler or an exception filter: it must not use the heap.
    void (*report)(const char* component, uint32_t code, const void* address);
    // Called when a fault escaped report itself (it has been abandoned half-way).
    void (*reportFaulted)();
};

// Runs body(context); false when a fault escaped it. Nested guards are allowed; the
// innermost one catches.
bool runFaultGuarded(const char* component, FaultBody body, void* context, const FaultSink& sink);

// Raises an exception with a code no table lists (Windows only; false elsewhere).
bool raiseUnlistedException();

uint64_t currentThreadId();

#if !defined(_WIN32)
// The exception code a fault signal is logged with (si_code as the kernel gave it).
uint32_t faultCodeForSignal(int sig, int signalCode, bool nearStackLimit);
#endif

struct LocalTime {
    int year, month, day, hour, minute, second;
};
// Safe inside fault handling (Linux: async-signal-safe, from the prepared zone offsets).
void localTimeNow(LocalTime& time);

#if !defined(_WIN32)
// Takes the local zone's offsets from `fromUnixSeconds` on for about 400 days (with
// every change between), so converting a time during a fault needs neither the C
// library's zone lock nor its zone file. Done when the library loads; not for a signal
// handler. Past the span the last offset holds.
void prepareLocalTime(int64_t fromUnixSeconds);
// The local time of an instant from the prepared offsets alone; async-signal-safe.
void localTimeAt(int64_t unixSeconds, LocalTime& time);
#endif

}  // namespace korven::platform
