// The bundle as LV2's own command-line tools see it: lv2ls lists it, lv2info reports its
// ports, UI and presets. Every port fact is compared with the parameter table's row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>

#include "common/identity.h"
#include "common/parameter_table.h"
#include "installed_bundle.h"
#include "lv2info_text.h"
#include "model_programs.h"

namespace korven::lv2test {
namespace {

const std::string kPluginUri = std::string("https://korvenaudio.example/lv2/") + kProductName;
// Start of the LV2 core URIs, which lv2info prints in full.
const std::string kLv2 = "http://lv2plug.in/ns/lv2core#";

// A key that lv2info did not print gives an empty set, so "has none" can be tested like any other
// expectation. Order and repeats are lost.
std::set<std::string> asSet(const InfoFields& fields, const std::string& key) {
    const auto found = fields.find(key);
    return found == fields.end() ? std::set<std::string>{}
                                 : std::set<std::string>(found->second.begin(), found->second.end());
}

// lv2info prints numbers with six decimals.
::testing::AssertionResult printedAs(const InfoPort& port, const std::string& key, float expected) {
    const std::string text = single(port.fields, key);
    // Without this a missing value would be read by strtod as 0 and pass wherever the table says
    // 0.
    if (text.empty()) return ::testing::AssertionFailure() << "port " << port.index << " has no " << key;
    const double printed = std::strtod(text.c_str(), nullptr);
    // Rounding to six decimals moves a value by up to 0.0000005, which this tolerance covers.
    // Exact floats are compared in the tests that read the bundle with lilv.
    if (std::abs(printed - expected) <= 1e-6) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "port " << port.index << " " << key << " " << text << ", table "
                                         << expected;
}

// The symbol is the name in lower case, with '_' where the name has a character a symbol
// may not hold.
bool symbolFollowsName(const std::string& symbol, const std::string& name) {
    // Each character maps to exactly one, so the lengths must agree; this also keeps symbol[i] in
    // range. A name "Dry/Wet 2" needs the symbol "dry_wet_2".
    if (symbol.size() != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        // isalnum and tolower are undefined for negative values, which a plain char can hold for a
        // byte above 127.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const char lowered = static_cast<char>(std::tolower(c));
        if (symbol[i] != (std::isalnum(c) || c == '_' ? lowered : '_')) return false;
    }
    return true;
}

// Runs lv2info once for the whole suite, since its output doesn't change between tests, and shares
// the parsed result.
class Lv2Tools : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bundle_ = new InstalledBundle();
        infoRun_ = new ToolRun(bundle_->run("lv2info", {kPluginUri}));
        // Parsed before anyone has looked at the exit code; SetUp checks that ahead of each test,
        // so no test body works on the output of a failed run.
        info_ = new PluginInfo(parseLv2info(infoRun_->out));
    }
    static void TearDownTestSuite() {
        delete info_;
        delete infoRun_;
        delete bundle_;
    }
    void SetUp() override {
        ASSERT_EQ(infoRun_->exitCode, 0) << infoRun_->err;
        // lv2info can report a problem in the bundle's data on stderr and still exit with 0, so
        // any text there fails the test, too.
        ASSERT_EQ(infoRun_->err, "") << "lv2info complained";
    }
    static InstalledBundle* bundle_;
    static ToolRun* infoRun_;
    static PluginInfo* info_;
};
InstalledBundle* Lv2Tools::bundle_ = nullptr;
ToolRun* Lv2Tools::infoRun_ = nullptr;
PluginInfo* Lv2Tools::info_ = nullptr;

