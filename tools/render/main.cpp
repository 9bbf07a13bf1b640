// korven-render: renders an audio file through the plug-in offline, as a host would.
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "atomic_output.h"
#include "audio_file.h"
#include "envelope_plot.h"
#include "errors.h"
#include "level_stats.h"
#include "options.h"
#include "plugin_host.h"
#include "plugin_location.h"
#include "plugin_settings.h"
#include "progress_bar.h"
#include "render_loop.h"
#include "stems.h"
#include "summary.h"

namespace korven::render {
namespace {

// Written by the handler and polled through job.cancelled; run() and main() read it again to drop
// the output and choose the exit code.
volatile std::sig_atomic_t gInterrupted = 0;

// Sets a flag and nothing more, since stream output or heap work is not allowed in a signal
// handler. The run then ends through normal unwinding, so destructors still clean up.
void onSignal(int) { gInterrupted = 1; }

// The folder a new file goes into must already exist (stems excepted, which get theirs),
// and the name must not be taken by a folder.
void requireFolderOf(const std::string& path) {
    // With an error_code, is_directory answers false on failure instead of throwing, so a path
    // that does not exist yet passes the first test and a missing folder ends in the ToolError
    // below.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw ToolError("cannot write '" + path + "': it is a folder");
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare name such as out.wav has no parent path and goes into the current folder.
    if (folder.empty()) return;
    if (!std::filesystem::is_directory(folder, ec)) {
        throw ToolError("cannot write '" + path + "': folder '" + folder.string() + "' does not exist");
    }
}

// Folders made for the stems, removed again (when still empty) if the run fails.
class CreatedFolders {
public:
    // The missing levels are noted before ensureFolder makes them, because afterwards all of them
    // exist. With /a present, /a/b/c yields /a/b/c, then /a/b. The comparison with parent_path()
    // ends the walk at the root.
    void make(const std::string& dir) {
        std::vector<std::filesystem::path> missing;
        std::error_code ec;
        std::filesystem::path p = std::filesystem::absolute(dir, ec);
        while (!p.empty() && !std::filesystem::exists(p, ec) && p != p.parent_path()) {
            missing.push_back(p);
            p = p.parent_path();
        }
        ensureFolder(dir);
        created_.insert(created_.end(), missing.begin(), missing.end());
    }
    void keep() { created_.clear(); }
    ~CreatedFolders() {
        std::error_code ec;
        for (const auto& p : created_) std::filesystem::remove(p, ec);  // only removes empty folders
    }

private:
    // Deepest first within one make() call, so a child is removed before its parent, which is
    // empty only then.
    std::vector<std::filesystem::path> created_;
};

// Copies every parameter value exactly (the state text keeps only six decimals).
void copySettings(const Effect& from, Effect& to) {
    // The state goes first because it would overwrite the exact values with rounded ones if it
    // were loaded after them.
    to.loadState(from.stateText());
    for (int i = 0; i < from.numParams(); ++i) to.setParam(i, from.param(i));
}

int run(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    const bool rendering = !options.input.empty();

    // Everything the user can get wrong is checked before any file is created.
    Container container = Container::Wav;
    SampleFormat sampleFormat = SampleFormat::Float;
    std::unique_ptr<AudioReader> reader;
    if (rendering) {
        container = containerForPath(options.output);
        sampleFormat = resolveSampleFormat(container, options.format);
        requireFolderOf(options.output);
        if (!options.plot.empty()) requireFolderOf(options.plot);
        reader = std::make_unique<AudioReader>(options.input);
    }
    if (!options.stateOut.empty()) requireFolderOf(options.stateOut);

    PluginLibrary library(options.pluginPath.empty() ? findDefaultPlugin() : options.pluginPath);
    std::unique_ptr<Effect> effect = library.createEffect();
    const std::vector<std::string> overrides = applySettings(*effect, options);

    if (options.list) {
        printListing(std::cout, *effect);
        if (!options.stateOut.empty()) writeFileAtomically(options.stateOut, effect->stateText());
        return 0;
    }
    if (!rendering) {
        writeFileAtomically(options.stateOut, effect->stateText());
        return 0;
    }

    const AudioInfo info = reader->info();
    const int channels = info.channels;
    effect->prepare(static_cast<float>(info.sampleRate), options.blockSize);

    CreatedFolders folders;
    AtomicFile output(options.output);
    AudioWriter writer(output.temporary(), options.output, container, sampleFormat, channels, info.sampleRate);

    // One instance per listen mode, set up exactly like the main one.
    std::vector<std::unique_ptr<Effect>> stemEffects;
    std::vector<std::unique_ptr<AtomicFile>> stemFiles;
    std::vector<std::unique_ptr<AudioWriter>> stemWriters;
    std::vector<RenderTarget> stemTargets;
    if (!options.stemsDir.empty()) {
        folders.make(options.stemsDir);
        for (const StemSpec& stem : kStems) {
            auto e = library.createEffect();
            copySettings(*effect, *e);
            e->setParam(kListenParam, stem.listen);
            e->prepare(static_cast<float>(info.sampleRate), options.blockSize);
            const std::string path = stemPath(options.stemsDir, options.output, stem);
            auto file = std::make_unique<AtomicFile>(path);
            auto w = std::make_unique<AudioWriter>(file->temporary(), path, container, sampleFormat, channels,
                                                   info.sampleRate);
            stemTargets.push_back({e.get(), w.get()});
            stemEffects.push_back(std::move(e));
            stemFiles.push_back(std::move(file));
            stemWriters.push_back(std::move(w));
        }
    }

    std::vector<ChannelLevels> levels(static_cast<size_t>(channels));
    if (channels == 1) {
        levels[0].name = "mono";
    } else {
        levels[0].name = "L";
        levels[1].name = "R";
    }
    Envelope inEnvelope(info.frames, kPlotBins), outEnvelope(info.frames, kPlotBins);

    RenderJob job;
    job.reader = reader.get();
    job.blockSize = options.blockSize;
    job.main = {effect.get(), &writer};
    job.stems = stemTargets;
    job.observe = [&](int64_t first, int frames, const float* in, const float* out) {
        for (int c = 0; c < channels; ++c) {
            levels[c].in.add(in + c, frames, channels);
            levels[c].out.add(out + c, frames, channels);
            inEnvelope.add(first, in + c, frames, channels);
            outEnvelope.add(first, out + c, frames, channels);
        }
    };
    job.cancelled = [] { return gInterrupted != 0; };

    RenderResult result;
    {
        ProgressBar bar(info.frames);
        job.progress = [&](int64_t done) { bar.update(done); };
        result = render(job);
    }
    inEnvelope.finish();
    outEnvelope.finish();

    writer.close();
    for (auto& w : stemWriters) w->close();

    std::optional<AtomicFile> plot;
    if (!options.plot.empty()) {
        plot.emplace(options.plot);
        PlotRequest request;
        request.title = std::filesystem::path(options.input).filename().string() + "  \u2192  " +
                        std::filesystem::path(options.output).filename().string() + "    program " +
                        describeProgram(*effect);
        request.sampleRate = info.sampleRate;
        request.frames = result.frames;
        request.input = &inEnvelope;
        request.output = &outEnvelope;
        writeEnvelopePlot(plot->temporary(), options.plot, request);
    }
    std::optional<AtomicFile> state;
    if (!options.stateOut.empty()) {
        state.emplace(options.stateOut);
        writeBytes(state->temporary(), options.stateOut, effect->stateText());
    }
    if (gInterrupted) throw ToolError("interrupted; no output written");

    // All written: now they replace their targets.
    RenderSummary summary;
    output.commit();
    for (auto& f : stemFiles) {
        f->commit();
        summary.written.push_back(f->target());
    }
    if (plot) {
        plot->commit();
        summary.written.insert(summary.written.begin(), plot->target());
    }
    if (state) {
        state->commit();
        summary.written.push_back(state->target());
    }
    folders.keep();

    summary.input = options.input;
    summary.output = options.output;
    summary.inputFormat = describeFormat(info.sndfileFormat);
    summary.outputFormat = describeFormat(writer.sndfileFormat());
    summary.channels = channels;
    summary.sampleRate = info.sampleRate;
    summary.frames = result.frames;
    summary.blockSize = options.blockSize;
    summary.blocks = result.blocks;
    summary.lastBlockFrames = result.lastBlockFrames;
    summary.program = describeProgram(*effect);
    summary.overrides = overrides;
    summary.levels = levels;
    summary.envelope = envelopeChange(inEnvelope, outEnvelope);
    summary.binMilliseconds = 1000.0 * static_cast<double>(inEnvelope.framesPerBin()) / info.sampleRate;
    printSummary(std::cout, summary);
    return 0;
}

}  // namespace
}  // namespace korven::render

int main(int argc, char** argv) {
    using namespace korven::render;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    try {
        return run(argc, argv);
    } catch (const ToolError& e) {
        std::cerr << "korven-render: " << e.what() << std::endl;
        // 130 is the shell's convention for a program ended by SIGINT (128 + 2); SIGTERM gives the
        // same code here.
        return gInterrupted ? 130 : kExitBadInput;
    } catch (const std::exception& e) {
        std::cerr << "korven-render: internal error: " << e.what() << std::endl;
        return 1;
    }
}
