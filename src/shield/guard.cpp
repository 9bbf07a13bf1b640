// The shield's guard: the platform's fault guard, reporting to the fault log.
#include "platform/fault_guard.h"
#include "shield/fault_log.h"
#include "shield/host_shield.h"

namespace korven::shield {
namespace {

constexpr platform::FaultSink kLogSink{writeShieldLog, shieldLogWriterFaulted};

}  // namespace

bool runGuarded(Component component, GuardedBody body, void* context) {
    return platform::runFaultGuarded(componentName(component), body, context, kLogSink);
}

}  // namespace korven::shield
