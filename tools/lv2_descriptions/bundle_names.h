// The bundle's names: our URIs (under the vendor's made-up domain), the files of the
// bundle and the product's name and version as the descriptions give them. All are made
// from the product's identity.
#pragma once

#include <string>

namespace korven::lv2 {

std::string pluginUri();             // https://korvenaudio.example/lv2/KorvenTransientShaper
std::string uiUri();                 // ...#ui
std::string projectUri();            // ...#project
std::string stateTextUri();          // ...#stateText: the state text, as an atom:String
std::string presetUri(int program);  // ...#preset-NN, NN the program index from 00

std::string bundleFolderName();  // KorvenTransientShaper.lv2
std::string pluginFileName();    // KorvenTransientShaper.ttl
std::string uiFileName();        // KorvenTransientShaper_ui.ttl
std::string presetsFileName();   // presets.ttl
std::string manifestFileName();  // manifest.ttl
std::string pluginBinaryName();  // KorvenTransientShaper_lv2.so, built by the adapter
std::string uiBinaryName();      // KorvenTransientShaper_lv2_ui.so

// "Korven Transient Shaper": the product name with a space before each inner capital.
std::string displayName();

struct Version {
    int major = 0, minor = 0, micro = 0;
};
// The project's version; throws std::invalid_argument unless it reads "N.N.N".
Version productVersion();

}  // namespace korven::lv2
