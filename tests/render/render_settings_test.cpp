// Programs, parameters and state through the tool's options, and --list.
#include <sstream>

#include "render_fixture.h"

namespace korven::rendertest {
namespace {

// Index of "Brutal Drum Smack" in the program list, which ListShowsTheChosenSettings also checks
// in the printed text.
constexpr int kBrutalDrumSmack = 8;

// One run of the tool: the options given, the program index expected, and only those parameter
// values the case cares about. Parameters not listed are not compared.
struct SettingCase {
    const char* name;
    std::vector<std::string> args;
    int program;
    std::vector<std::pair<int, double>> values;  // parameter index, saved value
};

// Test names in listings, instead of the bytes of the case.
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

class RenderSettings : public RenderTool, public ::testing::WithParamInterface<SettingCase> {};

// No audio file is passed, so the state comes from the options alone. Each case has its own
// scratch folder, which lets all of them use the same file name.
TEST_P(RenderSettings, ShowInTheSavedState) {
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--save-state", "state.txt"});
    const RunResult r = render(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = readFileBytes(dir / "state.txt");
    EXPECT_EQ(text.rfind("KORVENTSI_V1:", 0), 0u) << text;
    const State s = parseState(text);
    EXPECT_EQ(s.program, GetParam().program) << text;
    // This has to stop the test on a mismatch, because the loop below indexes the vector without a
    // bounds check.
    ASSERT_EQ(s.values.size(), 17u) << text;
    for (const auto& [index, value] : GetParam().values) EXPECT_DOUBLE_EQ(s.values[index], value) << index;
}

// Together the cases fix the order of precedence: a preset fills all values, then each --set
// replaces one, the last for a name winning. In SetOverridesPreset, Trans is set to 0.1 and then
// 0.2, so index 0 holds 0.2 while index 6 keeps the preset's 1.0. A preset may be given by name or
// index, and names match in any letter case. The case names become test names, so they may hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Options, RenderSettings,
    ::testing::Values(
        SettingCase{"Defaults", {}, 0, {{0, 0.5}, {2, 0.3043}, {14, 0.33}}},
        SettingCase{"PresetByName", {"--preset", "Brutal Drum Smack"}, kBrutalDrumSmack,
                    {{0, 0.9}, {6, 1.0}, {13, 0.55}}},
        SettingCase{"PresetNameIgnoresCase", {"--preset", "bRUTAL drum SMACK"}, kBrutalDrumSmack, {{0, 0.9}}},
        SettingCase{"PresetByIndex", {"--preset", "29"}, 29, {{0, 0.58}, {10, 0.65}}},
        SettingCase{"SetByShortName", {"--set", "dry/wet=0.25", "--set", "TRANS=1"}, 0, {{10, 0.25}, {0, 1.0}}},
        SettingCase{"SetOverridesPreset", {"--preset", "8", "--set", "Trans=0.1", "--set", "Trans=0.2"},
                    kBrutalDrumSmack, {{0, 0.2}, {6, 1.0}}},
        SettingCase{"SetBounds", {"--set", "Width=0", "--set", "Drive=1"}, 0, {{16, 0.0}, {13, 1.0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTool, StateRoundTripsThroughFiles) {
    // Combines a preset with one changed value, so the file must carry both the program index and
    // an edit that the preset alone would not restore. 0.125 is exact in binary and in six
    // decimals, which allows an exact comparison.
    ASSERT_EQ(render({"--preset", "Snare Ghost Lift", "--set", "Sens=0.125", "--save-state", "a.txt"}).exitCode, 0);
    const RunResult again = render({"--state", "a.txt", "--save-state", "b.txt"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const std::string a = readFileBytes(dir / "a.txt");
    // Comparing the raw text also catches a change in formatting or in a value not checked by
    // index below.
    EXPECT_EQ(a, readFileBytes(dir / "b.txt"));
    EXPECT_EQ(parseState(a).program, 25);
    EXPECT_DOUBLE_EQ(parseState(a).values.at(15), 0.125);

    // A state file edited by hand (line end added) still loads, and --set still wins.
    writeFileBytes(dir / "edited.txt", a + "\n");
    ASSERT_EQ(render({"--state", "edited.txt", "--set", "Sens=0.75", "--save-state", "c.txt"}).exitCode, 0);
    const State c = parseState(readFileBytes(dir / "c.txt"));
    EXPECT_EQ(c.program, 25);
    EXPECT_DOUBLE_EQ(c.values.at(15), 0.75);
    // A parameter not named by --set must keep its loaded value, so the override touches index 15
    // alone.
    EXPECT_DOUBLE_EQ(c.values.at(7), parseState(a).values.at(7));
}

// Renders the same input twice, once from options and once from the state those options saved, and
// expects equal samples. A setting that affects the sound but was lost on saving or loading would
// show up here.
TEST_F(RenderTool, RenderingWithALoadedStateMatchesTheSameSettings) {
    const std::string in = input("in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2);
    ASSERT_EQ(render({in, dir / "direct.wav", "--preset", "Kick Beater Thump", "--set", "Sustain=0.25", "--save-state",
                      "s.txt"})
                  .exitCode,
              0);
    ASSERT_EQ(render({in, dir / "loaded.wav", "--state", "s.txt"}).exitCode, 0);
    EXPECT_TRUE(sameSamples(dir / "direct.wav", dir / "loaded.wav"));
    EXPECT_EQ(parseState(readFileBytes(dir / "s.txt")).program, 2);
}

// Lines of a --list section, from its heading to the next blank line.
std::vector<std::string> section(const std::string& listing, const std::string& heading) {
    std::istringstream in(listing);
    std::vector<std::string> lines;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside) {
            // The heading is matched by its start and is not itself collected. Blank lines before
            // it do not end the search, and a heading that is absent gives an empty result.
            inside = line.rfind(heading, 0) == 0;
        } else if (line.empty()) {
            break;
        } else {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST_F(RenderTool, ListShowsIdentityParametersAndPrograms) {
    const RunResult r = render({"--list"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* text : {"Korven Audio LLC", "KorvenTransientShaper", "KRVT", "3000"}) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    }
    const std::vector<std::string> params = section(r.out, "Parameters");
    // Fixes one row per parameter and guards the indexing below, since a short section would make
    // params[16] read out of range.
    ASSERT_EQ(params.size(), 17u) << r.out;
    EXPECT_NE(params[0].find("Trans"), std::string::npos);
    EXPECT_NE(params[2].find("40.0"), std::string::npos);  // Period's display text
    EXPECT_NE(params[2].find("ms"), std::string::npos);    // and its label
    EXPECT_NE(params[10].find("Dry/Wet"), std::string::npos);
    EXPECT_NE(params[16].find("Width"), std::string::npos);
    const std::vector<std::string> programs = section(r.out, "Programs");
    ASSERT_EQ(programs.size(), 30u) << r.out;
    EXPECT_NE(programs[0].find("Default Neutral"), std::string::npos);
    // Looks for number and name together, so the printed index must agree with the row's position.
    EXPECT_NE(programs[29].find("29  Master Micro-Punch"), std::string::npos) << programs[29];
}

TEST_F(RenderTool, ListShowsTheChosenSettings) {
    const RunResult r = render({"--list", "--preset", "Brutal Drum Smack", "--set", "Trans=0.25"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> params = section(r.out, "Parameters");
    ASSERT_EQ(params.size(), 17u);
    // Trans runs from -100 to +100, so 0.25 shows as 0.25 * 200 - 100 = -50.0.
    EXPECT_NE(params[0].find("-50.0"), std::string::npos) << params[0];
    // Comes from the preset, whose value at index 6 is 1.0; the --set for Trans must leave it
    // alone.
    EXPECT_NE(params[6].find("Brut4x"), std::string::npos) << params[6];
    EXPECT_NE(r.out.find("8 \"Brutal Drum Smack\""), std::string::npos);
}

TEST_F(RenderTool, LoadsThePlugInOfItsOwnBuildByDefault) {
    // Calls runProgram directly because render() would add --plugin and hide the lookup being
    // tested.
    const RunResult r = runProgram(KORVEN_RENDER_PATH, {"--list"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(section(r.out, "Programs").size(), 30u);
}

TEST_F(RenderTool, HelpDescribesTheOptions) {
    const RunResult r = render({"--help"});
    ASSERT_EQ(r.exitCode, 0);
    for (const char* text : {"Usage: korven-render", "--block", "--preset", "--set", "--state", "--save-state",
                             "--plot", "--stems", "--list", "--format", "FLAC", "pcm24"}) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace korven::rendertest
