// lv2apply (lilv's own file host: no features, one frame per run) renders a file through
// the build tree's bundle sample for sample as korven-render does through the VST 2.4
// binary with the same value.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>

#include "lv2/bundles.h"
#include "support/temp_files.h"

namespace korven::lv2test {
namespace {

// Both channels must be equally long, since the loop counts by the first and reads the second at
// the same index. Float samples keep the signal from being quantised before either program reads
// it. The function returns void because ASSERT_NE needs that.
void writeWav(const std::string& path, const Channels& audio, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    std::vector<float> frames;
    for (size_t i = 0; i < audio[0].size(); ++i) {
        frames.push_back(audio[0][i]);
        frames.push_back(audio[1][i]);
    }
    // The count is in frames, not floats: one second at 44100 Hz is 44100 frames but 88200
    // interleaved floats.
    sf_writef_float(file, frames.data(), static_cast<sf_count_t>(audio[0].size()));
    sf_close(file);
}

Channels readWav(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // A file that cannot be opened gives no channels at all, which the test's check for two
    // channels then catches on the lv2apply side.
    if (file == nullptr || info.channels != 2) return {};
    std::vector<float> frames(static_cast<size_t>(info.frames) * 2);
    sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    Channels audio(2);
    for (size_t i = 0; i < frames.size(); i += 2) {
        audio[0].push_back(frames[i]);
        audio[1].push_back(frames[i + 1]);
    }
    return audio;
}

// The command goes through the shell, which the callers rely on for quoting, redirection and the
// LV2_PATH prefix; 0 means success.
int run(const std::string& command) { return std::system(command.c_str()); }

// One setting in both notations: lv2apply takes a symbol and a plain number, the renderer a name
// and display text, so "speed 2" pairs with "Speed=Slow".
struct Setting {
    const char* lv2apply;
    const char* render;
};

TEST(Lv2apply, RendersAsKorvenRenderDoesWithTheSameValue) {
    testhost::TempFolder folder("korven_lv2apply");
    const Channels in = testSignal(44100.0, 1.0);
    writeWav(folder.file("in.wav"), in, 44100);
    const Setting settings[] = {
        {"-c trans 40", "--set Trans=+40%"},
        {"-c period 25 -c speed 2 -c outgain -3", "--set Period=25ms --set Speed=Slow --set OutGain=-3dB"},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.lv2apply);
        const std::string lv2Out = folder.file("lv2.wav");
        const std::string vstOut = folder.file("vst.wav");
        // LV2_PATH replaces lilv's search path for this one command, so an installed copy of the
        // plug-in cannot be picked up instead of the built one.
        ASSERT_EQ(run("LV2_PATH='" KORVEN_LV2_BUNDLE_PARENT "' lv2apply -i '" + folder.file("in.wav") + "' -o '" + lv2Out +
                      "' " + s.lv2apply + " " + kPluginUri + " 2>/dev/null"),
                  0);
        ASSERT_EQ(run("'" KORVEN_RENDER_PATH "' '" + folder.file("in.wav") + "' '" + vstOut + "' " + s.render + " >/dev/null"), 0);
        const Channels lv2 = readWav(lv2Out);
        const Channels vst = readWav(vstOut);
        ASSERT_EQ(lv2.size(), 2u);
        ASSERT_EQ(lv2[0].size(), in[0].size());
        EXPECT_EQ(maxDifference(lv2, vst), 0.0);
        EXPECT_GT(maxDifference(lv2, in), 1e-3);  // shaped, not passed through
    }
}

}  // namespace
}  // namespace korven::lv2test
