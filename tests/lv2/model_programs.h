// What the tests expect of the presets, read straight from the model (not from the
// generator): every factory program's name, stored values and saved state text.
#pragma once

#include <string>
#include <vector>

#include "common/parameter_ids.h"

namespace korven::lv2test {

struct ModelProgram {
    std::string name;
    std::string stateText;
    float stored[kNumParams];
};

std::vector<ModelProgram> modelPrograms();

// What a parameter's port carries for a stored value, by the table: the real unit, else
// the choice (0/1 for a switch).
float expectedPortValue(int parameter, float stored);

}  // namespace korven::lv2test
