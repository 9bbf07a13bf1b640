// What the editor paints, checked on the recording canvas: the defaults frame, knob
// geometry and thresholds, meters, monolith, scope, value box, badge and banner.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "draw/palette.h"
#include "draw/widgets.h"
#include "editor/frame.h"
#include "editor/knob.h"
#include "editor/value_entry_box.h"
#include "editor/visuals.h"
#include "model/parameters.h"
#include "instance/plugin_instance.h"
#include "recording_canvas.h"
#include "update/install_identity.h"
#include "editor/update_badge.h"
#include "support/fake_editor_port.h"

namespace korven::editor {
namespace {

using Ops = std::vector<DrawOp>;

// Each UTF-16 unit of 128 or more becomes one '?', so an em dash reads as '?' here and only ASCII
// text keeps its spelling.
std::string narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

// Returns the first op, in drawing order, whose whole text equals the search string; a longer text
// that merely contains it does not match. The pointer refers into ops, so that vector must stay
// alive and unchanged while it is used. The index is written only on a hit, which is why callers
// set theirs to 0 first.
const DrawOp* findText(const Ops& ops, const std::string& text, size_t* index = nullptr) {
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].kind == DrawOp::Text && narrow(ops[i].text) == text) {
            if (index) *index = i;
            return &ops[i];
        }
    }
    return nullptr;
}

// Keeps drawing order, so tests can name arcs by position: track first, then glow, then value. The
// pointers refer into ops and become invalid if that vector is cleared or grows.
std::vector<const DrawOp*> arcs(const Ops& ops) {
    std::vector<const DrawOp*> out;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Arc) out.push_back(&op);
    return out;
}

// GoogleTest builds a new fixture for each test, so an instance changed by one test is not carried
// over to the next, and the canvas starts out without ops.
class PaintTest : public ::testing::Test {
protected:
    std::unique_ptr<PluginInstance> inst = std::make_unique<PluginInstance>(nullptr);
    RecordingCanvas canvas;
    // Returns a copy of the recorded ops. A test that stores it can keep pointers and indexes into
    // it even if the canvas is cleared or drawn on again.
    Ops frame() {
        canvas.ops.clear();
        drawFrame(canvas, *inst);
        return canvas.ops;
    }
};

// A button's fill (the op before its outline, two before its text) tells lit from unlit.
struct ButtonCase {
    const char* text;
    bool lit;
    // Chooses between the amber and cyan palettes for a lit button. The unlit checks do not read
    // it, since unlit buttons share one fill and one text colour.
    bool amber;
};

// PaintTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class DefaultsFrame : public PaintTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(DefaultsFrame, ButtonIsLitAsExpected) {
    const ButtonCase c = GetParam();
    inst->setVaultHoldsState(false);  // whatever an earlier run left in the vault
    const Ops ops = frame();
    size_t i = 0;
    const DrawOp* text = findText(ops, c.text, &i);
    ASSERT_NE(text, nullptr) << c.text;
    // The index is unsigned, so without this check i - 2 would wrap round to a huge value for a
    // text found at position 0 or 1.
    ASSERT_GE(i, 2u);
    const DrawOp& fill = ops[i - 2];
    // Confirms that the op two places back really is a filled path before its colour is taken as
    // the button's fill. A change in the order of drawing then fails here and not as a puzzling
    // colour mismatch.
    ASSERT_EQ(fill.kind, DrawOp::FillPath);
    if (c.lit) {
        EXPECT_EQ(fill.brush.c1, withAlpha(c.amber ? palette::Amber : palette::Cyan, 0x2A)) << c.text;
        EXPECT_TRUE(text->font.bold);
        EXPECT_EQ(text->brush.c1, c.amber ? palette::AmberLight : palette::CyanLight);
    } else {
        EXPECT_EQ(fill.brush.c1, 0xFF0E131Du) << c.text;
        EXPECT_FALSE(text->font.bold);
        EXPECT_EQ(text->brush.c1, palette::TextLabel);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, DefaultsFrame,
    ::testing::Values(ButtonCase{"MED", true, false}, ButtonCase{"FAST", false, false},
                      ButtonCase{"SLOW", false, false}, ButtonCase{"WIDE", true, false},
                      ButtonCase{"HIGH", false, false}, ButtonCase{"MAIN", true, true},
                      ButtonCase{"STEREO", false, true}, ButtonCase{"2x PUNCH", true, true},
                      ButtonCase{"4x BRUTAL", false, true}, ButtonCase{"TAPE", true, true},
                      ButtonCase{"CLIP", false, true}, ButtonCase{"AUDIO", true, false},
                      ButtonCase{"DELTA", false, true}, ButtonCase{"ACTIVE", true, false},
                      ButtonCase{"AUTO-LINK: OFF", false, false}, ButtonCase{"SOFT CLIP: ON", true, true},
                      ButtonCase{"RECOVER", false, true}, ButtonCase{"MONITOR IDLE", false, true}));

