// The state through a real host's save and restore, refusals that leave the instance as
// it was, and the ports: written-back values, stale values after a restore, the host's
// bypass, and ports left unconnected.
#include <gtest/gtest.h>

#include <lv2/atom/atom.h>

#include "lv2/bundles.h"
#include "support/temp_files.h"

namespace korven::lv2test {
namespace {

const std::vector<int> kBlocks = {64, 333};
constexpr double kRate = 44100.0;

std::string savedText(Lv2Instance& lv2) {
    std::string text;
    uint32_t type = 0;
    EXPECT_EQ(lv2.saveText(text, type), LV2_STATE_SUCCESS);
    EXPECT_EQ(type, builtBundle().urids().map(LV2_ATOM__String));
    return text;
}

// An instance away from the defaults: Trans +40 %, Period 25 ms, Char Tube, Focus SnrMid.
void shape(Lv2Instance& lv2) {
    lv2.port(kTrans) = 40.0f;
    lv2.port(kPeriod) = 25.0f;
    lv2.port(kChar) = 2.0f;
    lv2.port(kFocus) = 2.0f;
}

TEST(State, SavedByLilvRestoresIntoAFreshInstance) {
    const Channels in = testSignal(kRate, 0.3);
    Lv2Instance first(builtBundle(), kRate);
    shape(first);
    first.render(in, kBlocks);
    testhost::TempFolder folder("korven_lv2_state");
    LilvState* state = first.saveWithLilv(folder.path());
    ASSERT_NE(state, nullptr);
    const std::string text = savedText(first);

    Lv2Instance fresh(builtBundle(), kRate);
    fresh.restore(state);
    lilv_state_free(state);
    EXPECT_EQ(savedText(fresh), text);
    Lv2Instance again(builtBundle(), kRate);  // the same values set again, from the start
    shape(again);
    EXPECT_EQ(maxDifference(fresh.render(in, kBlocks), again.render(in, kBlocks)), 0.0);
}

struct Refusal {
    const char* name;
    std::string data;
    bool stringType;
    bool present;
    LV2_State_Status status;
};

TEST(State, ForeignOrBrokenStateIsRefusedAndChangesNothing) {
    const std::string good = "KORVENTSI_V1:3:0.700000,0.000000,0.173913,0.500000,0.500000,0.000000,0.500000,"
                             "0.500000,0.666667,1.000000,1.000000,0.000000,0.000000,0.000000,0.660000,0.500000,0.500000,";
    const Refusal cases[] = {
        {"missing", "", true, false, LV2_STATE_ERR_NO_PROPERTY},
        {"wrong type", good, false, true, LV2_STATE_ERR_BAD_TYPE},
        {"foreign text", "<preset name=\"x\"/>", true, true, LV2_STATE_ERR_UNKNOWN},
        {"other version", "KORVENTSI_V2:0:" + good.substr(15), true, true, LV2_STATE_ERR_UNKNOWN},
        {"cut short", good.substr(0, good.size() - 20), true, true, LV2_STATE_ERR_UNKNOWN},
        {"value not a number", "KORVENTSI_V1:3:zz" + good.substr(23), true, true, LV2_STATE_ERR_UNKNOWN},
        {"program outside the bank", "KORVENTSI_V1:30:" + good.substr(15), true, true, LV2_STATE_ERR_UNKNOWN},
        {"bytes after the text", good + "0.5,", true, true, LV2_STATE_ERR_UNKNOWN},
        {"absurd size", good + std::string(1 << 20, ' '), true, true, LV2_STATE_ERR_UNKNOWN},
        {"empty", "", true, true, LV2_STATE_ERR_UNKNOWN},
    };
    const Channels in = testSignal(kRate, 0.2);
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        Lv2Instance lv2(builtBundle(), kRate);
        shape(lv2);
        Lv2Instance twin(builtBundle(), kRate);
        shape(twin);
        lv2.render(in, kBlocks);
        twin.render(in, kBlocks);
        const std::string before = savedText(lv2);
        const uint32_t type = builtBundle().urids().map(c.stringType ? LV2_ATOM__String : LV2_ATOM__Chunk);
        EXPECT_EQ(lv2.restoreProperty(c.present ? c.data.c_str() : nullptr, c.data.size() + 1, type), c.status);
        EXPECT_EQ(savedText(lv2), before);
        EXPECT_EQ(maxDifference(lv2.render(in, kBlocks), twin.render(in, kBlocks)), 0.0);
    }
    // The good text is taken, so the refusals above are the text's, not the route's.
    Lv2Instance lv2(builtBundle(), kRate);
    EXPECT_EQ(lv2.restoreProperty(good.c_str(), good.size() + 1, builtBundle().urids().map(LV2_ATOM__String)),
              LV2_STATE_SUCCESS);
    EXPECT_EQ(savedText(lv2), good + '\0');
}

// After a restore the ports are weighed again: those that read what the restored values
// show keep them exactly; a port the host holds elsewhere wins, as the host shows it (a
// host restores its own port values beside the state, and the state may be older: Ardour
// saves the state text a plug-in last applied).
TEST(Ports, AfterARestoreShownValuesKeepTheExactStateAndOtherPortValuesWin) {
    // Char 0.33 shows choice 1 (Tape), Period 0.304 shows 39.96 ms: neither is what the
    // ports' inverse of those would store.
    const std::string text = "KORVENTSI_V1:0:0.500000,0.500000,0.304000,0.000000,0.500000,0.000000,0.500000,"
                             "0.500000,0.000000,1.000000,1.000000,0.000000,0.000000,0.000000,0.330000,0.500000,0.500000,";
    const float stored[kNumParams] = {0.5f, 0.5f, 0.304f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f,
                                      1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.33f, 0.5f, 0.5f};
    const Channels in = testSignal(kRate, 0.2);
    Lv2Instance lv2(builtBundle(), kRate);
    shape(lv2);
    lv2.render(in, kBlocks);
    ASSERT_EQ(lv2.restoreProperty(text.c_str(), text.size() + 1, builtBundle().urids().map(LV2_ATOM__String)),
              LV2_STATE_SUCCESS);
    for (int i = 0; i < kNumParams; ++i) lv2.port(i) = hostValue(i, stored[i]);  // the host shows the state
    lv2.render(in, kBlocks);
    EXPECT_EQ(savedText(lv2), text + '\0');

    Lv2Instance stale(builtBundle(), kRate);
    shape(stale);
    stale.render(in, kBlocks);
    ASSERT_EQ(stale.restoreProperty(text.c_str(), text.size() + 1, builtBundle().urids().map(LV2_ATOM__String)),
              LV2_STATE_SUCCESS);
    for (int i = 0; i < kNumParams; ++i) stale.port(i) = hostValue(i, stored[i]);
    stale.port(kPeriod) = 60.0f;  // held elsewhere by the host
    stale.port(kChar) = 3.0f;
    stale.render(in, kBlocks);
    const std::string changed = savedText(stale);
    EXPECT_EQ(storedAt(changed, kPeriod), "0.478261");  // (60 - 5) / 115
    EXPECT_EQ(storedAt(changed, kChar), "1.000000");
    EXPECT_EQ(storedAt(changed, kTrans), "0.500000") << "a port at the state's own value keeps it";
}

TEST(Ports, HostBypassSoundsAsBypassOnAndLeavesTheStoredBypass) {
    const Channels in = testSignal(kRate, 0.3);
    Lv2Instance hostBypassed(builtBundle(), kRate);
    shape(hostBypassed);
    hostBypassed.port(kEnabledPort) = 0.0f;
    Lv2Instance bypassOn(builtBundle(), kRate);
    shape(bypassOn);
    bypassOn.port(kBypass) = 1.0f;
    const Channels out = hostBypassed.render(in, kBlocks);
    EXPECT_EQ(maxDifference(out, bypassOn.render(in, kBlocks)), 0.0);
    EXPECT_EQ(maxDifference(out, in), 0.0);
    EXPECT_EQ(storedAt(savedText(hostBypassed), kBypass), "0.000000");

    hostBypassed.port(kEnabledPort) = 1.0f;  // enabled again: shaped, not dry
    EXPECT_GT(maxDifference(hostBypassed.render(in, kBlocks), in), 1e-3);
}

TEST(Ports, UnconnectedPortsAreSafe) {
    const Channels in = testSignal(kRate, 0.1);
    for (int port : {kInL, kInR, kOutL, kOutR, int{kTrans}, kEnabledPort, 22, 25}) {
        SCOPED_TRACE(port);
        Lv2Instance lv2(builtBundle(), kRate);
        lv2.disconnect(port);
        const Channels out = lv2.render(in, kBlocks);
        if (port == kOutL || port == kOutR) {
            const int other = port == kOutL ? 1 : 0;  // the half left connected is silent
            EXPECT_EQ(maxDifference({out[other]}, {std::vector<float>(in[0].size(), 0.0f)}), 0.0);
        }
    }
}

TEST(Ports, MetersReportTheBlock) {
    const Channels in = testSignal(kRate, 0.2);
    Lv2Instance lv2(builtBundle(), kRate);
    lv2.render(in, {4096});
    EXPECT_GT(lv2.port(22), -20.0f);  // the hits peak near -2 dB
    EXPECT_LE(lv2.port(22), 6.0f);
    EXPECT_GT(lv2.port(23), -20.0f);
    Lv2Instance silent(builtBundle(), kRate);
    silent.render(Channels(2, std::vector<float>(8192, 0.0f)), {4096});
    EXPECT_EQ(silent.port(22), -60.0f);
    EXPECT_EQ(silent.port(23), -60.0f);
}

TEST(Instantiate, AnyRateAndWithoutFeaturesRunsButHasNoState) {
    for (double rate : {8000.0, 22050.0, 192000.0, 384000.0}) {
        Lv2Instance lv2(builtBundle(), rate);
        ASSERT_TRUE(lv2.valid()) << rate;
        lv2.render(testSignal(rate, 0.05), {333});
    }
    Lv2Instance bare(builtBundle(), kRate, false);
    ASSERT_TRUE(bare.valid());
    bare.render(testSignal(kRate, 0.05), {333});
    std::string text;
    uint32_t type = 0;
    EXPECT_EQ(bare.saveText(text, type), LV2_STATE_ERR_NO_FEATURE);
}

}  // namespace
}  // namespace korven::lv2test
