/*
 * Turns a running frame count into a bar redrawn in place on one terminal line: update() decides
 * whether a redraw is due, draw() prints and records the figure, and the destructor wipes what was
 * drawn.
 */
#include "progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace korven::render {

ProgressBar::ProgressBar(int64_t totalFrames) : enabled_(isatty(STDERR_FILENO) == 1), total_(totalFrames) {}

ProgressBar::~ProgressBar() {
    if (enabled_ && shown_ >= 0) std::fputs("\r\033[K", stderr);
}

void ProgressBar::update(int64_t framesDone) {
    if (!enabled_ || total_ <= 0) return;
    // Steps of 5 per mille limit redraws: 4 to 5 crosses a step, 5 to 9 does not. Since -1 / 5 is
    // also 0, the sign test lets a first 0 through.
    const int permille = static_cast<int>(std::clamp<int64_t>(framesDone * 1000 / total_, 0, 1000));
    // Redraw only when the shown figure changes.
    if (permille / 5 == shown_ / 5 && shown_ >= 0) return;
    draw(permille);
}

void ProgressBar::draw(int permille) {
    constexpr int kWidth = 40;
    const int filled = permille * kWidth / 1000;
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kWidth] = '\0';
    std::fprintf(stderr, "\rrendering [%s] %3d%%", bar, permille / 10);
    std::fflush(stderr);
    shown_ = permille;
}

}  // namespace korven::render
