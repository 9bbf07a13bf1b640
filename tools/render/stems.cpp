/*
 * Builds the stem file paths and makes sure their folder exists.
 */
#include "stems.h"

#include <filesystem>
#include <system_error>

#include "errors.h"

namespace korven::render {

std::string stemPath(const std::string& dir, const std::string& output, const StemSpec& stem) {
    const std::filesystem::path out(output);
    // "out/mix.wav" with suffix "trans" becomes "mix_trans.wav" inside dir; the output's own
    // folder is dropped.
    return (std::filesystem::path(dir) / (out.stem().string() + "_" + stem.suffix + out.extension().string())).string();
}

void ensureFolder(const std::string& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return;
    std::filesystem::create_directories(dir, ec);
    // The second look catches a path that exists as something other than a folder when no error
    // code was set.
    if (ec || !std::filesystem::is_directory(dir)) {
        throw ToolError("cannot create folder '" + dir + "': " + (ec ? ec.message() : "not a folder"));
    }
}

}  // namespace korven::render
