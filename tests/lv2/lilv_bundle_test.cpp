// The bundle as a host's library reads it (lilv, which Ardour and jalv use): exact port
// ranges and units against the parameter table, the presets' state and port values
// against the model, the UI's features, the version.
#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/data-access/data-access.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/units/units.h>
#include <lv2/urid/urid.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/identity.h"
#include "common/parameter_table.h"
#include "installed_bundle.h"
#include "model_programs.h"

namespace korven::lv2test {
namespace {

// The base that the presets' URIs ("#preset-NN") and the state text's key ("#stateText") extend
// below.
const std::string kPluginUri = std::string("https://korvenaudio.example/lv2/") + kProductName;

// The host side of URIDs: one number per URI, in the order first asked.
struct UridMap {
    // The URI at position i has the number i + 1. Zero is never given out, as LV2 keeps it for "no
    // URID".
    std::vector<std::string> uris;
    // Holds the address of this very object, so a map has to stay where it was built for as long
    // as lilv may call through it.
    LV2_URID_Map feature{this, &UridMap::map};
    // Static because lilv calls it through a C function pointer, with the object passed as handle.
    // Asking for A, B, then A again gives 1, 2, 1. A repeated URI must get its old number, since
    // types and keys are compared by number alone.
    static LV2_URID map(LV2_URID_Map_Handle handle, const char* uri) {
        auto& uris = static_cast<UridMap*>(handle)->uris;
        for (size_t i = 0; i < uris.size(); ++i)
            if (uris[i] == uri) return static_cast<LV2_URID>(i + 1);
        uris.push_back(uri);
        return static_cast<LV2_URID>(uris.size());
    }
    // Lets the tests ask for a number from the same list that lilv's calls fill.
    LV2_URID operator()(const char* uri) { return map(this, uri); }
};

// Stands in for the plug-in's state interface, which the adapter will build: what lilv
// hands a plug-in when it restores a preset, captured for the test.
struct RestoredState {
    // The only field set before a restore: the property to ask for. The other three are results.
    LV2_URID key = 0;
    std::string text;
    LV2_URID type = 0;
    int calls = 0;
};

// Plays the plug-in's part in a restore: lilv passes the instance's handle, here a RestoredState,
// and a function that looks up a property by key. The call is counted even when the property is
// absent, so the test can tell "not called" from "called without a value".
LV2_State_Status captureRestore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state,
                                uint32_t, const LV2_Feature* const*) {
    RestoredState& restored = *static_cast<RestoredState*>(handle);
    ++restored.calls;
    size_t size = 0;
    uint32_t type = 0, flags = 0;
    const void* value = retrieve(state, restored.key, &size, &type, &flags);
    // A string's size may count its closing zero. Stopping at the first zero within size gives
    // "abc" for both size 3 and size 4, so the text compares equal to a plain std::string.
    if (value != nullptr)
        restored.text.assign(static_cast<const char*>(value), strnlen(static_cast<const char*>(value), size));
    // Stays 0, which is no valid URID, when retrieve found nothing.
    restored.type = type;
    return LV2_STATE_SUCCESS;
}

// The save function is null, so this interface serves for restoring only.
const LV2_State_Interface kCaptureInterface{nullptr, captureRestore};
// lilv finds the state interface by asking the descriptor for it by URI; with null here it would
// restore port values only.
const void* captureExtension(const char* uri) {
    return std::strcmp(uri, LV2_STATE__interface) == 0 ? &kCaptureInterface : nullptr;
}
// Only the URI and the extension lookup are filled in. An instance with this descriptor can be
// handed to lilv_state_restore but never connected, activated or run, as those pointers are null.
const LV2_Descriptor kCaptureDescriptor{"urn:korven:test:capture", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        captureExtension};

// Receives what lilv_state_restore reports for the ports. The map must be the one the state was
// built with, because the value types arrive as that map's numbers.
struct PortValues {
    UridMap* map;
    std::map<std::string, float> values;
    // Gathered here rather than asserted in the callback, so the test can compare the whole list
    // with an empty one.
    std::vector<std::string> faults;
};

// Called by lilv once for each port value in a preset. Whole numbers written in the bundle's data
// arrive as Int and the others as Float, so both are accepted and kept as float, the type a
// control port holds. The size is checked before the pointer is read as that type.
void collectPortValue(const char* symbol, void* user, const void* value, uint32_t size, uint32_t type) {
    PortValues& out = *static_cast<PortValues*>(user);
    if (type == (*out.map)(LV2_ATOM__Float) && size == sizeof(float)) {
        out.values[symbol] = *static_cast<const float*>(value);
    } else if (type == (*out.map)(LV2_ATOM__Int) && size == sizeof(int32_t)) {
        out.values[symbol] = static_cast<float>(*static_cast<const int32_t*>(value));
    } else {
        // Undoes the i + 1 of UridMap::map: type 3 is the URI at position 2.
        out.faults.push_back(std::string(symbol) + ": a value of type " + out.map->uris[type - 1]);
    }
}

// Drops order and repeats, so bundle data can be compared whatever order lilv returns it in. The
// strings are copies and outlive the nodes.
std::set<std::string> uriSet(const LilvNodes* nodes) {
    std::set<std::string> uris;
    LILV_FOREACH(nodes, i, nodes) uris.insert(lilv_node_as_uri(lilv_nodes_get(nodes, i)));
    return uris;
}

// The bundle copy and the loaded world are made once and shared by the tests; the plug-in pointer
// and the list of nodes to free belong to one test.
class LilvBundle : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bundle_ = new InstalledBundle();
        world_ = lilv_world_new();
        LilvNode* path = lilv_new_string(world_, bundle_->lv2Path().c_str());
        // Has to come before lilv_world_load_all, which would otherwise search the environment's
        // or the default path and could find an installed copy instead of the build's.
        lilv_world_set_option(world_, LILV_OPTION_LV2_PATH, path);
        lilv_node_free(path);
        lilv_world_load_all(world_);
    }
    static void TearDownTestSuite() {
        lilv_world_free(world_);
        delete bundle_;
    }
    void SetUp() override {
        LilvNode* uri = lilv_new_uri(world_, kPluginUri.c_str());
        // The world owns the plug-in, so nothing frees plugin_. If it isn't found, the ASSERT in
        // SetUp keeps the test body from running with a null pointer.
        plugin_ = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), uri);
        lilv_node_free(uri);
        ASSERT_NE(plugin_, nullptr);
    }
    // Runs after each test and so before TearDownTestSuite frees the world these nodes were made
    // with.
    void TearDown() override {
        for (LilvNode* node : nodes_) lilv_node_free(node);
    }
    // A URI node freed after the test.
    const LilvNode* uri(const std::string& text) {
        nodes_.push_back(lilv_new_uri(world_, text.c_str()));
        return nodes_.back();
    }
    // Answers "which objects does subject have for predicate" from the data loaded so far; the
    // null object matches anything. Data in a file not yet loaded is simply absent from the
    // result, hence the lilv_world_load_resource call before its use.
    std::set<std::string> objects(const LilvNode* subject, const std::string& predicate) {
        LilvNodes* found = lilv_world_find_nodes(world_, subject, uri(predicate), nullptr);
        std::set<std::string> uris = uriSet(found);
        lilv_nodes_free(found);
        return uris;
    }

    static InstalledBundle* bundle_;
    static LilvWorld* world_;
    const LilvPlugin* plugin_ = nullptr;
    // Nodes made by uri(), owned here until TearDown.
    std::vector<LilvNode*> nodes_;
};
InstalledBundle* LilvBundle::bundle_ = nullptr;
LilvWorld* LilvBundle::world_ = nullptr;

