#include "level_stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korven::render {

double toDb(double linear) {
    return linear > 0.0 ? 20.0 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

void LevelStats::add(const float* samples, int count, int stride) {
    for (int i = 0; i < count; ++i) {
        const double x = samples[static_cast<size_t>(i) * stride];
        peak_ = std::max(peak_, std::fabs(x));
        sumSquares_ += x * x;
    }
    count_ += count;
}

double LevelStats::rms() const { return count_ > 0 ? std::sqrt(sumSquares_ / static_cast<double>(count_)) : 0.0; }

double LevelStats::peakDb() const { return toDb(peak_); }

double LevelStats::rmsDb() const { return toDb(rms()); }

double LevelStats::crestDb() const {
    const double r = rms();
    return r > 0.0 ? toDb(peak_ / r) : 0.0;
}

Envelope::Envelope(int64_t totalFrames, int bins) {
    const int64_t frames = std::max<int64_t>(totalFrames, 1);
    const int64_t wanted = std::clamp<int64_t>(bins, 1, frames);
    framesPerBin_ = (frames + wanted - 1) / wanted;
    const size_t count = static_cast<size_t>((frames + framesPerBin_ - 1) / framesPerBin_);
    bins_.resize(count);
    sumSquares_.assign(count, 0.0);
    counts_.assign(count, 0);
}

void Envelope::add(int64_t firstFrame, const float* samples, int count, int stride) {
    for (int i = 0; i < count; ++i) {
        // A file may hold more frames than its header promised; the last bin takes them.
        const size_t bin = std::min(static_cast<size_t>((firstFrame + i) / framesPerBin_), bins_.size() - 1);
        const float x = samples[static_cast<size_t>(i) * stride];
        bins_[bin].peak = std::max(bins_[bin].peak, std::fabs(x));
        sumSquares_[bin] += static_cast<double>(x) * x;
        ++counts_[bin];
    }
}

void Envelope::finish() {
    for (size_t b = 0; b < bins_.size(); ++b) {
        bins_[b].rms = counts_[b] > 0 ? static_cast<float>(std::sqrt(sumSquares_[b] / counts_[b])) : 0.0f;
    }
}

}  // namespace korven::render
