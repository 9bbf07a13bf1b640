#include "installed_bundle.h"

#include <filesystem>

namespace korven::lv2test {
namespace fs = std::filesystem;

namespace {
constexpr const char* kBundleName = KORVEN_PRODUCT_NAME ".lv2";
}

// A host takes every entry of an LV2_PATH folder for a bundle, so nothing else goes there.
InstalledBundle::InstalledBundle() : folder_("korven_lv2"), lv2Path_(folder_.file("lv2")) {
    fs::create_directory(lv2Path_);
    fs::copy(KORVEN_LV2_BUNDLE_DIR, fs::path(lv2Path_) / kBundleName, fs::copy_options::recursive);
    fs::create_directory_symlink("/usr/lib/lv2/core.lv2", fs::path(lv2Path_) / "core.lv2");
}

std::string InstalledBundle::bundleFile(const std::string& name) const {
    return (fs::path(lv2Path_) / kBundleName / name).string();
}

ToolRun InstalledBundle::run(const std::string& program, const std::vector<std::string>& args) const {
    return testhost::runProgram(program, args, {{"LV2_PATH", lv2Path_}}, folder_.path());
}

}  // namespace korven::lv2test
