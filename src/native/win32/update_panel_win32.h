// The update action's Win32 windows: the "KorvenUpdatePanelModalCls" pop-up with its own
// modal loop, and the message box as its fall-back.
#pragma once

#include "platform/native_window.h"
#include "update/update_client.h"
#include "update/update_control.h"

namespace korven::platform {

// One object serves every instance.
KorvenUpdateShield::UpdateUi& nativeUpdateUi();

// Opens the panel centred on owner, runs its loop until it answers and returns 6, 7 or
// 2; -1 when the window cannot be created.
int ShowUpdatePanel(NativeWindow owner, const KorvenUpdateShield::UpdateStatus& status,
                    KorvenUpdateShield::UpdateState state);

}  // namespace korven::platform
