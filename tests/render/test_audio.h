// Small audio files for the tests, written and read back through libsndfile.
#pragma once

#include <string>
#include <vector>

namespace korven::rendertest {

struct AudioData {
    int format = 0;  // libsndfile SF_FORMAT_* word
    int channels = 0;
    int sampleRate = 0;
    long long frames = 0;
    std::vector<float> samples;  // interleaved
};

// A drum-like test signal: a steady tone under short decaying noise hits, never silent,
// peaking at exactly 0.5 on channel 0. Channels differ.
std::vector<float> testSignal(int channels, int sampleRate, long long frames);

// Writes samples with the given libsndfile format; returns false if libsndfile refused.
bool writeAudio(const std::string& path, int format, int channels, int sampleRate, const std::vector<float>& samples);

// Reads a whole file; frames is -1 when libsndfile cannot open it.
AudioData readAudio(const std::string& path);

}  // namespace korven::rendertest
