/*
 * Finds the file paths of the library holding this code and of the program that loaded it.
 */
#include <windows.h>

#include "platform/own_module.h"

namespace korven::platform {

std::string ownModulePath() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&ownModulePath), &module)) {
        return {};
    }
    char buffer[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(module, buffer, MAX_PATH);
    // A result of MAX_PATH means the path was cut, so an empty string is returned instead of a
    // partial path.
    return std::string(buffer, n < MAX_PATH ? n : 0);
}

std::string hostProgramPath() {
    char buffer[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    return std::string(buffer, n < MAX_PATH ? n : 0);
}

}  // namespace korven::platform
