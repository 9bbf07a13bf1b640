#include "options.h"

#include <cerrno>
#include <cstdlib>

#include "errors.h"
#include "plugin_location.h"

namespace korven::render {
namespace {

// 1048576 frames; the error message and the help text both print this constant.
constexpr int kMaxBlockSize = 1 << 20;

// strtol reports overflow only through errno, which therefore has to be cleared first. The end
// pointer catches trailing text: '512x' stops at the x and is refused. The range is tested while
// the value is still a long, so the cast to int cannot change it.
int parseBlockSize(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || n < 1 || n > kMaxBlockSize) {
        throw ToolError("--block needs a whole number of frames from 1 to " + std::to_string(kMaxBlockSize) +
                        ", not '" + text + "'");
    }
    return static_cast<int>(n);
}

SampleFormat parseFormat(const std::string& text) {
    if (text == "float") return SampleFormat::Float;
    if (text == "pcm16") return SampleFormat::Pcm16;
    if (text == "pcm24") return SampleFormat::Pcm24;
    throw ToolError("--format is float, pcm16 or pcm24, not '" + text + "'");
}

ParamAssignment parseAssignment(const std::string& text) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        throw ToolError("--set needs NAME=VALUE, not '" + text + "'");
    }
    ParamAssignment a;
    a.name = text.substr(0, eq);
    a.text = text.substr(eq + 1);
    if (a.text.empty()) throw ToolError("--set " + a.name + " needs a value after '='");
    return a;
}

}  // namespace

Options parseOptions(int argc, char** argv) {
    Options o;
    std::vector<std::string> positional;
    bool optionsEnded = false;

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            o.help = true;
            continue;
        }
        if (arg == "--list") {
            o.list = true;
            continue;
        }
        // Options with a value take it as the next word or after '='.
        std::string name = arg;
        std::optional<std::string> value;
        if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        static const char* const kValued[] = {"--plugin", "--block", "--format", "--preset", "--set",
                                              "--state",  "--save-state", "--plot", "--stems"};
        bool known = false;
        for (const char* k : kValued) known = known || name == k;
        if (!known) throw ToolError("unknown option '" + arg + "' (see --help)");
        if (!value) {
            if (i + 1 >= argc) throw ToolError(name + " needs a value (see --help)");
            value = argv[++i];
        }
        const std::string& v = *value;
        if (v.empty()) throw ToolError(name + " needs a non-empty value");
        if (name == "--plugin") o.pluginPath = v;
        else if (name == "--block") o.blockSize = parseBlockSize(v);
        else if (name == "--format") o.format = parseFormat(v);
        else if (name == "--preset") o.preset = v;
        else if (name == "--set") o.assignments.push_back(parseAssignment(v));
        else if (name == "--state") o.stateIn = v;
        else if (name == "--save-state") o.stateOut = v;
        else if (name == "--plot") o.plot = v;
        else if (name == "--stems") o.stemsDir = v;
    }

    if (o.help) return o;
    if (o.preset && !o.stateIn.empty()) {
        throw ToolError("--preset and --state both set every parameter; give one of them");
    }
    if (o.list) {
        if (!positional.empty()) throw ToolError("--list takes no input or output file");
        return o;
    }
    if (positional.size() > 2) throw ToolError("too many file names: '" + positional[2] + "' (see --help)");
    if (positional.size() == 1) throw ToolError("missing output file after '" + positional[0] + "' (see --help)");
    if (positional.empty()) {
        // Saving a state needs no audio; everything else does.
        if (o.stateOut.empty()) throw ToolError("missing input and output file (see --help)");
        if (!o.plot.empty() || !o.stemsDir.empty()) throw ToolError("--plot and --stems need an input and output file");
        return o;
    }
    o.input = positional[0];
    o.output = positional[1];
    return o;
}

std::string usageText() {
    return "Usage: korven-render INPUT OUTPUT [options]\n"
           "       korven-render --list [--preset NAME|INDEX | --state FILE] [--set NAME=VALUE]...\n"
           "       korven-render --save-state FILE [--preset ... | --state ...] [--set ...]\n"
           "\n"
           "Renders an audio file through the Korven Transient Shaper plug-in offline, block by\n"
           "block, the way a host does. INPUT and OUTPUT are WAV, AIFF or FLAC files (the output\n"
           "type follows its extension: .wav, .aif/.aiff, .flac), mono or stereo, at the input's\n"
           "sample rate.\n"
           "\n"
           "Options:\n"
           "  --plugin PATH         plug-in binary to load (default: KorvenTransientShaper.so\n"
           "                        found " + std::string(kDefaultPluginPlaces) + ")\n"
           "  --block N             host block size in frames, 1.." + std::to_string(kMaxBlockSize) +
           " (default 512; the last block is shorter)\n"
           "  --format F            output samples: float (32-bit), pcm16 or pcm24; default float,\n"
           "                        except FLAC, which cannot hold float and defaults to pcm24\n"
           "  --preset NAME|INDEX   factory program by name (case-insensitive) or index 0..29\n"
           "                        (names in --list)\n"
           "  --state FILE          load a saved state text (KORVENTSI_V1:...) into the plug-in;\n"
           "                        either --preset or --state, since each sets every parameter\n"
           "  --set NAME=VALUE      set a parameter by its short name (case-insensitive); the\n"
           "                        value is normalised 0..1 (Trans=0.8), or in the unit or\n"
           "                        choice --list shows, entered as typed into the editor\n"
           "                        (Trans=+40%, Period=25ms, OutGain=-3dB, Speed=Fast,\n"
           "                        SoftClp=Off); repeatable; applied after --preset or --state\n"
           "  --save-state FILE     save the plug-in's state text after the settings above\n"
           "  --plot FILE.png       draw input and output envelopes over time as a PNG\n"
           "  --stems DIR           also write the three listen signals to DIR as\n"
           "                        <output name>_full, _trans (the difference the shaping makes)\n"
           "                        and _sust (the sustain path), in the output's format\n"
           "  --list                print the plug-in's identity, parameters and programs\n"
           "  -h, --help            show this text\n"
           "\n"
           "A summary of peak, RMS and crest factor in and out goes to stdout; a progress bar to\n"
           "stderr when it is a terminal. On bad input korven-render prints one line starting\n"
           "with 'korven-render: ', exits with code 2 and leaves no output file behind.\n"
           "\n"
           "Example:\n"
           "  korven-render in.wav out.wav --preset \"Brutal Drum Smack\" --set Drive=0.3 \\\n"
           "      --plot out.png --stems stems/\n";
}

}  // namespace korven::render
