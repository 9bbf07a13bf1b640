// Command-line options of korven-render.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korven::render {

enum class SampleFormat { Automatic, Float, Pcm16, Pcm24 };

struct ParamAssignment {
    std::string name;  // short parameter name as the user typed it
    std::string text;  // its value as typed: 0..1, or in the parameter's unit or choices
};

struct Options {
    bool help = false;
    bool list = false;
    std::string input;
    std::string output;
    std::string pluginPath;  // empty: look where kDefaultPluginPlaces says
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
Options parseOptions(int argc, char** argv);

std::string usageText();

}  // namespace korven::render
