/*
 * Creates a test folder and, when asked on systems other than Windows, points XDG_CONFIG_HOME at
 * it until the destructor unsets the variable, before the base class's destructor runs.
 */
#include "temp_folder.h"

#include <stdlib.h>

namespace korven::feedbacktest {

TempFolder::TempFolder(bool asUserFolder) : testhost::TempFolder("korven_feedback"), asUserFolder_(asUserFolder) {
#if !defined(_WIN32)
    if (asUserFolder_) setenv("XDG_CONFIG_HOME", path().c_str(), 1);
#endif
}

TempFolder::~TempFolder() {
#if !defined(_WIN32)
    if (asUserFolder_) unsetenv("XDG_CONFIG_HOME");
#endif
}

std::string diskLineEnd() {
#if defined(_WIN32)
    return "\r\n";
#else
    return "\n";
#endif
}

}  // namespace korven::feedbacktest
