/*
 * Drives the editor's mouse, wheel, timer and key handlers against a real effect instance, with a
 * fake window host and a recording host callback around it. A test sends a gesture through the
 * fixture's helpers or the VST2 dispatcher, then checks parameter values, editor state, the fake
 * window's counters and the log of host calls. That log is shared by the tests, so it is cleared
 * before anything is counted in it. The geometry tests need no instance and call the hit-testing
 * functions directly. Event positions are client pixels, which equal the layout's base units only
 * at scale 1.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "editor/editor_api.h"
#include "editor/editor_timer.h"
#include "editor/interaction.h"
#include "editor/layout.h"
#include "editor_fakes.h"
#include "format/vst2/dispatcher.h"
#include "model/parameters.h"
#include "format/vst2/vst2_effect.h"
#include "instance/plugin_instance.h"

namespace korven::editor {
namespace {

using testhost::automations;
using testhost::FakeEditorHost;
using testhost::hostCalls;

// Knob indices of the layout's knob table.
constexpr int kMonolith = knobOf(kTrans), kPeriodKnob = knobOf(kPeriod), kOutGainKnob = knobOf(kOutGain),
              kDryWetKnob = knobOf(kDryWet), kSensKnob = knobOf(kSens), kDriveKnob = knobOf(kDrive);

Point centreOf(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
// Takes an index into kKnobs, not a parameter index; knobOf turns the second into the first.
Point knobCentre(int k) { return centreOf(kKnobs[k].hit); }

class InteractionTest : public ::testing::Test {
protected:
    // The log is cleared before the effect is built, not after. The amber-dot test counts a single
    // call in the whole log, so it also relies on construction reporting nothing to the host.
    void SetUp() override {
        hostCalls().clear();
        fx = std::make_unique<vst2::Vst2Effect>(testhost::recordingHostCallback);
        inst = &fx->instance;
    }
    float param(int index) const { return inst->param(index); }
    // A reference to the live entry, so a check after a key press sees the new text without
    // fetching it again.
    const ValueEntry& entry() const { return inst->editor.valueEntry; }
    void press(Point p) { onLeftButtonDown(*inst, host, p.x, p.y); }
    void release() { onLeftButtonUp(*inst, host); }
    void move(Point p) { onMouseMove(*inst, host, p.x, p.y); }
    // Returns whether the editor used the key; false means it goes on to the window or the host.
    bool key(int vk) { return onKeyDown(*inst, host, vk); }

    editortest::TemporaryUserFolder userFolder;  // before the instance: it probes the vault
    std::unique_ptr<vst2::Vst2Effect> fx;
    // Points into fx and is valid only as long as fx is.
    PluginInstance* inst = nullptr;
    FakeEditorHost host;
};

TEST(InteractionGeometry, ClientPixelsToBaseUnits) {
    struct Case { float scale; int x, y; Point base; };
    const Case cases[] = {
        {1.0f, 570, 204, {570, 204}},  {0.8f, 400, 240, {500, 300}}, {0.8f, 400, 360, {500, 450}},
        {0.8f, 1, 1, {1, 1}},          {0.0f, 33, 44, {33, 44}},     {0.01f, 33, 44, {33, 44}},
        {0.8f, -5, -1, {-6, -1}},      {2.0f, 7, 9, {3, 4}},
    };
    for (const Case& c : cases) {
        EditorState state;
        state.uiScale = c.scale;
        const Point p = toBasePoint(state, c.x, c.y);
        EXPECT_EQ(p.x, c.base.x) << c.scale << " " << c.x;
        EXPECT_EQ(p.y, c.base.y) << c.scale << " " << c.y;
    }
}

// The left edge belongs to a knob and the right edge does not: the large knob takes x from 476 to
// 663, while 475 and 664 miss. Points are chosen on both sides of an edge so that a shift by one
// pixel fails.
TEST(InteractionGeometry, KnobHitTestExcludesRightAndBottomEdges) {
    struct Case { Point p; int param; };  // -1: no knob
    const Case cases[] = {
        {{476, 114}, kTrans},   {{663, 301}, kTrans},   {{664, 200}, -1},     {{570, 302}, -1},   {{475, 200}, -1},
        {{226, 296}, kPeriod},  {{160, 432}, kSustain}, {{914, 466}, kOutGain}, {{1046, 466}, kDryWet},
        {{94, 296}, kSens},     {{914, 346}, kDrive},   {{1091, 391}, kWidth}, {{1092, 391}, -1},
        {{570, 500}, -1},       {{0, 0}, -1},
    };
    for (const Case& c : cases) {
        const int knob = hitTestKnob(c.p);
        // hitTestKnob gives a table index, or a negative number for a miss, which must not be used
        // to index kKnobs.
        EXPECT_EQ(knob < 0 ? -1 : kKnobs[knob].param, c.param) << c.p.x << "," << c.p.y;
    }
}

// The first dot takes x from 1070 to 1086 and y from 15 to 35, with both ends included, unlike the
// knobs. The dots sit 20 apart, so narrow gaps remain between them, such as x = 1108, which
// belongs to none.
TEST(InteractionGeometry, HeaderDots) {
    struct Case { Point p; int dot; };
    const Case cases[] = {
        {{1078, 25}, 0}, {{1086, 35}, 0},  {{1070, 15}, 0}, {{1087, 25}, -1}, {{1078, 36}, -1},
        {{1078, 14}, -1}, {{1098, 25}, 1}, {{1090, 20}, 1}, {{1118, 25}, 2},  {{1126, 30}, 2},
        {{1127, 25}, -1}, {{1108, 25}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(hitTestDot(c.p), c.dot) << c.p.x << "," << c.p.y;
}

// The value is the one at the press plus the whole movement since then, not a sum of steps. Upward
// movement raises it by 0.00625 a unit, so 40 units add 0.25; with Shift it is 0.002 a unit, so
// the same 40 add 0.08. The result is clamped to 0 to 1.
TEST_F(InteractionTest, DragIsVerticalAndMeasuredFromItsStart) {
    const Point start = knobCentre(kPeriodKnob);
    press(start);
    EXPECT_EQ(inst->editor.dragKnob, kPeriodKnob);
    EXPECT_TRUE(host.captured);
    EXPECT_EQ(entry().target, kPeriod);

    // The 30 units sideways must add nothing.
    move({start.x + 30, start.y - 40});
    EXPECT_NEAR(param(kPeriod), 0.3043f + 0.25f, 1e-6f);
    host.shift = true;  // pressing Shift mid-drag rescales the whole movement
    move({start.x, start.y - 40});
    EXPECT_NEAR(param(kPeriod), 0.3043f + 0.08f, 1e-6f);
    host.shift = false;
    move({start.x, start.y - 1000});  // far outside the window while captured
    EXPECT_EQ(param(kPeriod), 1.0f);
    // Overshooting the top leaves no debt or offset: the value is worked out afresh from the
    // start, 0.3043 minus 6.25, and clamps to 0.
    move({start.x, start.y + 1000});
    EXPECT_EQ(param(kPeriod), 0.0f);

    // Four moves give four automations, the clamped ones included.
    const auto told = automations();
    ASSERT_EQ(told.size(), 4u);
    EXPECT_EQ(told[1].index, kPeriod);
    EXPECT_NEAR(told[1].opt, 0.3843f, 1e-6f);
    EXPECT_EQ(told[3].opt, 0.0f);

    release();
    EXPECT_EQ(inst->editor.dragKnob, -1);
    EXPECT_FALSE(host.captured);
    move({start.x, start.y - 40});  // no longer dragging: hover only
    EXPECT_EQ(param(kPeriod), 0.0f);
    EXPECT_EQ(inst->editor.hoverKnob, kPeriodKnob);
}

// Movement is converted before it is measured. The pointer travels 40 client pixels, which is 50
// base units, so the value rises by 0.3125; counting client pixels would give 0.25.
TEST_F(InteractionTest, CompactDragCountsBaseUnits) {
    inst->editor.compactMode = true;
    inst->editor.uiScale = 0.8f;
    // Client (720, 400) is base (900, 500), on OUT GAIN.
    press({720, 400});
    ASSERT_EQ(inst->editor.dragKnob, kOutGainKnob);
    EXPECT_EQ(inst->editor.dragStartY, 500);
    move({720, 360});  // base 450
    EXPECT_NEAR(param(kOutGain), 0.5f + 50 * 0.00625f, 1e-6f);
}

// A left double click and a right click both put back the value in the knob table, which differs
// from knob to knob, so each row starts from some other value to make the reset visible.
TEST_F(InteractionTest, ResetsPutTheKnobTableValues) {
    struct Case { int knob; bool doubleClick; float before; int param; float reset; };
    const Case cases[] = {
        {kDryWetKnob, true, 0.2f, kDryWet, 1.0f},
        {kDriveKnob, false, 0.7f, kDrive, 0.0f},
        {kMonolith, true, 0.9f, kTrans, 0.5f},
        {kPeriodKnob, false, 0.9f, kPeriod, 0.3043f},
    };
    for (const Case& c : cases) {
        setParameter(*inst, c.param, c.before);
        // Drops whatever setting the starting value reported, so only the reset is counted.
        hostCalls().clear();
        const Point p = knobCentre(c.knob);
        if (c.doubleClick)
            onLeftDoubleClick(*inst, host, p.x, p.y);
        else
            onRightButtonDown(*inst, host, p.x, p.y);
        EXPECT_EQ(param(c.param), c.reset) << c.knob;
        ASSERT_EQ(automations().size(), 1u);
        EXPECT_EQ(automations()[0].index, c.param);
    }
    // Off any knob nothing happens.
    setParameter(*inst, kTrans, 0.9f);
    onLeftDoubleClick(*inst, host, 570, 500);
    onRightButtonDown(*inst, host, 5, 5);
    EXPECT_EQ(param(kTrans), 0.9f);
}

// One wheel event is one step, 0.02 or 0.002 with Shift, and only the sign of delta counts: 480
// moves 0.5 to 0.52 just as 120 would, and -1 moves it to 0.48. Values near the ends clamp.
TEST_F(InteractionTest, WheelStepsClampAndPassOverNoKnob) {
    struct Case { float before; int delta; bool shift; float after; };
    const Case cases[] = {
        {0.99f, 120, false, 1.0f}, {0.01f, -120, false, 0.0f}, {0.5f, 480, false, 0.52f},
        {0.5f, -1, false, 0.48f},  {0.5f, 120, true, 0.502f},  {0.5f, -240, true, 0.498f},
    };
    const Point sens = knobCentre(kSensKnob);
    for (const Case& c : cases) {
        setParameter(*inst, kSens, c.before);
        host.shift = c.shift;
        EXPECT_TRUE(onMouseWheel(*inst, host, sens.x, sens.y, c.delta));
        EXPECT_NEAR(param(kSens), c.after, 1e-6f) << c.before << " " << c.delta;
    }
    hostCalls().clear();
    const Point scope = centreOf(inst->editor.layout.scope);
    // False lets the window pass the wheel on. No timer tick has run, so the burst on the knob is
    // still open, and the empty log shows that a wheel elsewhere does not end it.
    EXPECT_FALSE(onMouseWheel(*inst, host, scope.x, scope.y, 120));
    EXPECT_TRUE(hostCalls().empty());
}

// A click aims the entry at the knob, and typing then builds the text. A decimal point straight
// after the sign gets a zero in front, which gives "-0.5". The typed number runs from -18 to 18,
// so it becomes (-0.5 + 18) / 36.
TEST_F(InteractionTest, TypedValueOnOutGain) {
    press(knobCentre(kOutGainKnob));
    release();
    EXPECT_TRUE(key(winkey::kOemMinus));
    EXPECT_TRUE(key(winkey::kDecimal));
    EXPECT_TRUE(key('5'));
    EXPECT_EQ(entry().text, "-0.5");
    hostCalls().clear();
    EXPECT_TRUE(key(winkey::kReturn));
    EXPECT_FLOAT_EQ(param(kOutGain), 17.5f / 36.0f);
    ASSERT_EQ(automations().size(), 1u);
    EXPECT_EQ(automations()[0].index, kOutGain);
    EXPECT_TRUE(entry().text.empty());
    EXPECT_EQ(entry().target, kOutGain);  // ready for the next value
    EXPECT_FALSE(key(winkey::kReturn)) << "Enter with nothing typed goes on to the window";
    EXPECT_FALSE(key(0x25)) << "arrow keys are not ours";
}

// The host passes a character in index or a virtual key in value, and both must reach the same
// entry as the editor's own keys. The result is 1 when the key was used and 0 when the host may
// keep it. A typed 7 on this knob is 7 percent, hence 0.07.
TEST_F(InteractionTest, HostKeysReachTheEntryThroughTheDispatcher) {
    EXPECT_EQ(vst2::dispatch(*fx, vst::effEditKeyDown, '5', 0, nullptr, 0.0f), 0) << "no knob aimed";
    press(knobCentre(kSensKnob));
    release();
    EXPECT_EQ(vst2::dispatch(*fx, vst::effEditKeyDown, 0, vst::VKEY_NUMPAD7, nullptr, 0.0f), 1);
    EXPECT_EQ(entry().text, "7");
    EXPECT_EQ(vst2::dispatch(*fx, vst::effEditKeyDown, 0, vst::VKEY_RETURN, nullptr, 0.0f), 1);
    EXPECT_FLOAT_EQ(param(kSens), 0.07f);
    EXPECT_EQ(vst2::dispatch(*fx, vst::effEditKeyDown, 0, vst::VKEY_RETURN, nullptr, 0.0f), 0)
        << "Enter with empty text belongs to the host";
}

TEST_F(InteractionTest, HeaderClicksKeepThePendingEntry) {
    const Layout& L = inst->editor.layout;
    const Point headerPoints[] = {
        centreOf(L.feedback), centreOf(L.updateBadge), centreOf(L.recover), centreOf(L.presetPrev),
        centreOf(L.presetNext), centreOf(L.presetName), centreOf(L.bypass), {1078, 25}, {1118, 25},
    };
    for (const Point& p : headerPoints) {
        // Filled again for each point, so that a click which clears the entry cannot affect the
        // check of the next one.
        inst->editor.valueEntry = ValueEntry{kDryWet, "42", 49000};
        press(p);
        EXPECT_EQ(entry().target, kDryWet) << p.x;
        EXPECT_EQ(entry().text, "42") << p.x;
        EXPECT_EQ(entry().lastKeyTick, 49000u) << p.x;
    }
    // A click on nothing, or on a segment, clears it.
    for (const Point& p : {Point{5, 600}, centreOf(L.speed[0]), centreOf(L.scope)}) {
        inst->editor.valueEntry = ValueEntry{kDryWet, "42", 49000};
        press(p);
        EXPECT_EQ(entry().target, -1);
        EXPECT_TRUE(entry().text.empty());
        EXPECT_EQ(entry().lastKeyTick, 0u);
    }
    // Nine header points and the three points that clear the entry. Adding a point to either list
    // changes this number.
    EXPECT_EQ(host.focuses, 12) << "every click takes the keyboard focus";
}

// The pending entry shows where the click went: a click the banner takes leaves it alone, while
// one that falls through to the empty area clears it. The band includes y = 76 but not 77.
TEST_F(InteractionTest, UpdateBannerBandTakesClicksOnlyWhileAnUpdateIsAvailable) {
    struct Case { int state; Point p; bool taken; };
    const Case cases[] = {
        {KorvenUpdateShield::UpdateAvailable, {20, 76}, true},
        {KorvenUpdateShield::UpdateAvailable, {1130, 50}, true},
        {KorvenUpdateShield::UpdateAvailable, {20, 77}, false},
        {KorvenUpdateShield::UpToDate, {20, 60}, false},
    };
    for (const Case& c : cases) {
        inst->updateClient.state = c.state;
        inst->editor.valueEntry = ValueEntry{kDryWet, "42", 49000};
        press(c.p);
        EXPECT_EQ(entry().target, c.taken ? kDryWet : -1) << c.state << " " << c.p.x << "," << c.p.y;
    }
}

// The half-typed text must go when the target changes, or the "42" meant for one knob would be
// committed to the other at the next Enter.
TEST_F(InteractionTest, KnobClickReaimsTheEntry) {
    inst->editor.valueEntry = ValueEntry{kDryWet, "42", 49000};
    press(knobCentre(kDriveKnob));
    EXPECT_EQ(entry().target, kDrive);
    EXPECT_TRUE(entry().text.empty());
    EXPECT_EQ(entry().lastKeyTick, 0u);
}

// The button takes x from 500 to 640 and y from 346 to 376, with both ends included. The shield is
// tripped again for each row because a hit clears it.
TEST_F(InteractionTest, ResetEngineButtonIncludesItsEdges) {
    struct Case { Point p; bool resets; };
    const Case cases[] = {
        {{640, 376}, true}, {{500, 346}, true}, {{570, 360}, true},
        {{641, 360}, false}, {{570, 377}, false}, {{499, 350}, false},
    };
    for (const Case& c : cases) {
        inst->shieldTripped = true;
        inst->editor.valueEntry = ValueEntry{kDryWet, "42", 49000};
        press(c.p);
        EXPECT_EQ(inst->shieldTripped.load(), !c.resets) << c.p.x << "," << c.p.y;
        // A miss falls through: here onto the scope, which clears the entry.
        EXPECT_EQ(entry().target, c.resets ? kDryWet : -1) << c.p.x << "," << c.p.y;
    }
    inst->shieldTripped = false;
    setParameter(*inst, kTrans, 0.9f);
    press({570, 200});  // the monolith under the overlay's band still drags when not tripped
    EXPECT_EQ(inst->editor.dragKnob, kMonolith);
}

// Two presses on each control go on and off again, so the second control starts from the same
// state as the first.
TEST_F(InteractionTest, GreenDotAndBypassButtonToggleBypass) {
    const Point bypassButton = centreOf(inst->editor.layout.bypass);
    for (Point p : {Point{1078, 25}, bypassButton}) {
        hostCalls().clear();
        press(p);
        EXPECT_EQ(param(kBypass), 1.0f);
        press(p);
        EXPECT_EQ(param(kBypass), 0.0f);
        const auto told = automations();
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told[0].index, kBypass);
        EXPECT_EQ(told[0].opt, 1.0f);
        EXPECT_EQ(told[1].opt, 0.0f);
    }
}

TEST_F(InteractionTest, AmberDotTogglesCompactSizeAndTellsTheHost) {
    inst->editor.valueEntry = ValueEntry{kSens, "7", 49000};
    press({1098, 25});
    EXPECT_TRUE(inst->editor.compactMode);
    EXPECT_EQ(inst->editor.uiScale, 0.8f);
    ASSERT_EQ(host.resizes.size(), 1u);
    EXPECT_EQ(host.resizes[0].width, 912);
    EXPECT_EQ(host.resizes[0].height, 560);
    // The whole log is one call: the toggle asks for the new frame size and reports no parameter
    // change.
    ASSERT_EQ(hostCalls().size(), 1u);
    EXPECT_EQ(hostCalls()[0].opcode, vst::audioMasterSizeWindow);
    EXPECT_EQ(hostCalls()[0].index, 912);
    EXPECT_EQ(hostCalls()[0].value, 560);
    EXPECT_EQ(entry().text, "7");
    // At 0.8 the same dot sits at client (878, 20).
    press({878, 20});
    EXPECT_FALSE(inst->editor.compactMode);
    ASSERT_EQ(host.resizes.size(), 2u);
    EXPECT_EQ(host.resizes[1].width, 1140);
    EXPECT_EQ(host.resizes[1].height, 700);
}

// The window is going away, so the click must hide it once and ask for no repaint.
TEST_F(InteractionTest, RedDotHidesThePluginWindowWithoutRepaint) {
    const int before = host.invalidations;
    press({1118, 25});
    EXPECT_EQ(host.hides, 1);
    EXPECT_EQ(host.invalidations, before);
}

// Controls with three choices step by a half and those with four by a third. The two toggles
// depend on row order: autoLink starts off and softClip starts on, and each is pressed twice.
TEST_F(InteractionTest, SegmentsAndToggles) {
    const Layout& L = inst->editor.layout;
    struct Case { Rect r; int param; float value; };
    const Case cases[] = {
        {L.monitor[1], kListen, 0.5f},  {L.monitor[2], kListen, 1.0f},   {L.monitor[0], kListen, 0.0f},
        {L.speed[0], kSpeed, 0.0f},     {L.speed[2], kSpeed, 1.0f},      {L.mode[1], kMode, 0.5f},
        {L.punch[2], kPunch, 1.0f},     {L.focus[1], kFocus, 1.0f / 3},  {L.focus[2], kFocus, 2.0f / 3},
        {L.focus[3], kFocus, 1.0f},     {L.harmonics[0], kChar, 0.0f},   {L.harmonics[2], kChar, 2.0f / 3},
        {L.autoLink, kAutoLink, 1.0f},  {L.autoLink, kAutoLink, 0.0f},   {L.softClip, kSoftClip, 0.0f},
        {L.softClip, kSoftClip, 1.0f},
    };
    for (const Case& c : cases) {
        hostCalls().clear();
        // The top left corner is the outermost pixel that still belongs to the control, so this
        // checks those two edges as well.
        press({c.r.left, c.r.top});
        EXPECT_FLOAT_EQ(param(c.param), c.value) << paramName(c.param);
        ASSERT_EQ(automations().size(), 1u) << paramName(c.param);
        EXPECT_EQ(automations()[0].index, c.param);
    }
    // Right and bottom edges belong to nothing: the gap between FAST and MED is empty.
    setParameter(*inst, kSpeed, 0.5f);
    hostCalls().clear();
    press({L.speed[0].right, L.speed[0].top});
    press({L.speed[1].left, L.speed[1].bottom});
    EXPECT_EQ(param(kSpeed), 0.5f);
    // The value alone is not enough: a hit on the middle segment could write 0.5 over 0.5, and
    // only the log would show it.
    EXPECT_TRUE(hostCalls().empty());
}

// The bank has 30 programs, so stepping back from 0 gives 29 and stepping on from 29 gives 0. The
// parameter check shows that the program is loaded, not just its number changed.
TEST_F(InteractionTest, ArrowsWrap) {
    const Layout& L = inst->editor.layout;
    press(centreOf(L.presetPrev));
    EXPECT_EQ(inst->currentProgram, 29);
    EXPECT_EQ(param(kTrans), inst->presets[29].values[kTrans]);
    press(centreOf(L.presetNext));
    EXPECT_EQ(inst->currentProgram, 0);
    press(centreOf(L.presetNext));
    EXPECT_EQ(inst->currentProgram, 1);

    inst->currentProgram = -1;  // a chunk can leave it outside the bank
    press(centreOf(L.presetNext));
    EXPECT_EQ(inst->currentProgram, 0);
}

// The host calls so far as "opcode:index" words.
std::string callsSoFar() {
    // Values are left out, so the text compares only which calls were made and in what order. The
    // space goes before each word but the first, and an empty log gives an empty string.
    std::string out;
    for (const testhost::HostCall& call : hostCalls())
        out += (out.empty() ? "" : " ") + std::to_string(call.opcode) + ":" + std::to_string(call.index);
    return out;
}

// A program chosen in the editor is the user's edit: the host hears every value of it,
// then is asked to read the programs and parameters again.
TEST_F(InteractionTest, ProgramStepsAndTheMenuTellTheHostEverything) {
    const Layout& L = inst->editor.layout;
    struct Case { const char* what; Point p; int menuAnswer; int program; };
    const Case cases[] = {
        {"<", centreOf(L.presetPrev), 0, 29},
        {">", centreOf(L.presetNext), 0, 0},
        {">", centreOf(L.presetNext), 0, 1},
        {"menu", centreOf(L.presetName), 2008, 8},
    };
    // One automation for each parameter in index order, then a single display update. There are no
    // gesture begin or end calls among them.
    std::string expected;
    for (int i = 0; i < kNumParams; ++i) expected += "0:" + std::to_string(i) + " ";
    expected += std::to_string(vst::audioMasterUpdateDisplay) + ":0";
    // The rows build on each other: from program 0 back to 29, on to 0 and 1, then straight to 8,
    // since the menu answer 2008 is the ninth item counted from 2000.
    for (const Case& c : cases) {
        hostCalls().clear();
        host.menuAnswer = c.menuAnswer;
        press(c.p);
        ASSERT_EQ(inst->currentProgram, c.program) << c.what;
        EXPECT_EQ(callsSoFar(), expected) << c.what;
        for (const auto& call : automations()) EXPECT_EQ(call.opt, inst->presets[c.program].values[call.index]) << c.what;
    }
    // A program step by the host itself is not echoed back to it.
    hostCalls().clear();
    vst2::dispatch(*fx, vst::effSetProgram, 0, 5, nullptr, 0.0f);
    EXPECT_EQ(callsSoFar(), "");
}

// Every gesture on a parameter is bracketed for the host: begin (43) before its first
// automation (0), end (44) after its last, so that touch automation records it. A wheel
// burst is one gesture, ended by the first tick after a pause.
TEST_F(InteractionTest, GesturesAreBracketedForTheHost) {
    const Layout& L = inst->editor.layout;
    auto wheel = [&](int knob, int delta) {
        const Point p = knobCentre(knob);
        onMouseWheel(*inst, host, p.x, p.y, delta);
    };
    // Moves the fake clock in steps of 25 ms with a tick after each, as a running timer would.
    // wait(100) is four ticks and must not end a burst; wait(1000) must.
    auto wait = [&](uint64_t ms) {
        for (uint64_t t = 0; t < ms; t += 25) {
            host.now += 25;
            onEditorTimer(*inst, host);
        }
    };
    auto hostKey = [&](int character, int key) {
        vst2::dispatch(*fx, vst::effEditKeyDown, character, key, nullptr, 0.0f);
    };
    const Point period = knobCentre(kPeriodKnob);
    struct Case { const char* what; std::function<void()> gesture; const char* calls; };
    // Some rows need the one before: "its pause" closes the burst that "wheel burst" leaves open.
    // Turning to another knob or clicking closes a burst at once, and the end call must come
    // before the next begin. A press without movement is still bracketed, while typing that is
    // cancelled sends nothing.
    const Case cases[] = {
        {"drag", [&] { press(period); move({period.x, period.y - 10}); move({period.x, period.y - 20}); release(); },
         "43:2 0:2 0:2 44:2"},
        {"press and release", [&] { press(period); release(); }, "43:2 44:2"},
        {"wheel burst", [&] { wheel(kSensKnob, 120); wait(100); wheel(kSensKnob, 120); wait(100); wheel(kSensKnob, -120); },
         "43:15 0:15 0:15 0:15"},
        {"its pause", [&] { wait(1000); }, "44:15"},
        {"wheel on a second knob", [&] { wheel(kSensKnob, 120); wheel(kDriveKnob, 120); wait(1000); },
         "43:15 0:15 44:15 43:13 0:13 44:13"},
        {"a click during a burst", [&] { wheel(kSensKnob, 120); press(period); release(); },
         "43:15 0:15 44:15 43:2 44:2"},
        {"segment", [&] { press({L.focus[2].left, L.focus[2].top}); }, "43:8 0:8 44:8"},
        {"switch", [&] { press({L.softClip.left, L.softClip.top}); }, "43:9 0:9 44:9"},
        {"green dot", [&] { press({1078, 25}); }, "43:11 0:11 44:11"},
        {"bypass button", [&] { press(centreOf(L.bypass)); }, "43:11 0:11 44:11"},
        {"right-click reset", [&] { onRightButtonDown(*inst, host, knobCentre(kDriveKnob).x, knobCentre(kDriveKnob).y); },
         "43:13 0:13 44:13"},
        {"double-click reset", [&] { onLeftDoubleClick(*inst, host, knobCentre(kDryWetKnob).x, knobCentre(kDryWetKnob).y); },
         "43:10 0:10 44:10"},
        {"typed in the editor", [&] { aimValueEntry(inst->editor.valueEntry, kPeriod); key('4'); key('0'); key(winkey::kReturn); }, "43:2 0:2 44:2"},
        {"typed through the host", [&] { aimValueEntry(inst->editor.valueEntry, kPeriod); hostKey('7', 0); hostKey(0, vst::VKEY_RETURN); }, "43:2 0:2 44:2"},
        {"Escape", [&] { aimValueEntry(inst->editor.valueEntry, kPeriod); key('4'); key(winkey::kEscape); }, ""},
        {"editor closed mid-drag", [&] { press(period); move({period.x, period.y - 10}); closeEditor(*inst, nullptr); },
         "43:2 0:2 44:2"},
    };
    for (const Case& c : cases) {
        inst->editor.dragKnob = -1;
        // Only the log is cleared. The instance keeps its state, so a burst left open by one row
        // can still be ended in the next.
        hostCalls().clear();
        c.gesture();
        EXPECT_EQ(callsSoFar(), c.calls) << c.what;
    }
}

// A repaint is asked for only when the hovered item changes. Moving from one item to another
// changes two fields, the old one cleared and the new one set, but costs a single repaint.
TEST_F(InteractionTest, HoverTracksKnobsDotsAndButtons) {
    const Layout& L = inst->editor.layout;
    move(knobCentre(kDriveKnob));
    EXPECT_EQ(inst->editor.hoverKnob, kDriveKnob);
    const int afterFirst = host.invalidations;
    move({knobCentre(kDriveKnob).x + 1, knobCentre(kDriveKnob).y});
    EXPECT_EQ(host.invalidations, afterFirst) << "no change, no repaint";
    move({1098, 25});
    EXPECT_EQ(inst->editor.hoverKnob, -1);
    EXPECT_EQ(inst->editor.hoverDot, 1);
    move(centreOf(L.feedback));
    EXPECT_TRUE(inst->editor.hoverFeedback);
    EXPECT_EQ(inst->editor.hoverDot, -1);
    move(centreOf(L.recover));
    EXPECT_TRUE(inst->editor.hoverRecover);
    EXPECT_FALSE(inst->editor.hoverFeedback);
    move(centreOf(L.updateBadge));
    EXPECT_TRUE(inst->editor.hoverBadge);
    // Four changes since the first knob: dot, feedback, recover and badge. The one-pixel move
    // within the knob adds none.
    EXPECT_EQ(host.invalidations, afterFirst + 4);
}

}  // namespace
}  // namespace korven::editor
