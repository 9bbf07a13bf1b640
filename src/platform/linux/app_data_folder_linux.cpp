#include <limits.h>

#include "platform/app_data_folder.h"
#include "platform/user_folders.h"

namespace korven::platform {

// The same folder the shield's files use: $XDG_CONFIG_HOME, else ~/.config.
std::string shellAppDataFolder() {
    char buffer[PATH_MAX];
    const size_t length = userDataRoot(buffer, sizeof buffer);
    return std::string(buffer, length);
}

}  // namespace korven::platform
