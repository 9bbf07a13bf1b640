// Effect records outlive their instances: a host that calls through a record after
// effClose finds object == null and gets 0, instead of reading freed memory. Closed
// records are kept on a lock-free list and released when the library is unloaded.
#pragma once

#include "format/vst2/vst_abi.h"

namespace korven::vst2 {

vst::AEffect* allocateEffectRecord();  // zero-filled
void retireEffectRecord(vst::AEffect* record);

}  // namespace korven::vst2
