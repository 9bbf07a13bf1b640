// The update action's windows on this target. Windows: the "KorvenUpdatePanelModalCls"
// pop-up with its own modal loop, and the message box as its fall-back. Linux: no
// window yet (it comes with the X11 editor window): the panel cannot be made and the
// fall-back answers Cancel, so a click checks and changes the badge, nothing more.
#pragma once

#include "platform/native_window.h"
#include "update/update_client.h"
#include "update/update_control.h"

namespace korven::platform {

// The target's update windows; one object serves every instance.
KorvenUpdateShield::UpdateUi& nativeUpdateUi();

// Opens the panel centred on owner, runs its loop until it answers and returns 6, 7 or
// 2; -1 when the window cannot be created.
int ShowUpdatePanel(NativeWindow owner, const KorvenUpdateShield::UpdateStatus& status,
                    KorvenUpdateShield::UpdateState state);

}  // namespace korven::platform