TEST_F(LilvBundle, PortRangesAreTheTablesOwnFloatsWithTheirUnits) {
    EXPECT_TRUE(lilv_plugin_verify(plugin_));
    // 17 parameters, the enable switch, 4 audio ports and 4 meters. It is an ASSERT because the
    // loops below fetch ports by fixed index.
    ASSERT_EQ(lilv_plugin_get_num_ports(plugin_), 26u);
    const std::map<std::string, std::string> unitOfText{
        {"%", LV2_UNITS__pc}, {"ms", LV2_UNITS__ms}, {"dB", LV2_UNITS__db}};
    // A parameter's index is also its port's index.
    for (int i = 0; i < kNumParams; ++i) {
        const ParamRow& row = kParamTable[i];
        SCOPED_TRACE(row.name);
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, static_cast<uint32_t>(i));
        LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
        // Makes three new nodes, which this loop must free. One that the bundle leaves out stays
        // null, so all three are checked before being read.
        lilv_port_get_range(plugin_, port, &def, &min, &max);
        ASSERT_TRUE(def && min && max);
        const bool continuous = row.kind == ParamKind::kContinuous;
        // Bit for bit: a host that reads the literal gets the float the table's mapping makes.
        EXPECT_EQ(lilv_node_as_float(min), continuous ? realValue(i, 0.0f) : 0.0f);
        // A choice is sent as its position: a row with 3 choices runs from 0 to 2, a switch with 2
        // from 0 to 1.
        EXPECT_EQ(lilv_node_as_float(max), continuous ? realValue(i, 1.0f) : static_cast<float>(row.choiceCount - 1));
        EXPECT_EQ(lilv_node_as_float(def), hostValue(i, row.defaultValue));
        EXPECT_EQ(lilv_node_is_int(def), !continuous) << "choices and switches are whole numbers";
        lilv_node_free(def);
        lilv_node_free(min);
        lilv_node_free(max);

        LilvNodes* units = lilv_port_get_value(plugin_, port, uri(LV2_UNITS__unit));
        const auto expected = unitOfText.find(row.unitText);
        // A unit is expected only for a continuous row whose text is in unitOfText; for the others
        // the port must state none at all.
        EXPECT_EQ(uriSet(units), continuous && expected != unitOfText.end() ? std::set<std::string>{expected->second}
                                                                            : std::set<std::string>{});
        lilv_nodes_free(units);
    }
    // Ports 22 to 25, in order: three meters in dB and a last one without a unit.
    const char* kMeterUnits[] = {LV2_UNITS__db, LV2_UNITS__db, LV2_UNITS__db, nullptr};
    for (uint32_t k = 0; k < 4; ++k) {
        LilvNodes* units =
            lilv_port_get_value(plugin_, lilv_plugin_get_port_by_index(plugin_, 22 + k), uri(LV2_UNITS__unit));
        EXPECT_EQ(uriSet(units), kMeterUnits[k] ? std::set<std::string>{kMeterUnits[k]} : std::set<std::string>{}) << k;
        lilv_nodes_free(units);
    }
}

