// Audio file reading and writing through libsndfile: WAV, AIFF and FLAC, mono or stereo.
#pragma once

#include <cstdint>
#include <string>

#include "options.h"

typedef struct sf_private_tag SNDFILE;

namespace korven::render {

enum class Container { Wav, Aiff, Flac };

struct AudioInfo {
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;
    int sndfileFormat = 0;  // libsndfile's SF_FORMAT_* word
};

// "WAV 24-bit", "FLAC 16-bit", "AIFF 32-bit float", ...
std::string describeFormat(int sndfileFormat);

// The container an output path asks for by its extension; throws ToolError otherwise.
Container containerForPath(const std::string& path);

// The sample format actually written: Automatic is float, or 24-bit for FLAC, which has
// no float samples. Throws ToolError for float FLAC.
SampleFormat resolveSampleFormat(Container container, SampleFormat requested);

class AudioReader {
public:
    // Throws ToolError for a missing or unreadable file, a format other than WAV, AIFF
    // or FLAC, or more than two channels.
    explicit AudioReader(const std::string& path);
    ~AudioReader();
    AudioReader(const AudioReader&) = delete;
    AudioReader& operator=(const AudioReader&) = delete;

    const AudioInfo& info() const { return info_; }
    // Reads up to frames interleaved frames; returns how many were read.
    int read(float* interleaved, int frames);

private:
    std::string path_;
    SNDFILE* file_ = nullptr;
    AudioInfo info_;
};

class AudioWriter {
public:
    // Creates path (normally a temporary name); errors name shownName, the file the user
    // asked for. Throws ToolError when it cannot.
    AudioWriter(const std::string& path, const std::string& shownName, Container container, SampleFormat format,
                int channels, int sampleRate);
    ~AudioWriter();
    AudioWriter(const AudioWriter&) = delete;
    AudioWriter& operator=(const AudioWriter&) = delete;

    void write(const float* interleaved, int frames);
    // Flushes and closes; throws ToolError when the data did not reach the file.
    void close();
    int sndfileFormat() const { return format_; }

private:
    std::string shownName_;
    SNDFILE* file_ = nullptr;
    int format_ = 0;
};

}  // namespace korven::render
