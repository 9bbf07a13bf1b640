#include "editor/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/base_size.h"

namespace korven::editor {

using namespace draw;
namespace {

// Antialiasing and resampling reach a pixel or so past a shape's geometry.
constexpr int kPixelMargin = 2;

Rect toPixels(RectF r, int cx, int cy) {
    const double sx = cx / static_cast<double>(kBaseWidth), sy = cy / static_cast<double>(kBaseHeight);
    Rect p{static_cast<int>(std::floor(r.x * sx)) - kPixelMargin, static_cast<int>(std::floor(r.y * sy)) - kPixelMargin,
           static_cast<int>(std::ceil((r.x + r.w) * sx)) + kPixelMargin,
           static_cast<int>(std::ceil((r.y + r.h) * sy)) + kPixelMargin};
    p.left = std::clamp(p.left, 0, cx);
    p.right = std::clamp(p.right, 0, cx);
    p.top = std::clamp(p.top, 0, cy);
    p.bottom = std::clamp(p.bottom, 0, cy);
    return p;
}

long long area(const Rect& r) { return static_cast<long long>(r.width()) * r.height(); }

Rect unite(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Joins rectangles that overlap (so that none is drawn twice) and those whose union
// costs little more than the two apart (fewer, larger passes).
void coalesce(std::vector<Rect>& rects) {
    bool joined = true;
    while (joined) {
        joined = false;
        for (size_t i = 0; i < rects.size() && !joined; ++i) {
            for (size_t j = i + 1; j < rects.size() && !joined; ++j) {
                const Rect u = unite(rects[i], rects[j]);
                if (overlap(rects[i], rects[j]) || area(u) * 4 <= (area(rects[i]) + area(rects[j])) * 5) {
                    rects[i] = u;
                    rects.erase(rects.begin() + static_cast<long>(j));
                    joined = true;
                }
            }
        }
    }
}

}  // namespace

RectF baseUnits(Rect p, int cx, int cy) {
    const double sx = kBaseWidth / static_cast<double>(cx), sy = kBaseHeight / static_cast<double>(cy);
    return {static_cast<float>(p.left * sx), static_cast<float>(p.top * sy), static_cast<float>(p.width() * sx),
            static_cast<float>(p.height() * sy)};
}

std::vector<Rect> frameDamage(const DisplayList& shown, const DisplayList& next, int cx, int cy) {
    // The n-th call with a fingerprint in the new frame is the n-th with it in the shown
    // one. A pixel outside every changed call then sees the same calls in the same order
    // in both frames, as long as the matched calls keep their order: a match that would
    // run backwards counts as changed.
    std::vector<std::pair<uint64_t, size_t>> before;  // fingerprint, index: sorted
    before.reserve(shown.ops.size());
    for (size_t i = 0; i < shown.ops.size(); ++i) {
        if (shown.ops[i].draws()) before.emplace_back(shown.ops[i].fingerprint, i);
    }
    std::sort(before.begin(), before.end());
    std::vector<uint32_t> taken(before.size(), 0);  // at each fingerprint's first entry
    std::vector<bool> kept(shown.ops.size(), false);
    std::vector<Rect> damage;
    auto add = [&](const DisplayOp& op) {
        if (isEmpty(op.bounds)) return;
        const Rect p = toPixels(op.bounds, cx, cy);
        if (p.width() > 0 && p.height() > 0) damage.push_back(p);
    };
    size_t latest = 0;
    bool any = false;
    for (const DisplayOp& op : next.ops) {
        if (!op.draws()) continue;
        const auto first = std::lower_bound(before.begin(), before.end(), std::make_pair(op.fingerprint, size_t{0}));
        const size_t group = static_cast<size_t>(first - before.begin());
        const size_t k = group + (group < taken.size() ? taken[group] : 0);
        if (k < before.size() && before[k].first == op.fingerprint) {
            ++taken[group];
            const size_t old = before[k].second;
            if (!any || old > latest) {
                latest = old;
                any = true;
                kept[old] = true;
                continue;
            }
        }
        add(op);
    }
    for (size_t i = 0; i < shown.ops.size(); ++i) {
        if (shown.ops[i].draws() && !kept[i]) add(shown.ops[i]);
    }
    coalesce(damage);
    return damage;
}

}  // namespace korven::editor
