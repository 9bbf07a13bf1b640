// drumgen: writes the deterministic demo drum loop (kick, snare, hats, a little room)
// that korven-render's demo shapes. Same arguments, same file, every time.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "drum_voices.h"

namespace {

using korven::drumgen::Noise;

// The text of usage() repeats these defaults, so change the two together.
struct Settings {
    std::string output;
    int bars = 4;
    double bpm = 100.0;
    int rate = 44100;
    uint32_t seed = 1;
};

// Exits with status 2, as parse() does when the output name is missing. Being [[noreturn]], it
// lets the checks below carry on without an else branch.
[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "drumgen: %s\n", message.c_str());
    std::exit(2);
}

void usage() {
    std::printf(
        "Usage: drumgen OUTPUT.wav [--bars N] [--bpm BPM] [--rate HZ] [--seed N]\n"
        "Writes a stereo 24-bit WAV drum loop (default: 4 bars at 100 BPM, 44100 Hz, seed 1),\n"
        "peaking at -6 dBFS. The same arguments always give the same file.\n");
}

double number(const char* option, const char* text, double low, double high) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // An empty text needs its own test, because strtod then leaves end on the terminator as if all
    // had been read. The range test is negated so that "nan", which strtod accepts, fails too.
    // Trailing characters, as in "4x", stop end short of the terminator.
    if (*text == '\0' || *end != '\0' || !(v >= low && v <= high)) {
        fail(std::string(option) + " needs a number from " + std::to_string(low) + " to " + std::to_string(high));
    }
    return v;
}

Settings parse(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            usage();
            std::exit(0);
        }
        if (arg.rfind("--", 0) == 0) {
            // An option takes the next argument whatever it looks like, so "--bars --help" tries
            // to read "--help" as a number.
            if (i + 1 >= argc) fail(arg + " needs a value");
            const char* v = argv[++i];
            // The casts drop fractions, so --bars 2.9 gives 2 bars. number() has already limited
            // the range, which keeps each cast within its target type.
            if (arg == "--bars") s.bars = static_cast<int>(number("--bars", v, 1, 64));
            else if (arg == "--bpm") s.bpm = number("--bpm", v, 40, 300);
            else if (arg == "--rate") s.rate = static_cast<int>(number("--rate", v, 8000, 192000));
            else if (arg == "--seed") s.seed = static_cast<uint32_t>(number("--seed", v, 0, 4294967295.0));
            else fail("unknown option '" + arg + "'");
        } else if (s.output.empty()) {
            s.output = arg;
        } else {
            fail("one output file only");
        }
    }
    if (s.output.empty()) {
        usage();
        std::exit(2);
    }
    return s;
}

// A small stereo room: two feedback delays per side, darkened, so the loop has a tail
// for the sustain control to act on.
void addRoom(const std::vector<double>& dry, std::vector<double>& left, std::vector<double>& right, double rate) {
    // In seconds. The four lengths differ, so echoes do not pile up on the same frames and the two
    // sides get different tails. At 44100 Hz the left pair becomes 1309 and 1636 frames.
    const double delaysL[] = {0.0297, 0.0371}, delaysR[] = {0.0331, 0.0411};
    const double feedback = 0.55, mix = 0.22;
    auto comb = [&](const double* delays, std::vector<double>& out) {
        for (int d = 0; d < 2; ++d) {
            // Even at the lowest accepted rate, 8000 Hz, the shortest delay is 237 frames, so
            // line[i - lag] is a value already computed.
            const size_t lag = static_cast<size_t>(delays[d] * rate);
            std::vector<double> line(dry.size(), 0.0);
            double dark = 0.0;
            for (size_t i = 0; i < dry.size(); ++i) {
                const double back = i >= lag ? line[i - lag] : 0.0;
                // A one-pole low-pass: dark moves 35% of the way to the delayed sample, so each
                // trip round the loop loses more treble. It does not amplify, so the feedback of
                // 0.55 makes the echoes die away.
                dark += 0.35 * (back - dark);
                line[i] = dry[i] + feedback * dark;
                // Only the echoes are added, since the caller has already put the direct sound in
                // out. The 0.5 averages the two delays.
                out[i] += mix * 0.5 * (line[i] - dry[i]);
            }
        }
    };
    comb(delaysL, left);
    comb(delaysR, right);
}

}  // namespace

