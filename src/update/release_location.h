// Where releases are published: the release base URL (a prefix without a trailing
// slash) from the settings, release_url.txt or the developer folder, and the built-in
// location. Also the developer folder's other override files.
#pragma once

#include <string>

namespace KorvenUpdateShield {

// Where the resolution looks; the defaults are the running user's folders and the build
// settings, tests name their own.
struct ReleaseSources {
    bool useUserFiles = true;   // [Updates] TunnelUrl and release_url.txt of the per-user folder
    std::string developerDir;   // holds releases/public_url.txt, version_manifest.json, the updater; empty: none
    std::string builtInBase;    // https:// + host + path prefix

    static ReleaseSources fromBuild();
};

// The developer folder a build was configured with, when it has one that no other user
// can write to (isPrivateFolder); empty otherwise, and always in a release build.
std::string trustedDeveloperFolder(const std::string& configured);

// The first line of a text file, at most 511 characters, with trailing CR, LF and spaces
// removed; empty when the file cannot be read.
std::string readFirstLine(const std::string& path);

// TunnelUrl as read, else release_url.txt's first line (both skipped without a per-user
// folder), else the developer folder's releases/public_url.txt, else empty.
std::string resolveReleaseBaseUrl(const ReleaseSources& sources);
std::string ResolveReleaseBaseUrl();

// developerDir + separator + name.
std::string developerFile(const ReleaseSources& sources, const std::string& name);

}  // namespace KorvenUpdateShield
