// The fixed texts the fault log gives exception codes.
#pragma once

#include <cstdint>

namespace korven::shield {

// "0xC0000005 (EXCEPTION_ACCESS_VIOLATION)" and so on; "UNKNOWN_EXCEPTION" for a code
// the table does not list.
const char* exceptionText(uint32_t code);

}  // namespace korven::shield
