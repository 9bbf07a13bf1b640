// What the fuzz targets share: one instance made through the exported entry point and
// driven through its record, a check that ends the run loudly, and a per-user folder of
// the process's own (the shield's fault log there is how a caught fault is seen).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "format/vst2/vst_abi.h"

namespace korven::fuzz {

// What the exported VSTPluginMain does; the module's own file also exports "main",
// which libFuzzer's driver needs for itself. Everything after it goes through the record.
vst::AEffect* newEffect();

// Prints the message and aborts, so that libFuzzer keeps the input that did it.
[[noreturn]] void fail(const std::string& message);
inline void require(bool condition, const std::string& message) {
    if (!condition) fail(message);
}

// A fresh private per-user folder for this process (made once).
void usePrivateUserFolder();
// Aborts when the shield has logged a fault since the last call: a fault it caught
// would otherwise hide the crash from the fuzzer.
void requireNoShieldFault();

// One instance for the whole run, made on first use.
vst::AEffect* sharedEffect();
intptr_t dispatch(vst::AEffect* e, int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                  float opt = 0.0f);

// The state text effGetChunk hands out, copied.
std::string stateText(vst::AEffect* e);
// True when text is a whole state text: prefix, program 0..29, 17 values "d.dddddd," in 0..1.
bool wellFormedState(const std::string& text);

}  // namespace korven::fuzz
