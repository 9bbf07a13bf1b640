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

}  // namespace korven::lv2test
