#include "plugin_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/identity.h"
#include "errors.h"

namespace korven::render {

const char* const kDefaultPluginPlaces =
    "beside korven-render, else in VST_PATH's first folder, else in ~/.vst";

namespace {

std::string pluginFileName() { return std::string(kProductName) + ".so"; }

std::vector<std::string> candidateFolders() {
    std::vector<std::string> folders;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) folders.push_back(self.parent_path().string());
    if (const char* vstPath = std::getenv("VST_PATH"); vstPath != nullptr && *vstPath != '\0') {
        const std::string list = vstPath;
        folders.push_back(list.substr(0, list.find(':')));
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        folders.push_back(std::string(home) + "/.vst");
    }
    return folders;
}

// Code loaded from a place another user can change is that user's code.
bool othersCanChange(const struct stat& info) {
    const bool ownerTrusted = info.st_uid == geteuid() || info.st_uid == 0;
    return !ownerTrusted || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

}  // namespace

std::string findDefaultPlugin() {
    std::string refused;
    for (const std::string& folder : candidateFolders()) {
        if (folder.empty() || folder.front() != '/') continue;
        const std::string path = folder + "/" + pluginFileName();
        struct stat file, dir;
        if (stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) continue;
        if (stat(folder.c_str(), &dir) != 0) continue;
        if (othersCanChange(file) || othersCanChange(dir)) {
            if (refused.empty()) refused = path;
            continue;
        }
        return path;
    }
    if (!refused.empty()) {
        throw ToolError("not loading " + refused + ": other users can change it or its folder (give --plugin PATH)");
    }
    throw ToolError("no " + pluginFileName() + " found " + kDefaultPluginPlaces + "; give --plugin PATH");
}

}  // namespace korven::render
