// The factory programs as the model holds them: each one's name, the state text an
// instance saves after choosing it, and its stored 0..1 values.
#pragma once

#include <string>
#include <vector>

#include "common/parameter_ids.h"

namespace korven::lv2 {

struct FactoryProgram {
    std::string name;
    std::string stateText;  // "KORVENTSI_V1:<program>:<17 values>,"
    float stored[kNumParams];
};

// All factory programs in program order, read from a model instance of our own.
std::vector<FactoryProgram> factoryPrograms();

}  // namespace korven::lv2
