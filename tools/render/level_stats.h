// Level statistics of a signal: peak, RMS and crest factor, plus a coarse envelope over
// time for the plot.
#pragma once

#include <cstdint>
#include <vector>

namespace korven::render {

class LevelStats {
public:
    // count samples, stride apart (interleaved channels)
    void add(const float* samples, int count, int stride = 1);

    double peak() const { return peak_; }
    double rms() const;
    // In dB; minus infinity for silence.
    double peakDb() const;
    double rmsDb() const;
    // Peak over RMS in dB; 0 for silence.
    double crestDb() const;

private:
    double peak_ = 0.0;
    double sumSquares_ = 0.0;
    int64_t count_ = 0;
};

// Per time bin, the peak and RMS over all channels of the signal.
struct EnvelopeBin {
    float peak = 0.0f;
    float rms = 0.0f;
};

class Envelope {
public:
    // bins equal time slices covering totalFrames frames (at least one frame each).
    Envelope(int64_t totalFrames, int bins);

    // Frames at position firstFrame.. of one channel; call once per channel per block.
    void add(int64_t firstFrame, const float* samples, int count, int stride = 1);
    // Turns the accumulated squares into RMS values; call once after the last add.
    void finish();

    int64_t framesPerBin() const { return framesPerBin_; }
    const std::vector<EnvelopeBin>& bins() const { return bins_; }

private:
    int64_t framesPerBin_;
    std::vector<EnvelopeBin> bins_;
    std::vector<double> sumSquares_;
    std::vector<int64_t> counts_;
};

double toDb(double linear);

// How the envelope moved, split by input level: the median change (output peak over
// input peak, dB) of the bins within 10 dB of the loudest one (the attacks, in drums)
// and of the bins 20 to 50 dB below it (the tails).
struct EnvelopeChange {
    bool hasLoud = false, hasQuiet = false;
    double loudDb = 0.0, quietDb = 0.0;
};
EnvelopeChange envelopeChange(const Envelope& in, const Envelope& out);

}  // namespace korven::render
