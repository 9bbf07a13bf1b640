// A PNG picture of the input and output envelopes over time, and of the gain change
// between them, drawn with Cairo.
#pragma once

#include <string>

#include "level_stats.h"

namespace korven::render {

struct PlotRequest {
    std::string title;
    int sampleRate = 44100;
    int64_t frames = 0;
    const Envelope* input = nullptr;
    const Envelope* output = nullptr;
};

constexpr int kPlotWidth = 1200;
constexpr int kPlotHeight = 620;
// Envelope bins per picture: about one per pixel of the plot area.
constexpr int kPlotBins = 1100;

// Writes the PNG to path; throws ToolError naming shownName when it cannot.
void writeEnvelopePlot(const std::string& path, const std::string& shownName, const PlotRequest& request);

}  // namespace korven::render
