/*
 * Reads the milliseconds since Windows started, in 64 bits, so no wrap after 49.7 days.
 */
#include <windows.h>

#include "platform/clock.h"

namespace korven::platform {

uint64_t tickCountMs() { return GetTickCount64(); }

}  // namespace korven::platform
