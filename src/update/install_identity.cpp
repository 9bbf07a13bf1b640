/*
 * Works out where the plug-in is installed and stores that path with the product name, version and
 * build in the client's status. FillInstallIdentity asks for the module's own path; only when that
 * is empty does resolveInstallPath read the settings and let substituteInstallPath compose one.
 */
#include "update/install_identity.h"

#include "platform/app_data_folder.h"
#include "platform/narrow_files.h"
#include "platform/own_module.h"
#include "platform/plugin_folders.h"
#include "platform/settings.h"

namespace KorvenUpdateShield {

namespace platform = korven::platform;

std::string substituteInstallPath(const std::string& vstDir) {
    const std::string folder =
        !vstDir.empty() && platform::pathExists(vstDir) ? vstDir : std::string(platform::kSharedPluginFolder);
    return folder + platform::kNarrowSeparator + korven::kProductName + platform::kModuleExtension;
}

std::string resolveInstallPath(const std::string& modulePath) {
    if (!modulePath.empty()) return modulePath;
    return substituteInstallPath(platform::ReadSettingText("Updates", "VstDir", platform::kFolderSettingCapacity));
}

void FillInstallIdentity(KorvenUpdateClient& client) {
    // The settings file is read before the lock: the lock guards only the record.
    const std::string installPath = resolveInstallPath(platform::ownModulePath());
    // All four fields change under one hold, so a reader taking the same lock never sees a
    // half-filled identity.
    std::lock_guard<std::mutex> guard(client.lock);
    client.status.productName = korven::kProductName;
    client.status.installedVersion = kInstalledVersion;
    client.status.installedBuild = kInstalledBuild;
    client.status.installPath = installPath;
}

}  // namespace KorvenUpdateShield
