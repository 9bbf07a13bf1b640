// Answer 6 of the update panel: find (or download) a signature-checked updater and start
// it with the plug-in's folder and the host program, else open the repository page.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/code_signature.h"
#include "platform/native_window.h"
#include "update/release_location.h"

namespace KorvenUpdateShield {

// installPath up to, not including, its last separator; the whole text when it has none.
// A drive's root keeps its separator ("D:\\", never the drive-relative "D:").
std::string pluginFolderOf(const std::string& installPath);

// True for a folder another local user may create or fill: a relative or empty one (the
// host's current folder), a drive's root and a folder right below a drive's root.
bool othersCanPlantIn(const std::string& folder);

// True when the folder's last component is "Dev" in any letter case.
bool isDevFolder(const std::string& folder);

// The places looked at, in order: beside the plug-in (not in a Dev folder nor one that
// othersCanPlantIn), the shared plug-in folder, the developer folder (when there is
// one), the common VST3 folder.
std::vector<std::string> updaterCandidates(const std::string& pluginFolder, const std::string& developerDir);

// ' --seed-dir "<folder>"' when the folder is not empty, then ' --relaunch "<host>"'
// when the host path is not empty; paths as they are, unescaped.
std::string updaterParameterText(const std::string& pluginFolder, const std::string& hostProgram);
// The same as an argument vector after argv[0] (for targets that start without a shell).
std::vector<std::string> updaterArguments(const std::string& program, const std::string& pluginFolder,
                                          const std::string& hostProgram);

// Only an https:// location (any letter case) may deliver a program to start.
bool deliversPrograms(const std::string& url);

// Everything the launch needs from outside; fromSystem() gives the real ones. Tests
// replace only what cannot be watched here (a browser opening a page).
struct UpdaterEnvironment {
    ReleaseSources sources;
    std::string userFolder;  // per-user data folder; empty when unknown
    std::string hostProgram;
    std::string repositoryUrl;
    korven::platform::SignatureTrust trust;
    std::function<bool(const std::string& path)> exists;
    std::function<bool(const std::string& url, const std::string& path)> download;
    std::function<bool(const korven::platform::VerifiedProgram&, const std::string& parameterText,
                       const std::vector<std::string>& arguments, korven::platform::NativeWindow)>
        start;
    std::function<void(const std::string& url, korven::platform::NativeWindow)> openPage;

    static UpdaterEnvironment fromSystem();
};

struct LaunchOutcome {
    std::string started;      // the updater that was started, empty when none
    std::string openedPage;   // the page opened instead, empty when none
};

LaunchOutcome launchUpdaterWith(const UpdaterEnvironment& env, const std::string& installPath,
                                korven::platform::NativeWindow owner);

// With the system's environment and the build's settings.
void LaunchUpdater(const std::string& installPath, korven::platform::NativeWindow owner);

}  // namespace KorvenUpdateShield