TEST_F(PaintTest, DefaultsFrameShowsKnobTextsAndStatusLine) {
    const Ops ops = frame();
    for (const char* text : {"50%", "40.0 ms", "+0%", "0%", "100%", "+0.0 dB", "+0.0%", "Default Neutral  v"}) {
        EXPECT_NE(findText(ops, text), nullptr) << text;
    }
    // The same readings with a minus sign must be absent: a value that rounds to zero is shown as
    // plain or positive zero.
    for (const char* text : {"-0%", "-0.0 dB", "-0.0%"}) EXPECT_EQ(findText(ops, text), nullptr) << text;
    // The match is on the whole string, so the separators, the double spaces and the order of the
    // fields are all part of what is checked.
    const DrawOp* status = findText(
        ops, "Mode: MAIN  |  Speed: MED  |  Focus: WIDE  |  Punch: 2x PUNCH  |  Drive: 0% (TAPE)  |  Soft-Clip: On");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->rect.x, 22);
    EXPECT_EQ(status->rect.y, 670);
    EXPECT_EQ(status->brush.c1, palette::TextDim);
    EXPECT_EQ(findText(ops, "HOST SHIELD TRIPPED \u2014 AUDIO AUTO-BYPASSED"), nullptr);
}

TEST_F(PaintTest, TrippedShieldDrawsTheOverlayLast) {
    inst->shieldTripped = true;
    const Ops ops = frame();
    size_t title = 0, reset = 0;
    ASSERT_NE(findText(ops, "RESET ENGINE", &reset), nullptr);
    // The title holds an em dash, which narrow() would turn into '?', so this loop compares the
    // UTF-16 text directly instead of calling findText.
    bool found = false;
    for (size_t i = 0; i < ops.size(); ++i)
        if (ops[i].kind == DrawOp::Text && ops[i].text == u"HOST SHIELD TRIPPED \u2014 AUDIO AUTO-BYPASSED") {
            found = true;
            title = i;
        }
    ASSERT_TRUE(found);
    // The reset label has to be the very last op of the frame; anything painted after it would lie
    // over the overlay.
    EXPECT_EQ(reset, ops.size() - 1);
    // The panel fill sits two ops before the title, the same fill, outline, text order that the
    // buttons use.
    EXPECT_EQ(ops[title - 2].brush.c1, 0xEB1C0C0Eu);
}

// With bypass on, the button that reads ACTIVE by default reads BYPASS and takes the unlit fill.
// The dot keeps its green, 34D399, but its alpha falls to 0x64, the same dimmed fill that the
// StatusDot test expects.
TEST_F(PaintTest, BypassOnReadsBypassUnlitAndDimsTheGreenDot) {
    setParameter(*inst, kBypass, 1.0f);
    const Ops ops = frame();
    size_t i = 0;
    ASSERT_NE(findText(ops, "BYPASS", &i), nullptr);
    EXPECT_EQ(ops[i - 2].brush.c1, 0xFF0E131Du);
    bool dimmed = false;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::FillEllipse && op.brush.c1 == 0x6434D399u) dimmed = true;
    EXPECT_TRUE(dimmed);
}

TEST_F(PaintTest, RecoverIsLitWhileTheVaultHoldsAState) {
    inst->vaultAvailable = true;
    const Ops ops = frame();
    size_t i = 0;
    ASSERT_NE(findText(ops, "RECOVER", &i), nullptr);
    EXPECT_EQ(ops[i - 2].brush.c1, withAlpha(palette::Amber, 0x2A));
}

// Index -1 selects no preset, so the button falls back to the neutral name. Index 1 shows that
// preset's name, followed in both cases by two spaces and a "v".
TEST_F(PaintTest, ProgramOutsideTheBankReadsDefaultNeutral) {
    inst->currentProgram = -1;
    EXPECT_EQ(presetButtonText(*inst), u"Default Neutral  v");
    inst->currentProgram = 1;
    EXPECT_EQ(presetButtonText(*inst), widen(inst->presets[1].name) + u"  v");
}

struct ValueTextCase {
    int param;
    float value;
    const char* text;
};

class KnobValueText : public ::testing::TestWithParam<ValueTextCase> {};

// Values just under the centre are the hard ones. Sustain at 0.49 reads -2%, so 0.4997 is about
// -0.06%, which rounds to zero and must read "+0%", not "-0%". Out gain and trans at 0.4999 test
// the same rule with one decimal.
TEST_P(KnobValueText, ReadsWithoutNegativeZero) {
    const ValueTextCase c = GetParam();
    // knobOf turns the parameter id into an index into kKnobs, so the table can name parameters
    // without depending on the order of the knobs.
    EXPECT_EQ(knobValueText(kKnobs[knobOf(c.param)], c.value), c.text);
}

INSTANTIATE_TEST_SUITE_P(Knobs, KnobValueText,
                         ::testing::Values(ValueTextCase{kPeriod, 0.3043f, "40.0 ms"}, ValueTextCase{kSustain, 0.4997f, "+0%"},
                                           ValueTextCase{kSustain, 0.5f, "+0%"}, ValueTextCase{kSustain, 0.49f, "-2%"},
                                           ValueTextCase{kOutGain, 0.4999f, "+0.0 dB"}, ValueTextCase{kOutGain, 0.0f, "-18.0 dB"},
                                           ValueTextCase{kTrans, 0.4999f, "+0.0%"}, ValueTextCase{kTrans, 1.0f, "+100.0%"},
                                           ValueTextCase{kWidth, 0.5f, "100%"}, ValueTextCase{kDryWet, 1.0f, "100%"},
                                           ValueTextCase{kDrive, 0.0f, "0%"}));

