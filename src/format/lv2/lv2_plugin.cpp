/*
 * Runs one instance on the host's buffers. Each run takes in changed control ports, then handles
 * the audio, then writes the meters, so a new port value is stored before the block it came with.
 * Editor news goes the other way, through the HostPort calls to the attached link, and is dropped
 * while there is none. seen_ is what tells a new host value from one already weighed.
 */
#include "format/lv2/lv2_plugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "common/parameter_table.h"
#include "dsp/engine.h"
#include "dsp/meter_feed.h"
#include "instance/audio_block.h"
#include "model/parameters.h"
#include "shield/host_shield.h"

namespace korven::lv2 {
namespace {

float peakDb(float left, float right) {
    const float peak = std::max(left, right);
    if (!(peak > 0.0f)) return kMeterFloorDb;
    return std::clamp(20.0f * std::log10(peak), kMeterFloorDb, 6.0f);
}

}  // namespace

Lv2Plugin::Lv2Plugin(double sampleRate, Urids ids, editor::EditorWindows* windows,
                     KorvenUpdateShield::UpdateUi* updateUi)
    : urids(ids), instance(this, windows, updateUi) {
    // seen_ has no initial values of its own, so it must be filled before the first run compares
    // against it.
    forgetSeenPorts();
    dsp::setSampleRate(instance.engine, instance.params, static_cast<float>(sampleRate));
}

void Lv2Plugin::connectPort(uint32_t port, void* data) {
    if (port < kPortCount) ports_[port] = static_cast<float*>(data);
}

// Every activation starts a render afresh, as a VST 2.4 resume does.
void Lv2Plugin::activate() { dsp::setSampleRate(instance.engine, instance.params, instance.engine.sampleRate); }

void Lv2Plugin::deactivate() { dsp::suspendEngine(instance.engine); }

void Lv2Plugin::forgetSeenPorts() {
    // NaN equals nothing, so every port reads as changed.
    std::fill(std::begin(seen_), std::end(seen_), std::numeric_limits<float>::quiet_NaN());
}

// A port that reads what the stored value shows leaves the stored value alone, so the
// exact value of a state survives a host writing back what it was shown.
void Lv2Plugin::applyControlPorts() {
    for (int i = 0; i < kNumParams; ++i) {
        if (ports_[i] == nullptr) continue;
        const float x = *ports_[i];
        // Only a change on the port counts: a port still at 0.3 does not undo an edit that has
        // since moved the parameter to 0.7.
        if (x == seen_[i]) continue;
        // Noted before the checks below, so an infinite or already matching value is weighed once.
        // A NaN never compares equal, so it gets here every run and is skipped next.
        seen_[i] = x;
        if (!std::isfinite(x)) continue;
        if (x == hostValue(i, instance.param(i))) continue;
        setParameter(instance, i, storedOfHostValue(i, x));
    }
}

bool Lv2Plugin::hostBypassed() const {
    const float* enabled = ports_[kEnabledPort];
    // An unconnected port leaves the plug-in enabled; a NaN fails the comparison and counts as
    // bypassed.
    return enabled != nullptr && !(*enabled >= 0.5f);
}

void Lv2Plugin::writeMeterPorts() {
    const dsp::MeterFeed& feed = instance.engine.meters;
    auto write = [&](uint32_t port, float value) {
        if (ports_[port] != nullptr) *ports_[port] = value;
    };
    write(kInputPeakPort, peakDb(feed.inPeakL.load(std::memory_order_relaxed), feed.inPeakR.load(std::memory_order_relaxed)));
    write(kOutputPeakPort,
          peakDb(feed.outPeakL.load(std::memory_order_relaxed), feed.outPeakR.load(std::memory_order_relaxed)));
    write(kAppliedGainPort, std::clamp(feed.appliedGainDb.load(std::memory_order_relaxed), -48.0f, 48.0f));
    write(kSurgePort, std::clamp(feed.transientSurge.load(std::memory_order_relaxed), 0.0f, 1.0f));
}

void Lv2Plugin::run(uint32_t frames) {
    // Must come before the ports are applied. The acquire pairs with noteRestored's release, and
    // the exchange clears the flag, so the ports are not weighed afresh on every later run.
    if (restored_.exchange(false, std::memory_order_acquire)) forgetSeenPorts();
    applyControlPorts();

    float* outputs[kAudioChannels] = {ports_[kOutLeftPort], ports_[kOutRightPort]};
    // A run of 0 frames skips the audio but still takes in the controls and writes the meters.
    if (frames > 0 && frames <= static_cast<uint32_t>(INT32_MAX)) {
        const int32_t n = static_cast<int32_t>(frames);
        if (outputs[0] != nullptr && outputs[1] != nullptr) {
            float* inputs[kAudioChannels] = {ports_[kInLeftPort], ports_[kInRightPort]};
            runAudioBlock(instance, shield::Component::Run, inputs, outputs, n, hostBypassed());
        } else {
            // Half a stereo pair connected: the engine does not run; what is there stays quiet.
            for (float* out : outputs)
                if (out != nullptr) std::memset(out, 0, static_cast<size_t>(n) * sizeof(float));
        }
    }
    writeMeterPorts();
}

void Lv2Plugin::passThroughAfterFault(uint32_t frames) {
    // Comes before the frame check, so a fault in a run of 0 frames trips the instance too.
    instance.trip();
    float* inputs[kAudioChannels] = {ports_[kInLeftPort], ports_[kInRightPort]};
    float* outputs[kAudioChannels] = {ports_[kOutLeftPort], ports_[kOutRightPort]};
    if (frames == 0 || frames > static_cast<uint32_t>(INT32_MAX)) return;
    shield::passThroughAudio(inputs, outputs, kAudioChannels, kAudioChannels, static_cast<int32_t>(frames));
}

void Lv2Plugin::parameterEdited(int index, float value) {
    // The index doubles as the port number; one past the parameters would land on another port,
    // such as kEnabledPort.
    if (Lv2UiLink* link = uiLink(); link != nullptr && validParamIndex(index))
        link->portWritten(static_cast<uint32_t>(index), hostValue(index, value));
}

void Lv2Plugin::gestureBegan(int index) {
    if (Lv2UiLink* link = uiLink(); link != nullptr && validParamIndex(index)) link->touch(static_cast<uint32_t>(index), true);
}

void Lv2Plugin::gestureEnded(int index) {
    if (Lv2UiLink* link = uiLink(); link != nullptr && validParamIndex(index)) link->touch(static_cast<uint32_t>(index), false);
}

void Lv2Plugin::parametersReloaded() {
    Lv2UiLink* link = uiLink();
    if (link == nullptr) return;
    for (int i = 0; i < kNumParams; ++i) link->portWritten(static_cast<uint32_t>(i), hostValue(i, instance.param(i)));
}

void Lv2Plugin::resizeRequested(int width, int height) {
    if (Lv2UiLink* link = uiLink(); link != nullptr) link->resize(width, height);
}

}  // namespace korven::lv2
