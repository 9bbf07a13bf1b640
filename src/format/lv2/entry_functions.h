// The plug-in's descriptor, whose entries each run under the host shield.
#pragma once

#include <lv2/core/lv2.h>

namespace korven::lv2 {

const LV2_Descriptor& descriptor();

}  // namespace korven::lv2
