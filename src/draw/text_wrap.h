// Text broken into lines as GDI+ word-wraps it in a rectangle, for the canvases and the
// pictures that lay out text themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace korven::draw {

constexpr size_t kNoLineLimit = SIZE_MAX;

// Lines of text: at its line ends ("\n", "\r\n"), then after spaces so that each line
// fits (the spaces at a break are dropped); a word too long for a line is broken between
// characters. fits(line) says whether a line fits; a prefix of a fitting line must fit.
// At most maxLines lines: the rest of the text, however long, is never measured. The
// work is linear: fits() is asked about lengths adding up to a few times each line's
// length, never about the rest of the text.
std::vector<std::u16string> wrapText(const std::u16string& text,
                                     const std::function<bool(const std::u16string&)>& fits,
                                     size_t maxLines = kNoLineLimit);

}  // namespace korven::draw
