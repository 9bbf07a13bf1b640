// The settings reader: private-profile rules (through GetPrivateProfileString on Windows,
// our reader on Linux, on the same files), capacities, and the per-user settings file.
#include <gtest/gtest.h>

#include <string>

#include "platform/ini_text.h"
#include "platform/private_profile.h"
#include "platform/settings.h"
#include "update_test_support.h"

namespace {

using korven::updatetest::TempFolder;
using korven::updatetest::UserDataFolder;
using korven::updatetest::writeBytes;
namespace platform = korven::platform;

// Checks the settings reader at three levels: values read from a file at a given path, the
// portable parser on plain strings, and the calls that find settings.ini in the per-user folder by
// themselves. The text rules are a table of named cases, each written to a new file and read back.
// The later tests use a fixture whose UserDataFolder stands in for the per-user folder while the
// test runs. At each level a missing file, section or key is an ordinary result, not an error.
struct TextCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    std::string expected;
};

// Makes a failing case show its name instead of the bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class ProfileText : public testing::TestWithParam<TextCase> {};

TEST_P(ProfileText, ReadsAsThePrivateProfileRulesSay) {
    const TextCase& c = GetParam();
    TempFolder dir;
    const std::string path = dir.file("case.ini");
    writeBytes(path, c.file);
    // 512 is more than any value in the table needs, so cutting plays no part here.
    EXPECT_EQ(platform::readProfileText(path, c.section, c.key, 512), c.expected);
}

// Section and key names match in any case. Blanks around the value go first, then one pair of
// matching quotes, so blanks inside the quotes survive: =  " in quotes "  gives the text with a
// blank at both ends. Two quotes on each side leave one on each side, and unmatched quotes stay.
// The first equals sign splits the line, so a=b is a whole value.
const TextCase kTextCases[] = {
    {"plain", "[Updates]\nTunnelUrl=https://a.example/r\n", "Updates", "TunnelUrl", "https://a.example/r"},
    {"names_in_other_case", "[updates]\ntunnelurl=x\n", "Updates", "TunnelUrl", "x"},
    {"upper_case_names", "[UPDATES]\nTUNNELURL=x\n", "Updates", "TunnelUrl", "x"},
    {"blanks_around", "[ Updates ]\n  TunnelUrl  =   spaced value \t\n", "Updates", "TunnelUrl", "spaced value"},
    {"double_quotes", "[Updates]\nTunnelUrl=\"https://q.example\"\n", "Updates", "TunnelUrl", "https://q.example"},
    {"single_quotes", "[Updates]\nTunnelUrl='https://q.example'\n", "Updates", "TunnelUrl", "https://q.example"},
    {"blanks_and_quotes", "[Updates]\nTunnelUrl =  \" in quotes \"  \n", "Updates", "TunnelUrl", " in quotes "},
    {"unmatched_quotes_stay", "[Updates]\nTunnelUrl=\"half'\n", "Updates", "TunnelUrl", "\"half'"},
    {"only_one_pair_stripped", "[Updates]\nTunnelUrl=\"\"x\"\"\n", "Updates", "TunnelUrl", "\"x\""},
    {"equals_in_value", "[Updates]\nTunnelUrl=a=b\n", "Updates", "TunnelUrl", "a=b"},
    {"crlf_lines", "[Updates]\r\nVstDir=C:\\Plugins\r\nTunnelUrl=t\r\n", "Updates", "VstDir", "C:\\Plugins"},
    {"empty_value", "[Updates]\nTunnelUrl=\n", "Updates", "TunnelUrl", ""},
    {"missing_key", "[Updates]\nOther=1\n", "Updates", "TunnelUrl", ""},
    {"missing_section", "[Feedback]\nTunnelUrl=x\n", "Updates", "TunnelUrl", ""},
    {"key_of_next_section_not_taken", "[Updates]\nA=1\n[Feedback]\nTunnelUrl=x\n", "Updates", "TunnelUrl", ""},
    {"second_section", "[Updates]\nTunnelUrl=u\n[Feedback]\nRelayUrl=r\n", "Feedback", "RelayUrl", "r"},
    {"first_key_wins", "[Updates]\nTunnelUrl=one\nTunnelUrl=two\n", "Updates", "TunnelUrl", "one"},
    {"no_final_line_end", "[Updates]\nTunnelUrl=last", "Updates", "TunnelUrl", "last"},
};

