/*
 * Prints the render report as aligned text: header lines, a level table, then the envelope and
 * file sections when there is something to show. Table figures pass through row(), which formats
 * each value with formatDb() and the change with difference(). File names and lists are streamed
 * directly, while lines with aligned columns are built in fixed buffers that snprintf cuts if they
 * run too long.
 */
#include "summary.h"

#include <cmath>
#include <cstdio>

namespace korven::render {

std::string formatDb(double db, bool sign) {
    if (std::isinf(db)) return db < 0 ? "-inf" : "+inf";
    char text[32];
    std::snprintf(text, sizeof text, sign ? "%+.2f" : "%.2f", db);
    return text;
}

namespace {

std::string difference(double in, double out) {
    // Infinity minus infinity is NaN, so silence on both sides is shown as no change; with one
    // side infinite there is no finite figure to give.
    if (std::isinf(in) || std::isinf(out)) return (std::isinf(in) && std::isinf(out)) ? "+0.00" : "n/a";
    return formatDb(out - in, true);
}

void row(std::ostream& out, const std::string& channel, const char* what, double in, double outValue,
         const char* unit) {
    char line[160];
    std::snprintf(line, sizeof line, "  %-5s %-6s %9s %-5s %9s %-5s %9s dB\n", channel.c_str(), what,
                  formatDb(in, false).c_str(), unit, formatDb(outValue, false).c_str(), unit,
                  difference(in, outValue).c_str());
    out << line;
}

}  // namespace

void printSummary(std::ostream& out, const RenderSummary& s) {
    // A sample rate of 0 gives 0 seconds instead of a division by zero.
    const double seconds = s.sampleRate > 0 ? static_cast<double>(s.frames) / s.sampleRate : 0.0;
    char line[256];
    out << "korven-render: " << s.input << " -> " << s.output << "\n";
    std::snprintf(line, sizeof line, "  input   %s, %s, %d Hz, %.3f s (%lld frames)\n", s.inputFormat.c_str(),
                  s.channels == 1 ? "mono" : "stereo", s.sampleRate, seconds, static_cast<long long>(s.frames));
    out << line;
    out << "  output  " << s.outputFormat << ", " << (s.channels == 1 ? "mono" : "stereo") << ", " << s.sampleRate
        << " Hz\n";
    std::snprintf(line, sizeof line, "  blocks  %lld of %d frames (last %d)\n", static_cast<long long>(s.blocks),
                  s.blockSize, s.lastBlockFrames);
    out << line;
    out << "  program " << s.program << "\n";
    if (!s.overrides.empty()) {
        out << "  set    ";
        for (const std::string& o : s.overrides) out << " " << o;
        out << "\n";
    }
    out << "\n";
    // The widths match row(): a 9-wide figure, a space and a 5-wide unit make 15, and a 9-wide
    // change plus " dB" makes 12.
    std::snprintf(line, sizeof line, "  %-5s %-6s %15s %15s %12s\n", "", "", "in", "out", "change");
    out << line;
    for (const ChannelLevels& c : s.levels) {
        row(out, c.name, "peak", c.in.peakDb(), c.out.peakDb(), "dBFS");
        // An empty name keeps the column, so the channel is shown on its first row.
        row(out, "", "RMS", c.in.rmsDb(), c.out.rmsDb(), "dBFS");
        row(out, "", "crest", c.in.crestDb(), c.out.crestDb(), "dB");
    }
    if (s.envelope.hasLoud || s.envelope.hasQuiet) {
        std::snprintf(line, sizeof line, "\n  envelope, median change per %.1f ms\n", s.binMilliseconds);
        out << line;
        if (s.envelope.hasLoud) {
            out << "        loud parts, within 10 dB of the input's peak (attacks)  "
                << formatDb(s.envelope.loudDb, true) << " dB\n";
        }
        if (s.envelope.hasQuiet) {
            out << "        quiet parts, 20 to 50 dB below it (tails)              "
                << formatDb(s.envelope.quietDb, true) << " dB\n";
        }
    }
    if (!s.written.empty()) {
        out << "\n";
        for (const std::string& w : s.written) out << "  wrote   " << w << "\n";
    }
}

}  // namespace korven::render
