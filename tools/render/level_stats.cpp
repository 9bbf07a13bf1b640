/*
 * Gathers peaks and sums of squares from blocks of samples and turns them into levels in dB.
 * LevelStats keeps one running total, while Envelope keeps one per time bin and needs finish()
 * before its RMS values can be read. envelopeChange() compares two envelopes bin by bin and needs
 * only their peaks, so both should cover the same frames with the same bin size.
 */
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
        // For one channel of interleaved stereo, samples points at that channel's first sample and
        // stride is 2. The cast comes before the multiplication so that the index cannot overflow
        // int.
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
    // Rounded up, so there may be fewer bins than asked for: 1000 frames and 300 bins give 4
    // frames per bin and 250 bins.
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
        // Counts samples, not frames, so the RMS stays right when several channels are added to
        // the same bin.
        ++counts_[bin];
    }
}

void Envelope::finish() {
    for (size_t b = 0; b < bins_.size(); ++b) {
        bins_[b].rms = counts_[b] > 0 ? static_cast<float>(std::sqrt(sumSquares_[b] / counts_[b])) : 0.0f;
    }
}

namespace {

// v must not be empty; envelopeChange() checks this before each call. With an even count the two
// middle values are averaged.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

EnvelopeChange envelopeChange(const Envelope& in, const Envelope& out) {
    const auto& a = in.bins();
    const auto& b = out.bins();
    const size_t n = std::min(a.size(), b.size());
    float top = 0.0f;
    for (size_t i = 0; i < n; ++i) top = std::max(top, a[i].peak);
    EnvelopeChange change;
    // A silent input has no level to measure from, so both has flags stay false.
    if (top <= 0.0f) return change;
    // With the loudest bin at -6 dB, loud means -16 and up, and quiet means -56 to -26. Bins in
    // between count for neither group.
    const double loudFrom = toDb(top) - 10.0, quietFrom = toDb(top) - 50.0, quietTo = toDb(top) - 20.0;
    std::vector<double> loud, quiet;
    for (size_t i = 0; i < n; ++i) {
        // Silence on either side would make the change infinite or undefined.
        if (a[i].peak <= 0.0f || b[i].peak <= 0.0f) continue;
        const double level = toDb(a[i].peak);
        const double db = toDb(b[i].peak) - level;
        if (level >= loudFrom) loud.push_back(db);
        else if (level >= quietFrom && level <= quietTo) quiet.push_back(db);
    }
    // The single = is meant: it stores the flag and tests it at once.
    if ((change.hasLoud = !loud.empty())) change.loudDb = median(std::move(loud));
    if ((change.hasQuiet = !quiet.empty())) change.quietDb = median(std::move(quiet));
    return change;
}

}  // namespace korven::render