// gtest needs these names to be distinct and free of blanks and punctuation other than the
// underscore.
INSTANTIATE_TEST_SUITE_P(Rules, ProfileText, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(ProfileText, MissingFileReadsEmpty) {
    TempFolder dir;
    EXPECT_EQ(platform::readProfileText(dir.file("none.ini"), "Updates", "TunnelUrl", 512), "");
}

TEST(ProfileText, LongValuesAreCutToCapacityLessOne) {
    TempFolder dir;
    const std::string path = dir.file("long.ini");
    // The letter changes at 150, so the comparison also shows that the start of the value is kept:
    // 259 characters are 150 a's and 109 b's, 511 are 150 and 361.
    const std::string longValue = std::string(150, 'a') + std::string(450, 'b');
    writeBytes(path, "[Updates]\nVstDir=" + longValue + "\nTunnelUrl=" + longValue + "\n");
    // A capacity counts the closing zero, as it does for GetPrivateProfileString, hence one
    // character less than its value.
    EXPECT_EQ(platform::readProfileText(path, "Updates", "VstDir", platform::kFolderSettingCapacity),
              longValue.substr(0, 259));
    EXPECT_EQ(platform::readProfileText(path, "Updates", "TunnelUrl", platform::kUrlSettingCapacity),
              longValue.substr(0, 511));
}

struct IntCase {
    const char* value;  // nullptr: no such key
    int expected;
};

TEST(ProfileInt, DecimalOrDefault) {
    // An absent key and an empty value both give the default, 77, but text that does not start
    // with a number gives 0. Reading stops at the first character that is not a digit, so "12abc"
    // is 12.
    const IntCase cases[] = {
        {nullptr, 77}, {"", 77}, {"0", 0}, {"1", 1}, {"42", 42}, {"  -3", -3}, {"12abc", 12}, {"abc", 0},
    };
    TempFolder dir;
    const std::string path = dir.file("int.ini");
    for (const IntCase& c : cases) {
        // In the absent case the section is still written, so it is the key alone that is missing.
        writeBytes(path, c.value == nullptr ? std::string("[Updates]\nOther=5\n")
                                            : "[Updates]\nAutoCheck=" + std::string(c.value) + "\n");
        // Asked for in lower case on purpose, as names must match in any case for numbers too.
        EXPECT_EQ(platform::readProfileInt(path, "updates", "autocheck", 77), c.expected)
            << (c.value == nullptr ? "(absent)" : c.value);
    }
    EXPECT_EQ(platform::readProfileInt(dir.file("none.ini"), "Updates", "AutoCheck", 9), 9);
}

// The portable rules on their own, for what a written file cannot show.
TEST(IniText, ByteOrderMarkAndLoneCarriageReturns) {
    // The mark has to be skipped, or the first line would not start with a bracket and the section
    // would be lost. The "?" keeps a key that was not found apart from one with an empty value.
    EXPECT_EQ(platform::findIniValue("\xEF\xBB\xBF[Updates]\nVstDir=d\n", "Updates", "VstDir").value_or("?"), "d");
    // A carriage return ends a line without a line feed; otherwise the value would run on into
    // X=1.
    EXPECT_EQ(platform::findIniValue("[Updates]\rVstDir=d\rX=1", "Updates", "VstDir").value_or("?"), "d");
    // A key above the first header belongs to no section.
    EXPECT_FALSE(platform::findIniValue("VstDir=outside\n[Updates]\n", "Updates", "VstDir").has_value());
    // A key without an equals sign is present with an empty value, unlike the case above, which
    // has none.
    EXPECT_EQ(platform::findIniValue("[Updates]\nVstDir\n", "Updates", "VstDir").value_or("?"), "");
}

class SettingsFile : public testing::Test {
protected:
    // Built anew for each test, so settings.ini does not exist until the test writes it.
    UserDataFolder folder;
};

TEST_F(SettingsFile, LivesInThePerUserDataFolder) {
    EXPECT_EQ(platform::perUserDataFolder(), folder.path());
    EXPECT_EQ(platform::settingsFilePath(), folder.file("settings.ini"));
}

TEST_F(SettingsFile, NoFileMeansDefaults) {
    EXPECT_EQ(platform::ReadSettingText("Updates", "TunnelUrl", platform::kUrlSettingCapacity), "");
    EXPECT_EQ(platform::ReadSettingText("Feedback", "RelayUrl", platform::kUrlSettingCapacity), "");
    EXPECT_EQ(platform::ReadSettingInt("Updates", "AutoCheck", 1), 1);
}

TEST_F(SettingsFile, EditsTakeEffectAtTheNextRead) {
    // Both sections go through the same reader: the second is written in lower case and asked for
    // in mixed case, and the colon and port in its value come through intact.
    writeBytes(folder.file("settings.ini"), "[Updates]\nTunnelUrl = \"https://one.example\"\n"
                                            "[feedback]\nrelayurl=https://relay.example:8443/x\n");
    EXPECT_EQ(platform::ReadSettingText("Updates", "TunnelUrl", platform::kUrlSettingCapacity), "https://one.example");
    EXPECT_EQ(platform::ReadSettingText("Feedback", "RelayUrl", platform::kUrlSettingCapacity),
              "https://relay.example:8443/x");
    // This replaces the whole file. The new value at the next read shows that nothing is kept from
    // the first one, and AutoCheck is 0 where the default passed is 1, so that 0 comes from the
    // file.
    writeBytes(folder.file("settings.ini"), "[Updates]\nTunnelUrl=https://two.example\nAutoCheck=0\n");
    EXPECT_EQ(platform::ReadSettingText("Updates", "TunnelUrl", platform::kUrlSettingCapacity), "https://two.example");
    EXPECT_EQ(platform::ReadSettingInt("Updates", "AutoCheck", 1), 0);
}

TEST_F(SettingsFile, UnknownAppDataFolderMeansDefaults) {
    // A false result means that the folder cannot be hidden on this platform, and then there is
    // nothing to test.
    if (!folder.hideAppDataFolder()) GTEST_SKIP() << "the shell folder of a Wine prefix always exists";
    // The file exists and holds values other than the defaults, so getting the defaults back shows
    // that it was not read.
    writeBytes(folder.file("settings.ini"), "[Updates]\nTunnelUrl=x\nAutoCheck=0\n");
    EXPECT_EQ(platform::perUserDataFolder(), "");
    EXPECT_EQ(platform::ReadSettingText("Updates", "TunnelUrl", platform::kUrlSettingCapacity), "");
    EXPECT_EQ(platform::ReadSettingInt("Updates", "AutoCheck", 5), 5);
}

}  // namespace