// Puts the knob's centre at (500, 300), which the geometry tests build into their expected
// coordinates. "CAP" and "VAL" are the texts they search for, and the remaining flags are off so
// that they add nothing to the ops.
KnobLook look(float r, float value, bool bipolar) {
    return {500, 300, r, value, u"CAP", u"VAL", bipolar, false, false, false, false};
}

struct SweepCase {
    float value;
    bool bipolar;
    int arcCount;  // track, plus glow and value arc when drawn
    // Signed degrees, negative for an arc that runs back from the top. Read only when arcCount is
    // 3.
    float sweep;
};

class KnobSweep : public ::testing::TestWithParam<SweepCase> {};

// The track starts at 135 degrees and sweeps 270. A one-sided knob fills from 135; a bipolar one
// starts at 270, straight up, and sweeps (value - 0.5) * 270. So 0.51 gives 2.7 degrees and 0
// gives -135, while 0.502, only 0.54 degrees off centre, gives neither glow nor value arc.
TEST_P(KnobSweep, ValueArcFollowsThreshold) {
    const SweepCase c = GetParam();
    RecordingCanvas canvas;
    KnobFaceCache cache;
    drawKnob(canvas, cache, look(28, c.value, c.bipolar));
    const auto a = arcs(canvas.ops);
    ASSERT_EQ(static_cast<int>(a.size()), c.arcCount);
    EXPECT_EQ(a[0]->start, 135.0f);
    EXPECT_EQ(a[0]->sweep, 270.0f);
    if (c.arcCount == 3) {
        EXPECT_NEAR(a[2]->sweep, c.sweep, 1e-3);
        EXPECT_EQ(a[2]->start, c.bipolar ? 270.0f : 135.0f);
        EXPECT_EQ(a[1]->pen.width, 6.0f);
        EXPECT_EQ(a[2]->pen.width, 3.2f);
    }
}

INSTANTIATE_TEST_SUITE_P(Sweeps, KnobSweep,
                         ::testing::Values(SweepCase{0.0f, false, 1, 0}, SweepCase{1.0f, false, 3, 270.0f},
                                           SweepCase{0.5f, true, 1, 0}, SweepCase{0.502f, true, 1, 0},
                                           SweepCase{0.51f, true, 3, 2.7f}, SweepCase{0.0f, true, 3, -135.0f}));

// Tests both sides of the size limit: 28 itself counts as large, while 27.9 gets the thinner track
// and smaller fonts.
TEST(KnobGeometry, RadiusTwentyEightIsTheThickerKnob) {
    for (float r : {28.0f, 27.9f}) {
        RecordingCanvas canvas;
        KnobFaceCache cache;
        drawKnob(canvas, cache, look(r, 0.5f, false));
        const auto a = arcs(canvas.ops);
        const bool large = r >= 28.0f;
        EXPECT_EQ(a[0]->pen.width, large ? 3.2f : 2.5f) << r;
        EXPECT_EQ(findText(canvas.ops, "CAP")->font.size, large ? 10.0f : 9.0f) << r;
        EXPECT_EQ(findText(canvas.ops, "VAL")->font.size, large ? 10.5f : 9.5f) << r;
        ASSERT_EQ(cache.count(28), 1u) << r;  // the face is the 28-unit one either way
        // The bitmap is wider than the knob's 56-unit diameter, with 12 units to spare in all.
        EXPECT_EQ(cache.at(28)->width(), 68);
    }
}

// Eleven ticks over 270 degrees stand 27 degrees apart, so tick 5 is at 135 + 5 * 27 = 270,
// straight up. Y grows downwards, so points above the centre have a y below 300.
TEST(KnobGeometry, TicksPointerAndCaptionPlaces) {
    RecordingCanvas canvas;
    KnobFaceCache cache;
    drawKnob(canvas, cache, look(28, 0.5f, false));
    std::vector<const DrawOp*> lines;
    for (const DrawOp& op : canvas.ops)
        if (op.kind == DrawOp::Line) lines.push_back(&op);
    // Fixes the count before the lines are picked by index: 0 to 10 are the ticks in order, and 11
    // is the pointer, drawn after them.
    ASSERT_EQ(lines.size(), 12u);  // 11 ticks and the pointer
    // Tick 5 points straight up and is a long one: from r + 2.2 to r + 5.2.
    EXPECT_NEAR(lines[5]->from.y, 300 - 30.2f, 1e-3);
    EXPECT_NEAR(lines[5]->to.y, 300 - 33.2f, 1e-3);
    // Tick 4 is one step, 27 degrees, to the left of the top. It is a short tick that ends at r +
    // 3.8, so its outer x is about 14.4 units left of the centre.
    EXPECT_NEAR(lines[4]->to.x - 500, -(28 + 3.8f) * std::sin(27 * 3.14159265f / 180), 1e-3);
    // Pointer at 0.5 runs straight up from 0.22 r to 0.65 r.
    EXPECT_NEAR(lines[11]->from.y, 300 - 0.22f * 28, 1e-3);
    EXPECT_NEAR(lines[11]->to.y, 300 - 0.65f * 28, 1e-3);
    // Both texts are placed from the knob's edge, not its centre: the caption's top is at 257 and
    // the value's at 343.5 for this radius.
    EXPECT_NEAR(findText(canvas.ops, "CAP")->rect.y, 300 - 28 - 15, 1e-4);
    EXPECT_NEAR(findText(canvas.ops, "VAL")->rect.y, 300 + 28 + 15.5f, 1e-4);
}

