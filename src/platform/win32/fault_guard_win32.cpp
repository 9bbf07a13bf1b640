// The Windows fault guard: the SEH frame lives in seh_guard.c (clang). A thrown C++
// exception must not unwind into that frame (it hangs the process), so a catch (...)
// layer inside it takes those; only hardware faults and raised codes reach the filter.
#include <windows.h>
#include <xmmintrin.h>

#include "platform/fault_guard.h"

extern "C" {
int korvenSehGuard(const char* component, void (*body)(void*), void* context,
                   void (*report)(const char*, unsigned int, const void*), void (*reportFaulted)());
void korvenSehReport(const char* component, unsigned int code, const void* address,
                     void (*report)(const char*, unsigned int, const void*), void (*reportFaulted)());
void korvenPrepareThreadStack();
}

namespace korven::platform {
namespace {

// The stack reserve for overflows is set up once per thread, at its first guard.
thread_local bool tStackPrepared = false;

struct GuardedCall {
    FaultBody body;
    void* context;
    bool threw;
};

void catchingTrampoline(void* data) {
    GuardedCall* call = static_cast<GuardedCall*>(data);
    try {
        call->body(call->context);
    } catch (...) {
        call->threw = true;
    }
}

}  // namespace

bool runFaultGuarded(const char* component, FaultBody body, void* context, const FaultSink& sink) {
    if (!tStackPrepared) {
        korvenPrepareThreadStack();
        tStackPrepared = true;
    }
    GuardedCall call{body, context, false};
    const unsigned int controlWord = _mm_getcsr();
    const int clean = korvenSehGuard(component, catchingTrampoline, &call, sink.report, sink.reportFaulted);
    if (clean == 0) {
        // What the faulting code changed of the thread's floating-point state stays behind.
        _mm_setcsr(controlWord);
        return false;
    }
    if (!call.threw) return true;
    // g++ raises thrown exceptions with its own code; we log the one Windows tools know.
    korvenSehReport(component, kCodeCppException, nullptr, sink.report, sink.reportFaulted);
    return false;
}

bool raiseUnlistedException() {
    RaiseException(0xC0000409u, 0, 0, nullptr);
    return true;
}

uint64_t currentThreadId() { return GetCurrentThreadId(); }

void localTimeNow(LocalTime& time) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    time = {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace korven::platform
