// The plug-in's ports as the descriptions list them, all made from the parameter table:
// the 17 parameters (port index == parameter index), the host's enable switch, the stereo
// audio ports and the meters a generic host UI shows.
#pragma once

#include <string>
#include <vector>

#include "common/parameter_ids.h"

namespace korven::lv2 {

enum class PortFlow { kInput, kOutput };
enum class PortType { kControl, kAudio };

struct ScalePoint {
    int value;
    std::string label;
};

struct PortDescription {
    int index = 0;
    PortFlow flow = PortFlow::kInput;
    PortType type = PortType::kControl;
    std::string symbol;
    std::string name;
    // Controls only. Whole-number ports (choices, switches) write their values as integers.
    bool wholeNumbers = false;
    float minimum = 0.0f, maximum = 0.0f, defaultValue = 0.0f;
    std::string unit;                     // "units:pc", "units:ms", "units:db" or empty
    std::vector<std::string> properties;  // "lv2:integer", "lv2:enumeration", "lv2:toggled"
    std::vector<ScalePoint> scalePoints;
    std::string designation;  // "lv2:enabled" or empty
};

constexpr int kEnabledPort = kNumParams;     // after the parameters
constexpr int kPortCount = kNumParams + 9;    // the parameters, enabled, 4 audio, 4 meters

// Every port in index order. Throws std::invalid_argument when two symbols would be the
// same or a symbol would not be valid.
std::vector<PortDescription> describePorts();

// The Turtle literal of a value on a port: an integer on a whole-number port, else a decimal.
std::string portLiteral(const PortDescription& port, float value);

}  // namespace korven::lv2
