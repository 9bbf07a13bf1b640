// The update action's X11 windows: the panel, and the message box as its fall-back,
// both on the connection of the editor they were asked from, both answering later.
#pragma once

#include "update/update_control.h"

namespace korven::platform {

// One object serves every instance.
KorvenUpdateShield::UpdateUi& nativeUpdateUi();

}  // namespace korven::platform
