// A one-line progress bar on stderr, drawn only when stderr is a terminal.
#pragma once

#include <cstdint>

namespace korven::render {

class ProgressBar {
public:
    explicit ProgressBar(int64_t totalFrames);
    ~ProgressBar();  // erases the bar

    void update(int64_t framesDone);

private:
    void draw(int permille);
    bool enabled_;
    int64_t total_;
    int shown_ = -1;
};

}  // namespace korven::render