int main(int argc, char** argv) {
    const Settings s = parse(argc, argv);
    const double rate = s.rate;
    const double stepSeconds = 60.0 / s.bpm / 4.0;  // sixteenth notes
    const int steps = s.bars * 16;
    // With the defaults, 64 steps of 0.15 s at 44100 Hz make 423360 frames, or 9.6 s. The buffers
    // end with the last step, and the room's tail is cut there.
    const size_t frames = static_cast<size_t>(std::ceil(steps * stepSeconds * rate));

    // One generator, seeded once, serves the whole loop. Keep the order of the calls that use it
    // if a given seed is to go on giving the same file.
    Noise noise(s.seed);
    std::vector<double> kick(frames, 0.0), snare(frames, 0.0), hats(frames, 0.0);
    for (int step = 0; step < steps; ++step) {
        const int inBar = step % 16;
        const bool lastBar = step / 16 == s.bars - 1;
        // Computed from the step number rather than by adding a rounded step length, so rounding
        // errors do not build up. At 120 BPM and 44100 Hz a step is 5512.5 frames: step 1 starts
        // at 5513 and step 2 at 11025.
        const size_t at = static_cast<size_t>(std::llround(step * stepSeconds * rate));
        if (inBar == 0 || inBar == 8 || inBar == 10 || (lastBar && inBar == 14)) {
            korven::drumgen::addKick(kick, at, rate, inBar == 10 ? 0.8 : 1.0, noise);
        }
        if (inBar == 4 || inBar == 12) korven::drumgen::addSnare(snare, at, rate, 1.0, noise);
        if (inBar == 7 || inBar == 15) korven::drumgen::addSnare(snare, at, rate, 0.22, noise);  // ghost notes
        if (inBar % 2 == 0) {
            // In the last bar the extra kick falls on this step, and the hat stays closed.
            const bool open = inBar == 14 && !lastBar;
            const double velocity = (inBar % 4 == 0 ? 0.85 : 0.6) + 0.1 * noise.next();
            korven::drumgen::addHat(hats, at, rate, velocity, open, noise);
        }
    }

    // Kick and snare in the centre, hats a little to the right, room around them all.
    std::vector<double> left(frames), right(frames), dry(frames);
    for (size_t i = 0; i < frames; ++i) {
        // The room is fed in mono, with the hats at 0.6, the mean of their left and right levels.
        dry[i] = kick[i] + snare[i] + 0.6 * hats[i];
        left[i] = kick[i] + snare[i] + 0.45 * hats[i];
        right[i] = kick[i] + snare[i] + 0.75 * hats[i];
    }
    addRoom(dry, left, right, rate);

    double peak = 0.0;
    for (size_t i = 0; i < frames; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    // Measured after the room is added, and one gain serves both sides, which keeps the stereo
    // balance. A silent loop keeps a gain of 1 instead of dividing by zero.
    const double gain = peak > 0.0 ? 0.5 / peak : 1.0;  // -6 dBFS
    std::vector<float> interleaved(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        interleaved[2 * i] = static_cast<float>(left[i] * gain);
        interleaved[2 * i + 1] = static_cast<float>(right[i] * gain);
    }

    // For writing, libsndfile takes the rate, channels and format from this struct, so it must be
    // filled before sf_open.
    SF_INFO info{};
    info.samplerate = s.rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    SNDFILE* file = sf_open(s.output.c_str(), SFM_WRITE, &info);
    if (file == nullptr) fail("cannot write '" + s.output + "': " + sf_strerror(nullptr));
    const sf_count_t written = sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames));
    // sf_close stands first so that it runs even after a short write; the file is then closed
    // before the incomplete output is removed.
    if (sf_close(file) != 0 || written != static_cast<sf_count_t>(frames)) {
        std::remove(s.output.c_str());
        fail("cannot write '" + s.output + "'");
    }
    std::printf("drumgen: wrote %s (%d bars at %g BPM, %d Hz, %.2f s)\n", s.output.c_str(), s.bars, s.bpm, s.rate,
                static_cast<double>(frames) / rate);
    return 0;
}
