/*
 * Breaks text into lines using only the caller's fits test, so no font or unit is known here.
 * wrapText first splits at line ends, then shortens each piece while it doesn't fit. longestFit
 * finds how much fits, and the cut moves back to a space where there is one.
 */
#include "draw/text_wrap.h"

namespace korven::editor {
namespace {

// The longest start of line that fits (at least one character), found by halving.
size_t longestFit(const std::u16string& line, const std::function<bool(const std::u16string&)>& fits) {
    size_t low = 1, high = line.size();
    while (low < high) {
        // Rounds up so that low = mid makes progress: with low 3 and high 4, rounding down would
        // test 3 forever.
        const size_t mid = (low + high + 1) / 2;
        if (fits(line.substr(0, mid))) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

}  // namespace

std::vector<std::u16string> wrapText(const std::u16string& text,
                                     const std::function<bool(const std::u16string&)>& fits) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    // The <= gives a final empty line when text ends in a newline, and one line for empty text.
    while (start <= text.size()) {
        const size_t end = text.find(u'\n', start);
        std::u16string rest = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        if (!rest.empty() && rest.back() == u'\r') rest.pop_back();
        while (!fits(rest)) {
            const size_t fit = longestFit(rest, fits);
            if (fit >= rest.size()) break;  // a measure that disagrees with itself
            size_t cut = fit;
            if (rest[fit] != u' ') {
                const size_t space = rest.rfind(u' ', fit);
                if (space != std::u16string::npos && space > 0) cut = space;
            }
            // "one two three" with 9 characters fitting cuts at 7 and resumes at 8: "one two",
            // then "three".
            size_t next = cut;
            while (next < rest.size() && rest[next] == u' ') ++next;
            while (cut > 0 && rest[cut - 1] == u' ') --cut;
            lines.push_back(rest.substr(0, cut));
            rest.erase(0, next);
        }
        lines.push_back(rest);
        if (end == std::u16string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace korven::editor
