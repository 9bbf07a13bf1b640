// The dispatcher's opcode table and the parameter entries, driven through the shipped
// binary's record exactly as a host would.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support/loaded_plugin.h"

namespace korven::testhost {
namespace {

// Each test gets its own instance of the binary, which is loaded once per program; the helpers and
// dispatch work through the entries of its record. Tests that carry a chunk across create a second
// instance and close it themselves. State builds up within a test, so the order of its lines
// matters: later checks rest on earlier stores and on rejected calls having changed nothing. The
// record of host calls is shared by all instances.
class HostOpcodes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shippedPlugin().loaded()) << KORVEN_PLUGIN_PATH;
        // Cleared before create, so a call to the host made while the instance is built also
        // counts against the tests that expect an empty record.
        hostCalls().clear();
        e = shippedPlugin().create();
        ASSERT_NE(e, nullptr);
    }
    void TearDown() override {
        // effClose sets object to null, so an instance the test has already closed is not closed
        // twice.
        if (e && e->object) dispatch(e, vst::effClose);
    }
    std::string text(int32_t opcode, int32_t index = 0) {
        char buffer[256];
        // The filler makes an untouched buffer visible: an expected empty string holds only if the
        // plug-in wrote a NUL at the first byte.
        std::memset(buffer, 'x', sizeof buffer);
        dispatch(e, opcode, index, 0, buffer);
        return std::string(buffer);
    }
    float get(int32_t index) { return e->getParameter(e, index); }
    void set(int32_t index, float v) { e->setParameter(e, index, v); }
    std::string chunk() {
        void* data = nullptr;
        const intptr_t size = dispatch(e, vst::effGetChunk, 0, 0, &data);
        return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
    }

    vst::AEffect* e = nullptr;
};

