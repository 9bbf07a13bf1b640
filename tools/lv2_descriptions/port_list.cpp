#include "port_list.h"

#include <set>
#include <stdexcept>
#include <string_view>

#include "common/parameter_ids.h"
#include "common/parameter_table.h"
#include "turtle_text.h"

namespace korven::lv2 {
namespace {

// The LV2 unit for a row's unit text; none where no unit of the units extension fits.
std::string unitOf(std::string_view unitText) {
    if (unitText == "%") return "units:pc";
    if (unitText == "ms") return "units:ms";
    if (unitText == "dB") return "units:db";
    return "";
}

PortDescription parameterPort(int index) {
    const ParamRow& row = kParamTable[index];
    PortDescription port;
    port.symbol = portSymbol(row.name);
    port.name = row.name;
    port.defaultValue = hostValue(index, row.defaultValue);
    if (row.kind == ParamKind::kContinuous) {
        port.minimum = realValue(index, 0.0f);
        port.maximum = realValue(index, 1.0f);
        port.unit = unitOf(row.unitText);
        return port;
    }
    port.wholeNumbers = true;
    port.minimum = 0.0f;
    port.maximum = static_cast<float>(row.choiceCount - 1);
    if (row.kind == ParamKind::kSwitch) {
        port.properties = {"lv2:toggled"};
    } else {
        port.properties = {"lv2:integer", "lv2:enumeration"};
    }
    for (int i = 0; i < row.choiceCount; ++i) port.scalePoints.push_back({i, row.choiceTexts[i]});
    return port;
}

// The host's own bypass switch. Bypass stays a parameter of its own; the adapter treats
// enabled = 0 as Bypass on.
PortDescription enabledPort() {
    PortDescription port;
    port.symbol = "enabled";
    port.name = "Enabled";
    port.wholeNumbers = true;
    port.minimum = 0.0f;
    port.maximum = 1.0f;
    port.defaultValue = 1.0f;
    port.properties = {"lv2:toggled"};
    port.designation = "lv2:enabled";
    return port;
}

PortDescription audioPort(PortFlow flow, const char* symbol, const char* name) {
    PortDescription port;
    port.flow = flow;
    port.type = PortType::kAudio;
    port.symbol = symbol;
    port.name = name;
    return port;
}

PortDescription meterPort(const char* symbol, const char* name, float minimum, float maximum, float defaultValue,
                          const char* unit) {
    PortDescription port;
    port.flow = PortFlow::kOutput;
    port.symbol = symbol;
    port.name = name;
    port.minimum = minimum;
    port.maximum = maximum;
    port.defaultValue = defaultValue;
    port.unit = unit;
    return port;
}

}  // namespace


std::string portLiteral(const PortDescription& port, float value) {
    return port.wholeNumbers ? integerLiteral(static_cast<int>(value)) : decimalLiteral(value);
}

std::vector<PortDescription> describePorts() {
    std::vector<PortDescription> ports;
    for (int i = 0; i < kNumParams; ++i) ports.push_back(parameterPort(i));
    ports.push_back(enabledPort());
    ports.push_back(audioPort(PortFlow::kInput, "in_l", "In L"));
    ports.push_back(audioPort(PortFlow::kInput, "in_r", "In R"));
    ports.push_back(audioPort(PortFlow::kOutput, "out_l", "Out L"));
    ports.push_back(audioPort(PortFlow::kOutput, "out_r", "Out R"));
    // What the engine's meter feed publishes per block: the louder channel's peaks in dB
    // (silence reads as the bottom), the gain furthest from 0 dB the shaping applied (it
    // reaches +48 dB, a full attack boost at 4x punch, and -24 dB, a full tail cut) and the
    // transient surge ratio.
    ports.push_back(meterPort("input_peak", "Input Peak", -60.0f, 6.0f, -60.0f, "units:db"));
    ports.push_back(meterPort("output_peak", "Output Peak", -60.0f, 6.0f, -60.0f, "units:db"));
    ports.push_back(meterPort("applied_gain", "Applied Gain", -48.0f, 48.0f, 0.0f, "units:db"));
    ports.push_back(meterPort("transient_surge", "Transient Surge", 0.0f, 1.0f, 0.0f, ""));

    std::set<std::string> symbols;
    for (size_t i = 0; i < ports.size(); ++i) {
        PortDescription& port = ports[i];
        port.index = static_cast<int>(i);
        if (!isValidSymbol(port.symbol)) throw std::invalid_argument("not a valid port symbol: " + port.symbol);
        if (!symbols.insert(port.symbol).second) throw std::invalid_argument("two ports named " + port.symbol);
    }
    if (ports.size() != static_cast<size_t>(kPortCount) || ports[kEnabledPort].symbol != "enabled")
        throw std::invalid_argument("the port list no longer matches its constants");
    return ports;
}

}  // namespace korven::lv2
