// Looks one value up in the text of a private-profile (INI) file with the rules of
// GetPrivateProfileString, so the Linux build reads settings.ini as Windows does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korven::platform {

// The value of `key` in the first section named `section` (both matched without regard
// to letter case), with leading and trailing blanks removed and one pair of matching
// single or double quotes stripped. A key line without '=' has an empty value. Nothing
// when the section or the key is missing. No cut to a capacity here.
std::optional<std::string> findIniValue(std::string_view text, std::string_view section, std::string_view key);

// The decimal integer of a private-profile value: leading blanks, an optional sign, then
// digits up to the first other character (none gives 0).
int parseProfileInt(std::string_view value);

}  // namespace korven::platform
