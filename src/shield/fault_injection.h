// Fault injection for the test build of the plug-in (compile definition
// KORVEN_FAULT_INJECTION). In every other build injectFault compiles to nothing and no
// trace of the hooks is left in the binary.
#pragma once

#include <cstdint>

namespace korven::shield {

// Where a hook sits: the five guarded bodies, the fault-log writer and the vault save
// (between writing the new file and putting it in place).
enum class FaultSite : int32_t {
    Dispatcher,
    ProcessReplacing,
    SetParameter,
    GetParameter,
    WndProc,
    LogWriter,
    VaultSave,
    Count
};

enum class FaultKind : int32_t {
    None,
    AccessViolation,
    IntDivideByZero,
    StackOverflow,  // by real recursion
    CppException,
    IllegalInstruction,
    UnlistedCode,  // Windows: RaiseException(0xC0000409)
    ExitProcess,   // the process ends on the spot (an interrupted save)
    HoldWriter,    // the log writer waits, holding logBusy, until released
};

// Test commands reach a test build through a format's vendor call with this index.
constexpr int32_t kFaultTestIndex = 0x4B464954;  // 'KFIT'

enum FaultTestCommand : intptr_t {
    kFaultTestArm = 1,        // ptr: int32_t[3] {site, kind, shots (-1 = every time)}
    kFaultTestDisarm,         // all sites
    kFaultTestResetShield,
    kFaultTestSaveSession,
    kFaultTestRecoverSession,
    kFaultTestVaultAvailable,
    kFaultTestShieldTripped,
    kFaultTestWriterHolding,  // 1 while a HoldWriter hook waits
    kFaultTestReleaseWriter,
    kFaultTestMarker,         // the marker text the binary scan looks for
    kFaultTestLogBusy,
    kFaultTestChunkTexts,     // how many state texts the format keeps for host threads (its adapter answers)
};

#if defined(KORVEN_FAULT_INJECTION)
void injectFault(FaultSite site);
// Handles one test command; false when the call is not one.
class ShieldedPlugin;
// plugin is the instance behind the call, or null.
bool faultTestCommand(ShieldedPlugin* plugin, int32_t index, intptr_t command, void* ptr, intptr_t& result);
#else
inline void injectFault(FaultSite) {}
#endif

}  // namespace korven::shield
