/*
 * Steps a local model through its factory presets and copies out what each one holds.
 */
#include "factory_programs.h"

#include "model/plugin_model.h"
#include "model/presets.h"
#include "model/state_chunk.h"

namespace korven::lv2 {

std::vector<FactoryProgram> factoryPrograms() {
    PluginModel model;  // no host: nothing is told
    buildFactoryPresets(model);
    std::vector<FactoryProgram> programs;
    for (int p = 0; p < model.programCount(); ++p) {
        // Must precede the reads below: buildStateChunk and param take no program index, so the
        // selection made here decides what they return.
        setProgram(model, p);
        FactoryProgram program{programName(model, p), buildStateChunk(model), {}};
        for (int i = 0; i < kNumParams; ++i) program.stored[i] = model.param(i);
        programs.push_back(std::move(program));
    }
    return programs;
}

}  // namespace korven::lv2
