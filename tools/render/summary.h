// The closing report on stdout: what was rendered and how the levels changed.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "level_stats.h"

namespace korven::render {

struct ChannelLevels {
    std::string name;  // "L", "R" or "mono"
    LevelStats in;
    LevelStats out;
};

struct RenderSummary {
    std::string input;
    std::string output;
    std::string inputFormat;
    std::string outputFormat;
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;
    int blockSize = 0;
    int64_t blocks = 0;
    int lastBlockFrames = 0;
    std::string program;                  // e.g. 7 "Drum Bus Glue & Punch"
    std::vector<std::string> overrides;   // e.g. Drive=0.3 (20%)
    std::vector<ChannelLevels> levels;
    EnvelopeChange envelope;
    double binMilliseconds = 0.0;
    std::vector<std::string> written;     // further files: plot, stems, state
};

void printSummary(std::ostream& out, const RenderSummary& s);

// "-6.02" or "-inf".
std::string formatDb(double db, bool sign);

}  // namespace korven::render
