// What korven-render writes: formats, blocks, exact pass-through, stems, plot, summary.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <regex>

#include "render_fixture.h"

namespace korven::rendertest {
namespace {

// One conversion: an input made with the given format, channels and rate, the output name whose
// extension picks the container, and the libsndfile format (container and sample type together)
// that must come out.
struct FormatCase {
    const char* name;
    const char* in;
    int inFormat;
    int channels;
    int rate;
    const char* out;
    // Options added after the two file names; empty means the tool's default sample type for that
    // container.
    std::vector<std::string> extra;
    int expectedOutFormat;
};

// Test names in listings, instead of the bytes of the case.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class RenderFormats : public RenderTool, public ::testing::WithParamInterface<FormatCase> {};

// The input has kFrames frames at each rate, so its duration varies (11025 frames are 0.25 s at
// 44100 Hz but about 0.115 s at 96000 Hz) while the expected frame count stays the same.
TEST_P(RenderFormats, KeepChannelsRateAndLengthInTheAskedFormat) {
    const FormatCase& c = GetParam();
    const std::string in = input(c.in, c.inFormat, c.channels, c.rate);
    std::vector<std::string> args = {in, dir / c.out};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const RunResult r = render(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");  // no progress bar when stderr is not a terminal

    const AudioData out = readAudio(dir / c.out);
    // readAudio reports an unreadable file as -1 frames. Stopping here keeps the comparisons below
    // from failing one after another on an empty result.
    ASSERT_GE(out.frames, 0);
    EXPECT_EQ(out.format, c.expectedOutFormat);
    EXPECT_EQ(out.channels, c.channels);
    EXPECT_EQ(out.sampleRate, c.rate);
    EXPECT_EQ(out.frames, kFrames);
}

// Without --format, WAV and AIFF come out as float and FLAC as 24-bit, because FLAC stores
// integers only. The depth of the input does not carry over: a 16-bit WAV still gives a float WAV.
INSTANTIATE_TEST_SUITE_P(
    Files, RenderFormats,
    ::testing::Values(
        FormatCase{"MonoWav16ToFloatWav", "mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, "out.wav", {},
                   SF_FORMAT_WAV | SF_FORMAT_FLOAT},
        FormatCase{"StereoWav24At48kToFloatWav", "st.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 48000, "out.wav", {},
                   SF_FORMAT_WAV | SF_FORMAT_FLOAT},
        FormatCase{"StereoAiffToFloatAiff", "st.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 44100, "out.aif", {},
                   SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
        FormatCase{"MonoFlacToFlac24", "mono.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 22050, "out.flac", {},
                   SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
        FormatCase{"FlacToWav16", "st.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2, 96000, "out.wav",
                   {"--format", "pcm16"},
                   SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        FormatCase{"FloatWavToAiff24", "f.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, "out.aiff",
                   {"--format", "pcm24"},
                   SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
        FormatCase{"FloatWavToFlac16", "f2.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100, "out.flac",
                   {"--format", "pcm16"},
                   SF_FORMAT_FLAC | SF_FORMAT_PCM_16}),
    [](const auto& info) { return std::string(info.param.name); });

// The engine works sample by sample, so the host's block size must not show in the output.
TEST_F(RenderTool, BlockSizesGiveBitIdenticalOutput) {
    // Float in and float out, so no rounding to integers can hide a small difference between the
    // runs.
    const std::string in = input("in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2);
    // Neither 17 nor 512 divides the 11025 frames, so those runs end in a short block: 9 frames
    // after 648 blocks of 17, and 273 frames after 21 blocks of 512.
    for (const char* block : {"1", "17", "512"}) {
        const RunResult r = render({in, dir / (std::string("b") + block + ".wav"), "--block", block, "--preset",
                                    "Brutal Drum Smack", "--set", "Sustain=0.2"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    // Both files are compared with the 512 one, which also makes them equal to each other.
    EXPECT_TRUE(sameSamples(dir / "b1.wav", dir / "b512.wav"));
    EXPECT_TRUE(sameSamples(dir / "b17.wav", dir / "b512.wav"));
}

TEST_F(RenderTool, SummaryCountsHostBlocksWithAShorterLastOne) {
    const std::string in = input("in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1);
    // The sizes cover the extremes: 1, where the last block is a full one, and 20000, which is
    // longer than the file, so a single block holds all 11025 frames.
    for (int block : {1, 17, 512, 20000}) {
        const RunResult r = render({in, dir / "out.wav", "--block", std::to_string(block)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Division rounded up, so that a partial block counts. For 512 this is 11536 / 512 = 22
        // blocks, and the last one holds 11025 - 21 * 512 = 273 frames.
        const long long blocks = (kFrames + block - 1) / block;
        const long long last = kFrames - (blocks - 1) * block;
        const std::string line = "blocks  " + std::to_string(blocks) + " of " + std::to_string(block) +
                                 " frames (last " + std::to_string(last) + ")";
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
}

// Options that should make the tool hand its input through, put after a preset that would
// otherwise shape the sound.
struct PassCase {
    const char* name;
    std::vector<std::string> settings;
};

// Test names in listings, instead of the bytes of the case.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class RenderPassThrough : public RenderTool, public ::testing::WithParamInterface<PassCase> {};

// Bypass, or a fully dry mix, hands the input back exactly, whatever the program does.
TEST_P(RenderPassThrough, OutputEqualsInputExactly) {
    for (int channels : {1, 2}) {
        const std::string name = "in" + std::to_string(channels) + ".wav";
        // A float input and the default float output can hold the same bits; an integer format on
        // either side would add rounding and spoil the exact comparison.
        const std::string in = input(name, SF_FORMAT_WAV | SF_FORMAT_FLOAT, channels);
        // The case's settings are appended after the preset and must override it. Blocks of 100
        // leave a last one of 25 frames, so the short block is checked for exact pass-through as
        // well.
        std::vector<std::string> args = {in, dir / "out.wav", "--preset", "Hyper-Transient Slam", "--block", "100"};
        args.insert(args.end(), GetParam().settings.begin(), GetParam().settings.end());
        const RunResult r = render(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(sameSamples(in, dir / "out.wav")) << channels << " channels";
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, RenderPassThrough,
                         ::testing::Values(PassCase{"Bypass", {"--set", "Bypass=1"}},
                                           PassCase{"DryWetZero", {"--set", "dry/wet=0"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both levels are relative to a full scale of 1.0, so 0.5 is -6.02 dB. The crest is their
// difference and is worked out where it is needed.
struct Levels {
    double peakDb, rmsDb;
};

// Works out the levels independently of the tool, to compare with its summary. The channel needs
// at least one sample other than zero: silence would give the logarithm of 0, which is minus
// infinity.
Levels levelsOf(const AudioData& data, int channel) {
    double peak = 0.0, squares = 0.0;
    for (long long i = 0; i < data.frames; ++i) {
        // Samples are interleaved, so in a stereo file frame 3 of channel 1 is at 3 * 2 + 1 = 7.
        const double x = data.samples[static_cast<size_t>(i * data.channels + channel)];
        peak = std::max(peak, std::fabs(x));
        squares += x * x;
    }
    return {20 * std::log10(peak), 20 * std::log10(std::sqrt(squares / data.frames))};
}

// Formats a number with two decimals, as the summary prints it, for use inside a regular
// expression. The plus sign and the dot have a meaning there and get a backslash: 1.5 with sign
// becomes \+1\.50. A minus sign needs none.
std::string escaped(double v, bool sign) {
    char text[32];
    std::snprintf(text, sizeof text, sign ? "%+.2f" : "%.2f", v);
    // In the replacement text $& stands for the character that matched, so each one is kept and
    // only gains a backslash.
    return std::regex_replace(std::string(text), std::regex("[+.]"), "\\$&");
}

// The rows describe the files as written, whatever the program did to the audio.
TEST_F(RenderTool, SummaryReportsPeakRmsAndCrestOfInputAndOutput) {
    // With float files on both sides, the samples read back below are the ones that were written,
    // without rounding that would shift the levels.
    const std::string in = input("in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2);
    const RunResult r = render({in, dir / "out.wav", "--preset", "Percussion Loop Smack"});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const AudioData inData = readAudio(in), outData = readAudio(dir / "out.wav");
    for (int c = 0; c < 2; ++c) {
        const Levels a = levelsOf(inData, c), b = levelsOf(outData, c);
        // Each row reads input, output, change, where the change is output minus input and carries
        // a sign. A space followed by + matches any run of spaces, so the column widths may vary.
        // Crest is peak minus RMS: -6.02 and -20.00 would give 13.98 dB.
        const std::string rows[] = {
            std::string(c == 0 ? "L" : "R") + " +peak +" + escaped(a.peakDb, false) + " dBFS +" +
                escaped(b.peakDb, false) + " dBFS +" + escaped(b.peakDb - a.peakDb, true) + " dB",
            "RMS +" + escaped(a.rmsDb, false) + " dBFS +" + escaped(b.rmsDb, false) + " dBFS +" +
                escaped(b.rmsDb - a.rmsDb, true) + " dB",
            "crest +" + escaped(a.peakDb - a.rmsDb, false) + " dB +" + escaped(b.peakDb - b.rmsDb, false) + " dB +" +
                escaped((b.peakDb - b.rmsDb) - (a.peakDb - a.rmsDb), true) + " dB"};
        for (const std::string& pattern : rows) {
            EXPECT_TRUE(std::regex_search(r.out, std::regex(pattern))) << pattern << "\n" << r.out;
        }
    }
    EXPECT_NE(r.out.find("-6.02 dBFS"), std::string::npos);  // channel 0 peaks at exactly 0.5
}

TEST_F(RenderTool, SummaryShowsNoChangeWhenBypassed) {
    const std::string in = input("in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1);
    // The preset stays chosen while Bypass is on, so the summary must name program 21 and still
    // report no change in level.
    const RunResult r = render({in, dir / "out.wav", "--preset", "Percussion Loop Smack", "--set", "Bypass=1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The input peaks at 0.5, and rounding to 16 bits is too small to show in two decimals, so
    // -6.02 is expected on both sides. A mono file has the label mono instead of L or R.
    EXPECT_TRUE(std::regex_search(r.out, std::regex("mono +peak +-6\\.02 dBFS +-6\\.02 dBFS +\\+0\\.00 dB"))) << r.out;
    // The first plus repeats the space before it; the escaped one is the sign that the tool prints
    // even for a zero change.
    EXPECT_TRUE(std::regex_search(r.out, std::regex("loud parts.*\\(attacks\\) +\\+0\\.00 dB"))) << r.out;
    EXPECT_NE(r.out.find("program 21 \"Percussion Loop Smack\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Bypass=1 (Bypass)"), std::string::npos) << r.out;
}

TEST_F(RenderTool, StemsAreTheListenModesOfTheSameSettings) {
    const std::string in = input("drums.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2);
    // Each listen mode rendered as the main output must equal the stem of that mode.
    const std::pair<const char*, const char*> modes[] = {{"0", "full"}, {"0.5", "trans"}, {"1", "sust"}};
    // Each run changes only Listen, yet writes all three stems. Comparing the main output with the
    // stem of its own mode shows that the stems do not depend on the mode chosen for the main
    // output.
    for (const auto& [listen, suffix] : modes) {
        // The folder stems/a does not exist before the first run, so the tool has to create both
        // levels; later runs write over the stems already there. Blocks of 333 leave a last one of
        // 36 frames.
        const RunResult r = render({in, dir / "main.wav", "--preset", "Snare Crack Pop", "--set", "Trans=0.8371",
                                    "--set", std::string("Listen=") + listen, "--stems", dir / "stems/a", "--block",
                                    "333"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Stem names start with the output's name without its extension, so main.wav gives
        // main_full.wav and so on.
        EXPECT_TRUE(sameSamples(dir / "main.wav", dir / (std::string("stems/a/main_") + suffix + ".wav"))) << suffix;
    }
    for (const char* suffix : {"full", "trans", "sust"}) {
        const AudioData stem = readAudio(dir / (std::string("stems/a/main_") + suffix + ".wav"));
        EXPECT_EQ(stem.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT) << suffix;
        EXPECT_EQ(stem.channels, 2);
        EXPECT_EQ(stem.frames, kFrames);
    }
}

TEST_F(RenderTool, StemsTakeTheOutputFormat) {
    const std::string in = input("in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1);
    // No --format is given, so the stems must follow the FLAC output and its 24-bit default, not
    // the 16-bit AIFF input.
    const RunResult r = render({in, dir / "take.flac", "--stems", dir / "st"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The whole listing is compared, so a leftover temporary file or a stem written beside the
    // output would fail here.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.aiff", "st", "take.flac"}));
    for (const char* suffix : {"full", "trans", "sust"}) {
        const AudioData stem = readAudio(dir / (std::string("st/take_") + suffix + ".flac"));
        EXPECT_EQ(stem.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_24) << suffix;
        EXPECT_EQ(stem.channels, 1);
        EXPECT_EQ(stem.frames, kFrames);
    }
}

// Reads four bytes, highest first, as PNG stores its numbers: 00 00 05 00 gives 5 * 256 = 1280.
// The caller makes sure that at + 3 is inside the text.
uint32_t bigEndian(const std::string& bytes, size_t at) {
    // char may be signed, so a byte of 0x80 or more would become negative and fill the upper bits.
    // Going through unsigned char prevents that.
    return (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

TEST_F(RenderTool, PlotIsAPngOfPlausibleSize) {
    const std::string in = input("in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2);
    const RunResult r = render({in, dir / "out.wav", "--preset", "7", "--plot", dir / "env.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string png = readFileBytes(dir / "env.png");
    // The signature (8 bytes) and the whole IHDR chunk (25 bytes) make 33. Stopping on a shorter
    // file keeps the fixed offsets below inside the data.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // The width follows the signature, the chunk's length and its type, 8 + 4 + 4 = 16 bytes in;
    // the height is the next four bytes.
    const uint32_t width = bigEndian(png, 16), height = bigEndian(png, 20);
    EXPECT_GE(width, 640u);
    EXPECT_LE(width, 4000u);
    EXPECT_GE(height, 300u);
    EXPECT_LE(height, 4000u);
    // A drawn picture of two envelopes compresses, but not to nothing.
    EXPECT_GT(png.size(), 10000u);
    EXPECT_LT(png.size(), 4000000u);
    // The closing chunk has no data, so it ends with its type and a four-byte checksum. Finding
    // the type 8 bytes before the end shows that the file was written to completion.
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

TEST_F(RenderTool, DrumGeneratorIsDeterministic) {
    for (const char* name : {"a.wav", "b.wav"}) {
        const RunResult r = runProgram(KORVEN_DRUMGEN_PATH, {name, "--bars", "1"}, dir.path());
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    const std::string a = readFileBytes(dir / "a.wav");
    // Whole files are compared, so a header that changed from run to run would fail as well as a
    // changed sample.
    EXPECT_EQ(a, readFileBytes(dir / "b.wav"));
    const AudioData loop = readAudio(dir / "a.wav");
    EXPECT_EQ(loop.channels, 2);
    EXPECT_EQ(loop.sampleRate, 44100);
    EXPECT_EQ(loop.frames, 105840);  // one bar of 4/4 at 100 BPM: 2.4 s
    float peak = 0.0f;
    for (float x : loop.samples) peak = std::max(peak, std::fabs(x));
    EXPECT_NEAR(peak, 0.5f, 0.001f);

    // Another seed must change the result; otherwise the equality above could come from an option
    // that has no effect.
    const RunResult other = runProgram(KORVEN_DRUMGEN_PATH, {"c.wav", "--bars", "1", "--seed", "2"}, dir.path());
    ASSERT_EQ(other.exitCode, 0) << other.err;
    EXPECT_NE(a, readFileBytes(dir / "c.wav"));
}

}  // namespace
}  // namespace korven::rendertest
