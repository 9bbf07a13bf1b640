// libFuzzer target: the private-profile reader on any settings text, looking up names
// taken from the input itself as well as the keys the plug-in reads.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ini_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    using korven::platform::findIniValue;
    // "<section>\0<key>\0<text>" when the input has two NULs; otherwise all of it is text.
    const size_t a = all.find('\0');
    const size_t b = a == std::string_view::npos ? a : all.find('\0', a + 1);
    if (b != std::string_view::npos) {
        const auto v = findIniValue(all.substr(b + 1), all.substr(0, a), all.substr(a + 1, b - a - 1));
        if (v && v->size() > size) __builtin_trap();
    }
    for (const auto& [section, key] : {std::pair{"Updates", "TunnelUrl"}, std::pair{"Updates", "VstDir"},
                                       std::pair{"Feedback", "RelayUrl"}, std::pair{"Updates", "AutoCheck"}}) {
        const auto v = findIniValue(all, section, key);
        if (v) {
            if (v->size() > size) __builtin_trap();
            korven::platform::parseProfileInt(*v);
        }
    }
    return 0;
}
