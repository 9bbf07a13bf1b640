// A window of the editor's connection that stands until one of its events answers it:
// the message box and the update panel. While one stands the editor takes no input of
// its own, as a Windows owner its box disabled; when the editor closes first, it goes
// unanswered.
#pragma once

#include <functional>

#include "editor/editor_host.h"

union _XEvent;

namespace korven::platform {

class X11Dialog {
public:
    virtual ~X11Dialog() = default;
    // Its window; 0 when it could not be made.
    virtual unsigned long window() const = 0;
    // An event of its window; true when that event answered it.
    virtual bool handle(_XEvent& event) = 0;
    // What the answer calls, bound to the answer; empty once taken.
    virtual std::function<void(editor::EditorHost&)> takeReply() = 0;
};

}  // namespace korven::platform
