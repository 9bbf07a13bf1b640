/*
 * Opens sound files through libsndfile, checks that they can be handled, and moves interleaved
 * float frames in and out. The AudioReader constructor does the checks and fills the info, after
 * which read() is called until it returns 0. For output, containerForPath() and
 * resolveSampleFormat() settle the container and sample format, and the AudioWriter constructor
 * joins them into one libsndfile format word. write() then appends blocks, and close() reports
 * errors that show up only at the end.
 */
#include "audio_file.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "errors.h"

namespace korven::render {
namespace {

// "take.WAV" gives ".wav", dot included; a name without a dot gives an empty string. The lambda
// takes unsigned char because tolower is undefined for negative char values.
std::string lowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

bool supportedMajor(int major) {
    return major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_RF64 ||
           major == SF_FORMAT_AIFF || major == SF_FORMAT_FLAC;
}

// Why a path cannot be opened for reading, in the system's words, or empty if it can.
std::string unreadableReason(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
    // Tested separately because opening a folder with fopen for reading can succeed on Linux.
    if (S_ISDIR(st.st_mode)) return "is a folder";
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return std::strerror(errno);
    std::fclose(f);
    return {};
}

}  // namespace

std::string describeFormat(int format) {
    std::string text;
    // The format word packs the container and the sample encoding into separate bits; each mask
    // picks out one of them.
    switch (format & SF_FORMAT_TYPEMASK) {
        case SF_FORMAT_WAV: text = "WAV"; break;
        case SF_FORMAT_WAVEX: text = "WAV (extensible)"; break;
        case SF_FORMAT_RF64: text = "RF64"; break;
        case SF_FORMAT_AIFF: text = "AIFF"; break;
        case SF_FORMAT_FLAC: text = "FLAC"; break;
        default: text = "audio"; break;
    }
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8: return text + " 8-bit";
        case SF_FORMAT_PCM_16: return text + " 16-bit";
        case SF_FORMAT_PCM_24: return text + " 24-bit";
        case SF_FORMAT_PCM_32: return text + " 32-bit";
        case SF_FORMAT_FLOAT: return text + " 32-bit float";
        case SF_FORMAT_DOUBLE: return text + " 64-bit float";
        // Other encodings, such as compressed ones, show the container name alone.
        default: return text;
    }
}

Container containerForPath(const std::string& path) {
    const std::string ext = lowerExtension(path);
    if (ext == ".wav") return Container::Wav;
    if (ext == ".aif" || ext == ".aiff") return Container::Aiff;
    if (ext == ".flac") return Container::Flac;
    throw ToolError("cannot write '" + path + "': unsupported output type '" + ext +
                    "' (use .wav, .aif, .aiff or .flac)");
}

SampleFormat resolveSampleFormat(Container container, SampleFormat requested) {
    if (container == Container::Flac) {
        if (requested == SampleFormat::Float) {
            throw ToolError("FLAC cannot hold float samples; use --format pcm24 or pcm16");
        }
        return requested == SampleFormat::Automatic ? SampleFormat::Pcm24 : requested;
    }
    return requested == SampleFormat::Automatic ? SampleFormat::Float : requested;
}

AudioReader::AudioReader(const std::string& path) : path_(path) {
    // Asked before sf_open so that a missing or forbidden file is reported with the system's
    // reason. A failure of sf_open can then be put down to the content.
    if (const std::string why = unreadableReason(path); !why.empty()) {
        throw ToolError("cannot read '" + path + "': " + why);
    }
    SF_INFO sf{};
    file_ = sf_open(path.c_str(), SFM_READ, &sf);
    if (file_ == nullptr) {
        throw ToolError("cannot read '" + path + "': not a supported audio file (WAV, AIFF or FLAC)");
    }
    info_ = {sf.channels, sf.samplerate, static_cast<int64_t>(sf.frames), sf.format};
    if (!supportedMajor(sf.format & SF_FORMAT_TYPEMASK)) {
        // The destructor does not run when a constructor throws, so the handle has to be closed
        // here, and again in the channel check below.
        sf_close(file_);
        file_ = nullptr;
        throw ToolError("cannot read '" + path + "': unsupported format (WAV, AIFF or FLAC only)");
    }
    if (sf.channels < 1 || sf.channels > 2) {
        sf_close(file_);
        file_ = nullptr;
        throw ToolError("cannot read '" + path + "': " + std::to_string(sf.channels) +
                        " channels; only mono and stereo files are supported");
    }
}

AudioReader::~AudioReader() {
    if (file_) sf_close(file_);
}

// The buffer must have room for frames times the channel count, because libsndfile counts whole
// frames here.
int AudioReader::read(float* interleaved, int frames) {
    const sf_count_t got = sf_readf_float(file_, interleaved, frames);
    // A short count is normal at the end of the file and is an error only if libsndfile has
    // recorded one. At the end the result is 0.
    if (got < 0 || (got < frames && sf_error(file_) != SF_ERR_NO_ERROR)) {
        throw ToolError("cannot read '" + path_ + "': " + sf_strerror(file_));
    }
    return static_cast<int>(got);
}

AudioWriter::AudioWriter(const std::string& path, const std::string& shownName, Container container,
                         SampleFormat format, int channels, int sampleRate)
    : shownName_(shownName) {
    // WAV and float are the fallbacks. SampleFormat::Automatic would therefore end up as float,
    // which FLAC cannot hold, so callers resolve the format first.
    int major = SF_FORMAT_WAV;
    if (container == Container::Aiff) major = SF_FORMAT_AIFF;
    if (container == Container::Flac) major = SF_FORMAT_FLAC;
    int sub = SF_FORMAT_FLOAT;
    if (format == SampleFormat::Pcm16) sub = SF_FORMAT_PCM_16;
    if (format == SampleFormat::Pcm24) sub = SF_FORMAT_PCM_24;
    format_ = major | sub;

    SF_INFO sf{};
    sf.channels = channels;
    sf.samplerate = sampleRate;
    sf.format = format_;
    // Also rejects channel counts and sample rates that libsndfile does not accept with this
    // format.
    if (!sf_format_check(&sf)) throw ToolError("cannot write " + describeFormat(format_) + " files");
    file_ = sf_open(path.c_str(), SFM_WRITE, &sf);
    // With no handle to ask, sf_strerror(nullptr) gives the reason for the last failed open.
    if (file_ == nullptr) throw ToolError("cannot write '" + shownName + "': " + sf_strerror(nullptr));
    // Integer files clip rather than wrap; no PEAK chunk, whose time stamp would make
    // two renders of the same input differ.
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // Has to be set before the first write.
    sf_command(file_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

AudioWriter::~AudioWriter() {
    // Closes without reporting a failure, since a destructor should not throw. Call close() first
    // to learn whether the data was written.
    if (file_) sf_close(file_);
}

void AudioWriter::write(const float* interleaved, int frames) {
    if (sf_writef_float(file_, interleaved, frames) != frames) {
        throw ToolError("cannot write '" + shownName_ + "': " + sf_strerror(file_));
    }
}

void AudioWriter::close() {
    // A second call does nothing.
    if (file_ == nullptr) return;
    sf_write_sync(file_);
    const int result = sf_close(file_);
    // Cleared before the throw, or the destructor would close the same handle again. With the
    // handle gone, the message has to come from the result code.
    file_ = nullptr;
    if (result != 0) throw ToolError("cannot write '" + shownName_ + "': " + sf_error_number(result));
}

}  // namespace korven::render