TEST_F(HostOpcodes, FixedAnswers) {
    struct Case { int32_t opcode; intptr_t result; };
    // Sent in this order to one instance, each with index 0, value 0 and a null pointer, so
    // effMainsChanged is a suspend here and effCanBeAutomated asks about parameter 0.
    const Case cases[] = {
        {vst::effOpen, 1},        {vst::effGetProgram, 0}, {vst::effGetVendorVersion, 3000}, {vst::effEditKey, 1},
        {vst::effEditIdle, 1},    {vst::effSetBlockSize, 1}, {vst::effGetVu, 0}, {vst::effMainsChanged, 0},
        {vst::effEditDraw, 0},    {vst::effEditMouse, 0},  {vst::effEditTop, 0},  {vst::effEditSleep, 0},
        {vst::effIdentify, 0},    {vst::effProcessEvents, 0}, {vst::effCanBeAutomated, 1},
        {vst::effString2Parameter, 0}, {vst::effGetPlugCategory, 1}, {vst::effSetBypass, 0},
        {vst::effGetEffectName, 0}, {vst::effVendorSpecific, 0}, {vst::effGetTailSize, 0},
        {vst::effGetParameterProperties, 0}, {vst::effGetVstVersion, 2400}, {vst::effEditKeyUp, 0},
        {vst::effStartProcess, 0}, {vst::effStopProcess, 0}, {61, 0}, {1000, 0}, {-1, 0}, {-100, 0},
        {vst::effEditClose, 1},   {vst::effEditKeyDown, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(dispatch(e, c.opcode), c.result) << "opcode " << c.opcode;
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(HostOpcodes, IdentityStrings) {
    EXPECT_EQ(text(vst::effGetVendorString), "Korven Audio LLC");
    EXPECT_EQ(text(vst::effGetProductString), "KorvenTransientShaper");
    for (int32_t opcode : {vst::effGetVendorString, vst::effGetProductString, vst::effCanDo, vst::effGetChunk,
                           vst::effSetChunk}) {
        // 100 is more than the 68 bytes the raw chunk form needs, so for effSetChunk it is the
        // null pointer, not the size, that leads to 0.
        EXPECT_EQ(dispatch(e, opcode, 0, 100, nullptr), 0) << opcode;
    }
}

TEST_F(HostOpcodes, CanDo) {
    for (const char* yes : {"receiveVstTimeInfo", "conformsToWindowRules", "bypass"}) {
        EXPECT_EQ(dispatch(e, vst::effCanDo, 0, 0, const_cast<char*>(yes)), 1) << yes;
    }
    for (const char* no : {"", "bypas", "bypass ", "Bypass", "sendVstEvents", "receiveVstMidiEvent"}) {
        EXPECT_EQ(dispatch(e, vst::effCanDo, 0, 0, const_cast<char*>(no)), 0) << no;
    }
}

TEST_F(HostOpcodes, ParameterTextsAreCutAndTerminated) {
    EXPECT_EQ(text(vst::effGetParamName, 5), "AutoLnk");
    EXPECT_EQ(text(vst::effGetParamName, 99), "Unknown");
    EXPECT_EQ(text(vst::effGetParamLabel, 2), "ms");
    EXPECT_EQ(text(vst::effGetParamLabel, 4), "dB");
    EXPECT_EQ(text(vst::effGetParamLabel, 1), "");
    EXPECT_EQ(text(vst::effGetParamLabel, 99), "");
    EXPECT_EQ(text(vst::effGetParamDisplay, 2), "40.0");
    EXPECT_EQ(text(vst::effGetParamDisplay, -1), "0.0");
    set(0, 0.0f);
    EXPECT_EQ(text(vst::effGetParamDisplay, 0), "-100.0");
    for (int32_t opcode : {vst::effGetParamName, vst::effGetParamLabel, vst::effGetParamDisplay}) {
        // Covers the 17 parameters and one index beyond either end. Seven characters plus the NUL
        // fill the eight bytes VST 2.4 gives these texts.
        for (int32_t index = -1; index <= 17; ++index) EXPECT_LE(text(opcode, index).size(), 7u);
        EXPECT_EQ(dispatch(e, opcode, 0, 0, nullptr), 1);
    }
}

TEST_F(HostOpcodes, ParameterEntries) {
    for (int32_t index : {-1, 17, 1000}) EXPECT_EQ(get(index), 0.0f);
    set(0, 1.7f);
    EXPECT_EQ(get(0), 1.0f);
    set(0, -0.2f);
    EXPECT_EQ(get(0), 0.0f);
    set(0, std::nanf(""));
    // The store before left 0.0, so 1.0 shows that NaN is not ignored but ends at the upper bound.
    EXPECT_EQ(get(0), 1.0f);
    set(17, 0.5f);
    set(-1, 0.5f);
    EXPECT_EQ(get(16), 0.5f);
    EXPECT_TRUE(hostCalls().empty()) << "host stores are not echoed back";
}

TEST_F(HostOpcodes, Programs) {
    EXPECT_EQ(text(vst::effGetProgramNameIndexed, 29), "Master Micro-Punch");
    char untouched[32] = "keep";
    // An index out of range is answered with 1 all the same; only the unchanged buffer tells that
    // no name was written.
    EXPECT_EQ(dispatch(e, vst::effGetProgramNameIndexed, 30, 0, untouched), 1);
    EXPECT_EQ(dispatch(e, vst::effGetProgramNameIndexed, -1, 0, untouched), 1);
    EXPECT_STREQ(untouched, "keep");

    EXPECT_EQ(dispatch(e, vst::effSetProgram, 0, 8), 1);
    EXPECT_EQ(dispatch(e, vst::effGetProgram), 8);
    EXPECT_EQ(text(vst::effGetProgramName), "Brutal Drum Smack");
    EXPECT_FLOAT_EQ(get(0), 0.9f);
    // The low 32 bits of the last value are 1, a valid program. It must be ignored like -1 and 30,
    // so the range check has to come before any narrowing to 32 bits.
    for (intptr_t outside : {intptr_t{-1}, intptr_t{30}, (intptr_t{1} << 32) + 1}) {
        EXPECT_EQ(dispatch(e, vst::effSetProgram, 0, outside), 1);
        EXPECT_EQ(dispatch(e, vst::effGetProgram), 8);
        EXPECT_FLOAT_EQ(get(0), 0.9f);
    }

    const std::string longName(40, 'K');
    EXPECT_EQ(dispatch(e, vst::effSetProgramName, 0, 0, const_cast<char*>(longName.c_str())), 1);
    // 40 characters are cut to 23, which with the NUL makes 24 bytes. The rename goes to the
    // current program, so index 8 shows it as well.
    EXPECT_EQ(text(vst::effGetProgramName), std::string(23, 'K'));
    EXPECT_EQ(text(vst::effGetProgramNameIndexed, 8), std::string(23, 'K'));
    EXPECT_EQ(dispatch(e, vst::effSetProgramName, 0, 0, nullptr), 1);
    EXPECT_EQ(dispatch(e, vst::effGetProgramName, 0, 0, nullptr), 1);
    EXPECT_TRUE(hostCalls().empty());
}

// A chunk carries the program number and the parameter values but no names: the second instance
// takes over program 1 and parameter 3, yet shows the built-in name.
TEST_F(HostOpcodes, ProgramNamesLiveOnlyInTheInstance) {
    dispatch(e, vst::effSetProgram, 0, 1);
    dispatch(e, vst::effSetProgramName, 0, 0, const_cast<char*>("My Kick"));
    set(3, 1.0f);
    const std::string saved = chunk();
    vst::AEffect* other = shippedPlugin().create();
    EXPECT_EQ(dispatch(other, vst::effSetChunk, 0, static_cast<intptr_t>(saved.size()), const_cast<char*>(saved.data())), 1);
    EXPECT_EQ(dispatch(other, vst::effGetProgram), 1);
    EXPECT_EQ(other->getParameter(other, 3), 1.0f);
    char name[32];
    dispatch(other, vst::effGetProgramName, 0, 0, name);
    EXPECT_STREQ(name, "Kick Punch Sub");
    dispatch(e, vst::effGetProgramName, 0, 0, name);
    EXPECT_STREQ(name, "My Kick");
    dispatch(other, vst::effClose);
}

TEST_F(HostOpcodes, ChunkRoundTripWithoutTerminator) {
    const std::string defaults = chunk();
    // 15 bytes of "KORVENTSI_V1:0:" plus 17 values of 9 bytes each, such as "0.500000,", make 168.
    // A two-digit program number adds one byte.
    EXPECT_EQ(defaults.size(), 168u);
    EXPECT_EQ(defaults.rfind("KORVENTSI_V1:0:0.500000,", 0), 0u);
    dispatch(e, vst::effSetProgram, 0, 14);
    set(0, 0.333333f);
    const std::string saved = chunk();
    std::vector<char> exact(saved.begin(), saved.end());  // no NUL after the reported bytes

    vst::AEffect* other = shippedPlugin().create();
    ASSERT_EQ(dispatch(other, vst::effSetChunk, 0, static_cast<intptr_t>(exact.size()), exact.data()), 1);
    EXPECT_EQ(dispatch(other, vst::effGetProgram), 14);
    // Rounding to six decimals is off by at most half of 0.000001, hence the tolerance of 5e-7.
    for (int32_t i = 0; i < 17; ++i) EXPECT_NEAR(other->getParameter(other, i), get(i), 5e-7) << i;
    dispatch(other, vst::effClose);
}

TEST_F(HostOpcodes, ChunkForms) {
    float raw[17];
    for (float& v : raw) v = 0.25f;
    raw[0] = 2.0f;
    raw[1] = -1.0f;
    // The raw form is 17 floats of 4 bytes, 68 in all. One byte less is refused, and parameter 0
    // keeps its default of 0.5 instead of taking the 2.0.
    EXPECT_EQ(dispatch(e, vst::effSetChunk, 0, 67, raw), 0);
    EXPECT_EQ(get(0), 0.5f);
    EXPECT_EQ(dispatch(e, vst::effSetChunk, 0, 68, raw), 1);
    EXPECT_EQ(get(0), 1.0f);
    EXPECT_EQ(get(1), 0.0f);
    EXPECT_EQ(get(2), 0.25f);

    std::string v0 = "KORVENTSI_V0:0:0.5";  // 18 bytes plus its NUL: 19
    EXPECT_EQ(dispatch(e, vst::effSetChunk, 0, 19, v0.data()), 0);
    EXPECT_EQ(dispatch(e, vst::effSetChunk, 0, 0, raw), 0);
    EXPECT_EQ(dispatch(e, vst::effSetChunk, 0, -5, raw), 0);
    EXPECT_EQ(get(2), 0.25f);
    EXPECT_TRUE(hostCalls().empty()) << "neither chunk form notifies the host";
}

TEST_F(HostOpcodes, EditorRectBeforeAnyOpening) {
    vst::ERect* rect = nullptr;
    EXPECT_EQ(dispatch(e, vst::effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 700);
    EXPECT_EQ(rect->right, 1140);
    EXPECT_EQ(dispatch(e, vst::effEditGetRect, 0, 0, nullptr), 1);
}

TEST_F(HostOpcodes, SampleRateOpcodeAnswersOne) {
    EXPECT_EQ(dispatch(e, vst::effSetSampleRate, 0, 0, nullptr, 48000.0f), 1);
    EXPECT_EQ(dispatch(e, vst::effSetSampleRate, 0, 0, nullptr, 0.0f), 1);
}

TEST_F(HostOpcodes, ClosedRecordAnswersNothing) {
    EXPECT_EQ(dispatch(e, vst::effClose), 1);
    // The record itself must stay readable after effClose, with its links to the instance cleared.
    // From here on its entries must return 0 or do nothing.
    EXPECT_EQ(e->object, nullptr);
    EXPECT_EQ(e->user, nullptr);
    EXPECT_EQ(dispatch(e, vst::effGetVendorVersion), 0);
    EXPECT_EQ(e->getParameter(e, 0), 0.0f);
    e->setParameter(e, 0, 0.3f);
    float in[4] = {1, 2, 3, 4}, out[4] = {9, 9, 9, 9};
    float* ins[2] = {in, in};
    float* outs[2] = {out, out};
    e->processReplacing(e, ins, outs, 4);
    EXPECT_EQ(out[0], 9.0f);
    EXPECT_EQ(e->dispatcher(nullptr, vst::effGetVendorVersion, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(e->getParameter(nullptr, 0), 0.0f);
}

TEST_F(HostOpcodes, ProcessEntryLeavesBuffersAloneWithoutWork) {
    float in[8], out[8];
    for (int i = 0; i < 8; ++i) {
        in[i] = 0.1f * static_cast<float>(i + 1);
        out[i] = -7.0f;
    }
    float* ins[2] = {in, in};
    float* outs[2] = {out, out};
    // Only the first channel is null; the checks below also show that nothing is written to the
    // second, which is a real buffer.
    float* nullFirst[2] = {nullptr, out};
    e->processReplacing(e, ins, outs, 0);
    e->processReplacing(e, ins, outs, -3);
    e->processReplacing(e, ins, nullptr, 8);
    e->processReplacing(e, ins, nullFirst, 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(out[i], -7.0f);
        EXPECT_EQ(in[i], 0.1f * static_cast<float>(i + 1));
    }
}

// Hosts set the process locale; a decimal comma must not leak into chunks or texts.
TEST_F(HostOpcodes, DecimalCommaLocaleChangesNothing) {
#if defined(_WIN32)
    const char* locales[] = {"German_Germany.1252", "German", "de-DE"};
#else
    const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE"};
#endif
    const char* active = nullptr;
    for (const char* name : locales) {
        if (std::setlocale(LC_ALL, name)) {
            active = name;
            break;
        }
    }
    ASSERT_NE(active, nullptr) << "a decimal-comma locale must be installed for this test";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    const std::string saved = chunk();
    // With a decimal comma the first comma would stand at 16, right after the "0" at 15; a point
    // puts it at 23, after 15 header bytes and 8 of the value.
    EXPECT_EQ(saved.find(','), 23u) << saved;  // after "KORVENTSI_V1:0:0.500000"
    EXPECT_EQ(saved.rfind("KORVENTSI_V1:0:0.500000,0.500000,0.304300,", 0), 0u);
    EXPECT_EQ(text(vst::effGetParamDisplay, 2), "40.0");
    set(4, 0.25f);
    EXPECT_EQ(text(vst::effGetParamDisplay, 4), "-9.0");

    // Now the reading side: a parser that follows the locale would stop at the point and take
    // 0.750000 as 0. Two values instead of 17 are accepted as well.
    std::string fromProject = "KORVENTSI_V1:2:0.750000,0.250000,";
    ASSERT_EQ(dispatch(e, vst::effSetChunk, 0, static_cast<intptr_t>(fromProject.size()), fromProject.data()), 1);
    EXPECT_EQ(get(0), 0.75f);
    EXPECT_EQ(get(1), 0.25f);
    // The locale belongs to the whole process, so it is set back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace korven::testhost
