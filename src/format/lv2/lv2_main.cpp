// The one exported symbol hosts look for. Linked into the loadable module only.
#include "format/lv2/entry_functions.h"

extern "C" __attribute__((visibility("default"))) const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    return index == 0 ? &korven::lv2::descriptor() : nullptr;
}
