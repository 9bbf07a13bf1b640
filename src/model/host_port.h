// What the plug-in tells the host it runs in, whatever the plug-in format: each format's
// adapter implements it with that format's own calls. Every call comes from the host's
// user-interface thread (the editor) or from the thread a host call arrived on.
#pragma once

namespace korven {

class HostPort {
public:
    virtual ~HostPort() = default;

    // A user changed a parameter (the stored 0..1 value): the host records automation.
    virtual void parameterEdited(int index, float value) = 0;
    // A user's gesture on a parameter starts and ends, so that touch automation records
    // the values in between.
    virtual void gestureBegan(int index) = 0;
    virtual void gestureEnded(int index) = 0;
    // Programs or many values changed at once: the host reads them all again.
    virtual void parametersReloaded() = 0;
    // The editor wants this size in pixels.
    virtual void resizeRequested(int width, int height) = 0;
    // The host's name as reports give it.
    virtual const char* hostName() const = 0;
};

}  // namespace korven
