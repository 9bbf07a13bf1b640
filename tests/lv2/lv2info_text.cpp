/*
 * Turns lv2info's indented text into a PluginInfo in one pass over its lines. The number of
 * leading tabs and the current section decide whether a line belongs to the plug-in, a UI or a
 * port. Section, last key and the scale-point flag carry over from line to line, so the lines must
 * come in their printed order. Lookups through single then read the collected fields.
 */
#include "lv2info_text.h"

#include <sstream>

namespace korven::lv2test {
namespace {

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A key line starts with a letter right after its tabs ("Symbol:      trans"); a line
// that goes on the key before starts with spaces.
bool splitKey(const std::string& rest, std::string& key, std::string& value) {
    if (rest.empty() || rest[0] == ' ') return false;
    // Only the first colon splits, so a value that is itself a URI keeps its own colons.
    const size_t colon = rest.find(':');
    if (colon == std::string::npos) return false;
    key = rest.substr(0, colon);
    value = trim(rest.substr(colon + 1));
    return true;
}

// The key is entered even when its value is empty, so a heading whose values follow on later lines
// is still recorded.
void addValue(InfoFields& fields, const std::string& key, const std::string& value) {
    std::vector<std::string>& values = fields[key];
    if (!value.empty()) values.push_back(value);
}

}  // namespace

PluginInfo parseLv2info(const std::string& text) {
    PluginInfo info;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, info.uri);
    enum class Section { kPlugin, kUis, kPort } section = Section::kPlugin;
    std::string key;  // the key continuation lines go on
    bool inScalePoints = false;
    while (std::getline(lines, line)) {
        const size_t tabs = line.find_first_not_of('\t');
        // The index of the first character that is not a tab is also the depth; empty lines and
        // lines of tabs alone are skipped.
        if (tabs == std::string::npos) continue;
        const std::string rest = line.substr(tabs);
        std::string k, value;
        const bool keyed = splitKey(rest, k, value);
        if (tabs == 1) {
            inScalePoints = false;
            // "Port 3:" gives the key "Port 3", and the text from position 5 on is read as index
            // 3.
            if (keyed && k.rfind("Port ", 0) == 0) {
                section = Section::kPort;
                info.ports.push_back({std::stoi(k.substr(5)), {}, {}});
            } else if (keyed) {
                // Any other key at one tab ends the UI or port section, so later lines go to the
                // plug-in again.
                section = k == "UIs" ? Section::kUis : Section::kPlugin;
                key = k;
                addValue(info.fields, key, value);
            } else {
                addValue(info.fields, key, trim(rest));
            }
        } else if (section == Section::kUis) {
            // At two tabs the whole line is the UI's URI, even though its colon makes it look like
            // a key; deeper lines fill the UI added last.
            if (tabs == 2) info.uis.push_back({trim(rest), {}});
            else if (keyed && !info.uis.empty()) addValue(info.uis.back().fields, k, value);
        } else if (section == Section::kPort) {
            // There is a last port here because the section becomes kPort only where a port is
            // pushed.
            InfoPort& port = info.ports.back();
            if (tabs == 2 && keyed) {
                key = k;
                inScalePoints = k == "Scale Points";
                if (!inScalePoints) addValue(port.fields, key, value);
            } else if (tabs == 2) {
                addValue(port.fields, key, trim(rest));
            } else if (inScalePoints) {
                // 0 = "Fast"
                const size_t equals = rest.find(" = \"");
                // For 0 = "Fast" the match is at 1 and the length is 10, so the label starts at 5
                // and runs 10 - 1 - 5 = 4 characters, leaving out both quotes.
                if (equals != std::string::npos && rest.back() == '"')
                    port.scalePoints[rest.substr(0, equals)] = rest.substr(equals + 4, rest.size() - equals - 5);
            }
        }
    }
    return info;
}

std::string single(const InfoFields& fields, const std::string& key) {
    const auto found = fields.find(key);
    return found != fields.end() && found->second.size() == 1 ? found->second.front() : "";
}

}  // namespace korven::lv2test
