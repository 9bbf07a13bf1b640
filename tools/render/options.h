// Command-line options of korven-render.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korven::render {

enum class SampleFormat { Automatic, Float, Pcm16, Pcm24 };

struct ParamAssignment {
    std::string name;  // short parameter name as the user typed it
    float value = 0.0f;
};

struct Options {
    bool help = false;
    bool list = false;
    std::string input;
    std::string output;
    std::string pluginPath;
    int blockSize = 512;
    SampleFormat format = SampleFormat::Automatic;
    std::optional<std::string> preset;
    std::vector<ParamAssignment> assignments;
    std::string stateIn;
    std::string stateOut;
    std::string plot;
    std::string stemsDir;
};

// Throws ToolError with a one-line message on anything malformed.
Options parseOptions(int argc, char** argv, const std::string& defaultPlugin);

std::string usageText(const std::string& defaultPlugin);

}  // namespace korven::render
