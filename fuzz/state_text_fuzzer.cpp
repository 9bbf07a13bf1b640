// The state text through effSetChunk, against a model of its reader built on the C
// library (strtod for the values): every accepted text sets exactly what the model says,
// nothing is read past the bytes the host handed over, and what effGetChunk then gives
// is a whole state text that reads back to itself.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_plugin.h"

using namespace korven::fuzz;

namespace {

struct State {
    int program;
    float params[17];
};

State stateOf(vst::AEffect* e) {
    State s;
    s.program = static_cast<int>(dispatch(e, vst::effGetProgram));
    for (int i = 0; i < 17; ++i) s.params[i] = e->getParameter(e, i);
    return s;
}

float storedFrom(double value) {
    if (std::isnan(value) || value >= 1.0) return 1.0f;
    if (value <= 0.0) return 0.0f;
    const float f = static_cast<float>(value);
    return f > 1.0f ? 1.0f : f;
}

// The reader as the C library would do it. programKnown is false when the index
// overflows an int, where "%d" has no defined result.
State model(const State& before, const std::string& text, bool& programKnown) {
    State s = before;
    programKnown = true;
    const char* p = text.c_str() + 13;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    const char* digits = p + (*p == '+' || *p == '-');
    if (*digits >= '0' && *digits <= '9') {
        errno = 0;
        const long long index = std::strtoll(p, nullptr, 10);
        if (errno == ERANGE || index > 2147483647LL || index < -2147483648LL) programKnown = false;
        else if (index >= 0 && index < 30) s.program = static_cast<int>(index);
    }
    size_t pos = text.find(':', 13);
    if (pos == std::string::npos) return s;
    ++pos;
    for (int i = 0; i < 17 && pos < text.size(); ++i) {
        s.params[i] = storedFrom(std::strtod(text.c_str() + pos, nullptr));
        const size_t comma = text.find(',', pos);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vst::AEffect* e = sharedEffect();
    // Most inputs get the prefix, so the search stays inside the reader.
    std::string bytes = size > 0 && data[0] == '!' ? std::string() : std::string("KORVENTSI_V1:");
    bytes.append(reinterpret_cast<const char*>(data) + (size > 0 && data[0] == '!'), size - (size > 0 && data[0] == '!'));
    if (bytes.empty()) return 0;
    // Exactly the host's bytes, so a read past them is caught.
    std::unique_ptr<char[]> chunk(new char[bytes.size()]);
    std::memcpy(chunk.get(), bytes.data(), bytes.size());

    const State before = stateOf(e);
    const std::string text(bytes.c_str(), strnlen(bytes.c_str(), bytes.size()));
    const bool isText = text.size() >= 13 && text.compare(0, 13, "KORVENTSI_V1:") == 0;
    const intptr_t taken = dispatch(e, vst::effSetChunk, 0, static_cast<intptr_t>(bytes.size()), chunk.get());
    requireNoShieldFault();
    const State after = stateOf(e);
    if (isText) {
        require(taken == 1, "a prefixed text was refused");
        bool programKnown = true;
        const State expected = model(before, text, programKnown);
        if (programKnown) require(after.program == expected.program, "program " + std::to_string(after.program) +
                                                                     ", expected " + std::to_string(expected.program));
        for (int i = 0; i < 17; ++i)
            require(after.params[i] == expected.params[i],
                    "parameter " + std::to_string(i) + " is " + std::to_string(after.params[i]) + ", strtod gives " +
                        std::to_string(expected.params[i]) + " for: " + text);
    } else if (bytes.size() < 68 || bytes.compare(0, 10, "KORVENTSI_") == 0) {
        // Too short for the raw form, or a state text of another version: never raw floats.
        require(taken == 0, "a chunk that is neither a V1 text nor raw floats was taken");
        require(std::memcmp(&before, &after, sizeof before) == 0, "a refused chunk changed the state");
    }
    const std::string saved = stateText(e);
    require(wellFormedState(saved), "effGetChunk gave: " + saved);
    require(dispatch(e, vst::effSetChunk, 0, static_cast<intptr_t>(saved.size()), const_cast<char*>(saved.data())) == 1,
            "the saved text was refused");
    require(stateText(e) == saved, "the saved text does not read back to itself: " + saved);
    return 0;
}
