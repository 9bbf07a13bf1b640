// What the plug-in tells an attached UI: the UI binary attaches one on the UI thread and
// passes each call on to the host through its write function and ui:touch / ui:resize.
#pragma once

#include <cstdint>

namespace korven::lv2 {

class Lv2UiLink {
public:
    virtual ~Lv2UiLink() = default;

    // The editor stored a value: the host's control port should now read realValue (the
    // port's unit: real units, a choice index, 0 or 1 for a switch).
    virtual void portWritten(uint32_t index, float realValue) = 0;
    // A gesture on a port begins (grabbed) or ends.
    virtual void touch(uint32_t index, bool grabbed) = 0;
    // The editor wants this size in pixels.
    virtual void resize(int width, int height) = 0;
};

}  // namespace korven::lv2
