// Bad input: one line on stderr, exit code 2, and no output or temporary file left.
#include <filesystem>

#include "render_fixture.h"

namespace korven::rendertest {
namespace {

// One command line that must be refused. The name also becomes the test's name, so it may hold
// only letters and digits and must be unique in the list.
struct ErrorCase {
    const char* name;
    // Other words go to the tool unchanged, so a bare name such as folder.wav is looked up in the
    // scratch folder, where the tool runs.
    std::vector<std::string> args;  // "IN" is the good stereo input, "OUT" the output
    const char* mentions;           // a word the message must contain
};

// Test names in listings, instead of the bytes of the case.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class RenderErrors : public RenderTool, public ::testing::WithParamInterface<ErrorCase> {
protected:
    // Lays out what the cases name as existing, good or bad. It has to be finished before the test
    // lists the folder, or these files would count as leftovers.
    void SetUp() override {
        input("in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2);
        input("three.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3);
        writeFileBytes(dir / "notes.wav", "these are not samples, just words in a file\n");
        // These are the first seven characters of the state prefix KORVENTSI_V1: and nothing more,
        // so a file that starts right but breaks off has to be refused too.
        writeFileBytes(dir / "bogus.txt", "KORVENT");
        writeFileBytes(dir / "blocker", "a file where a folder should be");
        std::filesystem::create_directory(dir / "folder.wav");
    }
};

TEST_P(RenderErrors, FailCleanly) {
    std::vector<std::string> args;
    for (const std::string& a : GetParam().args) {
        args.push_back(a == "IN" ? dir / "in.wav" : a == "OUT" ? dir / "out.wav" : a);
    }
    // Taken after SetUp and before the run, so a difference afterwards comes from the tool.
    const std::vector<std::string> before = dir.names();
    const RunResult r = render(args);

    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.rfind("korven-render: ", 0), 0u) << r.err;
    // On an empty text find gives npos and size() - 1 wraps round to the same value, so the next
    // check would pass on silence. This one has to stop the test first.
    ASSERT_FALSE(r.err.empty());
    // The first line end must also be the last character, which proves both that there is one line
    // and that it is finished.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_NE(r.err.find(GetParam().mentions), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir.names(), before) << "a file was left behind";
    for (const char* sub : {"stems", "new"}) EXPECT_FALSE(fileExists(dir / sub)) << sub;
}

// Preset 30 is one past the end, since the programs run from 0 to 29. render() has already put a
// --plugin in front, so the two plug-in cases count on the later one winning.
INSTANTIATE_TEST_SUITE_P(
    BadInput, RenderErrors,
    ::testing::Values(
        ErrorCase{"MissingInput", {"nothing.wav", "OUT"}, "nothing.wav"},
        ErrorCase{"InputIsAFolder", {"folder.wav", "OUT"}, "folder"},
        ErrorCase{"NotAudio", {"notes.wav", "OUT"}, "not a supported audio file"},
        ErrorCase{"ThreeChannels", {"three.wav", "OUT"}, "3 channels"},
        ErrorCase{"UnknownPreset", {"IN", "OUT", "--preset", "Brutal Drum"}, "unknown preset"},
        ErrorCase{"PresetIndexOutOfRange", {"IN", "OUT", "--preset", "30"}, "unknown preset"},
        ErrorCase{"UnknownParameter", {"IN", "OUT", "--set", "Attack=0.5"}, "unknown parameter 'Attack'"},
        ErrorCase{"ValueAboveOne", {"IN", "OUT", "--set", "Trans=1.5"}, "out of 0..1"},
        ErrorCase{"ValueBelowZero", {"IN", "OUT", "--set", "Trans=-0.1"}, "out of 0..1"},
        ErrorCase{"ValueNotANumber", {"IN", "OUT", "--set", "Trans=loud"}, "not a number"},
        ErrorCase{"SetWithoutValue", {"IN", "OUT", "--set", "Trans"}, "NAME=VALUE"},
        ErrorCase{"FloatFlac", {"IN", "out.flac", "--format", "float"}, "FLAC"},
        ErrorCase{"UnknownFormat", {"IN", "OUT", "--format", "pcm8"}, "--format"},
        ErrorCase{"UnsupportedOutputType", {"IN", "out.mp3"}, ".mp3"},
        ErrorCase{"OutputFolderMissing", {"IN", "new/out.wav"}, "does not exist"},
        ErrorCase{"OutputIsAFolder", {"IN", "folder.wav"}, "folder"},
        ErrorCase{"StateOutputIsAFolder", {"--save-state", "folder.wav"}, "folder"},
        ErrorCase{"PlotFolderMissing", {"IN", "OUT", "--plot", "new/p.png"}, "does not exist"},
        ErrorCase{"BlockZero", {"IN", "OUT", "--block", "0"}, "--block"},
        ErrorCase{"BlockNotANumber", {"IN", "OUT", "--block", "12k"}, "--block"},
        ErrorCase{"UnknownOption", {"IN", "OUT", "--loud"}, "unknown option"},
        ErrorCase{"MissingOutput", {"IN"}, "missing output"},
        ErrorCase{"NoPlugin", {"IN", "OUT", "--plugin", "missing.so"}, "cannot load plug-in"},
        ErrorCase{"NotAPlugin", {"IN", "OUT", "--plugin", "notes.wav"}, "cannot load plug-in"},
        ErrorCase{"StateMissing", {"IN", "OUT", "--state", "gone.txt"}, "gone.txt"},
        ErrorCase{"StateNotAState", {"IN", "OUT", "--state", "bogus.txt"}, "not a Korven state"},
        ErrorCase{"PresetAndState", {"IN", "OUT", "--preset", "1", "--state", "bogus.txt"}, "--state"},
        // Found only after the output was opened: its temporary must go again.
        ErrorCase{"StemsFolderIsAFile", {"IN", "OUT", "--stems", "blocker"}, "blocker"},
        ErrorCase{"StemsUnderAFile", {"IN", "OUT", "--stems", "blocker/stems"}, "blocker"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTool, FailedRunKeepsAnEarlierOutput) {
    const std::string in = input("in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2);
    // The old content is plain text, so a run that opened the output in place would change it even
    // without writing a sample.
    writeFileBytes(dir / "out.wav", "the previous take");
    const RunResult r = render({in, dir / "out.wav", "--set", "Nope=1"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(readFileBytes(dir / "out.wav"), "the previous take");
}

}  // namespace
}  // namespace korven::rendertest
