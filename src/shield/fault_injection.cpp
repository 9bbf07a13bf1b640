// The hooks of the fault-injection test build; empty in every other build.
#if defined(KORVEN_FAULT_INJECTION)
#include "shield/fault_injection.h"

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "platform/fault_guard.h"
#include "model/plugin_model.h"
#include "shield/crash_vault.h"
#include "shield/fault_log.h"
#include "shield/host_shield.h"
#include "shield/shielded_plugin.h"

namespace korven::shield {

// A const at namespace scope has internal linkage by default; declaring it extern first gives the
// marker external linkage.
extern const char kFaultInjectionMarker[];
const char kFaultInjectionMarker[] = "KORVEN-FAULT-INJECTION-HOOK";

namespace {

constexpr int kSites = static_cast<int>(FaultSite::Count);
// Indexed by FaultSite. Static zero initialisation leaves each site at kind None with no shots, so
// nothing fires before a test arms it.
std::atomic<int32_t> gKind[kSites];
std::atomic<int32_t> gShots[kSites];
std::atomic<int32_t> gWriterHolding{0};
std::atomic<int32_t> gWriterRelease{0};

// Volatile, so the compiler cannot work out the fault in advance and drop or rewrite the faulting
// operation.
volatile uintptr_t gBadAddress = 0x10;
volatile int gZero = 0;
volatile int gOne = 1;  // 1 / x would be turned into a comparison
volatile int gNever = -1;

// The written pad and the addition after the call keep a frame alive per level, so the recursion
// cannot become a loop. Depth counts up from 0 and the stack runs out long before it could equal
// -1.
__attribute__((noinline)) int recurse(int depth) {
    volatile char pad[512];
    pad[0] = static_cast<char>(depth);
    if (depth == gNever) return 0;
    return recurse(depth + 1) + pad[0];
}

// A negative count is never used up. A failed exchange reloads shots, so when two threads race for
// the last shot, one takes it and the other sees 0 and returns false.
bool takeShot(int site) {
    int32_t shots = gShots[site].load(std::memory_order_relaxed);
    while (shots != 0) {
        if (shots < 0) return true;
        if (gShots[site].compare_exchange_weak(shots, shots - 1, std::memory_order_relaxed)) return true;
    }
    return false;
}

void raiseFault(FaultKind kind) {
    switch (kind) {
        case FaultKind::None: return;
        case FaultKind::AccessViolation: *reinterpret_cast<volatile int*>(gBadAddress) = 1; return;
        case FaultKind::IntDivideByZero: {
            volatile int quotient = gOne / gZero;
            (void)quotient;
            return;
        }
        case FaultKind::StackOverflow: recurse(0); return;
        case FaultKind::CppException: throw std::runtime_error("injected fault");
        case FaultKind::IllegalInstruction: __builtin_trap();
        case FaultKind::UnlistedCode: platform::raiseUnlistedException(); return;
        case FaultKind::ExitProcess: std::_Exit(3);
        // Reached through the hook in writeShieldLog after logBusy is taken, so other threads'
        // entries are skipped meanwhile. The exchange consumes the release: one release ends one
        // hold, and a release stored beforehand lets the next hold through at once.
        case FaultKind::HoldWriter:
            gWriterHolding.store(1);
            while (gWriterRelease.exchange(0) == 0) std::this_thread::yield();
            gWriterHolding.store(0);
            return;
    }
}

}  // namespace

void injectFault(FaultSite site) {
    const int index = static_cast<int>(site);
    if (index < 0 || index >= kSites) return;
    const FaultKind kind = static_cast<FaultKind>(gKind[index].load(std::memory_order_relaxed));
    // The kind is tested first so that an unarmed site uses up no shot.
    if (kind == FaultKind::None || !takeShot(index)) return;
    raiseFault(kind);
}

// False means the call belongs to someone else. Once the index matches, the call is claimed even
// for an unknown command, which leaves result at 0.
bool faultTestCommand(ShieldedPlugin* inst, int32_t index, intptr_t command, void* ptr, intptr_t& result) {
    if (index != kFaultTestIndex) return false;
    result = 0;
    switch (command) {
        case kFaultTestArm: {
            const int32_t* args = static_cast<const int32_t*>(ptr);
            // The site is checked because it indexes both arrays. For example, {5, 8, 1} makes the
            // log writer hold once, and {1, 1, -1} gives every ProcessReplacing call an access
            // violation.
            if (args == nullptr || args[0] < 0 || args[0] >= kSites) return true;
            gShots[args[0]].store(args[2]);
            gKind[args[0]].store(args[1]);
            result = 1;
            return true;
        }
        case kFaultTestDisarm:
            // This does not free a writer already waiting in HoldWriter; that still takes
            // kFaultTestReleaseWriter.
            for (int i = 0; i < kSites; ++i) {
                gKind[i].store(0);
                gShots[i].store(0);
            }
            result = 1;
            return true;
        case kFaultTestResetShield:
            if (inst) resetShield(*inst);
            return true;
        case kFaultTestSaveSession:
            if (inst) saveSession(*inst);
            return true;
        case kFaultTestRecoverSession:
            if (inst) recoverSession(*inst, nullptr);
            return true;
        case kFaultTestVaultAvailable: result = inst && inst->vaultHoldsState() ? 1 : 0; return true;
        case kFaultTestShieldTripped: result = inst && inst->tripped() ? 1 : 0; return true;
        case kFaultTestWriterHolding: result = gWriterHolding.load(); return true;
        case kFaultTestReleaseWriter: gWriterRelease.store(1); return true;
        case kFaultTestMarker: result = reinterpret_cast<intptr_t>(kFaultInjectionMarker); return true;
        case kFaultTestLogBusy: result = logBusy.load(); return true;
        default: return true;
    }
}

}  // namespace korven::shield
#endif
