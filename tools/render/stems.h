// The three listen signals written beside the main output: the full signal, the
// difference the shaping makes and the sustain path.
#pragma once

#include <array>
#include <string>

namespace korven::render {

struct StemSpec {
    const char* suffix;  // appended to the output's name
    float listen;        // value of the plug-in's Listen parameter
};

constexpr int kListenParam = 12;
constexpr std::array<StemSpec, 3> kStems = {{{"full", 0.0f}, {"trans", 0.5f}, {"sust", 1.0f}}};

// DIR/<output name>_<suffix><output extension>
std::string stemPath(const std::string& dir, const std::string& output, const StemSpec& stem);

// Creates the folder (and its parents) if needed; throws ToolError when it cannot.
void ensureFolder(const std::string& dir);

}  // namespace korven::render
