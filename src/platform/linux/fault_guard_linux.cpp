// The Linux fault guard, built on signals. SIGSEGV, SIGBUS, SIGFPE and SIGILL are handled
// on a per-thread alternate stack (so a stack overflow can be handled at all); a fault
// inside a guard is reported from the handler and then jumps back to the innermost guard
// of the faulting thread. Faults outside any guard go to the handler the host had before.
//
// Steady-state cost of a guard is a thread-local read and _setjmp, which saves no signal
// mask: the handler runs with SA_NODEFER and an empty sa_mask, so the
// mask inside it is the mask of the guarded code and nothing needs restoring after the
// jump. SA_NODEFER also lets a fault inside the report come back to the handler, which
// then jumps to the report's own frame.
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>
#include <xmmintrin.h>

#include <atomic>

#include "platform/fault_guard.h"

namespace korven::platform {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kSignalCount = 4;
constexpr size_t kAltStackBytes = 64 * 1024;
// A segment fault this close to the stack pointer is taken as an overflow: the stack's
// guard page lies right below a stack that has run out.
constexpr uintptr_t kOverflowMargin = 64 * 1024;

struct sigaction gPrevious[kSignalCount];
std::atomic<bool> gInstalled{false};
pthread_once_t gInstallOnce = PTHREAD_ONCE_INIT;  // plain libc: little stack
pthread_key_t gAltStackKey;

struct GuardFrame {
    jmp_buf jump;
    GuardFrame* outer;
    const char* component;
    const FaultSink* sink;
    unsigned int mxcsr;
};

struct ReportFrame {
    jmp_buf jump;
    ReportFrame* outer;
};

struct ThreadState {
    GuardFrame* innermost;
    ReportFrame* report;
    void* altStack;  // the alternate stack we gave the thread, if any
    bool prepared;   // the alternate stack is set up
    bool ready;      // and the handlers are in, and the stack's release at thread exit
};

// Plain data in initial-exec TLS: reading or setting it up on a new thread allocates
// nothing and calls nothing (dynamic TLS and thread_local objects would), and the
// handler may read it on a thread that never entered a guard.
__thread ThreadState tState __attribute__((tls_model("initial-exec")));

// At thread exit: the alternate stack we gave the thread goes with it (a guard entered
// later in the thread's exit sets up a new one).
void releaseAltStack(void* memory) {
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == memory) {
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
    munmap(memory, kAltStackBytes);
    tState.altStack = nullptr;
    tState.prepared = false;
    tState.ready = false;
}

// A guard's first act on a new thread, before anything else needs stack: a host thread
// can arrive with almost none left, and an overflow without an alternate stack cannot
// be handled at all. Only system calls, no locals beyond one stack_t.
__attribute__((noinline)) void prepareThreadStack() {
    tState.prepared = true;
    stack_t current{};
    // A host that gave this thread an alternate stack keeps it.
    if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
    current.ss_sp = mmap(nullptr, kAltStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (current.ss_sp == MAP_FAILED) return;
    current.ss_size = kAltStackBytes;
    current.ss_flags = 0;
    if (sigaltstack(&current, nullptr) != 0) {
        munmap(current.ss_sp, kAltStackBytes);
        return;
    }
    tState.altStack = current.ss_sp;
}

int signalIndex(int sig) {
    for (int i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == sig) return i;
    }
    return -1;
}

bool looksLikeStackOverflow(uintptr_t faultAddress, uintptr_t stackPointer) {
    const uintptr_t distance = faultAddress > stackPointer ? faultAddress - stackPointer : stackPointer - faultAddress;
    return distance < kOverflowMargin;
}

void chainToPrevious(int sig, siginfo_t* info, void* uctx) {
    const int index = signalIndex(sig);
    if (index < 0) return;
    const struct sigaction& previous = gPrevious[index];
    const bool hasFunction = (previous.sa_flags & SA_SIGINFO) != 0
                                 ? previous.sa_sigaction != nullptr
                                 : (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN);
    if (hasFunction) {
        // Run it with the mask the kernel would have given it (ours runs with SA_NODEFER).
        sigset_t mask = previous.sa_mask;
        if ((previous.sa_flags & SA_NODEFER) == 0) sigaddset(&mask, sig);
        sigset_t saved;
        pthread_sigmask(SIG_BLOCK, &mask, &saved);
        if ((previous.sa_flags & SA_SIGINFO) != 0) {
            previous.sa_sigaction(sig, info, uctx);
        } else {
            previous.sa_handler(sig);
        }
        pthread_sigmask(SIG_SETMASK, &saved, nullptr);
        return;
    }
    if (previous.sa_handler == SIG_IGN && info->si_code <= 0) return;  // a sent signal the host ignores
    // The default action: a hardware fault repeats as soon as we return and now ends
    // the process as it would have without us; a sent signal is raised again.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(sig, &fallback, nullptr);
    if (info->si_code <= 0) raise(sig);
}

void reportUnderFrame(ThreadState* state, const char* component, uint32_t code, const void* address,
                      const FaultSink& sink) {
    ReportFrame frame;
    frame.outer = state->report;
    state->report = &frame;
    if (_setjmp(frame.jump) == 0) {
        sink.report(component, code, address);
        state->report = frame.outer;
    } else {
        state->report = frame.outer;
        sink.reportFaulted();
    }
}

void faultHandler(int sig, siginfo_t* info, void* uctx) {
    ThreadState* state = &tState;
    // Only faults the processor raised; a signal someone sent goes on to the host.
    if (state->prepared && info != nullptr && info->si_code > 0) {
        if (state->report != nullptr) _longjmp(state->report->jump, 1);
        GuardFrame* frame = state->innermost;
        if (frame != nullptr) {
            const ucontext_t* context = static_cast<const ucontext_t*>(uctx);
            const uintptr_t ip = static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
            const uintptr_t sp = static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RSP]);
            const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
            const uint32_t code = faultCodeForSignal(sig, info->si_code, looksLikeStackOverflow(address, sp));
            reportUnderFrame(state, frame->component, code, reinterpret_cast<const void*>(ip), *frame->sink);
            _longjmp(frame->jump, 1);
        }
    }
    chainToPrevious(sig, info, uctx);
}