TEST_F(LilvBundle, PresetsRestoreTheModelsStateTextAndPortValues) {
    const std::vector<ModelProgram> programs = modelPrograms();
    UridMap map;
    RestoredState restored;
    // Numbered by the same map that lilv_state_new_from_world gets below; a key from another map
    // would not match the property.
    restored.key = map((kPluginUri + "#stateText").c_str());
    // An instance put together by hand instead of by lilv_plugin_instantiate: its handle is
    // &restored, which is what captureRestore receives.
    LilvInstance capture{&kCaptureDescriptor, &restored, nullptr};

    LilvNodes* presets = lilv_plugin_get_related(plugin_, uri(LV2_PRESETS__Preset));
    ASSERT_EQ(lilv_nodes_size(presets), programs.size());
    std::set<std::string> seen;
    LILV_FOREACH(nodes, it, presets) {
        const LilvNode* preset = lilv_nodes_get(presets, it);
        // The bundle's manifest may only name a preset and point to the file with its contents.
        // That file has to be loaded before a state can be made from it.
        ASSERT_GE(lilv_world_load_resource(world_, preset), 0);
        LilvState* state = lilv_state_new_from_world(world_, &map.feature, preset);
        ASSERT_NE(state, nullptr) << lilv_node_as_uri(preset);
        const std::string label = lilv_state_get_label(state);
        // Presets come in no promised order, so each is matched to its program by label. A p equal
        // to programs.size() means no match.
        size_t p = 0;
        while (p < programs.size() && programs[p].name != label) ++p;
        ASSERT_LT(p, programs.size()) << "no program named " << label;
        SCOPED_TRACE(label);
        seen.insert(label);
        char number[8];
        // The program's position, counted from zero with at least two digits: p = 3 gives
        // "#preset-03".
        std::snprintf(number, sizeof number, "%02zu", p);
        EXPECT_EQ(lilv_node_as_uri(preset), kPluginUri + "#preset-" + number);

        EXPECT_EQ(lilv_state_get_num_properties(state), 1u);
        // Keeps the key and clears the results. Without this, calls would add up over the presets
        // and a missing text could pass as the one before.
        restored = RestoredState{restored.key, "", 0, 0};
        PortValues ports{&map, {}, {}};
        // Drives both checks: lilv hands the state property to captureRestore through capture, and
        // each port value to collectPortValue.
        lilv_state_restore(state, &capture, collectPortValue, &ports, 0, nullptr);
        EXPECT_EQ(restored.calls, 1);
        EXPECT_EQ(restored.text, programs[p].stateText);
        EXPECT_EQ(restored.type, map(LV2_ATOM__String));

        EXPECT_EQ(ports.faults, std::vector<std::string>{});
        // The parameters and "enabled"; a preset that also set an audio or meter port would raise
        // the count.
        EXPECT_EQ(ports.values.size(), static_cast<size_t>(kNumParams + 1));
        for (int i = 0; i < kNumParams; ++i) {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, static_cast<uint32_t>(i));
            const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin_, port));
            ASSERT_EQ(ports.values.count(symbol), 1u) << symbol;
            EXPECT_EQ(ports.values[symbol], hostValue(i, programs[p].stored[i])) << symbol;
        }
        EXPECT_EQ(ports.values["enabled"], 1.0f);
        lilv_state_free(state);
    }
    lilv_nodes_free(presets);
    // Labels are gathered in a set, so two presets with the same label leave it one short.
    EXPECT_EQ(seen.size(), programs.size()) << "every program once";
}

