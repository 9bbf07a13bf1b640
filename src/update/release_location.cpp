#include "update/release_location.h"

#include <cstdio>

#include "platform/app_data_folder.h"
#include "platform/folder_trust.h"
#include "platform/settings.h"
#include "update/build_settings.h"

namespace KorvenUpdateShield {

namespace platform = korven::platform;

ReleaseSources ReleaseSources::fromBuild() {
    ReleaseSources s;
    s.developerDir = trustedDeveloperFolder(settings::kDeveloperOverrideDir);
    s.builtInBase = std::string("https://") + settings::kReleaseHost + settings::kReleasePathPrefix;
    return s;
}

std::string trustedDeveloperFolder(const std::string& configured) {
    return !configured.empty() && platform::isPrivateFolder(configured) ? configured : std::string();
}

std::string readFirstLine(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return {};
    char line[512];
    std::string text;
    // A missing or empty file gives empty text, which callers treat as no answer. The buffer
    // limits the line to 511 characters.
    if (std::fgets(line, sizeof line, file) != nullptr) text = line;
    std::fclose(file);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string developerFile(const ReleaseSources& sources, const std::string& name) {
    return sources.developerDir + platform::kNarrowSeparator + name;
}

std::string resolveReleaseBaseUrl(const ReleaseSources& sources) {
    // With useUserFiles off the folder stays empty, which skips both the setting and the user's
    // file.
    const std::string userFolder = sources.useUserFiles ? platform::perUserDataFolder() : std::string();
    if (!userFolder.empty()) {
        std::string url = platform::ReadSettingText("Updates", "TunnelUrl", platform::kUrlSettingCapacity);
        if (!url.empty()) return url;
        url = readFirstLine(userFolder + platform::kNarrowSeparator + "release_url.txt");
        if (!url.empty()) return url;
    }
    // Without this test an empty folder would produce a path that begins with the separator.
    if (sources.developerDir.empty()) return {};
    return readFirstLine(developerFile(sources, std::string("releases") + platform::kNarrowSeparator + "public_url.txt"));
}

std::string ResolveReleaseBaseUrl() { return resolveReleaseBaseUrl(ReleaseSources::fromBuild()); }

}  // namespace KorvenUpdateShield
