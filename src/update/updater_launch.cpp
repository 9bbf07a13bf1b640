#include "update/updater_launch.h"

#include "platform/app_data_folder.h"
#include "platform/files.h"
#include "platform/narrow_files.h"
#include "platform/own_module.h"
#include "platform/plugin_folders.h"
#include "platform/program_launch.h"
#include "platform/settings.h"
#include "update/build_settings.h"
#include "update/http_operations.h"

namespace KorvenUpdateShield {

namespace platform = korven::platform;

namespace {

const std::string kSep(1, platform::kNarrowSeparator);

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isDrive(const std::string& text) {
    return text.size() == 2 && text[1] == ':' && lower(text[0]) >= 'a' && lower(text[0]) <= 'z';
}

#if !defined(_WIN32)
// The detached signature travels beside the program.
bool downloadWithSignature(const std::string& url, const std::string& path) {
    if (!HttpDownloadToFile(url, path)) return false;
    std::string signature;
    if (!HttpGetText(url + ".sig", signature)) return false;
    // Not through a link another program planted in the per-user folder.
    return platform::rewritePlainFile(path + ".sig", signature);
}
#endif

}  // namespace

std::string pluginFolderOf(const std::string& installPath) {
    const size_t cut = installPath.find_last_of("\\/");
    if (cut == std::string::npos) return installPath;
    std::string folder = installPath.substr(0, cut);
    return isDrive(folder) ? folder + installPath[cut] : folder;
}

bool othersCanPlantIn(const std::string& folder) {
    if (folder.empty()) return true;
    if (isSeparator(folder[0])) return false;  // rooted: a Linux path or a Windows share
    if (folder.size() < 3 || !isDrive(folder.substr(0, 2)) || !isSeparator(folder[2])) return true;  // relative
    // Below the drive's root: plantable unless a second folder name follows.
    const size_t next = folder.find_first_of("\\/", 3);
    return next == std::string::npos || folder.find_first_not_of("\\/", next) == std::string::npos;
}

bool deliversPrograms(const std::string& url) {
    const char* scheme = "https://";
    if (url.size() <= 8) return false;
    for (size_t i = 0; i < 8; ++i) {
        if (lower(url[i]) != scheme[i]) return false;
    }
    return true;
}

bool isDevFolder(const std::string& folder) {
    if (folder.size() < 4) return false;
    const std::string tail = folder.substr(folder.size() - 4);
    // The separator is part of the match, so a folder named "my-dev" does not count, while "DEV"
    // does.
    return tail[0] == platform::kNarrowSeparator && lower(tail[1]) == 'd' && lower(tail[2]) == 'e' &&
           lower(tail[3]) == 'v';
}

std::vector<std::string> updaterCandidates(const std::string& pluginFolder, const std::string& developerDir) {
    const std::string name = platform::kUpdaterFileName;
    std::vector<std::string> candidates;
    if (!othersCanPlantIn(pluginFolder) && !isDevFolder(pluginFolder)) candidates.push_back(pluginFolder + kSep + name);
    candidates.push_back(std::string(platform::kSharedPluginFolder) + kSep + name);
    if (!developerDir.empty()) candidates.push_back(developerDir + kSep + name);
    candidates.push_back(std::string(platform::kCommonVst3Folder) + kSep + name);
    return candidates;
}

// The options as one command line, with quotes that keep paths with spaces together. An empty path
// drops its option as well.
std::string updaterParameterText(const std::string& pluginFolder, const std::string& hostProgram) {
    std::string text;
    if (!pluginFolder.empty()) text += " --seed-dir \"" + pluginFolder + "\"";
    if (!hostProgram.empty()) text += " --relaunch \"" + hostProgram + "\"";
    return text;
}

// The same options as separate arguments, program first; each path is its own element and needs no
// quotes.
std::vector<std::string> updaterArguments(const std::string& program, const std::string& pluginFolder,
                                          const std::string& hostProgram) {
    std::vector<std::string> args{program};
    if (!pluginFolder.empty()) args.insert(args.end(), {"--seed-dir", pluginFolder});
    if (!hostProgram.empty()) args.insert(args.end(), {"--relaunch", hostProgram});
    return args;
}

UpdaterEnvironment UpdaterEnvironment::fromSystem() {
    UpdaterEnvironment env;
    env.sources = ReleaseSources::fromBuild();
    env.userFolder = platform::perUserDataFolder();
    env.hostProgram = platform::hostProgramPath();
    env.repositoryUrl = settings::kReleaseRepositoryUrl;
    env.trust.certificateSha256Hex = settings::kUpdaterCertificateSha256;
    env.trust.publicKeyHex = settings::kUpdaterPublicKeyHex;
    env.exists = platform::pathExists;
#if defined(_WIN32)
    env.download = HttpDownloadToFile;
#else
    env.download = downloadWithSignature;
#endif
    env.start = platform::startVerifiedProgram;
    env.openPage = platform::openWebPage;
    return env;
}

LaunchOutcome launchUpdaterWith(const UpdaterEnvironment& env, const std::string& installPath,
                                platform::NativeWindow owner) {
    LaunchOutcome outcome;
    const std::string pluginFolder = pluginFolderOf(installPath);
    platform::VerifiedProgram updater;
    // A build that trusts no signer can start nothing: it neither looks nor downloads.
    const bool canTrust = platform::signatureTrustConfigured(env.trust);
    if (canTrust) {
        for (const std::string& candidate : updaterCandidates(pluginFolder, env.sources.developerDir)) {
            if (env.exists(candidate) && platform::verifyProgramSignature(candidate, env.trust, updater)) break;
        }
    }
    if (canTrust && !updater.valid() && !env.userFolder.empty()) {
        platform::createFolder(env.userFolder);
        const std::string target = env.userFolder + kSep + platform::kUpdaterFileName;
        const std::string suffix = std::string("/precompiled/") + platform::kUpdaterFileName;
        const std::string base = resolveReleaseBaseUrl(env.sources);
        std::vector<std::string> sources;
        if (!base.empty()) sources.push_back(base + suffix);
        sources.push_back(env.sources.builtInBase + suffix);
        bool ok = false;
        for (const std::string& source : sources) {
            ok = deliversPrograms(source) && env.download(source, target) &&
                 platform::verifyProgramSignature(target, env.trust, updater);
            if (ok) break;
        }
        // A copy left by an earlier download serves when every download fails.
        if (!ok && env.exists(target)) platform::verifyProgramSignature(target, env.trust, updater);
    }
    if (updater.valid()) {
        env.start(updater, updaterParameterText(pluginFolder, env.hostProgram),
                  updaterArguments(updater.path(), pluginFolder, env.hostProgram), owner);
        outcome.started = updater.path();
        return outcome;
    }
    env.openPage(env.repositoryUrl, owner);
    outcome.openedPage = env.repositoryUrl;
    return outcome;
}

void LaunchUpdater(const std::string& installPath, platform::NativeWindow owner) {
    launchUpdaterWith(UpdaterEnvironment::fromSystem(), installPath, owner);
}

}  // namespace KorvenUpdateShield
