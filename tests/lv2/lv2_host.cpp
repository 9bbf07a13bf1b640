/*
 * Plays the host's part for a plug-in under test. Lv2World loads the bundles and finds the
 * plug-in, and Lv2Instance instantiates it, connects its ports and runs it block by block. Control
 * and meter values live in one array that stays connected, so a test, a preset restore and the
 * plug-in all work on the same floats. The world must outlive its instances, which keep a
 * reference to it and use its URID map for each state call. The last two functions make a
 * repeatable input signal and measure how far two renders are apart.
 */
#include "lv2/lv2_host.h"

#include <lv2/atom/atom.h>
#include <lv2/presets/presets.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace korven::lv2test {

// The C structs point back at this object and features_ points at its members, so the map must
// stay at one address while a plug-in or lilv holds them. The third entry of features_ stays null
// and ends the list, as LV2 requires.
UridMap::UridMap() {
    map_.handle = this;
    map_.map = [](LV2_URID_Map_Handle h, const char* uri) { return static_cast<UridMap*>(h)->map(uri); };
    unmap_.handle = this;
    unmap_.unmap = [](LV2_URID_Unmap_Handle h, LV2_URID id) { return static_cast<UridMap*>(h)->unmap(id); };
    mapFeature_ = {LV2_URID__map, &map_};
    unmapFeature_ = {LV2_URID__unmap, &unmap_};
    features_[0] = &mapFeature_;
    features_[1] = &unmapFeature_;
}

// Numbers count from 1 in the order first asked, and a known URI gets its old number back. A
// plug-in may keep a number from instantiation and compare it with one it meets later in a
// restore.
LV2_URID UridMap::map(const char* uri) {
    for (size_t i = 0; i < uris_.size(); ++i)
        if (uris_[i] == uri) return static_cast<LV2_URID>(i + 1);
    uris_.emplace_back(uri);
    return static_cast<LV2_URID>(uris_.size());
}

// Reverses map: id 1 is the URI at position 0. Zero and numbers not yet given out yield null.
const char* UridMap::unmap(LV2_URID id) const {
    return id >= 1 && id <= uris_.size() ? uris_[id - 1].c_str() : nullptr;
}

Lv2World::Lv2World(const std::string& bundleParent) {
    world_ = lilv_world_new();
    // The second folder supplies LV2's own class and property definitions. As with any LV2 path,
    // entries are separated by colons.
    LilvNode* path = lilv_new_string(world_, (bundleParent + ":/usr/lib/lv2").c_str());
    lilv_world_set_option(world_, LILV_OPTION_LV2_PATH, path);
    lilv_node_free(path);
    lilv_world_load_all(world_);
    LilvNode* uri = lilv_new_uri(world_, kPluginUri);
    // Null when the bundle wasn't found. presetUris() then returns an empty list and Lv2Instance
    // stays invalid, so callers can test for it.
    plugin_ = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), uri);
    lilv_node_free(uri);
}

Lv2World::~Lv2World() { lilv_world_free(world_); }

std::vector<std::string> Lv2World::presetUris() const {
    std::vector<std::string> uris;
    if (plugin_ == nullptr) return uris;
    LilvNode* presetClass = lilv_new_uri(world_, LV2_PRESETS__Preset);
    // Needs only the presets' URIs, so their own files are not loaded here.
    LilvNodes* presets = lilv_plugin_get_related(plugin_, presetClass);
    LILV_FOREACH (nodes, i, presets) uris.emplace_back(lilv_node_as_uri(lilv_nodes_get(presets, i)));
    lilv_nodes_free(presets);
    lilv_node_free(presetClass);
    std::sort(uris.begin(), uris.end());
    return uris;
}

// Leaves instance_ null, and valid() false, when the plug-in is missing or refuses to start. The
// other methods, apart from port(), need a valid instance.
Lv2Instance::Lv2Instance(Lv2World& world, double rate, bool withMap) : world_(world), controls_(kPortCount, 0.0f) {
    if (world.plugin() == nullptr) return;
    std::vector<float> defaults(kPortCount);
    lilv_plugin_get_port_ranges_float(world.plugin(), nullptr, nullptr, defaults.data());
    // lilv reports NaN for a port without a default, such as an audio port; it becomes 0 so that
    // no NaN reaches the plug-in.
    for (int i = 0; i < kPortCount; ++i) controls_[static_cast<size_t>(i)] = std::isnan(defaults[i]) ? 0.0f : defaults[i];
    instance_ = lilv_plugin_instantiate(world.plugin(), rate, withMap ? world.urids().features() : nullptr);
    if (instance_ == nullptr) return;
    // Connects ports 0 to 17 and 22 to 25 for good. That holds because controls_ is never resized,
    // so its addresses stay valid. Audio ports 18 to 21 wait for render(), which has their
    // buffers.
    for (int i = 0; i < kPortCount; ++i)
        if (i < kInL || i > kOutR) lilv_instance_connect_port(instance_, static_cast<uint32_t>(i), &controls_[static_cast<size_t>(i)]);
    lilv_instance_activate(instance_);
}

