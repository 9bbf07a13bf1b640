/*
 * Asks the shell for the user's current roaming application-data folder and returns an empty
 * string on failure.
 */
#include <windows.h>
#include <shlobj.h>

#include "platform/app_data_folder.h"

namespace korven::platform {

std::string shellAppDataFolder() {
    char buffer[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer))) return {};
    return buffer;
}

}  // namespace korven::platform
