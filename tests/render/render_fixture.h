// Shared set-up for the korven-render tests: a scratch folder, generated input files and
// a way to run the tool in that folder.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <map>
#include <string>
#include <vector>

#include "test_audio.h"
#include "tool_runner.h"

namespace korven::rendertest {

constexpr int kRate = 44100;
constexpr long long kFrames = 11025;  // a quarter second: long enough for many blocks and hits

class RenderTool : public ::testing::Test {
protected:
    RunResult render(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--plugin", KORVEN_PLUGIN_PATH});
        return runProgram(KORVEN_RENDER_PATH, args, dir.path());
    }

    // Writes the test signal as name with the given format; returns its path.
    std::string input(const std::string& name, int format, int channels, int rate = kRate,
                      long long frames = kFrames) const {
        const std::string path = dir / name;
        EXPECT_TRUE(writeAudio(path, format, channels, rate, testSignal(channels, rate, frames))) << path;
        return path;
    }

    // Parses the saved state text: program index and the 17 values.
    struct State {
        int program = -1;
        std::vector<double> values;
    };
    static State parseState(const std::string& text);

    ScratchFolder dir;
};

// Reads both files and says whether their samples are the same bits.
::testing::AssertionResult sameSamples(const std::string& a, const std::string& b);

}  // namespace korven::rendertest
