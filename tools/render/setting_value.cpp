#include "setting_value.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>
#include <vector>

#include "errors.h"
#include "plugin/model/number_text.h"
#include "plugin/model/parameters.h"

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

// A scratch store with no host, to ask the model what a typed value becomes.
struct Scratch {
    vst::AEffect record{};
    PluginModel model{nullptr, record};
};

bool takesTypedValues(int index) {
    Scratch s;
    return applyTypedValue(s.model, index, 0.0f);
}

// The ends of a typed value's range, as the display shows them at 0 and at 1.
struct TypedRange {
    std::string lowText, highText;  // e.g. "-100.0", "+100.0"
    float low = 0.0f, high = 0.0f;
};

TypedRange typedRange(int index) {
    TypedRange r;
    for (auto [value, text, number] : {std::tuple{0.0f, &r.lowText, &r.low}, std::tuple{1.0f, &r.highText, &r.high}}) {
        const std::string display = paramDisplay(index, value);
        const size_t used = parseFloatPrefix(display.data(), display.size(), *number);
        *text = display.substr(0, used);
    }
    return r;
}

// The unit a user reads: the host label, or where the display text carries its unit
// itself ("100%", no label), what follows the number there.
std::string unitOf(int index) {
    const std::string label = paramLabel(index);
    if (!label.empty()) return label;
    const std::string display = paramDisplay(index, 1.0f);
    float number = 0.0f;
    const size_t used = parseFloatPrefix(display.data(), display.size(), number);
    return trimmed(display.substr(used));
}

// A choice's texts in order, as the display names them across 0..1, each with the value
// the editor's buttons write for it (0, 1/2, 1 or 0, 1/3, 2/3, 1).
struct Choice {
    std::string text;
    float value;
};

std::vector<Choice> choices(int index) {
    std::vector<std::string> texts;
    constexpr int kSteps = 4096;
    for (int i = 0; i <= kSteps; ++i) {
        const std::string text = paramDisplay(index, static_cast<float>(i) / kSteps);
        if (texts.empty() || texts.back() != text) texts.push_back(text);
    }
    std::vector<Choice> result;
    const float last = static_cast<float>(std::max<size_t>(texts.size() - 1, 1));
    for (size_t k = 0; k < texts.size(); ++k) result.push_back({texts[k], static_cast<float>(k) / last});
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
    if (!sameIgnoringCase(paramName(index), name)) {
        throw ToolError(prefix + "'" + text + "' needs a value 0..1: this plug-in's parameter table is not the one "
                        "korven-render was built with");
    }
    if (!takesTypedValues(index)) {
        const std::vector<Choice> options = choices(index);
        for (const Choice& c : options) {
            if (sameIgnoringCase(c.text, text)) return c.value;
        }
        throw ToolError(prefix + "'" + text + "' is not one of " + listOf(options) + " (or a value 0..1)");
    }
    const std::string unit = unitOf(index);
    const TypedRange range = typedRange(index);
    const std::string allowed = "0..1, or " + range.lowText + unit + " to " + range.highText + unit;
    if (!endsWithIgnoringCase(text, unit) || !wholeNumber(trimmed(text.substr(0, text.size() - unit.size())), number)) {
        throw ToolError(prefix + "'" + text + "' is not a number (" + allowed + ")");
    }
    if (number < range.low || number > range.high) {
        throw ToolError(prefix + text + " is out of range: " + name + " takes " + range.lowText + unit + " to " +
                        range.highText + unit);
    }
    Scratch s;
    applyTypedValue(s.model, index, number);
    return s.model.param(index);
}

}  // namespace korven::render
