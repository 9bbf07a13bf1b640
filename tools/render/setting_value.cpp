#include "setting_value.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "errors.h"
#include "common/parameter_table.h"
#include "common/unit_range.h"
#include "model/number_text.h"

namespace korven::render {
namespace {

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool endsWithIgnoringCase(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && sameIgnoringCase(text.substr(text.size() - end.size()), end);
}

// The whole text as a number by the editor's rule (strtof, C locale); false otherwise.
bool wholeNumber(const std::string& text, float& out) {
    if (text.empty()) return false;
    const size_t used = parseFloatPrefix(text.data(), text.size(), out);
    return used == text.size() && std::isfinite(out);
}

// The ends of a typed value's range, as the display shows them at 0 and at 1.
struct TypedRange {
    std::string lowText, highText;  // e.g. "-100.0", "+100.0"
    float low = 0.0f, high = 0.0f;
};

TypedRange typedRange(const ParamRow& row) {
    TypedRange r;
    r.low = toReal(row.unit, 0.0f);
    r.high = toReal(row.unit, 1.0f);
    r.lowText = formatFixed(r.low, row.decimals, row.plusSign);
    r.highText = formatFixed(r.high, row.decimals, row.plusSign);
    return r;
}

// A choice's texts in order, each with the value the editor's buttons write for it
// (0, 1/2, 1 or 0, 1/3, 2/3, 1; a switch's Off, On 0 and 1).
struct Choice {
    std::string text;
    float value;
};

std::vector<Choice> choices(const ParamRow& row) {
    std::vector<Choice> result;
    for (int k = 0; k < row.choiceCount; ++k) result.push_back({row.choiceTexts[k], choiceValue(row.choiceCount, k)});
    return result;
}

std::string listOf(const std::vector<Choice>& options) {
    std::string list;
    for (const Choice& c : options) list += (list.empty() ? "" : ", ") + c.text;
    return list;
}

}  // namespace

float settingValue(int index, const std::string& name, const std::string& rawText) {
    const std::string text = trimmed(rawText);
    const std::string prefix = "--set " + name + ": ";
    float number = 0.0f;
    if (wholeNumber(text, number)) {
        if (number < 0.0f || number > 1.0f) {
            throw ToolError(prefix + "value " + text + " is out of 0..1 (values are normalised, or give the unit)");
        }
        return number;
    }
    // Units and choice names come from this tool's own copy of the table.
    if (!validParamIndex(index) || !sameIgnoringCase(kParamTable[index].name, name)) {
        throw ToolError(prefix + "'" + text + "' needs a value 0..1: this plug-in's parameter table is not the one "
                        "korven-render was built with");
    }
    const ParamRow& row = kParamTable[index];
    if (!takesTypedValue(index)) {
        const std::vector<Choice> options = choices(row);
        for (const Choice& c : options) {
            if (sameIgnoringCase(c.text, text)) return c.value;
        }
        throw ToolError(prefix + "'" + text + "' is not one of " + listOf(options) + " (or a value 0..1)");
    }
    const std::string unit = row.unitText;
    const TypedRange range = typedRange(row);
    const std::string allowed = "0..1, or " + range.lowText + unit + " to " + range.highText + unit;
    if (!endsWithIgnoringCase(text, unit) || !wholeNumber(trimmed(text.substr(0, text.size() - unit.size())), number)) {
        throw ToolError(prefix + "'" + text + "' is not a number (" + allowed + ")");
    }
    if (number < range.low || number > range.high) {
        throw ToolError(prefix + text + " is out of range: " + name + " takes " + range.lowText + unit + " to " +
                        range.highText + unit);
    }
    // What typing the number into the editor stores.
    return clampUnit(typedToStored(row, number));
}

}  // namespace korven::render
