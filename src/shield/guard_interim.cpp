// Interim guard until the platform fault guards land: contains thrown exceptions only.
#include "shield/host_shield.h"

namespace korven::shield {

bool runGuarded(Component, GuardedBody body, void* context) {
    try {
        body(context);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace korven::shield
