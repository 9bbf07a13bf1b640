// Monotonic milliseconds, as the editor's timers and the value entry count them.
#pragma once

#include <cstdint>

namespace korven::platform {

uint64_t tickCountMs();

}  // namespace korven::platform
