/*
 * Derives the bundle's URIs, file names and shown name from kProductName by plain concatenation,
 * while the presets and manifest files have fixed names. The UI, project, state text and preset
 * URIs are fragments of pluginUri(), so a changed root or product name moves them together.
 * productVersion() instead parses kProductVersion and throws on a malformed one.
 */
#include "bundle_names.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "common/identity.h"

namespace korven::lv2 {
namespace {

constexpr const char* kUriRoot = "https://korvenaudio.example/lv2/";

std::string product() { return kProductName; }

}  // namespace

std::string pluginUri() { return kUriRoot + product(); }
std::string uiUri() { return pluginUri() + "#ui"; }
std::string projectUri() { return pluginUri() + "#project"; }
std::string stateTextUri() { return pluginUri() + "#stateText"; }

std::string presetUri(int program) {
    char number[16];
    // Pads to at least two digits: program 7 gives "#preset-07", program 100 gives "#preset-100".
    std::snprintf(number, sizeof number, "%02d", program);
    return pluginUri() + "#preset-" + number;
}

std::string bundleFolderName() { return product() + ".lv2"; }
std::string pluginFileName() { return product() + ".ttl"; }
std::string uiFileName() { return product() + "_ui.ttl"; }
std::string presetsFileName() { return "presets.ttl"; }
std::string manifestFileName() { return "manifest.ttl"; }
std::string pluginBinaryName() { return product() + "_lv2.so"; }
std::string uiBinaryName() { return product() + "_lv2_ui.so"; }

std::string displayName() {
    const std::string name = product();
    std::string shown;
    for (size_t i = 0; i < name.size(); ++i) {
        const bool capital = name[i] >= 'A' && name[i] <= 'Z';
        // Only a capital right after a lower-case letter gets a space, so a run of capitals stays
        // together: "EQTool" is unchanged.
        if (capital && i > 0 && name[i - 1] >= 'a' && name[i - 1] <= 'z') shown += ' ';
        shown += name[i];
    }
    return shown;
}

Version productVersion() {
    const std::string_view text = kProductVersion;
    int parts[3] = {};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        // The check also steps over the dot, so the number is read from the character after it.
        if (i > 0 && (at == end || *at++ != '.')) throw std::invalid_argument("version is not N.N.N");
        const auto read = std::from_chars(at, end, parts[i]);
        // from_chars accepts a minus sign, hence the test for negatives; a number too large for
        // int fails through ec.
        if (read.ec != std::errc() || read.ptr == at || parts[i] < 0)
            throw std::invalid_argument("version is not N.N.N");
        at = read.ptr;
    }
    if (at != end) throw std::invalid_argument("version is not N.N.N");
    return {parts[0], parts[1], parts[2]};
}

}  // namespace korven::lv2
