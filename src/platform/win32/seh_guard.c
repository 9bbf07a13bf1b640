/* The structured-exception frame of the fault guard. Kept in C and built by clang:
   mingw g++ has no __try/__except. The filter reports the fault on the faulting thread
   before the stack is unwound (see the filter for a stack overflow); the report
   runs under a frame of its own so a fault while reporting is swallowed and the fault
   being handled is still accepted. */
#include <windows.h>
#include <malloc.h>

/* What a stack overflow leaves for the exception dispatch and the handler. */
#define KORVEN_OVERFLOW_RESERVE (64 * 1024)
/* Enough for the log writer, with room to spare. */
#define KORVEN_WRITER_STACK (24 * 1024)

typedef void (*KorvenGuardBody)(void* context);
typedef void (*KorvenReport)(const char* component, unsigned int code, const void* address);
typedef void (*KorvenReportFaulted)(void);

void korvenSehReport(const char* component, unsigned int code, const void* address, KorvenReport report,
                     KorvenReportFaulted reportFaulted) {
    __try {
        report(component, code, address);
    } __except (EXCEPTION_EXECUTE_HANDLER) {
        reportFaulted();
    }
}

/* Wine commits the whole stack and keeps a single guard page just above the last page,
   so an overflow is dispatched with at most a page left, often too little for the
   dispatch itself, and _resetstkoflw does not bring that page back. A guard page of our own, the reserve
   above the bottom, makes the overflow come with the reserve left, on every overflow.
   On Windows the pages there are only reserved until an overflow has committed them;
   the thread's stack guarantee gives the same reserve. */
static void korvenArmOverflowGuard(void) {
    MEMORY_BASIC_INFORMATION here;
    MEMORY_BASIC_INFORMATION target;
    char* bottom;
    char* page;
    DWORD old;
    if (!VirtualQuery(&here, &here, sizeof here)) return;
    bottom = (char*)here.AllocationBase;
    page = bottom + KORVEN_OVERFLOW_RESERVE;
    if ((char*)&here - page < 2 * KORVEN_OVERFLOW_RESERVE) return;
    if (!VirtualQuery(page, &target, sizeof target) || target.State != MEM_COMMIT) return;
    if ((target.Protect & PAGE_GUARD) != 0) return;
    VirtualProtect(page, 4096, PAGE_READWRITE | PAGE_GUARD, &old);
}

/* Once per thread, at its first guard. */
void korvenPrepareThreadStack(void) {
    ULONG bytes = KORVEN_OVERFLOW_RESERVE;
    SetThreadStackGuarantee(&bytes);
    korvenArmOverflowGuard();
}

/* Bytes between here and the bottom of this thread's stack. */
static size_t korvenStackLeft(void) {
    MEMORY_BASIC_INFORMATION here;
    if (!VirtualQuery(&here, &here, sizeof here)) return 0;
    return (size_t)((char*)&here - (char*)here.AllocationBase);
}

/* The filter reports the fault before unwinding, except a stack overflow that left too
   little stack for the writer: that one is reported by the handler, once unwound. */
static int korvenShieldFilter(EXCEPTION_POINTERS* info, const char* component, KorvenReport report,
                              KorvenReportFaulted reportFaulted, volatile DWORD* code, void* volatile* address,
                              volatile int* reported) {
    if (info != NULL && info->ExceptionRecord != NULL) {
        *code = info->ExceptionRecord->ExceptionCode;
        *address = info->ExceptionRecord->ExceptionAddress;
        if (*code != EXCEPTION_STACK_OVERFLOW || korvenStackLeft() >= KORVEN_WRITER_STACK) {
            korvenSehReport(component, (unsigned int)*code, *address, report, reportFaulted);
            *reported = 1;
        }
    } else {
        *reported = 1; /* nothing known to report */
    }
    return EXCEPTION_EXECUTE_HANDLER;
}

/* 1 when the body returned, 0 when a fault escaped it. */
int korvenSehGuard(const char* component, KorvenGuardBody body, void* context, KorvenReport report,
                   KorvenReportFaulted reportFaulted) {
    volatile DWORD code = 0;
    void* volatile address = NULL;
    volatile int reported = 0;
    __try {
        body(context);
    } __except (korvenShieldFilter(GetExceptionInformation(), component, report, reportFaulted, &code, &address,
                                   &reported)) {
        if (code == EXCEPTION_STACK_OVERFLOW) {
            /* Restore the guard page so a later overflow on this thread is caught again. */
            _resetstkoflw();
            korvenArmOverflowGuard();
        }
        if (!reported) korvenSehReport(component, (unsigned int)code, address, report, reportFaulted);
        return 0;
    }
    return 1;
}