// Static, like everything the once-only install needs: it may run on a thread with
// almost no stack left.
struct sigaction gOurAction;

void installHandlers() {
    pthread_key_create(&gAltStackKey, releaseAltStack);
    gOurAction.sa_sigaction = faultHandler;
    gOurAction.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&gOurAction.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &gOurAction, &gPrevious[i]);
    gInstalled.store(true, std::memory_order_release);
}

// Before the frame holding the jump buffer exists, so it costs the caller's stack as
// little as it can.
__attribute__((noinline)) void prepareThread() {
    if (!tState.prepared) prepareThreadStack();
    if (!gInstalled.load(std::memory_order_acquire)) pthread_once(&gInstallOnce, installHandlers);
    // The key's slot is in the thread's own record: no allocation.
    if (tState.altStack != nullptr) pthread_setspecific(gAltStackKey, tState.altStack);
    tState.ready = true;
}

__attribute__((noinline)) bool runInnermostGuard(const char* component, FaultBody body, void* context,
                                                 const FaultSink& sink);

// Kept out of line so the frame holding the jump buffer has no exception scope of its own.
__attribute__((noinline)) bool callCatching(FaultBody body, void* context) {
    try {
        body(context);
        return false;
    } catch (...) {
        return true;
    }
}

}  // namespace

uint32_t faultCodeForSignal(int sig, int signalCode, bool nearStackLimit) {
    switch (sig) {
        case SIGSEGV:
            return nearStackLimit ? kCodeStackOverflow : kCodeAccessViolation;
        case SIGBUS:
            if (nearStackLimit) return kCodeStackOverflow;
            if (signalCode == BUS_ADRALN) return kCodeDatatypeMisalignment;
            if (signalCode == BUS_ADRERR || signalCode == BUS_OBJERR) return kCodeInPageError;
            return kCodeAccessViolation;
        case SIGFPE:
            switch (signalCode) {
                case FPE_INTDIV: return kCodeIntDivideByZero;
                case FPE_INTOVF: return kCodeIntOverflow;
                case FPE_FLTDIV: return kCodeFltDivideByZero;
                case FPE_FLTOVF: return kCodeFltOverflow;
                case FPE_FLTUND: return kCodeFltUnderflow;
                case FPE_FLTRES: return kCodeFltInexact;
                case FPE_FLTSUB: return kCodeArrayBoundsExceeded;
                default: return kCodeFltInvalid;
            }
        case SIGILL:
            return (signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG) ? kCodePrivInstruction
                                                                          : kCodeIllegalInstruction;
        default:
            return 0;
    }
}

bool runFaultGuarded(const char* component, FaultBody body, void* context, const FaultSink& sink) {
    // Set up first, with the least stack: a host thread can arrive with almost none.
    if (!tState.ready) prepareThread();
    return runInnermostGuard(component, body, context, sink);
}

namespace {

bool runInnermostGuard(const char* component, FaultBody body, void* context, const FaultSink& sink) {
    ThreadState* const state = &tState;
    GuardFrame frame;
    frame.outer = state->innermost;
    frame.component = component;
    frame.sink = &sink;
    frame.mxcsr = _mm_getcsr();
    state->innermost = &frame;
    if (_setjmp(frame.jump) != 0) {
        // Back from the handler: the faulting frames are gone; restore what they may have
        // changed of this thread's floating-point state.
        state->innermost = frame.outer;
        _mm_setcsr(frame.mxcsr);
        return false;
    }
    const bool threw = callCatching(body, context);
    state->innermost = frame.outer;
    if (!threw) return true;
    reportUnderFrame(state, component, kCodeCppException, nullptr, sink);
    return false;
}

}  // namespace

bool raiseUnlistedException() { return false; }

uint64_t currentThreadId() { return static_cast<uint64_t>(syscall(SYS_gettid)); }

}  // namespace korven::platform
