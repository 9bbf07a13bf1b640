// The raw form of the chunk (17 little-endian floats) through effSetChunk: finite values
// are stored clamped to 0..1, anything else still lands in 0..1, the program stays, and
// fewer than 68 bytes change nothing.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_plugin.h"

using namespace korven::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Texts of the state family ("KORVENTSI_", any version) are the text reader's.
    if (size == 0 || (size >= 10 && std::memcmp(data, "KORVENTSI_", 10) == 0)) return 0;
    vst::AEffect* e = sharedEffect();
    std::unique_ptr<uint8_t[]> chunk(new uint8_t[size]);
    std::memcpy(chunk.get(), data, size);
    float before[17];
    for (int i = 0; i < 17; ++i) before[i] = e->getParameter(e, i);
    const intptr_t program = dispatch(e, vst::effGetProgram);

    const intptr_t taken = dispatch(e, vst::effSetChunk, 0, static_cast<intptr_t>(size), chunk.get());
    requireNoShieldFault();
    require(dispatch(e, vst::effGetProgram) == program, "the raw form changed the program");
    for (int i = 0; i < 17; ++i) {
        const float stored = e->getParameter(e, i);
        if (size < 68) {
            require(taken == 0 && std::memcmp(&stored, &before[i], sizeof stored) == 0,
                    "fewer than 68 raw bytes changed parameter " + std::to_string(i));
            continue;
        }
        require(taken == 1, "68 raw bytes were refused");
        float raw;
        std::memcpy(&raw, data + 4 * i, sizeof raw);
        require(stored >= 0.0f && stored <= 1.0f, "parameter " + std::to_string(i) + " left 0..1");
        if (!std::isnan(raw)) {
            const float expected = raw > 1.0f ? 1.0f : (raw < 0.0f ? 0.0f : raw);
            require(stored == expected, "parameter " + std::to_string(i) + " is " + std::to_string(stored) +
                                            " for the raw value " + std::to_string(raw));
        }
    }
    require(wellFormedState(stateText(e)), "effGetChunk after the raw form gave a broken text");
    return 0;
}
