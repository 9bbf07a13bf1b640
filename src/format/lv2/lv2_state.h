// The state interface: the state text (the one a VST 2.4 chunk holds) as an atom:String.
#pragma once

#include <lv2/state/state.h>

namespace korven::lv2 {

const LV2_State_Interface& stateInterface();

}  // namespace korven::lv2
