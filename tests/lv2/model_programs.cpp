/*
 * Walks one model through its factory programs and records each one's name, state text and values;
 * each program must be selected before the state chunk is built, because the chunk is built from
 * the model.
 */
#include "model_programs.h"

#include "model/plugin_model.h"
#include "model/presets.h"
#include "model/state_chunk.h"

namespace korven::lv2test {

std::vector<ModelProgram> modelPrograms() {
    PluginModel model;  // no host: nothing is told
    buildFactoryPresets(model);
    std::vector<ModelProgram> programs;
    for (int p = 0; p < model.programCount(); ++p) {
        setProgram(model, p);
        ModelProgram program{programName(model, p), buildStateChunk(model), {}};
        for (int i = 0; i < kNumParams; ++i) program.stored[i] = model.presets[static_cast<size_t>(p)].values[i];
        programs.push_back(program);
    }
    return programs;
}

}  // namespace korven::lv2test
