/*
 * Makes a repeatable drum-like signal and carries it to and from audio files through libsndfile.
 * Samples are interleaved floats throughout, so the vector from testSignal can go straight into
 * writeAudio and come back from readAudio in the same layout. Nothing here depends on time or
 * chance, so each test gets the same input in every run.
 */
#include "test_audio.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace korven::rendertest {

std::vector<float> testSignal(int channels, int sampleRate, long long frames) {
    std::vector<float> out(static_cast<size_t>(frames * channels));
    // Eight hits a second: at 44100 Hz one every 5512 frames. The rate must be at least 8, or the
    // remainder below would divide by zero.
    const long long hitEvery = sampleRate / 8;
    uint32_t noise = 12345u;
    for (long long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double sinceHit = static_cast<double>(i % hitEvery) / sampleRate;
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on each
        // platform. It advances once per frame, and the channels share the noise.
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^23 give 0 to just under 2, shifted to -1 to just under 1.
        const double white = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
        for (int c = 0; c < channels; ++c) {
            // Pitch and decay depend on the channel (220 Hz and 4 ms, then 330 Hz and 7 ms), so
            // swapped or merged channels would show.
            const double tone = 0.05 * std::sin(2.0 * 3.14159265358979 * (220.0 + 110.0 * c) * t + 0.7);
            const double hit = 0.3 * white * std::exp(-sinceHit / (0.004 + 0.003 * c));
            out[static_cast<size_t>(i * channels + c)] = static_cast<float>(tone + hit);
        }
    }
    // Scale so channel 0 peaks at 0.5 exactly.
    size_t peakAt = 0;
    for (long long i = 0; i < frames; ++i) {
        const size_t k = static_cast<size_t>(i * channels);
        if (std::fabs(out[k]) > std::fabs(out[peakAt])) peakAt = k;
    }
    // Skips an empty signal, where there is no sample to index, and a silent one, where the gain
    // would divide by zero.
    if (frames > 0 && out[peakAt] != 0.0f) {
        const float gain = 0.5f / std::fabs(out[peakAt]);
        for (float& x : out) x *= gain;
        // The multiplication may round to a neighbour of 0.5, so the peak is set outright, keeping
        // its sign.
        out[peakAt] = out[peakAt] < 0 ? -0.5f : 0.5f;
    }
    return out;
}

bool writeAudio(const std::string& path, int format, int channels, int sampleRate, const std::vector<float>& samples) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) return false;
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels));
    const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    // The file is closed first, so it is released even after a short write, and an error while
    // closing counts as a failure too.
    return sf_close(file) == 0 && ok;
}

AudioData readAudio(const std::string& path) {
    AudioData data;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        // Marks failure, since an empty but readable file has 0 frames.
        data.frames = -1;
        return data;
    }
    data.format = info.format;
    data.channels = info.channels;
    data.sampleRate = info.samplerate;
    data.frames = info.frames;
    data.samples.resize(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, data.samples.data(), info.frames);
    sf_close(file);
    return data;
}

}  // namespace korven::rendertest
