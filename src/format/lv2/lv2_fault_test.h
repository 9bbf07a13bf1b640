// The fault-injection test build's command entry, offered as extension data under
// kFaultTestUri in that build only: the test commands of shield/fault_injection.h, for the
// instance behind handle.
#pragma once

#include <cstdint>

namespace korven::lv2 {

inline constexpr char kFaultTestUri[] = "https://korvenaudio.example/lv2/KorvenTransientShaper#faultTest";

struct FaultTestEntry {
    intptr_t (*command)(void* handle, int32_t index, intptr_t command, void* ptr);
};

}  // namespace korven::lv2
