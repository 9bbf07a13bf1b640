// Whether a path reaches its file through a reparse point (a junction, a link, a mount
// point) in any of its folders or in the file itself. The attribute lookup is a
// parameter, so the rule can be shown where no junction can be made (Wine).
#pragma once

#include <windows.h>

#include <string>

namespace korven::platform {

template <typename AttributesOf>
bool reachedThroughReparsePoint(const std::string& path, AttributesOf attributesOf) {
    // Past a drive ("C:\") or a share's name ("\\server\share\"), each folder, then the file.
    size_t from = 0;
    if (path.size() >= 3 && path[1] == ':') {
        from = 3;
    } else if (path.rfind("\\\\", 0) == 0) {
        const size_t server = path.find('\\', 2);
        const size_t share = server == std::string::npos ? server : path.find('\\', server + 1);
        if (share == std::string::npos) return false;
        from = share + 1;
    }
    for (size_t at = path.find_first_of("\\/", from); ; at = path.find_first_of("\\/", at + 1)) {
        const std::string part = at == std::string::npos ? path : path.substr(0, at);
        if (!part.empty()) {
            const DWORD attributes = attributesOf(part);
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return true;
        }
        if (at == std::string::npos) return false;
    }
}

}  // namespace korven::platform
