#include "draw/text_wrap.h"

#include <algorithm>

namespace korven::draw {
namespace {

using Fits = std::function<bool(const std::u16string&)>;

// The length of the longest start of text[from, end) that fits (at least one character):
// lengths 2, 4, 8 ... until one does not fit, then halving between the last two, so the
// lengths asked about stay below twice the answer.
size_t longestFit(const std::u16string& text, size_t from, size_t end, const Fits& fits) {
    const size_t room = end - from;
    size_t good = 1;
    size_t bad = room + 1;  // the shortest length known not to fit
    while (good < room) {
        const size_t next = std::min(good * 2, room);
        if (!fits(text.substr(from, next))) {
            bad = next;
            break;
        }
        good = next;
    }
    while (bad - good > 1) {
        const size_t mid = good + (bad - good) / 2;
        if (fits(text.substr(from, mid))) {
            good = mid;
        } else {
            bad = mid;
        }
    }
    return good;
}

// The last space in (from, cut), looked for within the line only; cut when none.
size_t breakBefore(const std::u16string& text, size_t from, size_t cut) {
    for (size_t i = cut; i > from + 1; --i) {
        if (text[i - 1] == u' ') return i - 1;
    }
    return cut;
}

}  // namespace

std::vector<std::u16string> wrapText(const std::u16string& text, const Fits& fits, size_t maxLines) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    while (lines.size() < maxLines) {
        const size_t newline = text.find(u'\n', start);
        size_t end = newline == std::u16string::npos ? text.size() : newline;
        if (end > start && text[end - 1] == u'\r') --end;
        size_t pos = start;  // the part of this text line not laid out yet: [pos, end)
        while (lines.size() < maxLines) {
            const size_t room = end - pos;
            const size_t fit = room == 0 ? 0 : longestFit(text, pos, end, fits);
            if (fit >= room) {
                lines.push_back(text.substr(pos, room));
                break;
            }
            size_t cut = pos + fit;
            if (text[cut] != u' ') cut = breakBefore(text, pos, cut);
            size_t next = cut;
            while (next < end && text[next] == u' ') ++next;
            while (cut > pos && text[cut - 1] == u' ') --cut;
            lines.push_back(text.substr(pos, cut - pos));
            pos = next;
        }
        if (newline == std::u16string::npos) break;
        start = newline + 1;
    }
    return lines;
}

}  // namespace korven::draw