TEST_F(LilvBundle, UiAsksForWhatTheEditorUses) {
    LilvUIs* uis = lilv_plugin_get_uis(plugin_);
    ASSERT_EQ(lilv_uis_size(uis), 1u);
    const LilvUI* ui = lilv_uis_get(uis, lilv_uis_begin(uis));
    EXPECT_TRUE(lilv_ui_is_a(ui, uri(LV2_UI__X11UI)));
    EXPECT_EQ(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)),
              "file://" + bundle_->bundleFile(std::string(kProductName) + "_lv2_ui.so"));
    const LilvNode* node = lilv_ui_get_uri(ui);
    // Loads the data about the UI that the manifest may only refer to; the three queries below
    // depend on it.
    ASSERT_GE(lilv_world_load_resource(world_, node), 0);
    EXPECT_EQ(
        objects(node, LV2_CORE__requiredFeature),
        (std::set<std::string>{LV2_INSTANCE_ACCESS_URI, LV2_DATA_ACCESS_URI, LV2_UI__idleInterface, LV2_UI__parent}));
    EXPECT_EQ(objects(node, LV2_CORE__optionalFeature), (std::set<std::string>{LV2_UI__resize, LV2_UI__touch}));
    EXPECT_EQ(objects(node, LV2_CORE__extensionData), (std::set<std::string>{LV2_UI__idleInterface, LV2_UI__resize}));
    // Comes last, since ui and its URI node belong to this collection.
    lilv_uis_free(uis);
}

TEST_F(LilvBundle, VersionAndLicenceComeFromTheProject) {
    // Through the plug-in, so that lilv reads the plug-in's own file first.
    const auto value = [&](const char* predicate) {
        LilvNodes* values = lilv_plugin_get_value(plugin_, uri(predicate));
        // No value and several values both give an empty string, which matches none of the
        // expected texts. The text is copied before the nodes are freed.
        std::string text = lilv_nodes_size(values) == 1 ? lilv_node_as_string(lilv_nodes_get_first(values)) : "";
        lilv_nodes_free(values);
        return text;
    };
    EXPECT_EQ(value(LV2_CORE__minorVersion), std::to_string(KORVEN_PROJECT_VERSION_MINOR));
    EXPECT_EQ(value(LV2_CORE__microVersion), std::to_string(KORVEN_PROJECT_VERSION_PATCH));
    EXPECT_EQ(value("http://usefulinc.com/ns/doap#license"), "https://spdx.org/licenses/MIT");
}

}  // namespace
}  // namespace korven::lv2test
