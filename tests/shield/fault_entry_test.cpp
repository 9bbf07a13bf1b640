// Each entry point under each kind of fault, through the loaded fault-injection build:
// the entry's result after a fault, survival, and exactly one well-formed log entry.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shield_support.h"

namespace korven::shieldtest {
namespace {

// One kind of fault and the exact text the log must show for it; kindName turns the kind into the
// test's name.
struct KindCase {
    FaultKind kind;
    const char* text;
};

const KindCase kKinds[] = {
    {FaultKind::AccessViolation, "0xC0000005 (EXCEPTION_ACCESS_VIOLATION)"},
    {FaultKind::IntDivideByZero, "0xC0000094 (INT_DIVIDE_BY_ZERO)"},
    {FaultKind::StackOverflow, "0xC00000FD (STACK_OVERFLOW)"},
    {FaultKind::CppException, "0xE06D7363 (CPP_EXCEPTION)"},
    {FaultKind::IllegalInstruction, "0xC000001D (ILLEGAL_INSTRUCTION)"},
#if defined(_WIN32)
    {FaultKind::UnlistedCode, "UNKNOWN_EXCEPTION"},
#endif
};

// Runs each test once per row of kKinds. The folder is a member, so it exists before SetUp creates
// the effect and outlives the close in TearDown.
class ShieldEntry : public ::testing::TestWithParam<KindCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(faultPlugin().loaded()) << KORVEN_FAULT_PLUGIN_PATH;
        effect = faultPlugin().create();
        ASSERT_NE(effect, nullptr);
    }
    void TearDown() override {
        // Disarming comes first, so that a fault still armed cannot strike during effClose.
        // TearDown also runs after a failed SetUp, hence the null check.
        disarmAll();
        if (effect) testhost::dispatch(effect, vst::effClose);
    }
    void expectOneEntry(const char* component) {
        const std::vector<LogEntry> entries = readLog(folder.logPath());
        // Stops here on a wrong count, because entries[0] would not exist in an empty log. The
        // assertion leaves only this helper; the calling test goes on.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].component, component);
        EXPECT_EQ(entries[0].exception, GetParam().text);
        EXPECT_EQ(entries[0].threadId, testThreadId());
    }
    bool tripped() { return command(effect, shield::kFaultTestShieldTripped) == 1; }

    TempUserFolder folder;
    vst::AEffect* effect = nullptr;
};

TEST_P(ShieldEntry, DispatcherFaultAnswersZero) {
    // The answer before the fault is pinned to 3000, so the 0 below can only come from the fault.
    // The third call gets 3000 again: the fault struck once and the entry still works.
    ASSERT_EQ(testhost::dispatch(effect, vst::effGetVendorVersion), 3000);
    arm(FaultSite::Dispatcher, GetParam().kind);
    EXPECT_EQ(testhost::dispatch(effect, vst::effGetVendorVersion), 0);
    expectOneEntry("Dispatcher");
    EXPECT_EQ(testhost::dispatch(effect, vst::effGetVendorVersion), 3000);
    EXPECT_FALSE(tripped());
}

TEST_P(ShieldEntry, GetParameterFaultAnswersZero) {
    arm(FaultSite::GetParameter, GetParam().kind);
    // 0 is told apart from the parameter's untouched value, 0.5, which the next read must give.
    EXPECT_EQ(effect->getParameter(effect, 0), 0.0f);
    expectOneEntry("GetParameter");
    EXPECT_EQ(effect->getParameter(effect, 0), 0.5f);
    EXPECT_FALSE(tripped());
}

TEST_P(ShieldEntry, SetParameterFaultKeepsTheValue) {
    arm(FaultSite::SetParameter, GetParam().kind);
    // The call returns nothing, so the value shows the result: still 0.5 after the fault, then
    // 0.25 once the same call runs undisturbed.
    effect->setParameter(effect, 0, 0.25f);
    expectOneEntry("SetParameter");
    EXPECT_EQ(effect->getParameter(effect, 0), 0.5f);
    effect->setParameter(effect, 0, 0.25f);
    EXPECT_EQ(effect->getParameter(effect, 0), 0.25f);
    EXPECT_FALSE(tripped());
}

TEST_P(ShieldEntry, AudioFaultPassesTheBlockThroughAndTrips) {
    // The outputs start at 7, which no input sample reaches, so a block left unwritten fails the
    // comparison. The right input is -0.5 times the left, so swapped channels fail too.
    std::vector<float> inL(64), inR(64), outL(64, 7.0f), outR(64, 7.0f);
    for (size_t i = 0; i < inL.size(); ++i) {
        inL[i] = std::sin(0.3f * static_cast<float>(i));
        inR[i] = -0.5f * inL[i];
    }
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    arm(FaultSite::ProcessReplacing, GetParam().kind);
    effect->processReplacing(effect, inputs, outputs, 64);
    EXPECT_EQ(outL, inL);
    EXPECT_EQ(outR, inR);
    EXPECT_TRUE(tripped());
    expectOneEntry("ProcessReplacing");
}

