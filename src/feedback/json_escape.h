// The one escaping rule for text the reporter places inside JSON strings. Deliberately
// lossy: only printable ASCII survives, so the result is safe in any JSON reader.
#pragma once

#include <string>

namespace korven::feedback {

// Byte by byte: " -> \", \ -> \\, LF -> \n, CR dropped, tab -> two spaces, 0x20..0x7E
// kept, every other byte dropped.
std::string jsonEscape(const std::string& text);

}  // namespace korven::feedback