TEST_F(Lv2Tools, LsFindsExactlyOurPlugin) {
    const ToolRun run = bundle_->run("lv2ls", {});
    EXPECT_EQ(run.exitCode, 0);
    // The whole output is compared, so a second plug-in on the path would fail this as surely as a
    // missing one. The core bundle beside ours adds classes but no plug-in.
    EXPECT_EQ(run.out, kPluginUri + "\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(Lv2Tools, ParameterPortsFollowTheirRows) {
    ASSERT_EQ(info_->uri, kPluginUri);
    // Parameters, the enable switch, audio ports and meters. The loop indexes ports directly, so a
    // wrong count must stop the test here.
    ASSERT_EQ(info_->ports.size(), 17u + 1u + 4u + 4u);
    std::set<std::string> symbols;
    for (int i = 0; i < kNumParams; ++i) {
        const InfoPort& port = info_->ports[static_cast<size_t>(i)];
        const ParamRow& row = kParamTable[i];
        SCOPED_TRACE(row.name);
        // Hosts address ports by number, so the port order has to be the table's order for row i
        // to describe port i.
        ASSERT_EQ(port.index, i) << "port index is the parameter index";
        EXPECT_EQ(asSet(port.fields, "Type"), (std::set<std::string>{kLv2 + "InputPort", kLv2 + "ControlPort"}));
        EXPECT_EQ(single(port.fields, "Name"), row.name);
        const std::string symbol = single(port.fields, "Symbol");
        EXPECT_TRUE(symbolFollowsName(symbol, row.name)) << symbol;
        symbols.insert(symbol);

        // Both stay empty for a continuous row, which then requires that the port has neither
        // scale points nor properties.
        std::map<std::string, std::string> points;
        std::set<std::string> properties;
        if (row.kind == ParamKind::kContinuous) {
            EXPECT_TRUE(printedAs(port, "Minimum", realValue(i, 0.0f)));
            EXPECT_TRUE(printedAs(port, "Maximum", realValue(i, 1.0f)));
            EXPECT_TRUE(printedAs(port, "Default", realValue(i, row.defaultValue)));
        } else {
            EXPECT_TRUE(printedAs(port, "Minimum", 0.0f));
            EXPECT_TRUE(printedAs(port, "Maximum", static_cast<float>(row.choiceCount - 1)));
            // The row's default is turned into its choice's position first, as that is the number
            // the port carries.
            EXPECT_TRUE(printedAs(port, "Default", static_cast<float>(choiceOf(row, row.defaultValue))));
            // Keyed by the value as text, so the first choice is expected at "0" and a switch has
            // points "0" and "1".
            for (int c = 0; c < row.choiceCount; ++c) points[std::to_string(c)] = row.choiceTexts[c];
            properties = row.kind == ParamKind::kSwitch ? std::set<std::string>{kLv2 + "toggled"}
                                                        : std::set<std::string>{kLv2 + "integer", kLv2 + "enumeration"};
        }
        EXPECT_EQ(port.scalePoints, points);
        EXPECT_EQ(asSet(port.fields, "Properties"), properties);
        // Only the enable port has a designation; on a parameter, a host could take it for
        // something it controls itself.
        EXPECT_EQ(single(port.fields, "Designation"), "");
    }
    // A set drops repeats, so two rows whose names turn into the same symbol would leave it short.
    // LV2 requires unique symbols, and presets store port values by them.
    EXPECT_EQ(symbols.size(), static_cast<size_t>(kNumParams)) << "symbols are unique";
}

TEST_F(Lv2Tools, EnableAudioAndMeterPortsFollowTheParameters) {
    // Guards the fixed indices up to 25 used below.
    ASSERT_EQ(info_->ports.size(), 26u);
    const InfoPort& enabled = info_->ports[17];
    EXPECT_EQ(single(enabled.fields, "Symbol"), "enabled");
    EXPECT_EQ(asSet(enabled.fields, "Type"), (std::set<std::string>{kLv2 + "InputPort", kLv2 + "ControlPort"}));
    // This designation is how a host knows the port as the plug-in's on/off control; the default
    // of 1 means it starts switched on.
    EXPECT_EQ(single(enabled.fields, "Designation"), kLv2 + "enabled");
    EXPECT_EQ(asSet(enabled.fields, "Properties"), std::set<std::string>{kLv2 + "toggled"});
    EXPECT_TRUE(printedAs(enabled, "Default", 1.0f));

    // Listed in port order from 18 on: kTail[0] is port 18 and kTail[7] is port 25.
    const struct {
        const char* symbol;
        const char* direction;
        const char* type;
    } kTail[] = {
        {"in_l", "InputPort", "AudioPort"},
        {"in_r", "InputPort", "AudioPort"},
        {"out_l", "OutputPort", "AudioPort"},
        {"out_r", "OutputPort", "AudioPort"},
        {"input_peak", "OutputPort", "ControlPort"},
        {"output_peak", "OutputPort", "ControlPort"},
        {"applied_gain", "OutputPort", "ControlPort"},
        {"transient_surge", "OutputPort", "ControlPort"},
    };
    for (size_t k = 0; k < std::size(kTail); ++k) {
        const InfoPort& port = info_->ports[18 + k];
        EXPECT_EQ(port.index, static_cast<int>(18 + k));
        EXPECT_EQ(single(port.fields, "Symbol"), kTail[k].symbol);
        EXPECT_EQ(asSet(port.fields, "Type"), (std::set<std::string>{kLv2 + kTail[k].direction, kLv2 + kTail[k].type}))
            << kTail[k].symbol;
        // The check goes both ways: a meter must print a minimum and an audio port must not.
        const bool meter = std::string(kTail[k].type) == "ControlPort";
        EXPECT_EQ(!single(port.fields, "Minimum").empty(), meter) << kTail[k].symbol << ": meters have a range";
    }
    // The surge meter is the one whose exact range is checked here; for the other three the loop
    // only asks that a minimum is present.
    EXPECT_TRUE(printedAs(info_->ports[25], "Minimum", 0.0f));
    EXPECT_TRUE(printedAs(info_->ports[25], "Maximum", 1.0f));
}

TEST_F(Lv2Tools, PluginUiAndPresetsAreListed) {
    const InfoFields& f = info_->fields;
    EXPECT_EQ(single(f, "Name"), "Korven Transient Shaper");
    EXPECT_EQ(single(f, "Class"), "Dynamics Plugin");
    EXPECT_EQ(single(f, "Author"), kVendorName);
    EXPECT_EQ(single(f, "Has latency"), "no");
    EXPECT_EQ(single(f, "Binary"), "file://" + bundle_->bundleFile(std::string(kProductName) + "_lv2.so"));
    // A required feature would let a host without it refuse the plug-in, so the URID map may only
    // be listed as optional.
    EXPECT_EQ(asSet(f, "Required Features"), std::set<std::string>{}) << "a host that offers nothing still runs it";
    EXPECT_EQ(asSet(f, "Optional Features"),
              (std::set<std::string>{"http://lv2plug.in/ns/ext/urid#map", kLv2 + "hardRTCapable"}));
    EXPECT_EQ(asSet(f, "Extension Data"), std::set<std::string>{"http://lv2plug.in/ns/ext/state#interface"});

    // Must hold before uis[0] is read.
    ASSERT_EQ(info_->uis.size(), 1u);
    const InfoUi& ui = info_->uis[0];
    EXPECT_EQ(ui.uri, kPluginUri + "#ui");
    EXPECT_EQ(single(ui.fields, "Class"), "http://lv2plug.in/ns/extensions/ui#X11UI");
    EXPECT_EQ(single(ui.fields, "Binary"), "file://" + bundle_->bundleFile(std::string(kProductName) + "_lv2_ui.so"));

    std::vector<std::string> expected;
    for (const ModelProgram& program : modelPrograms()) expected.push_back(program.name);
    // Fixes the number of programs, so an empty or shortened model list can't match an equally
    // short bundle.
    ASSERT_EQ(expected.size(), 30u);
    // f is const and at() throws on a missing key; an empty list gives a readable failure instead.
    std::vector<std::string> listed = f.count("Presets") ? f.at("Presets") : std::vector<std::string>{};
    // Both sides are sorted because lv2info's order isn't part of the check. These are lists and
    // not sets, so a preset listed twice still fails.
    std::sort(expected.begin(), expected.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace korven::lv2test