// Indexes by the enum's numeric value, not by the row in kKinds, so the array has to follow the
// order of FaultKind. A new kind needs its name here, or the index runs past the end.
std::string kindName(const ::testing::TestParamInfo<KindCase>& info) {
    static const char* const names[] = {"None", "AccessViolation", "IntDivideByZero", "StackOverflow",
                                        "CppException", "IllegalInstruction", "UnlistedCode"};
    return names[static_cast<int>(info.param.kind)];
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShieldEntry, ::testing::ValuesIn(kKinds), kindName);

// Follows one instance over several audio blocks, with the fault kind chosen by each test. The
// input is one that processing would alter, so output equal to it means the block was passed
// through.
class ShieldAudio : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(faultPlugin().loaded());
        effect = faultPlugin().create();
        ASSERT_NE(effect, nullptr);
        for (size_t i = 0; i < inL.size(); ++i) {
            // A train of clicks, which the shaper would change if it processed them.
            inL[i] = (i % 32 == 0) ? 0.9f : 0.05f * std::sin(0.2f * static_cast<float>(i));
            inR[i] = 0.7f * inL[i];
        }
        effect->setParameter(effect, 0, 1.0f);  // Trans fully up
    }
    void TearDown() override {
        disarmAll();
        testhost::dispatch(effect, vst::effClose);
    }
    void block() {
        // Refilled before each block: the inputs stay within 0.9 either way, so a leftover 3
        // cannot pass for a copied sample, nor can the result of the block before.
        outL.assign(inL.size(), 3.0f);
        outR.assign(inR.size(), 3.0f);
        float* inputs[2] = {inL.data(), inR.data()};
        float* outputs[2] = {outL.data(), outR.data()};
        effect->processReplacing(effect, inputs, outputs, static_cast<int32_t>(inL.size()));
    }
    bool passedThrough() const { return outL == inL && outR == inR; }
    bool tripped() { return command(effect, shield::kFaultTestShieldTripped) == 1; }
    size_t entries() { return readLog(folder.logPath()).size(); }

    TempUserFolder folder;
    vst::AEffect* effect = nullptr;
    std::vector<float> inL = std::vector<float>(256), inR = std::vector<float>(256), outL, outR;
};

TEST_F(ShieldAudio, TrippedInstancePassesThroughUntilResetAndAPersistingFaultTripsAgain) {
    // The count of -1 keeps the fault armed for the whole first part; nothing arms it again before
    // the second trip.
    arm(FaultSite::ProcessReplacing, FaultKind::AccessViolation, -1);
    block();
    EXPECT_TRUE(passedThrough());
    ASSERT_TRUE(tripped());
    for (int i = 0; i < 3; ++i) {
        block();
        EXPECT_TRUE(passedThrough()) << "block " << i;
    }
    EXPECT_TRUE(tripped());
    // Four blocks have run with the fault armed, yet there is one entry: a tripped instance does
    // not log again for each block.
    EXPECT_EQ(entries(), 1u);

    // The reset clears the trip but not the armed fault, so the next block adds the second entry.
    // Only after disarmAll does a reset last.
    command(effect, shield::kFaultTestResetShield);
    EXPECT_FALSE(tripped());
    block();  // the cause persists: this block trips again
    EXPECT_TRUE(passedThrough());
    EXPECT_TRUE(tripped());
    EXPECT_EQ(entries(), 2u);

    disarmAll();
    command(effect, shield::kFaultTestResetShield);
    block();
    EXPECT_FALSE(tripped());
    EXPECT_EQ(entries(), 2u);
}

TEST_F(ShieldAudio, AnotherFaultWhileTrippedIsLoggedAndTheInstanceStaysTripped) {
    arm(FaultSite::ProcessReplacing, FaultKind::IntDivideByZero);
    block();
    ASSERT_TRUE(tripped());
    // The trip concerns audio; the other entry points stay guarded. This fault must add its own
    // entry after the first and must not clear the trip.
    arm(FaultSite::GetParameter, FaultKind::AccessViolation);
    EXPECT_EQ(effect->getParameter(effect, 0), 0.0f);
    const std::vector<LogEntry> log = readLog(folder.logPath());
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].component, "ProcessReplacing");
    EXPECT_EQ(log[1].component, "GetParameter");
    EXPECT_TRUE(tripped());
}

TEST_F(ShieldAudio, FaultWithoutInputsWritesSilence) {
    outL.assign(64, 3.0f);
    outR.assign(64, 3.0f);
    float* outputs[2] = {outL.data(), outR.data()};
    arm(FaultSite::ProcessReplacing, FaultKind::AccessViolation);
    // With no inputs there is nothing to pass through, so both outputs must be overwritten with
    // zeros; the 3s show whether they were.
    effect->processReplacing(effect, nullptr, outputs, 64);
    EXPECT_EQ(outL, std::vector<float>(64, 0.0f));
    EXPECT_EQ(outR, std::vector<float>(64, 0.0f));
    EXPECT_TRUE(tripped());
}

}  // namespace
}  // namespace korven::shieldtest
