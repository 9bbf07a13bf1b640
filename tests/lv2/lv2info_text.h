// lv2info's report of one plug-in, read back into fields: the plug-in's own lines
// ("Name", "Required Features", "Presets", ...: a key and its values, one per line),
// its UIs and its ports with their scale points.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace korven::lv2test {

using InfoFields = std::map<std::string, std::vector<std::string>>;

struct InfoUi {
    std::string uri;
    InfoFields fields;  // "Class", "Binary", "Bundle"
};

struct InfoPort {
    int index = -1;
    InfoFields fields;                               // "Type", "Symbol", "Minimum", "Properties", ...
    std::map<std::string, std::string> scalePoints;  // value text -> label
};

struct PluginInfo {
    std::string uri;  // the first line
    InfoFields fields;
    std::vector<InfoUi> uis;
    std::vector<InfoPort> ports;
};

PluginInfo parseLv2info(const std::string& text);

// The one value of key, or "" when it has none or several.
std::string single(const InfoFields& fields, const std::string& key);

}  // namespace korven::lv2test
