/*
 * Writes the current program number and the parameter values as project text and as a JSON
 * snapshot, and reads them back from that text or from raw floats. The text writer checks its own
 * rounding with the reader's parser and clamp, so the two must change together. Both readers store
 * value by value through setParameter, so input that ends early leaves the remaining parameters as
 * they were.
 */
#include "model/state_chunk.h"

#include <cstring>

#include "common/identity.h"
#include "common/parameter_table.h"
#include "common/unit_range.h"
#include "model/number_text.h"
#include "model/parameters.h"
#include "model/presets.h"

namespace korven {
namespace {

// The choice or switch position a value selects; -1 for a continuous parameter.
int positionOf(int index, float value) {
    // The index is tested first because it goes straight into the table. With -1, valueText keeps
    // the plain rounded text.
    if (!validParamIndex(index) || kParamTable[index].kind == ParamKind::kContinuous) return -1;
    return choiceOf(kParamTable[index], value);
}

// Six decimals, except where that text would reload as another choice or switch position:
// then the neighbouring six-decimal text on the value's own side of the boundary, so a
// project reopens in the mode it was saved in.
std::string valueText(int index, float value) {
    std::string text = formatFixed(value, 6);
    const int position = positionOf(index, value);
    if (position < 0) return text;
    double written = 0.0;
    parseDoublePrefix(text.data(), text.size(), written);
    const float back = clampUnit(written);  // as the reader below takes it back
    if (positionOf(index, back) == position) return text;
    // Were a switch to turn over at 0.5, 0.4999999 would print as 0.500000 and reload on the other
    // side; back is not below value, so 0.499999 is written instead.
    return formatFixed(back < value ? written + 1e-6 : written - 1e-6, 6);
}

}  // namespace

std::string buildStateChunk(const PluginModel& inst) {
    std::string text = kStatePrefix;
    // No lock is held, so a change made while the text is being built can show in some fields and
    // not in others.
    text += std::to_string(inst.currentProgram.load(std::memory_order_relaxed));
    text += ':';
    for (int i = 0; i < kNumParams; ++i) {
        text += valueText(i, inst.param(i));
        text += ',';
    }
    return text;
}

bool hasStateFamilyPrefix(const void* data, size_t size) {
    // Ten bytes are compared here but thirteen in loadStateChunk, so text of another version
    // matches here and is still refused there.
    return data != nullptr && size >= kStateFamilyPrefixLength &&
           std::memcmp(data, kStatePrefix, kStateFamilyPrefixLength) == 0;
}

// False means null data or a wrong prefix, with nothing stored. After the prefix the answer is
// true, even when the program or some values are absent.
bool loadStateChunk(PluginModel& inst, const void* data, size_t size) {
    if (data == nullptr) return false;
    const char* bytes = static_cast<const char*>(data);
    const void* nul = std::memchr(bytes, '\0', size);
    const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : size;
    if (length < kStatePrefixLength || std::memcmp(bytes, kStatePrefix, kStatePrefixLength) != 0) return false;

    int program = 0;
    const char* rest = bytes + kStatePrefixLength;
    const size_t restLength = length - kStatePrefixLength;
    // A number outside the bank keeps the current program. Only the index is stored; setProgram
    // would also store that program's values.
    if (parseIntPrefix(rest, restLength, program) && program >= 0 && program < inst.programCount()) {
        inst.currentProgram = program;
    }

    const void* colon = std::memchr(rest, ':', restLength);
    if (colon == nullptr) return true;
    size_t pos = static_cast<size_t>(static_cast<const char*>(colon) - bytes) + 1;
    for (int i = 0; i < kNumParams; ++i) {
        // The comma after the last value puts pos at length, so text with two values ends here and
        // parameters 2 and up stay unchanged.
        if (pos >= length) break;
        // Starts from zero for each field, so an earlier field's number cannot carry over.
        double value = 0.0;
        parseDoublePrefix(bytes + pos, length - pos, value);
        setParameter(inst, i, clampUnit(value));
        const void* comma = std::memchr(bytes + pos, ',', length - pos);
        if (comma == nullptr) break;
        pos = static_cast<size_t>(static_cast<const char*>(comma) - bytes) + 1;
    }
    return true;
}

bool loadRawState(PluginModel& inst, const void* data, size_t size) {
    if (data == nullptr || size < kRawStateBytes) return false;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (int i = 0; i < kNumParams; ++i) {
        const unsigned char* p = bytes + i * 4;
        // Built byte by byte, so neither the machine's byte order nor the alignment of data
        // matters: 00 00 00 3F gives 0x3F000000, which is 0.5.
        const uint32_t bits = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        // Clamp before the store, so only a non-number reaches the store's own rule.
        const float clamped = clampUnit(value);
        setParameter(inst, i, clamped);
    }
    return true;
}

std::string escapeJsonString(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test below
        // 0x20; as unsigned they are copied unchanged.
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (u < 0x20) {
                    static const char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[u >> 4];
                    out += kHex[u & 0xF];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string buildStateJson(const PluginModel& inst) {
    // Read once, so the range test and the name lookup use the same number.
    const int program = inst.currentProgram;
    const bool inBank = program >= 0 && program < inst.programCount();
    const std::string preset = inBank ? programName(inst, program) : "Init";
    std::string json = "{\"plugin\":\"";
    json += kProductName;
    json += "\",\"version\":\"";
    json += kProductVersion;
    json += "\",\"sampleRate\":" + formatGeneral(inst.engine.sampleRate);
    json += ",\"preset\":\"" + escapeJsonString(preset) + "\"";
    for (int i = 0; i < kNumParams; ++i) {
        json += ",\"p" + std::to_string(i) + "\":" + formatGeneral(inst.param(i));
    }
    json += '}';
    return json;
}

}  // namespace korven
