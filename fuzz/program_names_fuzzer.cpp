// Program names through the ABI: a host fills the 24-byte VST name buffer (with or
// without its NUL), switches programs and reads names back. Nothing is read past the
// buffer, every answer fits the 24 bytes with its NUL, and each program keeps the name
// last given to it, cut to 23 characters.
//
// Input: records of [operation][argument][24 name bytes for a rename].
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_plugin.h"

using namespace korven::fuzz;

namespace {

constexpr size_t kNameBuffer = vst::kVstMaxProgNameLen;

// The name an opcode writes; for a program outside the bank it must write nothing.
std::string nameOf(vst::AEffect* e, int32_t opcode, int32_t index) {
    char buffer[256];
    std::memset(buffer, 0x5A, sizeof buffer);
    dispatch(e, opcode, index, 0, buffer);
    if (opcode == vst::effGetProgramNameIndexed && (index < 0 || index >= 30)) {
        for (char c : buffer) require(c == 0x5A, "a name written for program " + std::to_string(index));
        return {};
    }
    const void* nul = std::memchr(buffer, 0, kNameBuffer);
    require(nul != nullptr, "a program name without its NUL in 24 bytes");
    for (size_t i = kNameBuffer; i < sizeof buffer; ++i) require(buffer[i] == 0x5A, "a program name wrote past 24 bytes");
    return std::string(buffer);
}

// The factory names, as a new instance reads them.
const std::string* factoryNames(vst::AEffect* e) {
    static std::string names[30];
    static const bool read = [&] {
        for (int i = 0; i < 30; ++i) names[i] = nameOf(e, vst::effGetProgramNameIndexed, i);
        return true;
    }();
    (void)read;
    return names;
}

// Every input starts from the state of a new instance: the factory names, program 0. One
// instance serves the whole run: a closed instance leaves its retired record behind, and
// an input that leaves memory behind makes libFuzzer run a leak check after it.
vst::AEffect* instanceAsNew() {
    vst::AEffect* e = sharedEffect();
    const std::string* factory = factoryNames(e);
    for (int i = 0; i < 30; ++i) {
        dispatch(e, vst::effSetProgram, 0, i);
        char name[kNameBuffer] = {};
        std::memcpy(name, factory[i].data(), std::min(factory[i].size(), kNameBuffer - 1));
        dispatch(e, vst::effSetProgramName, 0, 0, name);
    }
    dispatch(e, vst::effSetProgram, 0, 0);
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vst::AEffect* e = instanceAsNew();
    std::string names[30];
    for (int i = 0; i < 30; ++i) names[i] = nameOf(e, vst::effGetProgramNameIndexed, i);

    size_t at = 0;
    while (at + 2 <= size) {
        const uint8_t operation = data[at] % 4;
        const int32_t argument = static_cast<int32_t>(data[at + 1] % 34) - 2;  // -2..31: out of range both sides
        at += 2;
        const int current = static_cast<int>(dispatch(e, vst::effGetProgram));
        switch (operation) {
            case 0: {
                // Exactly the host's 24 bytes on the heap; a read past them is caught.
                std::unique_ptr<char[]> buffer(new char[kNameBuffer]);
                const size_t n = std::min(kNameBuffer, size - at);
                std::memset(buffer.get(), 0, kNameBuffer);
                std::memcpy(buffer.get(), data + at, n);
                at += n;
                dispatch(e, vst::effSetProgramName, 0, 0, buffer.get());
                names[current] = std::string(buffer.get(), strnlen(buffer.get(), kNameBuffer)).substr(0, 23);
                break;
            }
            case 1: dispatch(e, vst::effSetProgram, 0, argument); break;
            case 2:
                require(nameOf(e, vst::effGetProgramName, 0) == names[current],
                        "program " + std::to_string(current) + " reads back another name");
                break;
            case 3: {
                const std::string name = nameOf(e, vst::effGetProgramNameIndexed, argument);
                if (argument >= 0 && argument < 30)
                    require(name == names[argument], "program " + std::to_string(argument) + " reads back another name");
                break;
            }
        }
        requireNoShieldFault();
    }
    // Names are no part of the state text.
    require(wellFormedState(stateText(e)), "effGetChunk gave a broken text after renames");
    return 0;
}
