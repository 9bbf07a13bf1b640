/*
 * Finds an updater program whose signature verifies and starts it, or opens the repository page
 * when there is none. Local candidates are tried in order; if none passes, a copy is downloaded
 * into the per-user folder from the configured location, then from the built-in one. Whatever its
 * origin, a file is started only after verifyProgramSignature has filled the VerifiedProgram.
 * UpdaterEnvironment carries the paths, the trust data and most outside calls, so
 * launchUpdaterWith can run with substitutes.
 */
#include "update/updater_launch.h"

#include "platform/app_data_folder.h"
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

// Folds ASCII letters only, so the result does not depend on the locale.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

#if !defined(_WIN32)
// The detached signature travels beside the program.
bool downloadWithSignature(const std::string& url, const std::string& path) {
    // Both parts must arrive: a missing or partly written signature fails the whole download, even
    // though the program file is already on disk.
    if (!HttpDownloadToFile(url, path)) return false;
    std::string signature;
    if (!HttpGetText(url + ".sig", signature)) return false;
    std::FILE* file = std::fopen((path + ".sig").c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(signature.data(), 1, signature.size(), file) == signature.size();
    // fclose comes first so that the file is closed even after a short write; it also reports data
    // that could not be flushed.
    return std::fclose(file) == 0 && written;
}
#endif

}  // namespace

std::string pluginFolderOf(const std::string& installPath) {
    // Either slash counts, and the last one is cut off too: "C:\VST3\A.vst3" gives "C:\VST3".
    // Without a slash the text comes back whole, so an empty path stays empty.
    const size_t cut = installPath.find_last_of("\\/");
    return cut == std::string::npos ? installPath : installPath.substr(0, cut);
}

bool isDevFolder(const std::string& folder) {
    if (folder.size() < 4) return false;
    const std::string tail = folder.substr(folder.size() - 4);
    // The separator is part of the match, so a folder named "my-dev" does not count, while "DEV"
    // does.
    return tail[0] == platform::kNarrowSeparator && lower(tail[1]) == 'd' && lower(tail[2]) == 'e' &&
           lower(tail[3]) == 'v';
}

// The order is the preference, since the launch takes the first candidate that exists and
// verifies. A plugin in a dev folder does not offer its own folder.
std::vector<std::string> updaterCandidates(const std::string& pluginFolder, const std::string& developerDir) {
    const std::string name = platform::kUpdaterFileName;
    std::vector<std::string> candidates;
    if (!pluginFolder.empty() && !isDevFolder(pluginFolder)) candidates.push_back(pluginFolder + kSep + name);
    candidates.push_back(std::string(platform::kSharedPluginFolder) + kSep + name);
    candidates.push_back(developerDir + kSep + name);
    candidates.push_back(name);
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
    env.trust.publisher = settings::kUpdaterPublisher;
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
    for (const std::string& candidate : updaterCandidates(pluginFolder, env.sources.developerDir)) {
        // A file that exists but fails verification does not end the search; the next candidate
        // gets its turn.
        if (env.exists(candidate) && platform::verifyProgramSignature(candidate, env.trust, updater)) break;
    }
    // Without a per-user folder there is nowhere to store a download, so the repository page is
    // the next step.
    if (!updater.valid() && !env.userFolder.empty()) {
        platform::createFolder(env.userFolder);
        const std::string target = env.userFolder + kSep + platform::kUpdaterFileName;
        const std::string suffix = std::string("/precompiled/") + platform::kUpdaterFileName;
        const std::string builtIn = env.sources.builtInBase + suffix;
        const std::string base = resolveReleaseBaseUrl(env.sources);
        const std::string source = base.empty() ? builtIn : base + suffix;
        bool ok = env.download(source, target) && platform::verifyProgramSignature(target, env.trust, updater);
        // With an empty base the first attempt already used the built-in address, so it is not
        // repeated.
        if (!ok && !base.empty()) {
            ok = env.download(builtIn, target) && platform::verifyProgramSignature(target, env.trust, updater);
        }
        // A copy left by an earlier download serves when every download fails.
        if (!ok && env.exists(target)) platform::verifyProgramSignature(target, env.trust, updater);
    }
    if (updater.valid()) {
        const std::string path = updater.path();
        // Both forms of the options are handed over, built from the same folder and host program
        // so that they agree.
        env.start(updater, updaterParameterText(pluginFolder, env.hostProgram),
                  updaterArguments(path, pluginFolder, env.hostProgram), owner);
        outcome.started = path;
        return outcome;
    }
    // Reached only when no candidate, download or earlier copy passed verification.
    env.openPage(env.repositoryUrl, owner);
    outcome.openedPage = env.repositoryUrl;
    return outcome;
}

void LaunchUpdater(const std::string& installPath, platform::NativeWindow owner) {
    launchUpdaterWith(UpdaterEnvironment::fromSystem(), installPath, owner);
}

}  // namespace KorvenUpdateShield
