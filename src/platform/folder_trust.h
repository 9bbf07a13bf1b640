// Whether a folder can be trusted with what the plug-in reads from it or writes into it:
// only a folder no other user can write to (or swap for another) is.
#pragma once

#include <string>

namespace korven::platform {

// True when `path` is an absolute path to an existing folder that no other user can
// change: no link (Windows: reparse point) on the way to it, owned by the user or the
// system's administrators, and writable by nobody else. Any doubt, or any failure to
// find out, is false.
bool isPrivateFolder(const std::string& path);

}  // namespace korven::platform
