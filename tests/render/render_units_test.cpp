// --set in the units the editor shows, and where the tool finds the plug-in by itself.
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "render_fixture.h"

namespace korven::rendertest {
namespace {

// One value typed in display units, with both forms it must come back in: the normalised number in
// the state and the text in the listing.
struct UnitCase {
    const char* name;
    const char* setting;   // NAME=TEXT as the user types it
    int index;
    double saved;          // the value in the saved state (six decimals)
    const char* display;   // what --list then shows for it
};

void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.name; }

class RenderUnits : public RenderTool, public ::testing::WithParamInterface<UnitCase> {};

// The --list line of a parameter, by index.
std::string parameterLine(const std::string& listing, int index) {
    std::istringstream in(listing);
    std::string line;
    char prefix[8];
    // The number is padded to two places, so index 1 gives "   1  " and cannot match the row of
    // index 10, "  10  ".
    std::snprintf(prefix, sizeof prefix, "  %2d  ", index);
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) return line;
    }
    // An empty line makes the caller's search for the display text fail, so a missing row is
    // reported as a failure.
    return "";
}

TEST_P(RenderUnits, StoreWhatTheEditorShows) {
    const UnitCase& c = GetParam();
    const RunResult r = render({"--list", "--set", c.setting, "--save-state", "state.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const State s = parseState(readFileBytes(dir / "state.txt"));
    ASSERT_EQ(s.values.size(), 17u);
    // The state keeps six decimals, so 20/115 = 0.17391304... comes back as 0.173913, and an exact
    // comparison would fail.
    EXPECT_NEAR(s.values[c.index], c.saved, 1e-6);
    const std::string line = parameterLine(r.out, c.index);
    // The spaces on both sides make it match a whole word: "25.0" is not found inside "125.0".
    EXPECT_NE(line.find(std::string(" ") + c.display + " "), std::string::npos) << line;
}

// Saved values are (typed - lowest) / (highest - lowest). Period runs from 5 to 120 ms, so 25ms
// gives 20/115; OutGain runs from -18 to +18 dB, so -3dB gives 15/36; Trans at +40% gives 140/200
// = 0.7. Choices are spread evenly from 0 to 1: the third of four, SnrMid, is 2/3. A number
// without a unit is taken as already normalised, so Trans=0.25 means -50.0 on display.
INSTANTIATE_TEST_SUITE_P(
    Set, RenderUnits,
    ::testing::Values(
        UnitCase{"PercentWithSign", "Trans=+40%", 0, 0.7, "+40.0"},
        UnitCase{"PercentLowest", "Sustain=-100%", 7, 0.0, "-100.0"},
        UnitCase{"Milliseconds", "Period=25ms", 2, 20.0 / 115.0, "25.0"},
        UnitCase{"MillisecondsWithSpace", "Period=120 ms", 2, 1.0, "120.0"},
        UnitCase{"Decibels", "OutGain=-3dB", 4, 15.0 / 36.0, "-3.0"},
        UnitCase{"DecibelsAnyCase", "outgain=+4.5DB", 4, 22.5 / 36.0, "+4.5"},
        UnitCase{"PercentOfTwoHundred", "Width=150%", 16, 0.75, "150%"},
        UnitCase{"PercentOfHundred", "Dry/Wet=35%", 10, 0.35, "35%"},
        UnitCase{"FirstChoice", "Speed=Fast", 1, 0.0, "Fast"},
        UnitCase{"MiddleChoice", "Speed=Med", 1, 0.5, "Med"},
        UnitCase{"LastChoiceAnyCase", "Speed=slow", 1, 1.0, "Slow"},
        UnitCase{"FourWayChoice", "Focus=SnrMid", 8, 2.0 / 3.0, "SnrMid"},
        UnitCase{"SwitchOff", "SoftClp=Off", 9, 0.0, "Off"},
        UnitCase{"SwitchOn", "Bypass=Bypass", 11, 1.0, "Bypass"},
        UnitCase{"BareNumberIsNormalised", "Trans=0.25", 0, 0.25, "-50.0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    const char* setting;
    const char* mentions;  // the allowed range or choices
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RenderUnitsRefused : public RenderTool, public ::testing::WithParamInterface<RefusedCase> {};

// A refused setting must end the run before anything is listed: exit code 2, nothing on standard
// output, and one line of error text that tells the user what would be accepted.
TEST_P(RenderUnitsRefused, NameWhatIsAllowed) {
    const RunResult r = render({"--list", "--set", GetParam().setting});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("korven-render: ", 0), 0u) << r.err;
    // The first line break must be the last character. Empty text would satisfy this too, with
    // npos on both sides, so the prefix check above is needed with it.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_NE(r.err.find(GetParam().mentions), std::string::npos) << r.err;
}

// Covers values outside the range on either side, a unit belonging to another kind of parameter,
// text that is no number, and unknown choices. Period=25dB has a number within range, so only its
// unit can cause the refusal.
INSTANTIATE_TEST_SUITE_P(
    Set, RenderUnitsRefused,
    ::testing::Values(
        RefusedCase{"PercentAbove", "Trans=+140%", "-100.0% to +100.0%"},
        RefusedCase{"MillisecondsBelow", "Period=2ms", "5.0ms to 120.0ms"},
        RefusedCase{"DecibelsAbove", "OutGain=+18.5dB", "-18.0dB to +18.0dB"},
        RefusedCase{"PercentBelowZero", "Width=-5%", "0% to 200%"},
        RefusedCase{"WrongUnit", "Period=25dB", "5.0ms to 120.0ms"},
        RefusedCase{"NotANumber", "OutGain=loud", "not a number"},
        RefusedCase{"UnknownChoice", "Speed=Turbo", "Fast, Med, Slow"},
        RefusedCase{"UnitOnAChoice", "Char=40%", "Clean, Tape, Tube, Clip"},
        RefusedCase{"UnknownSwitchState", "SoftClp=maybe", "Off, On"}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy of the tool alone in a folder, run without --plugin.
class RenderPluginLookup : public RenderTool {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "bin");
        // The copy has no plug-in beside it, so each test decides what the lookup can find.
        std::filesystem::copy_file(KORVEN_RENDER_PATH, tool);
    }
    RunResult run(const std::vector<std::string>& args) const { return runProgram(tool, args, dir.path()); }
    void placePlugin(const std::string& folder) const {
        std::filesystem::create_directories(folder);
        // copy_file fails when the target exists, so a test must remove the plug-in before placing
        // it in the same folder again.
        std::filesystem::copy_file(KORVEN_PLUGIN_PATH, folder + "/KorvenTransientShaper.so");
    }
    // Initialised from dir, which is a base class member and therefore already built; SetUp then
    // copies to this path.
    const std::string tool = dir / "bin/korven-render";
    const std::string home = dir / ".home";  // the HOME the runner gives the tool
};

TEST_F(RenderPluginLookup, FindsThePluginBesideItselfOrInTheUsersVstFolder) {
    for (const std::string& folder : {dir / "bin", home + "/.vst"}) {
        placePlugin(folder);
        const RunResult r = run({"--list"});
        EXPECT_EQ(r.exitCode, 0) << folder << ": " << r.err;
        EXPECT_NE(r.out.find("KorvenTransientShaper"), std::string::npos) << folder;
        // Without this the second pass would still find the plug-in beside the tool and prove
        // nothing about the .vst folder.
        std::filesystem::remove(folder + "/KorvenTransientShaper.so");
    }
}

TEST_F(RenderPluginLookup, WithoutAPluginNamesWhereItLooked) {
    const RunResult r = run({"--list"});
    EXPECT_EQ(r.exitCode, 2);
    for (const char* place : {"beside korven-render", "VST_PATH", "~/.vst", "--plugin"}) {
        EXPECT_NE(r.err.find(place), std::string::npos) << place << ": " << r.err;
    }
}

TEST_F(RenderPluginLookup, SkipsAFolderOtherUsersCanWrite) {
    placePlugin(home + "/.vst");
    // Set explicitly because the process umask usually strips write access for others when a
    // folder is created.
    ASSERT_EQ(chmod((home + "/.vst").c_str(), 0777), 0);
    const RunResult r = run({"--list"});
    // The only plug-in placed is in the open folder, so exit code 2 shows that it was passed over,
    // and the message must say why.
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_NE(r.err.find("other users"), std::string::npos) << r.err;
}

TEST_F(RenderPluginLookup, HelpNamesNoFolderOfTheBuildMachine) {
    const RunResult r = run({"--help"});
    ASSERT_EQ(r.exitCode, 0);
    // The plug-in path is compiled into this test, so its parent is the build folder that must not
    // leak into the help text.
    const std::string buildFolder = std::filesystem::path(KORVEN_PLUGIN_PATH).parent_path().string();
    EXPECT_EQ(r.out.find(buildFolder), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("beside korven-render"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace korven::rendertest
