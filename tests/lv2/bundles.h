// The build tree's bundles, each world loaded once per test program, and the port value
// a stored parameter value shows (the description's units).
#pragma once

#include <string>

#include "common/parameter_table.h"
#include "lv2/lv2_host.h"

namespace korven::lv2test {

inline Lv2World& builtBundle() {
    static Lv2World world(KORVEN_LV2_BUNDLE_PARENT);
    return world;
}

inline Lv2World& faultBundle() {
    static Lv2World world(KORVEN_LV2_FAULT_BUNDLE_PARENT);
    return world;
}

// Value index of a state text, as written ("" when there is none).
inline std::string storedAt(const std::string& text, int index) {
    size_t pos = text.find(':', text.find(':') + 1);
    for (int i = 0; i < index && pos != std::string::npos; ++i) pos = text.find(',', pos + 1);
    if (pos == std::string::npos) return "";
    const size_t end = text.find(',', pos + 1);
    return end == std::string::npos ? "" : text.substr(pos + 1, end - pos - 1);
}

}  // namespace korven::lv2test