// Requests for 5 and 10 return the same bitmap, so 10 is the lower limit. Widths follow 2 * r +
// 12: 10 gives 32 and 28 gives 68, so the 156 obtained for 100 corresponds to a radius held at 72.
TEST(KnobFace, CacheKeysAreClampedAndRenderedOnce) {
    RecordingCanvas canvas;
    KnobFaceCache cache;
    const Bitmap* small = knobFace(canvas, cache, 5);
    const Bitmap* large = knobFace(canvas, cache, 100);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(small->width(), 32);
    EXPECT_EQ(large->width(), 156);
    // The count is remembered rather than compared with a fixed number, because rendering one face
    // may create more than the bitmap that is cached. What matters is that a repeated request
    // creates none.
    const int made = canvas.bitmapsCreated;
    EXPECT_EQ(knobFace(canvas, cache, 10), small);
    EXPECT_EQ(canvas.bitmapsCreated, made);
    EXPECT_EQ(cache.size(), 2u);
    // The face is drawn four times larger, then reduced with bicubic interpolation.
    const auto& ops = static_cast<const RecordingBitmap*>(small)->ops;
    // The cached bitmap holds a single op, the scaled-down copy of a source 4 * 32 = 128 units
    // wide.
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].bitmapWidth, 128);
    EXPECT_TRUE(ops[0].highQuality);
}

struct RoundedCase {
    float w, h, r;
    size_t elements;
    // Corner diameter, not radius. Not read for the single-rectangle cases.
    float d;
};

class RoundedRect : public ::testing::TestWithParam<RoundedCase> {};

// The diameter is twice the radius, but no more than the width or the height. Radius 4.5 gives 9;
// radius 8 would give 16, but a width of 6 cuts it to 6 and a height of 5 to 5. A radius of 0 or
// 0.25 yields a plain rectangle with no arcs.
TEST_P(RoundedRect, CornerDiameterIsClamped) {
    const RoundedCase c = GetParam();
    const Path path = roundedRectPath(10, 20, c.w, c.h, c.r);
    ASSERT_EQ(path.elements.size(), c.elements);
    if (c.elements == 1) {
        EXPECT_EQ(path.elements[0].kind, PathElement::Rectangle);
        EXPECT_EQ(path.elements[0].box.w, c.w);
        return;
    }
    // The arcs go clockwise from the top left corner, then top right, bottom right and bottom
    // left. Each starts where the one before it ends, and CloseFigure joins the last to the first.
    const float starts[4] = {180, 270, 0, 90};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(path.elements[i].kind, PathElement::Arc);
        EXPECT_EQ(path.elements[i].box.w, c.d);
        EXPECT_EQ(path.elements[i].start, starts[i]);
        EXPECT_EQ(path.elements[i].sweep, 90.0f);
    }
    // The far corners are set back from the right and bottom edges by one diameter: for 100 by 40
    // with diameter 9, x is 10 + 100 - 9 = 101 and y is 20 + 40 - 9 = 51.
    EXPECT_EQ(path.elements[1].box.x, 10 + c.w - c.d);
    EXPECT_EQ(path.elements[2].box.y, 20 + c.h - c.d);
    EXPECT_EQ(path.elements[4].kind, PathElement::CloseFigure);
}

INSTANTIATE_TEST_SUITE_P(Corners, RoundedRect,
                         ::testing::Values(RoundedCase{100, 40, 0, 1, 0}, RoundedCase{100, 40, 0.25f, 1, 0},
                                           RoundedCase{100, 40, 4.5f, 5, 9}, RoundedCase{6, 40, 8, 5, 6},
                                           RoundedCase{100, 5, 8, 5, 5}));

// The box normally goes 30 units above the knob's top edge. For a knob at y 20 with radius 28 that
// would be 20 - 28 - 30 = -38, off the canvas, so it goes below instead, at 70. At y 432 there is
// room, and it stays above at 364.
TEST(ValueEntryBox, ShowsTypedTextAboveOrBelowTheKnob) {
    ValueEntry entry{2, "12", 5};
    RecordingCanvas canvas;
    drawValueEntryBox(canvas, 300, 20, 28, entry);
    const DrawOp* text = findText(canvas.ops, "KEY: 12_");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->rect.y, 70);
    EXPECT_EQ(text->rect.x, 256);
    EXPECT_EQ(canvas.ops[0].path.elements[0].box.y, 70);
    canvas.ops.clear();
    drawValueEntryBox(canvas, 160, 432, 38, entry);
    EXPECT_EQ(findText(canvas.ops, "KEY: 12_")->rect.y, 432 - 38 - 30);
    canvas.ops.clear();
    drawValueEntryBox(canvas, 160, 432, 38, ValueEntry{2, "", 0});
    // An entry with -1 as its first field draws nothing, even though text has been typed.
    drawValueEntryBox(canvas, 160, 432, 38, ValueEntry{-1, "5", 0});
    EXPECT_TRUE(canvas.ops.empty());
}

