#include "factory_programs.h"

#include "plugin/model/plugin_model.h"
#include "plugin/model/presets.h"
#include "plugin/model/state_chunk.h"

namespace korven::lv2 {

std::vector<FactoryProgram> factoryPrograms() {
    // No host here: the model only needs an effect record to point at, never read.
    vst::AEffect record{};
    PluginModel model(nullptr, record);
    buildFactoryPresets(model);
    std::vector<FactoryProgram> programs;
    for (int p = 0; p < model.programCount(); ++p) {
        setProgram(model, p);
        FactoryProgram program{programName(model, p), buildStateChunk(model), {}};
        for (int i = 0; i < kNumParams; ++i) program.stored[i] = model.param(i);
        programs.push_back(std::move(program));
    }
    return programs;
}

}  // namespace korven::lv2
