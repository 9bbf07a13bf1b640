// The typed value entry under any sequence of keys from the window (Windows virtual
// keys and characters) and from the host (VST keys): its text stays a number being
// typed (at most 10 characters, one leading sign, one point, digits) that the commit's
// reader takes whole, and an entry aimed at nothing uses no key.
//
// Input: [target] then records of [source][code][milliseconds since the last key].
#include <cstring>
#include <string>

#include "editor/value_entry.h"
#include "fuzz_plugin.h"
#include "model/number_text.h"

using namespace korven::fuzz;
using namespace korven::editor;

namespace {

void requireTypedNumber(const std::string& text) {
    require(text.size() <= kValueEntryMaxChars, "the entry holds " + std::to_string(text.size()) + " characters");
    size_t points = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool sign = c == '+' || c == '-';
        require((c >= '0' && c <= '9') || c == '.' || (sign && i == 0), "the entry reads \"" + text + "\"");
        points += c == '.';
    }
    require(points <= 1, "the entry has two points: " + text);
    if (text.empty() || text == "-" || text == "+" || text == ".") return;  // never committed
    float value = 0.0f;
    require(korven::parseFloatPrefix(text.data(), text.size(), value) == text.size(),
            "the commit would not read the whole entry \"" + text + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    ValueEntry entry;
    const int32_t target = static_cast<int32_t>(data[0] % 19) - 1;  // -1 (none) .. 17
    aimValueEntry(entry, target);
    uint64_t now = 1000;
    for (size_t at = 1; at + 3 <= size; at += 3) {
        now += static_cast<uint64_t>(data[at + 2]) * 64;  // up to 16 s between keys: the entry expires at 8
        const int code = data[at + 1];
        KeyResult result = kKeyNotUsed;
        switch (data[at] % 4) {
            case 0: result = valueEntryChar(entry, code, now); break;
            case 1: result = valueEntryKey(entry, code, now); break;
            case 2: result = valueEntryHostKey(entry, 0, code % 40, now); break;
            case 3: result = valueEntryHostKey(entry, code, 0, now); break;
        }
        require(result >= kKeyNotUsed && result <= kKeyCancelled, "a key result of " + std::to_string(result));
        if (target < 0) require(result == kKeyNotUsed && entry.text.empty(), "an entry aimed at nothing used a key");
        if (result == kKeyCommit) require(!entry.text.empty(), "a commit with no text");
        requireTypedNumber(entry.text);
        if (data[at] & 0x80) expireValueEntry(entry, now + 8001);
    }
    return 0;
}
