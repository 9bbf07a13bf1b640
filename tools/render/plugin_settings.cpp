#include "plugin_settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "errors.h"
#include "plugin_host.h"
#include "setting_value.h"

namespace korven::render {
namespace {

constexpr const char* kStatePrefix = "KORVENTSI_V1:";
// 17 floats of 4 bytes, 68 in all; readStateFile recognises the raw form by this size alone.
constexpr size_t kRawStateBytes = 17 * sizeof(float);

// Equal sizes are required first because std::equal takes no end for b and would read past a
// shorter one. The unsigned char parameters matter too: tolower is undefined for negative values.
bool sameTextIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// Reads the highest byte first, so 0x41424344 becomes "ABCD". Unprintable bytes show as '?', which
// keeps the result at four characters.
std::string fourCharacters(int32_t code) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((code >> shift) & 0xFF);
        s += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    }
    return s;
}

}  // namespace

int findProgram(const Effect& effect, const std::string& nameOrIndex) {
    const int count = effect.numPrograms();
    // Text made only of digits is taken as an index, so a program with such a name can be reached
    // only by its number. Empty text goes on to the name search.
    if (!nameOrIndex.empty() && std::all_of(nameOrIndex.begin(), nameOrIndex.end(), [](unsigned char c) {
            return std::isdigit(c);
        })) {
        // Four digits at most keep strtol far from overflow. '0007' is program 7, while anything
        // longer becomes -1 and gets the unknown index error.
        const long index = nameOrIndex.size() <= 4 ? std::strtol(nameOrIndex.c_str(), nullptr, 10) : -1;
        if (index >= 0 && index < count) return static_cast<int>(index);
        throw ToolError("unknown preset index " + nameOrIndex + " (0.." + std::to_string(count - 1) + ", see --list)");
    }
    for (int i = 0; i < count; ++i) {
        // If several programs share a name, the lowest index wins.
        if (sameTextIgnoringCase(effect.programName(i), nameOrIndex)) return i;
    }
    throw ToolError("unknown preset '" + nameOrIndex + "' (see --list)");
}

int findParameter(const Effect& effect, const std::string& name) {
    for (int i = 0; i < effect.numParams(); ++i) {
        if (sameTextIgnoringCase(effect.paramName(i), name)) return i;
    }
    throw ToolError("unknown parameter '" + name + "' (see --list)");
}

std::string readStateFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ToolError("cannot read state '" + path + "': " + std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) throw ToolError("cannot read state '" + path + "': " + std::strerror(errno));
    // Only the text form is trimmed. A raw state may really end in a byte equal to a line end, and
    // removing it would spoil the size test below.
    if (bytes.rfind(kStatePrefix, 0) == 0) {
        // A saved text may have gained a line end in an editor.
        while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
        return bytes;
    }
    if (bytes.size() == kRawStateBytes) return bytes;
    throw ToolError("cannot read state '" + path + "': not a Korven state (it starts with " + kStatePrefix + ")");
}

std::vector<std::string> applySettings(Effect& effect, const Options& options) {
    if (!options.stateIn.empty()) {
        if (!effect.loadState(readStateFile(options.stateIn))) {
            throw ToolError("the plug-in refused the state in '" + options.stateIn + "'");
        }
    }
    if (options.preset) effect.setProgram(findProgram(effect, *options.preset));

    std::vector<std::string> overrides;
    // Resolve every name before changing anything, so a typo changes nothing.
    std::vector<int> indices;
    std::vector<float> values;
    for (const ParamAssignment& a : options.assignments) {
        indices.push_back(findParameter(effect, a.name));
        values.push_back(settingValue(indices.back(), effect.paramName(indices.back()), a.text));
    }
    for (size_t i = 0; i < indices.size(); ++i) effect.setParam(indices[i], values[i]);
    for (size_t i = 0; i < indices.size(); ++i) {
        // Report each parameter once, with its final value.
        if (std::find(indices.begin() + static_cast<long>(i) + 1, indices.end(), indices[i]) != indices.end()) continue;
        char value[32];
        std::snprintf(value, sizeof value, "%g", static_cast<double>(effect.param(indices[i])));
        const std::string display = effect.paramDisplay(indices[i]);
        const std::string label = effect.paramLabel(indices[i]);
        // "30%" already carries its unit.
        const bool unitShown = label.empty() || display.ends_with(label);
        overrides.push_back(effect.paramName(indices[i]) + "=" + value + " (" + display +
                            (unitShown ? "" : " " + label) + ")");
    }
    return overrides;
}

std::string describeProgram(const Effect& effect) {
    const int index = effect.program();
    return std::to_string(index) + " \"" + effect.programName(index) + "\"";
}

void printListing(std::ostream& out, const Effect& effect) {
    out << "Plug-in\n";
    out << "  vendor          " << effect.vendor() << "\n";
    out << "  product         " << effect.product() << "\n";
    out << "  vendor version  " << effect.vendorVersion() << "\n";
    out << "  unique ID       " << fourCharacters(effect.uniqueId()) << "\n";
    out << "  version         " << effect.version() << "\n";
    out << "  parameters      " << effect.numParams() << "\n";
    out << "  programs        " << effect.numPrograms() << "\n";
    out << "  current program " << describeProgram(effect) << "\n";
    out << "\nParameters (index, name, value 0..1, display, label)\n";
    for (int i = 0; i < effect.numParams(); ++i) {
        char line[128];
        // %-8s pads short texts but does not cut long ones; the buffer size limits the whole row
        // to 127 characters. The temporary strings behind c_str() live until the call ends.
        std::snprintf(line, sizeof line, "  %2d  %-8s %8.6f  %-8s %s\n", i, effect.paramName(i).c_str(),
                      static_cast<double>(effect.param(i)), effect.paramDisplay(i).c_str(),
                      effect.paramLabel(i).c_str());
        out << line;
    }
    out << "\nPrograms (index, name)\n";
    for (int i = 0; i < effect.numPrograms(); ++i) {
        char line[96];
        // Program names get the same treatment, with rows of at most 95 characters.
        std::snprintf(line, sizeof line, "  %2d  %s\n", i, effect.programName(i).c_str());
        out << line;
    }
}

}  // namespace korven::render
