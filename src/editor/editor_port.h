// What the editor asks of the plug-in it shows, in two halves: the parameters and
// programs it changes (ParameterPort) and the services around it (ServicePort). The editor
// reads the model below it directly; every change it makes goes through here, as a user's
// gesture, so the host, the crash vault and the other services hear of it. The instance
// implements both; EditorPort is the pair.
#pragma once

#include <cstdint>

#include "editor/update_badge.h"
#include "platform/native_window.h"

namespace korven {
struct PluginModel;
}

namespace korven::editor {

class EditorHost;
struct EditorState;

class ParameterPort {
public:
    virtual ~ParameterPort() = default;

    // The editor's own state, kept by the instance whether or not the window is open (UI).
    virtual EditorState& editorState() = 0;
    virtual const EditorState& editorState() const = 0;
    // Parameters, programs, meter feed and scope, read-only.
    virtual const PluginModel& model() const = 0;
    // Takes the transient hit the engine latched since the last tick (0 for none).
    virtual float takeTransientHit() = 0;
    // Audio blocks the host has asked for so far (it wraps); unchanged while the audio stops.
    virtual uint32_t audioBlockCount() const = 0;

    // Parameters and programs. The host hears each change but a program selection;
    // reportAllParameters then tells it every value, and updateHostDisplay asks it to
    // read the programs and parameters again. beginGesture and endGesture bracket the
    // changes of one user's gesture on a parameter.
    virtual void setParameterAsGesture(int index, float value) = 0;
    virtual bool setTypedValue(int index, float realValue) = 0;  // false for choices and switches
    virtual void beginGesture(int index) = 0;
    virtual void endGesture(int index) = 0;
    virtual void selectProgram(int index) = 0;
    virtual void reportAllParameters() = 0;
    virtual void updateHostDisplay() = 0;
    virtual void requestHostResize(int width, int height) = 0;
    // A user's edit is complete (a drag released, a click, a typed value, a program):
    // the instance keeps the state safe (the crash vault).
    virtual void editCommitted() = 0;
};

class ServicePort {
public:
    virtual ~ServicePort() = default;

    // The crash vault: whether it holds a state, and "RECOVER" (which repaints window
    // when it takes the state back).
    virtual bool vaultHoldsState() const = 0;
    virtual void recoverFromVault(platform::NativeWindow window) = 0;

    // The host shield: whether the audio is passing through dry, and "RESET ENGINE".
    virtual bool tripped() const = 0;
    virtual void resetEngine() = 0;

    // The update service: what its badge and banner in the header show, and a click on
    // either.
    virtual UpdateBadge updateBadge() = 0;
    virtual void updateClicked(EditorHost& host) = 0;

    // The diagnostics reporter: a click on "FEEDBACK".
    virtual void feedbackClicked(EditorHost& host) = 0;
};

class EditorPort : public ParameterPort, public ServicePort {};

}  // namespace korven::editor