struct SurgeCase {
    float surge;
    const char* text;
    float bar;  // 0 for no bar
};

class SurgeMeter : public ::testing::TestWithParam<SurgeCase> {};

// The bar is 232 units at full scale, so 0.5 gives 116, and 1.3 is held at 232 and 100%. The text
// rounds separately from the bar: 0.009 reads "1%" although it is too small to get a bar.
TEST_P(SurgeMeter, PercentAndBar) {
    const SurgeCase c = GetParam();
    RecordingCanvas canvas;
    drawSurgeGainMeters(canvas, c.surge, 0.0f);
    EXPECT_NE(findText(canvas.ops, c.text), nullptr) << c.text;
    const DrawOp* bar = nullptr;
    // The bar is recognised by its row, y 548, together with its gradient brush, which keeps other
    // fills on that row from being mistaken for it.
    for (const DrawOp& op : canvas.ops)
        if (op.kind == DrawOp::FillRect && op.rect.y == 548 && op.brush.kind == BrushKind::Linear) bar = &op;
    if (c.bar == 0) {
        EXPECT_EQ(bar, nullptr);
    } else {
        ASSERT_NE(bar, nullptr);
        EXPECT_NEAR(bar->rect.w, c.bar, 1e-3);
        EXPECT_EQ(bar->brush.p2.x, 276);  // the gradient spans the whole track
    }
}

INSTANTIATE_TEST_SUITE_P(Surge, SurgeMeter,
                         ::testing::Values(SurgeCase{0.009f, "1%", 0}, SurgeCase{0.004f, "0%", 0},
                                           SurgeCase{0.5f, "50%", 116}, SurgeCase{1.3f, "100%", 232}));

struct GainCase {
    float gain;
    const char* text;
    Argb colour;
    float barX, barW;  // barW 0 for no bar
};

class GainMeter : public ::testing::TestWithParam<GainCase> {};

// The bar grows from the centre at 160, to the right in amber for gain and to the left in cyan for
// reduction. +9 dB covers 58 units; -27 dB stops at the full 116, starting at 160 - 116 = 44,
// while the text still reads the true figure. Within 0.04 dB of zero there is no bar and the text
// is amber "+0.0 dB".
TEST_P(GainMeter, TextColourAndBar) {
    const GainCase c = GetParam();
    RecordingCanvas canvas;
    drawSurgeGainMeters(canvas, 0.0f, c.gain);
    const DrawOp* text = findText(canvas.ops, c.text);
    ASSERT_NE(text, nullptr) << c.text;
    EXPECT_EQ(text->brush.c1, c.colour);
    const DrawOp* bar = nullptr;
    // The track behind the bar is also a FillRect on row 588, so it has to be ruled out by its
    // colour.
    for (const DrawOp& op : canvas.ops)
        if (op.kind == DrawOp::FillRect && op.rect.y == 588 && op.brush.c1 != palette::TrackFill) bar = &op;
    if (c.barW == 0) {
        EXPECT_EQ(bar, nullptr);
    } else {
        ASSERT_NE(bar, nullptr);
        EXPECT_NEAR(bar->rect.x, c.barX, 1e-3);
        EXPECT_NEAR(bar->rect.w, c.barW, 1e-3);
        EXPECT_EQ(bar->brush.c1, c.colour);
    }
}

INSTANTIATE_TEST_SUITE_P(Gain, GainMeter,
                         ::testing::Values(GainCase{9.0f, "+9.0 dB", palette::Amber, 160, 58},
                                           GainCase{-27.0f, "-27.0 dB", palette::Cyan, 44, 116},
                                           GainCase{0.04f, "+0.0 dB", palette::Amber, 0, 0},
                                           GainCase{-0.04f, "+0.0 dB", palette::Amber, 0, 0}));

// Both meters are drawn in one call, so the count of one shows that 0.004 got no bar while 0.5 got
// one 101 units wide.
TEST(InOutMeters, LinearBarsAboveThreshold) {
    RecordingCanvas canvas;
    drawInOutMeters(canvas, 0.5f, 0.004f);
    int bars = 0;
    for (const DrawOp& op : canvas.ops) {
        if (op.kind != DrawOp::FillRect || op.brush.c1 == palette::TrackFill) continue;
        ++bars;
        EXPECT_EQ(op.rect.y, 608);
        EXPECT_NEAR(op.rect.w, 101, 1e-3);
        EXPECT_EQ(op.brush.c1, palette::Cyan);
    }
    EXPECT_EQ(bars, 1);
}

struct MonolithCase {
    float trans;
    const char* text;
    Argb colour;
    float sweep;  // 0 for no value arc
    Argb halo;
};

class Monolith : public PaintTest, public ::testing::WithParamInterface<MonolithCase> {};

