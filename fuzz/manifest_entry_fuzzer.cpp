// libFuzzer target: the manifest reader on any text. Besides not crashing, every member
// value must obey the cut rules (no quote, comma, closing brace or line break inside).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "update/manifest_reader.h"
#include "update/update_decision.h"

namespace {

bool clean(std::string_view v) { return v.find_first_of("\",}\r\n") == std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using namespace KorvenUpdateShield;
    const ManifestEntry e = ParseManifestEntry(text, "KorvenTransientShaper");
    if (!e.found && (!e.version.empty() || e.build != 0 || !e.url.empty() || !e.notes.empty())) __builtin_trap();
    if (!clean(e.version) || !clean(e.url) || !clean(e.notes)) __builtin_trap();
    if (e.version.size() > size || e.notes.size() > size) __builtin_trap();
    decideUpdateState(e.build, e.version, 20261121, "3.0.0");
    parseVersionTriple(text);
    parseBuildNumber(text);
    return 0;
}
