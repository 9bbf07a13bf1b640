// The URIs the plug-in answers to, under the vendor's own domain.
#pragma once

namespace korven::lv2 {

inline constexpr char kPluginUri[] = "https://korvenaudio.example/lv2/KorvenTransientShaper";
// The state property: an atom:String holding the state text.
inline constexpr char kStateTextUri[] = "https://korvenaudio.example/lv2/KorvenTransientShaper#stateText";

}  // namespace korven::lv2
