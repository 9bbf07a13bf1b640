// Many instances opened, used and closed over and over, as a host does while a session
// loads, plays and closes: every fresh instance must look and sound like the first.
#include <memory>
#include <string>
#include <vector>

#include "audio.h"
#include "suites.h"

namespace korven::validate {
namespace {

// 16 instances in each of 200 cycles make 3200, the number each counter in the cycles figure
// reaches when everything passes.
constexpr int kInstances = 16;
constexpr int kCycles = 200;
constexpr int kBlock = 256;

// The fields a host reads from a new record. The counts 17 and 30 and the ID are written out here,
// so changing them in the plug-in fails this check until it is updated too. The object pointer
// must be set now, and must be null after effClose.
bool recordAsPublished(const vst::AEffect& e) {
    return e.magic == vst::kEffectMagic && e.numParams == 17 && e.numPrograms == 30 && e.numInputs == 2 &&
           e.numOutputs == 2 && (e.flags & vst::effFlagsCanReplacing) && e.dispatcher && e.processReplacing &&
           e.setParameter && e.getParameter && e.object != nullptr &&
           e.uniqueID == vst::fourCharCode('K', 'R', 'V', 'T');
}

// The first instance of the first cycle supplies the reference state and sound, and every later
// one is compared with it. Anything that leaks from one instance to another, or from one cycle to
// the next, shows up as a difference.
void cycles(Suite& suite, const PluginModule& module) {
    const Stereo input = continuousSignal(2 * kBlock, 44100.0f, 7);
    std::string firstState;
    Stereo firstOutput;
    size_t opened = 0, closed = 0, sameState = 0, sameSound = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        // Declared inside the loop, so that all instances of a cycle are destroyed before the next
        // cycle opens its own.
        std::vector<std::unique_ptr<Effect>> effects;
        for (int k = 0; k < kInstances; ++k) {
            auto effect = std::make_unique<Effect>(module);
            vst::AEffect* record = effect->record();
            // Everything below reads through the record, so the test stops here and prints no
            // figure.
            if (!suite.check(record != nullptr, "VSTPluginMain returned no record")) return;
            ++opened;
            suite.check(recordAsPublished(*record), "cycle " + std::to_string(cycle) + ": record fields differ");
            effect->prepare(44100.0f, kBlock);
            // Read before any program change, so it is the state of an untouched instance.
            const std::string state = effect->stateText();
            if (firstState.empty()) firstState = state;
            // An empty state never becomes the reference and fails by itself, so instances that
            // all return nothing cannot pass as equal.
            if (suite.check(state == firstState && !state.empty(),
                            "cycle " + std::to_string(cycle) + " instance " + std::to_string(k) +
                                ": fresh state differs: " + state))
                ++sameState;
            effects.push_back(std::move(effect));
        }
        // All sixteen live at once, processed in turn, as tracks of one session are.
        for (size_t k = 0; k < effects.size(); ++k) {
            const Stereo out = render(*effects[k], input, kBlock);
            if (firstOutput.frames() == 0) firstOutput = out;
            // A first difference at the frame count means there is none. The census is still
            // needed, because identical renders could all be equally bad.
            if (suite.check(firstDifference(out, firstOutput) == out.frames() && census(out).clean(),
                            "cycle " + std::to_string(cycle) + " instance " + std::to_string(k) +
                                ": a fresh instance sounds different"))
                ++sameSound;
            // Done after the render, so that instances close with different programs selected:
            // cycle 3, instance 5 gets program 8, and cycle 29, instance 1 wraps to 0. If that
            // choice outlived the instance, the next cycle's fresh states would differ.
            effects[k]->setProgram(static_cast<int>((k + static_cast<size_t>(cycle)) % 30));
            effects[k]->suspend();
        }
        // Close in a different order every other cycle.
        for (size_t i = 0; i < effects.size(); ++i) {
            // In odd cycles i = 0 picks instance 15, so the last opened closes first.
            auto& effect = effects[cycle % 2 ? effects.size() - 1 - i : i];
            // Fetched before the close, because the record is read again after it.
            vst::AEffect* record = effect->record();
            effect->close();
            if (suite.check(record->object == nullptr, "effClose left the record's object set")) ++closed;
        }
    }
    suite.figure(std::to_string(kInstances) + " instances x " + std::to_string(kCycles) + " cycles: " +
                 std::to_string(opened) + " opened, " + std::to_string(closed) + " closed, " +
                 std::to_string(sameState) + " fresh states and " + std::to_string(sameSound) +
                 " fresh renders identical to the first");
}

// A host suspends and resumes between an export and a bounce: the second pass must start
// from a clean engine, exactly as a fresh instance does.
void resumeStartsClean(Suite& suite, const PluginModule& module) {
    const Stereo input = continuousSignal(8192, 44100.0f, 21);
    size_t identical = 0;
    // A new instance for each program, so the first render really starts from a fresh engine.
    for (int program : {1, 8, 23}) {
        Effect effect(module);
        effect.prepare(44100.0f, kBlock);
        effect.setProgram(program);
        const Stereo first = render(effect, input, kBlock);
        effect.suspend();
        effect.resume();
        const Stereo second = render(effect, input, kBlock);
        // The comparison is exact, so even a faint tail or filter state left over from the first
        // render fails. The largest difference goes into the message to show how bad it is.
        if (suite.check(firstDifference(first, second) == first.frames(),
                        "program " + std::to_string(program) + ": a render after suspend/resume differs by " +
                            std::to_string(maxDifference(first, second)) + " from the first"))
            ++identical;
    }
    suite.figure("suspend/resume: " + std::to_string(identical) + " of 3 second renders identical to the first");
}

// What a host asks before it lists the plug-in: the VST version and which parameters it
// may automate.
void hostQueries(Suite& suite, const PluginModule& module) {
    Effect effect(module);
    const intptr_t version = effect.dispatch(vst::effGetVstVersion);
    // VST writes its version as a four-digit number, so 2400 is 2.4.
    suite.check(version == 2400, "effGetVstVersion answers " + std::to_string(version) + ", not 2400");
    int automatable = 0, wrong = 0;
    // Runs from -1 to 17 to include the nearest bad index on each side: 19 questions, of which 17
    // should be answered with 1.
    for (int index = -1; index <= 17; ++index) {
        const intptr_t answer = effect.dispatch(vst::effCanBeAutomated, index);
        const bool expected = index >= 0 && index < 17;
        // Counts answers of exactly 1, right or wrong. The separate wrong count reveals a yes to a
        // bad index that makes up for a missing one.
        automatable += answer == 1;
        if (!suite.check(answer == (expected ? 1 : 0),
                         "effCanBeAutomated(" + std::to_string(index) + ") answers " + std::to_string(answer)))
            ++wrong;
    }
    suite.figure("host queries: VST version " + std::to_string(version) + ", " + std::to_string(automatable) +
                 " automatable parameters, " + std::to_string(wrong) + " wrong answers");
}

}  // namespace

void lifecycleSuite(Suite& suite, const PluginModule& module) {
    cycles(suite, module);
    resumeStartsClean(suite, module);
    hostQueries(suite, module);
}

}  // namespace korven::validate