// The arc starts at the top and sweeps (trans - 0.5) * 270, so 1.0 gives 135 and 0.0 gives -135.
// At 0.5004 the text already reads "+0.1%", yet the arc would be about 0.1 degrees, so it is left
// out and the text keeps its neutral colour.
TEST_P(Monolith, ValueArcAndHalo) {
    const MonolithCase c = GetParam();
    setParameter(*inst, kTrans, c.trans);
    drawMonolith(canvas, *inst);
    const DrawOp* text = findText(canvas.ops, c.text);
    ASSERT_NE(text, nullptr) << c.text;
    EXPECT_EQ(text->brush.c1, c.colour);
    EXPECT_EQ(text->font.size, 22.0f);
    const auto a = arcs(canvas.ops);  // four spinning arcs, the track, then glow and value
    ASSERT_EQ(a.size(), c.sweep == 0 ? 5u : 7u);
    if (c.sweep != 0) {
        EXPECT_EQ(a[6]->start, 270.0f);
        EXPECT_NEAR(a[6]->sweep, c.sweep, 1e-3);
        EXPECT_EQ(a[6]->pen.brush.c1, c.sweep > 0 ? palette::Amber : palette::Cyan);
        EXPECT_EQ(a[5]->pen.width, 9.5f);
    }
    // The halo fill is taken by position, as the third op drawn; new drawing ahead of it would
    // shift this index.
    EXPECT_EQ(canvas.ops[2].kind, DrawOp::FillPath);
    EXPECT_EQ(canvas.ops[2].brush.c1, c.halo);
}

INSTANTIATE_TEST_SUITE_P(
    Trans, Monolith,
    ::testing::Values(MonolithCase{0.5f, "+0.0%", palette::TextBright, 0, 0x226EC4E8},
                      MonolithCase{1.0f, "+100.0%", palette::AmberLight, 135.0f, 0x24E2BC7A},
                      MonolithCase{0.0f, "-100.0%", palette::CyanLight, -135.0f, 0x226EC4E8},
                      MonolithCase{0.5004f, "+0.1%", palette::TextBright, 0, 0x226EC4E8}));

// Only the first ripple gives a ring. Its radius of 120 is held at its cap of 104, hence a width
// of 208. The second is active but its strength is 2, and the third is strong enough but inactive.
TEST_F(PaintTest, RipplesAreDrawnUpToTheirCap) {
    inst->editor.ripples[0] = {120.0f, 104.0f, 100.0f, true};
    inst->editor.ripples[1] = {80.0f, 104.0f, 2.0f, true};  // too faint
    inst->editor.ripples[2] = {90.0f, 104.0f, 100.0f, false};
    drawMonolith(canvas, *inst);
    std::vector<const DrawOp*> rings;
    for (const DrawOp& op : canvas.ops)
        if (op.kind == DrawOp::StrokeEllipse) rings.push_back(&op);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->rect.w, 208.0f);
    EXPECT_EQ(rings[0]->pen.brush.c1, 0x2DE2BC7Au);  // alpha 100 * 0.45 = 45
}

struct ScopeCase {
    int writeIndex;
    int first, last;
};

class ScopeTrace : public ::testing::TestWithParam<ScopeCase> {};

// 256 points cover the 512-sample ring by taking every other sample, starting at the write index
// and wrapping round. From 511 the run is 511, 1, 3 and so on, ending at (511 + 2 * 255) % 512 =
// 509.
TEST_P(ScopeTrace, RunsFromOldestToNewest) {
    const ScopeCase c = GetParam();
    float in[512], delta[512];
    for (int k = 0; k < 512; ++k) {
        // A different value in each slot lets the height of a point tell which sample it came
        // from. All stay below 0.5, so limiting does not affect them.
        in[k] = k / 1024.0f;
        delta[k] = 0.5f;
    }
    delta[c.last] = 3.0f;  // drawn at 1
    std::vector<PointF> inPoints, deltaPoints;
    scopePoints(in, delta, c.writeIndex, inPoints, deltaPoints);
    ASSERT_EQ(inPoints.size(), 256u);
    // Zero lies at y 500 and positive samples go up. The input is scaled by 0.4 of the 288-unit
    // height and the delta by 0.42.
    EXPECT_FLOAT_EQ(inPoints.front().y, 500.0f - 0.4f * 288.0f * (c.first / 1024.0f));
    EXPECT_FLOAT_EQ(inPoints.back().y, 500.0f - 0.4f * 288.0f * (c.last / 1024.0f));
    EXPECT_EQ(inPoints.front().x, 332.0f);
    EXPECT_NEAR(inPoints.back().x, 808.0f, 1e-3);
    EXPECT_FLOAT_EQ(deltaPoints.back().y, 500.0f - 0.42f * 288.0f);
    EXPECT_FLOAT_EQ(deltaPoints.front().y, 500.0f - 0.42f * 288.0f * 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Ring, ScopeTrace, ::testing::Values(ScopeCase{0, 0, 510}, ScopeCase{511, 511, 509}));

// The comparison is strict: exactly 0.2 still reads as idle, and 0.21 turns the pill to the hit
// text.
TEST_F(PaintTest, HitPillLightsAboveTwentyPercentSurge) {
    inst->editor.smoothedSurge = 0.2f;
    drawScope(canvas, *inst);
    EXPECT_NE(findText(canvas.ops, "MONITOR IDLE"), nullptr);
    canvas.ops.clear();
    inst->editor.smoothedSurge = 0.21f;
    drawScope(canvas, *inst);
    const DrawOp* hit = findText(canvas.ops, "TRANSIENT HIT");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->brush.c1, palette::AmberLight);
}

}  // namespace
}  // namespace korven::editor

