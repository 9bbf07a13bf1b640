// The text of each file of the bundle.
#pragma once

#include <string>
#include <vector>

#include "factory_programs.h"
#include "port_list.h"

namespace korven::lv2 {

// What a host reads first: the plug-in, its UI and the presets, with their binaries and files.
std::string manifestText(int programCount);
// The plug-in: class, project, version, features, the state text property and the ports.
std::string pluginText(const std::vector<PortDescription>& ports);
// The X11 editor: the features it needs and offers.
std::string uiText();
// The factory programs, each as its exact state text and as port values.
std::string presetsText(const std::vector<PortDescription>& ports, const std::vector<FactoryProgram>& programs);

}  // namespace korven::lv2
