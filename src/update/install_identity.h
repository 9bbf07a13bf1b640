// What is installed: product, version, build and the path of the plug-in's own module.
#pragma once

#include <string>

#include "update/update_client.h"

namespace KorvenUpdateShield {

// The path used when the module's own file name cannot be had: the [Updates] VstDir
// folder when it names something that exists, else the shared plug-in folder, followed
// by the product's module file name.
std::string substituteInstallPath(const std::string& vstDir);

// modulePath when it is not empty, else the substitute from the settings' VstDir.
std::string resolveInstallPath(const std::string& modulePath);

// Sets the four identity fields under the client's lock.
void FillInstallIdentity(KorvenUpdateClient& client);

}  // namespace KorvenUpdateShield
