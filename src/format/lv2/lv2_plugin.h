// One LV2 instance: the plug-in instance, the buffers the host connected, what each
// control port last read, and the HostPort that passes the editor's news to an attached
// UI link.
#pragma once

#include <atomic>
#include <cstdint>

#include "format/lv2/lv2_ports.h"
#include "format/lv2/lv2_ui_link.h"
#include "instance/plugin_instance.h"

namespace korven::lv2 {

// The name reports give an LV2 host.
inline constexpr char kHostName[] = "LV2 Host";

// The URIDs the host's map gave at instantiation; 0 without a map.
struct Urids {
    uint32_t stateText = 0;
    uint32_t atomString = 0;
    bool mapped() const { return stateText != 0 && atomString != 0; }
};

class Lv2Plugin final : public HostPort {
public:
    // windows, updateUi: the target's native windows, or null (see PluginInstance).
    Lv2Plugin(double sampleRate, Urids urids, editor::EditorWindows* windows = nullptr,
              KorvenUpdateShield::UpdateUi* updateUi = nullptr);
    Lv2Plugin(const Lv2Plugin&) = delete;
    Lv2Plugin& operator=(const Lv2Plugin&) = delete;

    const Urids urids;  // any: set once
    PluginInstance instance;

    // Host's audio-class calls (connect_port, activate, run, deactivate): never concurrent
    // with each other.
    void connectPort(uint32_t port, void* data);
    void activate();
    void deactivate();
    void run(uint32_t frames);
    // After a fault around the engine's block (reading the ports, writing the meters):
    // the instance trips and the block passes through dry, as a fault in the block does.
    void passThroughAfterFault(uint32_t frames);

    // A restore changed the stored values: the next run weighs every control port again
    // against them. A port that reads what a restored value shows keeps that value
    // exactly; one the host holds at another value wins, as the host shows that one (a
    // host saves its ports beside the state, and the state may be older). Any thread.
    void noteRestored() { restored_.store(true, std::memory_order_release); }

    // The UI thread: attaches the UI's link, or detaches it with null. The link must
    // outlive its attachment.
    void attachUi(Lv2UiLink* link) { uiLink_.store(link, std::memory_order_release); }

    // HostPort.
    void parameterEdited(int index, float value) override;
    void gestureBegan(int index) override;
    void gestureEnded(int index) override;
    void parametersReloaded() override;
    void resizeRequested(int width, int height) override;
    const char* hostName() const override { return kHostName; }

private:
    void applyControlPorts();
    void forgetSeenPorts();
    void writeMeterPorts();
    bool hostBypassed() const;
    Lv2UiLink* uiLink() const { return uiLink_.load(std::memory_order_acquire); }

    // Audio.
    float* ports_[kPortCount] = {};
    float seen_[kNumParams];  // what each control port last read; NaN: not seen yet
    std::atomic<bool> restored_{false};
    std::atomic<Lv2UiLink*> uiLink_{nullptr};
};

}  // namespace korven::lv2