Lv2Instance::~Lv2Instance() {
    // Nothing was activated if construction stopped early.
    if (instance_ == nullptr) return;
    lilv_instance_deactivate(instance_);
    lilv_instance_free(instance_);
}

void Lv2Instance::disconnect(int index) {
    // Remembered so that render(), which reconnects the audio ports for each block, leaves this
    // one at null.
    disconnected_[index] = true;
    lilv_instance_connect_port(instance_, static_cast<uint32_t>(index), nullptr);
}

// Uses the sizes in turn and shortens the last block to fit: 10 frames with sizes {4, 3} run as 4,
// 3, 3. Sizes must be above zero and the list not empty, or the loop could not advance. The input
// needs two channels of equal length.
Channels Lv2Instance::render(const Channels& in, const std::vector<int>& blockSizes) {
    const size_t frames = in[0].size();
    Channels out(2, std::vector<float>(frames, 0.0f));
    size_t done = 0;
    for (size_t b = 0; done < frames; ++b) {
        const size_t n = std::min(frames - done, static_cast<size_t>(blockSizes[b % blockSizes.size()]));
        // Fresh zeros in all four buffers, so an output port that is disconnected or not written
        // gives silence and not the previous block. assign may move a buffer, which is why the
        // ports are connected again each time.
        for (int c = 0; c < 4; ++c) audio_[c].assign(n, 0.0f);
        std::copy_n(in[0].begin() + static_cast<long>(done), n, audio_[0].begin());
        std::copy_n(in[1].begin() + static_cast<long>(done), n, audio_[1].begin());
        for (int c = 0; c < 4; ++c)
            if (!disconnected_[kInL + c]) lilv_instance_connect_port(instance_, static_cast<uint32_t>(kInL + c), audio_[c].data());
        lilv_instance_run(instance_, static_cast<uint32_t>(n));
        std::copy_n(audio_[2].begin(), n, out[0].begin() + static_cast<long>(done));
        std::copy_n(audio_[3].begin(), n, out[1].begin() + static_cast<long>(done));
        done += n;
    }
    return out;
}

// Null if the plug-in offers no state interface; saveText and restoreProperty call through the
// result directly, so they need one that does.
const LV2_State_Interface* Lv2Instance::stateInterface() const {
    return static_cast<const LV2_State_Interface*>(lilv_instance_get_extension_data(instance_, LV2_STATE__interface));
}

namespace {

struct SavedProperty {
    std::string text;
    uint32_t type = 0;
};

struct OneProperty {
    const void* data;
    size_t size;
    uint32_t type;
    uint32_t key;
};

}  // namespace

// Calls the plug-in's save with a store function that keeps the value's bytes, a closing zero
// included if the size counts it. If several properties were stored the last would win; if none,
// text is empty and type 0.
LV2_State_Status Lv2Instance::saveText(std::string& text, uint32_t& type) {
    SavedProperty saved;
    auto store = [](LV2_State_Handle h, uint32_t, const void* value, size_t size, uint32_t t, uint32_t) {
        auto* s = static_cast<SavedProperty*>(h);
        s->text.assign(static_cast<const char*>(value), size);
        s->type = t;
        return LV2_STATE_SUCCESS;
    };
    const LV2_State_Status status =
        stateInterface()->save(lilv_instance_get_handle(instance_), store, &saved, LV2_STATE_IS_POD, world_.urids().features());
    text = saved.text;
    type = saved.type;
    return status;
}

LV2_State_Status Lv2Instance::restoreProperty(const void* data, size_t size, uint32_t type, uint32_t key) {
    // Key 0 can stand for "the usual state text key" because map never gives out 0. Another key
    // lets a test offer a property the plug-in did not ask for.
    OneProperty property{data, size, type, key != 0 ? key : world_.urids().map(kStateTextUri)};
    auto retrieve = [](LV2_State_Handle h, uint32_t k, size_t* size, uint32_t* t, uint32_t* flags) -> const void* {
        auto* p = static_cast<OneProperty*>(h);
        // Null tells the plug-in that the property is absent; the size, type and flags are then
        // left untouched.
        if (k != p->key || p->data == nullptr) return nullptr;
        *size = p->size;
        *t = p->type;
        *flags = LV2_STATE_IS_POD;
        return p->data;
    };
    return stateInterface()->restore(lilv_instance_get_handle(instance_), retrieve, &property, 0, world_.urids().features());
}

