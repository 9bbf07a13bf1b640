// The UI binary's refusals, through its exported descriptor: without Instance Access or
// Data Access, or with a plug-in whose table is of another version, it makes no UI and
// calls nothing; with both and a table it knows it forwards each call. The table here is
// the test's own, since the plug-in's needs a host window to open an editor.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/data-access/data-access.h>
#include <lv2/instance-access/instance-access.h>

#include <cstring>
#include <string>
#include <vector>

#include "format/lv2/editor_entry.h"

namespace {

using korven::lv2::EditorEntry;

// The recorders append here in call order, so one vector shows which table functions ran, how
// often and in what sequence. It is shared by the tests, so it must be cleared before the calls to
// be checked.
std::vector<std::string> calls;
// Only the addresses of these two count: recorders compare the pointers they receive with them,
// and a wrong one changes the recorded text.
int pluginInstance = 0;
int uiHandle = 0;

void* recordInstantiate(void* plugin, LV2UI_Write_Function, LV2UI_Controller, LV2UI_Widget*, const LV2_Feature* const*) {
    calls.push_back(plugin == &pluginInstance ? "instantiate" : "instantiate with a stranger");
    return &uiHandle;
}
void recordCleanup(void* ui) { calls.push_back(ui == &uiHandle ? "cleanup" : "cleanup of a stranger"); }
void recordPortEvent(void*, uint32_t port, uint32_t, uint32_t, const void*) { calls.push_back("port " + std::to_string(port)); }
int recordIdle(void*) { calls.push_back("idle"); return 0; }
int recordResize(void*, int w, int h) { calls.push_back("resize " + std::to_string(w) + "x" + std::to_string(h)); return 0; }

EditorEntry current{korven::lv2::kEditorEntryVersion, recordInstantiate, recordCleanup, recordPortEvent, recordIdle, recordResize};
// Same functions as the current table, so the version number alone can cause the refusal, and a
// call that slips through still gets recorded.
EditorEntry otherVersion{korven::lv2::kEditorEntryVersion + 1, recordInstantiate, recordCleanup, recordPortEvent, recordIdle, recordResize};
// Read each time dataAccess runs, so a test picks the table by assigning this before it
// instantiates; nullptr plays a plug-in that has none.
const EditorEntry* offered = &current;

const void* dataAccess(const char* uri) {
    return std::strcmp(uri, korven::lv2::kEditorEntryUri) == 0 ? offered : nullptr;
}

// Descriptor stays null if the module or its entry point cannot be loaded, so tests assert it
// before anything else. It points into the module and must not be used once the Shim is destroyed.
struct Shim {
    void* module = dlopen(KORVEN_LV2_UI_BINARY, RTLD_NOW | RTLD_LOCAL);
    const LV2UI_Descriptor* descriptor = nullptr;
    Shim() {
        if (module == nullptr) return;
        auto entry = reinterpret_cast<const LV2UI_Descriptor* (*)(uint32_t)>(dlsym(module, "lv2ui_descriptor"));
        if (entry != nullptr) descriptor = entry(0);
    }
    ~Shim() {
        if (module) dlclose(module);
    }
    LV2UI_Handle instantiate(const LV2_Feature* const* features) {
        LV2UI_Widget widget = nullptr;
        return descriptor->instantiate(descriptor, "https://korvenaudio.example/lv2/KorvenTransientShaper",
                                       "/nowhere", nullptr, nullptr, &widget, features);
    }
};

LV2_Extension_Data_Feature access{dataAccess};
const LV2_Feature instanceFeature{LV2_INSTANCE_ACCESS_URI, &pluginInstance};
const LV2_Feature dataFeature{LV2_DATA_ACCESS_URI, &access};
// The feature is listed but carries no instance, which differs from a host that leaves it out.
const LV2_Feature instanceWithoutData{LV2_INSTANCE_ACCESS_URI, nullptr};

TEST(LV2UiShim, ExportsOneDescriptorOfTheUi) {
    Shim shim;
    ASSERT_NE(shim.descriptor, nullptr) << dlerror();
    EXPECT_STREQ(shim.descriptor->URI, "https://korvenaudio.example/lv2/KorvenTransientShaper#ui");
    auto entry = reinterpret_cast<const LV2UI_Descriptor* (*)(uint32_t)>(dlsym(shim.module, "lv2ui_descriptor"));
    // Hosts count the index up until they get null, so null at 1 means a single UI.
    EXPECT_EQ(entry(1), nullptr);
    EXPECT_EQ(dlsym(shim.module, "lv2_descriptor"), nullptr);  // the plug-in's entry lives in the other module
}

TEST(LV2UiShim, RefusesWithoutBothAccessesOrWithAnotherTable) {
    Shim shim;
    ASSERT_NE(shim.descriptor, nullptr);
    struct Case {
        const char* what;
        std::vector<const LV2_Feature*> features;
        const EditorEntry* table;
    };
    // After the first row, each differs from the accepted setup in one point, which ties a failure
    // to one check. The lists end in nullptr, as LV2 feature arrays must.
    const Case cases[] = {
        {"no features", {nullptr}, &current},
        {"no instance access", {&dataFeature, nullptr}, &current},
        {"no data access", {&instanceFeature, nullptr}, &current},
        {"a null instance", {&instanceWithoutData, &dataFeature, nullptr}, &current},
        {"a table of another version", {&instanceFeature, &dataFeature, nullptr}, &otherVersion},
        {"no table", {&instanceFeature, &dataFeature, nullptr}, nullptr},
    };
    for (const Case& c : cases) {
        calls.clear();
        offered = c.table;
        EXPECT_EQ(shim.instantiate(c.features.data()), nullptr) << c.what;
        // A null handle alone would not show that the table's instantiate was left uncalled.
        EXPECT_TRUE(calls.empty()) << c.what;
    }
    calls.clear();
    // The last row left no table on offer; with a good one back, the missing feature array is what
    // gets refused.
    offered = &current;
    EXPECT_EQ(shim.descriptor->instantiate(shim.descriptor, "", "", nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST(LV2UiShim, ForwardsEveryCallToTheTable) {
    Shim shim;
    ASSERT_NE(shim.descriptor, nullptr);
    calls.clear();
    offered = &current;
    const LV2_Feature* features[] = {&instanceFeature, &dataFeature, nullptr};
    LV2UI_Handle ui = shim.instantiate(features);
    ASSERT_NE(ui, nullptr);
    // The recorder keeps the port index only, so the size, format and buffer passed here are not
    // checked.
    shim.descriptor->port_event(ui, 2, sizeof(float), 0, &pluginInstance);
    const auto* idle = static_cast<const LV2UI_Idle_Interface*>(shim.descriptor->extension_data(LV2_UI__idleInterface));
    const auto* resize = static_cast<const LV2UI_Resize*>(shim.descriptor->extension_data(LV2_UI__resize));
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(resize, nullptr);
    EXPECT_EQ(idle->idle(ui), 0);
    // Obtained as extension data, resize runs from host to UI, so it takes the UI handle as its
    // first argument.
    EXPECT_EQ(resize->ui_resize(ui, 912, 560), 0);
    EXPECT_EQ(shim.descriptor->extension_data(LV2_UI__showInterface), nullptr);
    shim.descriptor->cleanup(ui);
    // Comparing the whole list catches a missing, repeated or reordered call as well as a wrong
    // instance or handle.
    EXPECT_EQ(calls, (std::vector<std::string>{"instantiate", "port 2", "idle", "resize 912x560", "cleanup"}));
}

}  // namespace
