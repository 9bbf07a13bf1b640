// What the shield asks of the instance it guards: to trip into dry pass-through after a
// fault in the audio entry and to leave it again, the model whose state text the crash
// vault keeps, the vault's flag and a repaint of the editor. The instance implements it.
#pragma once

namespace korven {
struct PluginModel;
}

namespace korven::shield {

class ShieldedPlugin {
public:
    virtual ~ShieldedPlugin() = default;

    virtual void trip() = 0;                // audio: from now on the audio passes through dry
    virtual bool tripped() const = 0;       // any
    virtual void clearTrip() = 0;           // UI: "RESET ENGINE"
    virtual PluginModel& vaultModel() = 0;  // UI: what the vault saves and restores
    virtual bool vaultHoldsState() const = 0;          // UI
    virtual void setVaultHoldsState(bool holds) = 0;  // UI
    virtual void repaintEditor() = 0;       // UI: the whole editor, if it is open
};

}  // namespace korven::shield
