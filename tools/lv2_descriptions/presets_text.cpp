#include "bundle_names.h"
#include "common/parameter_ids.h"
#include "common/parameter_table.h"
#include "descriptions.h"
#include "turtle_layout.h"
#include "turtle_text.h"

namespace korven::lv2 {
namespace {

std::string portValue(const PortDescription& port, float value) {
    return PropertyList()
        .add("lv2:symbol", turtleString(port.symbol))
        .add("pset:value", portLiteral(port, value))
        .blankNode(1);
}

}  // namespace

// A host that restores state gets the exact program through the state text; one that
// only sets ports gets each parameter in its port's unit (choices as their index).
std::string presetsText(const std::vector<PortDescription>& ports, const std::vector<FactoryProgram>& programs) {
    std::string text = prefixLines({"lv2", "pset", "rdfs", "state"});
    for (size_t p = 0; p < programs.size(); ++p) {
        const FactoryProgram& program = programs[p];
        PropertyList preset;
        preset.add("a", "pset:Preset")
            .add("lv2:appliesTo", iri(pluginUri()))
            .add("rdfs:label", turtleString(program.name))
            .add("state:state", PropertyList().add(iri(stateTextUri()), turtleString(program.stateText)).blankNode(1));
        for (int i = 0; i < kNumParams; ++i)
            preset.add("lv2:port", portValue(ports[i], hostValue(i, program.stored[i])));
        preset.add("lv2:port", portValue(ports[kEnabledPort], 1.0f));
        text += preset.statement(iri(presetUri(static_cast<int>(p))));
    }
    return text;
}

}  // namespace korven::lv2