// lilv passes the state's properties to the plug-in and its port values to setValue. Those land in
// controls_, which the plug-in reads at its next run.
void Lv2Instance::restore(const LilvState* state) {
    auto setValue = [](const char* symbol, void* user, const void* value, uint32_t size, uint32_t type) {
        auto* self = static_cast<Lv2Instance*>(user);
        LilvNode* sym = lilv_new_string(self->world_.world(), symbol);
        const LilvPort* port = lilv_plugin_get_port_by_symbol(self->world_.plugin(), sym);
        lilv_node_free(sym);
        // A value for a symbol the plug-in doesn't have is skipped, as is one whose type or size
        // matches none of the cases below.
        if (port == nullptr) return;
        // As hosts do: a preset's whole numbers arrive as integers, the rest as floats.
        UridMap& urids = self->world_.urids();
        float number = 0.0f;
        if (type == urids.map(LV2_ATOM__Float) && size == sizeof(float))
            std::memcpy(&number, value, sizeof(float));
        else if (type == urids.map(LV2_ATOM__Double) && size == sizeof(double))
            number = static_cast<float>(*static_cast<const double*>(value));
        else if ((type == urids.map(LV2_ATOM__Int) || type == urids.map(LV2_ATOM__Bool)) && size == sizeof(int32_t))
            number = static_cast<float>(*static_cast<const int32_t*>(value));
        else if (type == urids.map(LV2_ATOM__Long) && size == sizeof(int64_t))
            number = static_cast<float>(*static_cast<const int64_t*>(value));
        else
            return;
        self->port(static_cast<int>(lilv_port_get_index(self->world_.plugin(), port))) = number;
    };
    lilv_state_restore(state, instance_, setValue, this, 0, world_.urids().features());
}

// Collects the current port values through getValue and the plug-in's properties through its save
// function. The caller owns the returned state and frees it with lilv_state_free.
LilvState* Lv2Instance::saveWithLilv(const std::string& folder) {
    auto getValue = [](const char* symbol, void* user, uint32_t* size, uint32_t* type) -> const void* {
        auto* self = static_cast<Lv2Instance*>(user);
        LilvNode* sym = lilv_new_string(self->world_.world(), symbol);
        const LilvPort* port = lilv_plugin_get_port_by_symbol(self->world_.plugin(), sym);
        lilv_node_free(sym);
        if (port == nullptr) return nullptr;
        *size = sizeof(float);
        *type = self->world_.urids().map(LV2_ATOM__Float);
        return &self->port(static_cast<int>(lilv_port_get_index(self->world_.plugin(), port)));
    };
    return lilv_state_new_from_instance(world_.plugin(), instance_, world_.urids().mapFeatureData(), nullptr,
                                        folder.c_str(), folder.c_str(), folder.c_str(), getValue, this, 0,
                                        world_.urids().features());
}

// The same rate and length give the same samples on every call, so separate renders can be
// compared. The rate must be at least 8, or hitEvery would be zero and the remainder below
// undefined.
Channels testSignal(double rate, double seconds) {
    const size_t frames = static_cast<size_t>(rate * seconds);
    Channels out(2, std::vector<float>(frames));
    uint32_t noise = 12345;
    // A burst every eighth of a second: 6000 frames at 48000 Hz.
    const size_t hitEvery = static_cast<size_t>(rate * 0.125);
    for (size_t i = 0; i < frames; ++i) {
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits, which a float holds exactly, scaled to -1 up to just below 1. The first
        // value is 342300 / 8388608 - 1, about -0.959.
        const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
        // Time since the latest burst began, so the envelope restarts at 1 and has dropped to
        // about 0.007 (e to the -5) when the next begins.
        const double t = static_cast<double>(i % hitEvery) / rate;
        const float hit = static_cast<float>(std::exp(-t * 40.0)) * white * 0.8f;
        const float tone = 0.05f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 110.0 * static_cast<double>(i) / rate));
        out[0][i] = hit + tone;
        // A weaker hit and an inverted tone make the channels differ, so a render that swaps or
        // merges them shows up in a comparison.
        out[1][i] = 0.7f * hit - tone;
    }
    return out;
}

double maxDifference(const Channels& a, const Channels& b) {
    if (a.size() != b.size()) return std::numeric_limits<double>::infinity();
    double worst = 0.0;
    for (size_t c = 0; c < a.size(); ++c) {
        if (a[c].size() != b[c].size()) return std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < a[c].size(); ++i) {
            const double d = std::fabs(static_cast<double>(a[c][i]) - static_cast<double>(b[c][i]));
            // Written as "not less or equal" because every comparison with NaN is false: d > worst
            // would pass over a NaN sample, while this turns it into infinity. Differences of 0.1,
            // 0.3 and 0.2 give 0.3.
            if (!(d <= worst)) worst = std::isnan(d) ? std::numeric_limits<double>::infinity() : d;
        }
    }
    return worst;
}

}  // namespace korven::lv2test
