// A small LV2 host for the plug-in tests, on lilv: a world that knows one bundle folder
// (and the core bundles LV2 installs, which name its classes and properties), a URID
// map, and one instance with its own port buffers, run in host-sized blocks.
#pragma once

#include <lilv/lilv.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <memory>
#include <string>
#include <vector>

namespace korven::lv2test {

inline constexpr char kPluginUri[] = "https://korvenaudio.example/lv2/KorvenTransientShaper";
inline constexpr char kStateTextUri[] = "https://korvenaudio.example/lv2/KorvenTransientShaper#stateText";
inline constexpr int kPortCount = 26;
inline constexpr int kEnabledPort = 17;
inline constexpr int kInL = 18, kInR = 19, kOutL = 20, kOutR = 21;

class UridMap {
public:
    UridMap();
    LV2_URID map(const char* uri);
    const char* unmap(LV2_URID id) const;
    LV2_URID_Map* mapFeatureData() { return &map_; }
    const LV2_Feature* const* features() const { return features_; }

private:
    std::vector<std::string> uris_;
    LV2_URID_Map map_{};
    LV2_URID_Unmap unmap_{};
    LV2_Feature mapFeature_{};
    LV2_Feature unmapFeature_{};
    const LV2_Feature* features_[3] = {};
};

// A world that reads bundleParent's bundles and /usr/lib/lv2, and has the plug-in.
class Lv2World {
public:
    explicit Lv2World(const std::string& bundleParent);
    ~Lv2World();
    Lv2World(const Lv2World&) = delete;
    Lv2World& operator=(const Lv2World&) = delete;

    LilvWorld* world() const { return world_; }
    const LilvPlugin* plugin() const { return plugin_; }
    UridMap& urids() { return urids_; }
    std::vector<std::string> presetUris() const;  // sorted

private:
    LilvWorld* world_ = nullptr;
    const LilvPlugin* plugin_ = nullptr;
    UridMap urids_;
};

using Channels = std::vector<std::vector<float>>;  // [channel][frame]

class Lv2Instance {
public:
    // withMap false: no features at all, as lv2apply instantiates.
    Lv2Instance(Lv2World& world, double rate, bool withMap = true);
    ~Lv2Instance();
    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;

    bool valid() const { return instance_ != nullptr; }
    LilvInstance* lilv() const { return instance_; }
    float& port(int index) { return controls_[static_cast<size_t>(index)]; }
    void disconnect(int index);  // connects the port to null

    // Renders in through the plug-in in blocks taken in turn from blockSizes.
    Channels render(const Channels& in, const std::vector<int>& blockSizes);

    const LV2_State_Interface* stateInterface() const;
    // Saves through the plug-in's state interface; the stored value, type and status.
    LV2_State_Status saveText(std::string& text, uint32_t& type);
    // Restores one property through the plug-in's state interface (null data: none).
    LV2_State_Status restoreProperty(const void* data, size_t size, uint32_t type, uint32_t key = 0);

    // Through lilv: a preset or a saved state restored with port values written to the ports.
    void restore(const LilvState* state);
    LilvState* saveWithLilv(const std::string& folder);

private:
    Lv2World& world_;
    LilvInstance* instance_ = nullptr;
    std::vector<float> controls_;
    std::vector<float> audio_[4];
    bool disconnected_[kPortCount] = {};
};

// A stereo test signal: decaying noise bursts (drum-like hits) over a quiet tone.
Channels testSignal(double rate, double seconds);

// Largest absolute difference between two renders (infinity when they differ in shape).
double maxDifference(const Channels& a, const Channels& b);

}  // namespace korven::lv2test
