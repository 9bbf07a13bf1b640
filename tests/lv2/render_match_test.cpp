// Renders through the LV2 bundle against the VST 2.4 build's, program by program, at
// three rates and in odd block sizes: through the state text (and the bundle's presets)
// they are bit-identical; through the ports in real units bit-identical where every value
// round-trips, else within the bound the typed entry's rounding allows.
#include <gtest/gtest.h>

#include <lv2/atom/atom.h>

#include <cstdio>

#include "common/unit_range.h"
#include "lv2/bundles.h"
#include "lv2/vst_reference.h"

namespace korven::lv2test {
namespace {

const std::vector<int> kBlocks = {1, 7, 333, 4096};
constexpr int kPrograms = 30;
constexpr double kSeconds = 0.4;
// The largest difference a port route may make where a value does not round-trip: the
// typed entry's inverse lands a float step or two off the program's value (measured over
// every program and rate: 2.4e-7 at most).
constexpr double kPortRouteBound = 1e-6;

bool portsRoundTrip(VstReference& vst) {
    for (int i = 0; i < kNumParams; ++i) {
        const float stored = vst.parameter(i);
        const ParamRow& row = kParamTable[i];
        if (row.kind != ParamKind::kContinuous) {
            if (choiceValue(row.choiceCount, choiceOf(row, stored)) != stored) return false;
        } else if (clampUnit(typedToStored(row, hostValue(i, stored))) != stored) {
            return false;
        }
    }
    return true;
}

class RenderMatch : public ::testing::TestWithParam<double> {};

TEST_P(RenderMatch, EveryProgramThroughStateTextAndPorts) {
    const double rate = GetParam();
    ASSERT_NE(builtBundle().plugin(), nullptr);
    const Channels in = testSignal(rate, kSeconds);
    double worstPortRoute = 0.0;
    int exactPortRoutes = 0;
    for (int p = 0; p < kPrograms; ++p) {
        SCOPED_TRACE("program " + std::to_string(p));
        VstReference vst(rate);
        vst.setProgram(p);
        const std::string text = vst.chunk();
        const Channels expected = vst.render(in, kBlocks);

        Lv2Instance byState(builtBundle(), rate);
        ASSERT_TRUE(byState.valid());
        ASSERT_EQ(byState.restoreProperty(text.c_str(), text.size() + 1, builtBundle().urids().map(LV2_ATOM__String)),
                  LV2_STATE_SUCCESS);
        // The host's ports then show the restored values, as a host restores them beside the state.
        for (int i = 0; i < kNumParams; ++i) byState.port(i) = hostValue(i, vst.parameter(i));
        EXPECT_EQ(maxDifference(byState.render(in, kBlocks), expected), 0.0);

        VstReference vstValues(rate);
        vstValues.setProgram(p);
        Lv2Instance byPorts(builtBundle(), rate);
        for (int i = 0; i < kNumParams; ++i) byPorts.port(i) = hostValue(i, vstValues.parameter(i));
        const double difference = maxDifference(byPorts.render(in, kBlocks), expected);
        if (portsRoundTrip(vstValues)) {
            EXPECT_EQ(difference, 0.0);
            ++exactPortRoutes;
        } else {
            EXPECT_LE(difference, kPortRouteBound);
        }
        worstPortRoute = std::max(worstPortRoute, difference);
    }
    std::printf("rate %.0f: %d of %d programs round-trip through the ports exactly; worst port-route difference %.3g\n",
                rate, exactPortRoutes, kPrograms, worstPortRoute);
}

INSTANTIATE_TEST_SUITE_P(Rates, RenderMatch, ::testing::Values(44100.0, 48000.0, 96000.0));

TEST(Presets, EachRestoresTheVstProgramExactly) {
    const std::vector<std::string> presets = builtBundle().presetUris();
    ASSERT_EQ(presets.size(), static_cast<size_t>(kPrograms));
    const double rate = 48000.0;
    const Channels in = testSignal(rate, kSeconds);
    for (int p = 0; p < kPrograms; ++p) {
        SCOPED_TRACE(presets[static_cast<size_t>(p)]);
        LilvNode* uri = lilv_new_uri(builtBundle().world(), presets[static_cast<size_t>(p)].c_str());
        lilv_world_load_resource(builtBundle().world(), uri);  // the preset's own file (rdfs:seeAlso)
        LilvState* state = lilv_state_new_from_world(builtBundle().world(), builtBundle().urids().mapFeatureData(), uri);
        lilv_node_free(uri);
        ASSERT_NE(state, nullptr);
        Lv2Instance lv2(builtBundle(), rate);
        lv2.restore(state);
        lilv_state_free(state);

        VstReference vst(rate);
        vst.setProgram(p);
        std::string text;
        uint32_t type = 0;
        ASSERT_EQ(lv2.saveText(text, type), LV2_STATE_SUCCESS);
        EXPECT_EQ(text, vst.chunk() + '\0');  // the program and all seventeen values
        // The preset's port values show its state's values: they keep them exactly.
        EXPECT_EQ(maxDifference(lv2.render(in, kBlocks), vst.render(in, kBlocks)), 0.0);
    }
}

}  // namespace
}  // namespace korven::lv2test