namespace KorvenUpdateShield {
namespace {

using korven::editor::Argb;

struct BadgeCase {
    UpdateState state;
    bool hovered;
    const char16_t* text;
    Argb fill, outline;
    float width;
    Argb dot, textColour;
};

class Badge : public ::testing::TestWithParam<BadgeCase> {};

// The ops are checked by position: fill at 0, outline at 2, dot at 3 and text at 4. Hovering an
// available update brightens only the fill; the outline, dot and text stay as they were.
TEST_P(Badge, LooksByState) {
    const BadgeCase c = GetParam();
    // The service's state as the instance hands it to the editor, painted.
    korven::PluginInstance inst(nullptr);
    inst.updateClient.state = c.state;
    korven::editor::RecordingCanvas canvas;
    korven::editor::paintUpdateBadge(canvas, {1002, 12, 66, 26}, inst.updateBadge(), c.hovered);
    const auto& ops = canvas.ops;
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_EQ(ops[0].brush.c1, c.fill);
    EXPECT_EQ(ops[2].pen.brush.c1, c.outline);
    EXPECT_EQ(ops[2].pen.width, c.width);
    EXPECT_EQ(ops[3].brush.c1, c.dot);
    // Offsets from the badge's corner at (1002, 12): the dot is 7 units in and the text 11. The
    // text box ends at 1066, 2 units short of the badge's right edge.
    EXPECT_EQ(ops[3].rect.x, 1009);
    EXPECT_EQ(ops[3].rect.y, 22.5f);
    EXPECT_EQ(ops[4].text, c.text);
    EXPECT_EQ(ops[4].brush.c1, c.textColour);
    EXPECT_EQ(ops[4].rect.x, 1013);
    EXPECT_EQ(ops[4].rect.w, 53);
    EXPECT_EQ(ops[4].font.size, 10.0f);
}

INSTANTIATE_TEST_SUITE_P(
    States, Badge,
    ::testing::Values(
        BadgeCase{UpdateAvailable, false, u"UPDATE AVAIL", 0xff1c140a, 0xffeab308, 1.4f, 0xffeab308, 0xfffad660},
        BadgeCase{UpdateAvailable, true, u"UPDATE AVAIL", 0xff2a1e0e, 0xffeab308, 1.4f, 0xffeab308, 0xfffad660},
        BadgeCase{UpToDate, false, u"v3.0.0", 0xff0b1412, 0xff2db987, 1.0f, 0xff2db987, 0xffb4e4ce},
        BadgeCase{Idle, false, u"v3.0.0", 0xff0d1118, 0xff242e3e, 1.0f, 0xff6ec3e4, 0xffc4d0e0},
        BadgeCase{CheckFailed, true, u"v3.0.0", 0xff161d28, 0xff44c6f8, 1.0f, 0xff6ec3e4, 0xffecf0f5}));

TEST(Banner, TextNamesTheLatestVersion) {
    using korven::editor::bannerText;
    EXPECT_EQ(bannerText("3.1.0"), u"UPDATE AVAILABLE (v3.1.0)  \u2022  CLICK TO SYNC & UPDATE ALL 14 PLUGINS");
    EXPECT_EQ(bannerText(""), u"UPDATE AVAILABLE (LATEST)  \u2022  CLICK TO SYNC & UPDATE ALL 14 PLUGINS");
}

TEST(Banner, DrawnOnlyWhileAnUpdateIsAvailable) {
    korven::testhost::FakeEditorPort port;
    korven::editor::RecordingCanvas canvas;
    auto bannerDrawn = [&] {
        canvas.ops.clear();
        korven::editor::drawHeader(canvas, port);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. It leaves out the version, which varies.
        for (const auto& op : canvas.ops)
            if (op.kind == korven::editor::DrawOp::Text && op.text.rfind(u"UPDATE AVAILABLE (", 0) == 0) return true;
        return false;
    };
    EXPECT_FALSE(bannerDrawn());
    // A newer version is known here, but the kind is still a failed check, so no banner appears.
    // Changing only the kind then brings it out.
    port.badge = {korven::editor::UpdateBadge::Kind::kCheckFailed, "3.0.0", "3.2.0"};
    EXPECT_FALSE(bannerDrawn());
    port.badge.kind = korven::editor::UpdateBadge::Kind::kAvailable;
    EXPECT_TRUE(bannerDrawn());
    // The banner text is the header's last op, so nothing else in the header is painted over it.
    EXPECT_EQ(canvas.ops.back().text, korven::editor::bannerText("3.2.0"));
    EXPECT_EQ(canvas.ops.back().rect.y, 51);
}

}  // namespace
}  // namespace KorvenUpdateShield

