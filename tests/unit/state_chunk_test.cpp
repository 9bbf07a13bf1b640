/*
 * Checks how an instance is saved and restored as text and as raw floats, and how it is described
 * in JSON. buildStateChunk writes a prefix, the program number and the values; loadStateChunk
 * reads them back into another instance or the same one. Six decimals can push a value across a
 * choice boundary, so several tests compare the displayed choice after a reload and not just the
 * number. SetUp is called again inside loops whose cases need a fresh instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "instance_fixture.h"
#include "model/parameters.h"
#include "model/presets.h"
#include "model/state_chunk.h"

namespace korven::testing {
namespace {

using StateChunkTest = InstanceTest;

// The prefix has 13 characters and "0:" adds 2. Each of the 17 values takes 9 with its comma, so
// the whole is 13 + 2 + 17 * 9 = 168 characters.
constexpr const char* kDefaultText =
    "KORVENTSI_V1:0:0.500000,0.500000,0.304300,0.000000,0.500000,0.000000,0.500000,0.500000,0.000000,"
    "1.000000,1.000000,0.000000,0.000000,0.000000,0.330000,0.500000,0.500000,";

bool load(PluginInstance& inst, const std::string& text) { return loadStateChunk(inst, text.data(), text.size()); }

TEST_F(StateChunkTest, DefaultsGiveTheKnownText) {
    const std::string text = buildStateChunk(*inst);
    EXPECT_EQ(text, kDefaultText);
    EXPECT_EQ(text.size(), 168u);
}

TEST_F(StateChunkTest, RoundTripRestoresValuesAndProgramWithoutLoadingIt) {
    setProgram(*inst, 12);
    // These two values differ from those of program 12, so a load that chose the program after
    // reading the values would overwrite them and fail.
    setParameter(*inst, kTrans, 0.123456789f);
    setParameter(*inst, kWidth, 1.0f / 3.0f);
    const std::string saved = buildStateChunk(*inst);

    PluginInstance other(nullptr);
    ASSERT_TRUE(load(other, saved));
    EXPECT_EQ(other.currentProgram, 12);
    // Six decimals leave an error of up to half a millionth, which is the tolerance here.
    for (int i = 0; i < kNumParams; ++i) EXPECT_NEAR(other.param(i), inst->param(i), 5e-7) << i;
    EXPECT_EQ(buildStateChunk(other), saved);
}

// The choice or switch a stored value selects, as the display shows it.
std::string shown(int index, float value) { return paramDisplay(index, value); }

// Plain rounding would write 0.49999997 as "0.500000", which reads back as On, so a switch gets
// "0.499999" instead. For Speed, 0.334448159 is already choice 1 but "0.334448" * 2.99 falls just
// under 1, so the text goes one step up.
TEST_F(StateChunkTest, SavedChoicesReloadAsTheSameChoice) {
    struct Case { int index; float value; const char* written; };
    const Case cases[] = {
        {kSpeed, 0.334448159f, "0.334449"}, {kSpeed, 0.668896317f, "0.668897"}, {kFocus, 0.501253128f, "0.501254"},
        {kSoftClip, 0.49999997f, "0.499999"}, {kBypass, 0.49999997f, "0.499999"},
        {kSpeed, 0.3344481f, "0.334448"},  // the text reads back as the same choice: written as ever
        {kTrans, 0.49999997f, "0.500000"},  // not a choice: written as ever
    };
    for (const Case& c : cases) {
        SetUp();
        setParameter(*inst, c.index, c.value);
        const std::string saved = buildStateChunk(*inst);
        EXPECT_NE(saved.find(c.written), std::string::npos) << saved;
        PluginInstance other(nullptr);
        ASSERT_TRUE(load(other, saved));
        if (c.index != kTrans) {
            EXPECT_EQ(shown(c.index, other.param(c.index)), shown(c.index, c.value)) << c.value;
        }
    }
}

TEST_F(StateChunkTest, ValuesAroundEveryChoiceBoundaryKeepTheirChoice) {
    // Every float within a few millionths of each boundary of every choice and switch.
    const int indices[] = {kSpeed, kMode, kAutoLink, kPunch, kFocus, kSoftClip, kBypass, kListen, kChar};
    PluginInstance other(nullptr);
    int boundaries = 0;
    for (const int index : indices) {
        for (int cell = 0; cell < 64; ++cell) {
            float below = cell / 64.0f, above = (cell + 1) / 64.0f;
            // A cell whose two ends show the same text holds no boundary. The boundaries lie much
            // further apart than 1/64, so a cell can't hide two of them.
            if (shown(index, below) == shown(index, above)) continue;
            while (std::nextafter(below, 2.0f) < above) {
                // Halving keeps the old choice at below and the new one at above until they are
                // neighbouring floats; above is then the first value of the new choice.
                const float middle = below + (above - below) / 2;
                (shown(index, middle) == shown(index, below) ? below : above) = middle;
            }
            ++boundaries;
            float v = above;
            // Walking 200 floats down and then testing 400 upwards covers both sides. Near 1/3 a
            // float step is about 0.00000003, so 200 of them span about six steps of the last
            // printed decimal.
            for (int step = 0; step < 200; ++step) v = std::nextafter(v, 0.0f);
            for (int step = 0; step < 400; ++step, v = std::nextafter(v, 2.0f)) {
                setParameter(*inst, index, v);
                ASSERT_TRUE(load(other, buildStateChunk(*inst)));
                ASSERT_EQ(shown(index, other.param(index)), shown(index, v)) << index << " " << v;
            }
        }
    }
    // Four parameters with three choices have two boundaries each, two with four choices have
    // three, and the three switches have one: 17 in all. The count proves that the search missed
    // none.
    EXPECT_EQ(boundaries, 4 * 2 + 2 * 3 + 3);
}

TEST_F(StateChunkTest, ReaderRules) {
    struct Case {
        std::string text;
        bool accepted;
        int program;                       // expected currentProgram afterwards (starts at 5)
        std::vector<float> leading;        // expected first parameters; the rest keep defaults
    };
    // An unusable program number (99, x or -1) keeps the current program, and the values after it
    // are still read. Numbers are limited to 0 to 1 and an unreadable field such as "abc" stores
    // 0, while a wrong or incomplete prefix refuses the text.
    const Case cases[] = {
        {"KORVENTSI_V1:3:", true, 3, {}},
        {"KORVENTSI_V1:99:0.1,0.2", true, 5, {0.1f, 0.2f}},
        {"KORVENTSI_V1:0:1.5,-2,abc,", true, 0, {1.0f, 0.0f, 0.0f}},
        {"KORVENTSI_V1:", true, 5, {}},
        {"KORVENTSI_V1:x:0.25", true, 5, {0.25f}},
        {"KORVENTSI_V1:-1:0.25", true, 5, {0.25f}},
        {"KORVENTSI_V1: 7", true, 7, {}},
        {"KORVENTSI_V0:0:0.5,", false, 5, {}},
        {"KORVENTSI_V1", false, 5, {}},
        {"", false, 5, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        // Starting at 5 lets a program that was kept be told from one that was read as 0.
        inst->currentProgram = 5;
        EXPECT_EQ(load(*inst, c.text), c.accepted) << c.text;
        EXPECT_EQ(inst->currentProgram, c.program) << c.text;
        for (int i = 0; i < kNumParams; ++i) {
            const float expected = i < static_cast<int>(c.leading.size()) ? c.leading[i] : kParamDefaults[i];
            EXPECT_FLOAT_EQ(param(i), expected) << c.text << " index " << i;
        }
    }
}

TEST_F(StateChunkTest, ReaderStopsAtNulAndAtSize) {
    std::string text = "KORVENTSI_V1:2:0.25,0.75";
    // Size cuts the second value to "0.7".
    ASSERT_TRUE(loadStateChunk(*inst, text.data(), text.size() - 1));
    EXPECT_FLOAT_EQ(param(1), 0.7f);
    // A NUL ends the text before the second value.
    std::string withNul = "KORVENTSI_V1:2:0.5,";
    // The NUL is added by itself because appending a literal would stop at it.
    withNul.push_back('\0');
    withNul += "0.9";
    ASSERT_TRUE(loadStateChunk(*inst, withNul.data(), withNul.size()));
    EXPECT_FLOAT_EQ(param(0), 0.5f);
    // The second value was never reached, so it still holds the 0.7 of the load before: values
    // absent from the text are not reset.
    EXPECT_FLOAT_EQ(param(1), 0.7f);
    // A NUL inside the prefix refuses the text.
    const char cut[] = "KORVENT\0SI_V1:0:0.1";
    // The size leaves out the literal's closing NUL but covers the one in the middle.
    EXPECT_FALSE(loadStateChunk(*inst, cut, sizeof cut - 1));
    EXPECT_FALSE(loadStateChunk(*inst, nullptr, 20));
}

// The three surplus values must be dropped, not written past the last parameter.
TEST_F(StateChunkTest, ValuesBeyondTheSeventeenthAreIgnored) {
    std::string text = "KORVENTSI_V1:0:";
    for (int i = 0; i < 20; ++i) text += "0.25,";
    ASSERT_TRUE(load(*inst, text));
    for (int i = 0; i < kNumParams; ++i) EXPECT_FLOAT_EQ(param(i), 0.25f);
}

TEST_F(StateChunkTest, RawFloatsAreClampedAndNeedSixtyEightBytes) {
    float raw[kNumParams];
    for (int i = 0; i < kNumParams; ++i) raw[i] = 0.25f;
    raw[0] = 2.0f;
    raw[1] = -1.0f;
    // 17 floats of 4 bytes make 68, so 67 bytes fall one short. The refusal stores nothing, not
    // even the values that are complete, and parameter 0 keeps its default 0.5.
    EXPECT_FALSE(loadRawState(*inst, raw, 67));
    EXPECT_FLOAT_EQ(param(0), 0.5f);
    ASSERT_TRUE(loadRawState(*inst, raw, 68));
    EXPECT_EQ(param(0), 1.0f);
    EXPECT_EQ(param(1), 0.0f);
    for (int i = 2; i < kNumParams; ++i) EXPECT_EQ(param(i), 0.25f);
}

// Numbers take their short form here, 0.3043 and not 0.304300 as in the chunk.
TEST_F(StateChunkTest, JsonSnapshot) {
    EXPECT_EQ(buildStateJson(*inst),
              "{\"plugin\":\"KorvenTransientShaper\",\"version\":\"3.0.0\",\"sampleRate\":44100,"
              "\"preset\":\"Default Neutral\",\"p0\":0.5,\"p1\":0.5,\"p2\":0.3043,\"p3\":0,\"p4\":0.5,\"p5\":0,"
              "\"p6\":0.5,\"p7\":0.5,\"p8\":0,\"p9\":1,\"p10\":1,\"p11\":0,\"p12\":0,\"p13\":0,\"p14\":0.33,"
              "\"p15\":0.5,\"p16\":0.5}");
    // The name holds a quote, a backslash, a newline and a control character, each of which JSON
    // allows in a string only in escaped form.
    inst->presets[0].name = "Say \"hi\"\\\n\x01";
    EXPECT_NE(buildStateJson(*inst).find("\"preset\":\"Say \\\"hi\\\"\\\\\\n\\u0001\""), std::string::npos);
    // 30 is one past the last program, so there is no name to look up and "Init" takes its place.
    inst->currentProgram = 30;
    EXPECT_NE(buildStateJson(*inst).find("\"preset\":\"Init\""), std::string::npos);
}

}  // namespace
}  // namespace korven::testing
