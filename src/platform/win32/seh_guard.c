/* The structured-exception frame of the fault guard. Kept in C and built by clang:
   mingw g++ has no __try/__except. The filter reports the fault on the faulting thread
   before the stack is unwound; the report runs under a frame of its own so a fault
   while reporting is swallowed and the fault being handled is still accepted. */
#include <windows.h>
#include <malloc.h>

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

static int korvenShieldFilter(EXCEPTION_POINTERS* info, const char* component, KorvenReport report,
                              KorvenReportFaulted reportFaulted, volatile DWORD* code) {
    if (info != NULL && info->ExceptionRecord != NULL) {
        *code = info->ExceptionRecord->ExceptionCode;
        korvenSehReport(component, (unsigned int)info->ExceptionRecord->ExceptionCode,
                        info->ExceptionRecord->ExceptionAddress, report, reportFaulted);
    }
    return EXCEPTION_EXECUTE_HANDLER;
}

/* 1 when the body returned, 0 when a fault escaped it. */
int korvenSehGuard(const char* component, KorvenGuardBody body, void* context, KorvenReport report,
                   KorvenReportFaulted reportFaulted) {
    volatile DWORD code = 0;
    __try {
        body(context);
    } __except (korvenShieldFilter(GetExceptionInformation(), component, report, reportFaulted, &code)) {
        /* Restore the guard page so a later overflow on this thread is caught again. */
        if (code == EXCEPTION_STACK_OVERFLOW) _resetstkoflw();
        return 0;
    }
    return 1;
}