namespace korven::editor {
namespace {

TEST(StaticLayer, CaptionsLogoAndScopeGrid) {
    RecordingCanvas canvas;
    drawStaticLayer(canvas);
    const Ops& ops = canvas.ops;
    struct Caption {
        const char* text;
        float x, y;
    };
    for (const Caption& c : {Caption{"ATTACK WINDOW SPEED", 34, 100}, Caption{"DETECTOR FOCUS FILTER", 34, 166},
                             Caption{"STEREO ROUTING MODE", 854, 100}, Caption{"PUNCH MULTIPLIER", 854, 162},
                             Caption{"TRANSIENT HARMONICS", 854, 222},
                             Caption{"LEAKY PEAK TRACKER // 0.1ms DUAL-EXP", 34, 634},
                             Caption{"01 // DETECTION & TIMING", 35, 69.5f},
                             Caption{"03 // HARMONICS & SPATIAL", 855, 69.5f}}) {
        const DrawOp* op = findText(ops, c.text);
        ASSERT_NE(op, nullptr) << c.text;
        EXPECT_EQ(op->rect.x, c.x) << c.text;
        EXPECT_EQ(op->rect.y, c.y) << c.text;
        EXPECT_FALSE(op->hasFormat) << c.text;  // drawn at a point
    }
    // "TRANSIENT" follows "KORVEN" by its measured width less 4 units.
    const DrawOp* korven = findText(ops, "KORVEN");
    const DrawOp* transient = findText(ops, "TRANSIENT");
    ASSERT_NE(korven, nullptr);
    ASSERT_NE(transient, nullptr);
    EXPECT_EQ(korven->rect.x, 29);
    // The measured width is 0.6 of the font size per character: six letters at 16.5 make 59.4,
    // which puts the second word at 29 + 59.4 - 4 = 84.4.
    EXPECT_NEAR(transient->rect.x, 29 + 0.6f * 16.5f * 6 - 4, 1e-3);
    EXPECT_EQ(transient->brush.kind, BrushKind::Linear);

    std::vector<float> rows, columns;
    for (const DrawOp& op : ops) {
        // Grid lines are picked out by their colour, since other lines in the layer may be drawn
        // with the same kind of op.
        if (op.kind != DrawOp::Line || op.pen.brush.c1 != 0x1C6886AAu) continue;
        if (op.from.y == op.to.y) {
            rows.push_back(op.from.y);
            EXPECT_EQ(op.from.x, 333);
            EXPECT_EQ(op.to.x, 807);
        } else {
            columns.push_back(op.from.x);
            EXPECT_EQ(op.from.y, 357);
            EXPECT_EQ(op.to.y, 643);
        }
    }
    // Rows are 48 apart and columns 59.5, with the middle row at 500, the zero line that the scope
    // trace uses. The vectors also fix the order of drawing, and exact comparison works because
    // multiples of 0.5 have exact float values.
    EXPECT_EQ(rows, (std::vector<float>{404, 452, 500, 548, 596}));
    EXPECT_EQ(columns, (std::vector<float>{391.5f, 451, 510.5f, 570, 629.5f, 689, 748.5f}));
}

// The halo comes first, so it lies under the dot and shifts the other ops by one: three ops with
// it, two without. Dimming keeps the colour and lowers the alpha to 0x64.
TEST(StatusDot, HaloWhenHoveredAndDimmedFill) {
    RecordingCanvas canvas;
    drawStatusDot(canvas, 1078, 0xFF34D399, true, true);
    ASSERT_EQ(canvas.ops.size(), 3u);
    EXPECT_EQ(canvas.ops[0].rect.w, 17.0f);  // radius 5.5 + 3
    EXPECT_EQ(canvas.ops[0].brush.c1, 0x3C34D399u);
    EXPECT_EQ(canvas.ops[1].brush.c1, 0x6434D399u);
    EXPECT_EQ(canvas.ops[2].rect.x, 1073.0f);
    EXPECT_EQ(canvas.ops[2].rect.w, 10.0f);
    canvas.ops.clear();
    drawStatusDot(canvas, 1098, 0xFFF5B848, false, false);
    ASSERT_EQ(canvas.ops.size(), 2u);
    EXPECT_EQ(canvas.ops[0].brush.c1, 0xFFF5B848u);
}

}  // namespace
}  // namespace korven::editor

namespace korven::editor {
namespace {

struct CopyCase {
    Rect invalid;
    Rect copied;
};

class FrameCopy : public ::testing::TestWithParam<CopyCase> {};

// The rectangle is cut to the 1140 by 700 client. If nothing is left, because it lies wholly
// outside (left 1200) or has no width (50 to 50), the whole client is copied instead of nothing.
TEST_P(FrameCopy, InvalidRectangleCutToTheClient) {
    const CopyCase c = GetParam();
    const Rect r = frameCopyRect(c.invalid, 1140, 700);
    EXPECT_EQ(r.left, c.copied.left);
    EXPECT_EQ(r.top, c.copied.top);
    EXPECT_EQ(r.right, c.copied.right);
    EXPECT_EQ(r.bottom, c.copied.bottom);
}

INSTANTIATE_TEST_SUITE_P(Rects, FrameCopy,
                         ::testing::Values(CopyCase{{10, 20, 30, 40}, {10, 20, 30, 40}},
                                           CopyCase{{-5, -5, 2000, 900}, {0, 0, 1140, 700}},
                                           CopyCase{{1200, 0, 1300, 10}, {0, 0, 1140, 700}},
                                           CopyCase{{50, 50, 50, 60}, {0, 0, 1140, 700}},
                                           CopyCase{{1100, 690, 1200, 800}, {1100, 690, 1140, 700}}));

}  // namespace
}  // namespace korven::editor
