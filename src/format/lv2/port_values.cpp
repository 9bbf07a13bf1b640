/*
 * Converts between stored values and port values, with the parameter's table row deciding between
 * a continuous scale and a list of choices.
 */
#include "format/lv2/port_values.h"

#include <cmath>

#include "common/parameter_table.h"
#include "common/unit_range.h"

namespace korven::lv2 {

float portValueOf(int index, float stored) {
    const ParamRow& row = kParamTable[index];
    if (row.kind == ParamKind::kContinuous) return realValue(index, stored);
    return static_cast<float>(choiceOf(row, stored));
}

float storedOfPortValue(int index, float x) {
    const ParamRow& row = kParamTable[index];
    if (row.kind == ParamKind::kContinuous) return clampUnit(typedToStored(row, x));
    const float top = static_cast<float>(row.choiceCount - 1);
    // With 4 choices top is 3, so 7.2 gives 3, -1 gives 0 and 1.6 gives 2.
    const float nearest = std::nearbyint(x < 0.0f ? 0.0f : (x > top ? top : x));
    return choiceValue(row.choiceCount, static_cast<int>(nearest));
}

}  // namespace korven::lv2
