// Where a recorded frame differs from the one shown: new, gone and reordered calls, in
// pixels, with nothing else.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "draw/display_list.h"
#include "editor/frame_damage.h"
#include "recording_canvas.h"

namespace korven::editor {

using namespace korven::draw;
namespace {

// Runs a drawing function against a recorder and returns the calls it made. The recorder lives
// only in the inner block, so it is finished before the list is returned; the lambda hands it a
// canvas to use when it needs one.
DisplayList record(const std::function<void(Canvas&)>& draw) {
    DisplayList list;
    RecordingCanvas resources;
    {
        DisplayListRecorder recorder(list, [&]() -> Canvas& { return resources; });
        draw(recorder);
    }
    return list;
}

// The square spans 50 pixels each way from (x, 100), so one at x = 600 has pixel (601, 149) in its
// last row and (625, 125) near its middle.
void square(Canvas& c, float x, Argb colour) { c.fillRect({x, 100, 50, 50}, Brush::solid(colour)); }

// True if at least one damage rectangle holds the pixel; an empty list covers nothing.
bool covers(const std::vector<Rect>& damage, int x, int y) {
    for (const Rect& r : damage)
        if (r.contains(x, y)) return true;
    return false;
}

// One pair of frames with sample pixels. Only the listed pixels are checked, so damage may be
// somewhat larger than the change as long as it stays off the untouched ones.
struct DamageCase {
    const char* name;
    std::function<void(Canvas&)> shown, next;
    std::vector<Point> damaged;    // pixels that must be redrawn (1140 x 700 frame)
    std::vector<Point> untouched;  // pixels that must keep what they have
};

// GoogleTest finds this by the argument's namespace and prints the case name instead of the raw
// bytes of the struct, so it has to stay beside DamageCase.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class FrameDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(FrameDamage, RedrawsExactlyWhatChanged) {
    const DamageCase& c = GetParam();
    const std::vector<Rect> damage = frameDamage(record(c.shown), record(c.next), 1140, 700);
    for (const Point& p : c.damaged) EXPECT_TRUE(covers(damage, p.x, p.y)) << c.name << " at " << p.x << "," << p.y;
    for (const Point& p : c.untouched) EXPECT_FALSE(covers(damage, p.x, p.y)) << c.name << " at " << p.x << "," << p.y;
    // Each pair is compared once. A translucent colour drawn twice on the same pixel would come
    // out stronger than in a full redraw.
    for (size_t i = 0; i < damage.size(); ++i) {
        for (size_t j = i + 1; j < damage.size(); ++j) {
            const Rect &a = damage[i], &b = damage[j];
            // Strict comparisons, so rectangles that merely share an edge pass: one ending at 150
            // and one starting at 150 have no pixel in common.
            EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                << c.name << ": passes overlap, so some pixels would be drawn twice";
        }
    }
}

// Builds a drawing of two squares far enough apart that one can change without touching the other.
// The colours are captured by value because the returned function outlives the parameters.
const auto two = [](Argb first, Argb second) {
    return [=](Canvas& c) {
        square(c, 100, first);
        square(c, 600, second);
    };
};

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameDamage,
    ::testing::Values(
        DamageCase{"the same frame", two(0xFF112233, 0xFF445566), two(0xFF112233, 0xFF445566), {}, {{125, 125}, {625, 125}}},
        DamageCase{"one colour changed", two(0xFF112233, 0xFF445566), two(0xFF112233, 0xFF999999), {{625, 125}, {601, 149}},
                   {{125, 125}, {400, 125}}},
        DamageCase{"a call gone", two(0xFF112233, 0xFF445566), [](Canvas& c) { square(c, 100, 0xFF112233); },
                   {{625, 125}}, {{125, 125}}},
        DamageCase{"a call moved", [](Canvas& c) { square(c, 100, 0xFF112233); },
                   [](Canvas& c) { square(c, 300, 0xFF112233); }, {{125, 125}, {325, 125}}, {{600, 125}}},
        DamageCase{"two overlapping calls swap order",
                   [](Canvas& c) {
                       // The squares span 100 to 150 and 120 to 170, so they share 120 to 150,
                       // where pixel (130, 125) lies. Here the translucent one blends over the
                       // opaque one.
                       square(c, 100, 0xFF112233);
                       square(c, 120, 0x80445566);
                   },
                   [](Canvas& c) {
                       // The same two calls, but now the opaque square hides the translucent one
                       // where they meet. Comparing the frames as unordered sets of calls would
                       // miss this.
                       square(c, 120, 0x80445566);
                       square(c, 100, 0xFF112233);
                   },
                   {{130, 125}}, {{600, 125}}},
        DamageCase{"the same call under a new clip",
                   [](Canvas& c) {
                       c.save();
                       // This clip takes in the whole frame, so the square is drawn in full.
                       c.intersectClip({0, 0, 1140, 700});
                       square(c, 100, 0xFF112233);
                       c.restore();
                   },
                   [](Canvas& c) {
                       c.save();
                       // This clip cuts the square at x = 120. Pixel (110, 125) is inside the
                       // square under both clips, yet it must be damaged: a call counts as changed
                       // when its clip does.
                       c.intersectClip({0, 0, 120, 700});
                       square(c, 100, 0xFF112233);
                       c.restore();
                   },
                   {{110, 125}}, {{600, 125}}},
        DamageCase{"a changed text", [](Canvas& c) { c.drawText(u"50%", Font{}, {200, 300, 80, 20}, nullptr, Brush::solid(~0u)); },
                   [](Canvas& c) { c.drawText(u"51%", Font{}, {200, 300, 80, 20}, nullptr, Brush::solid(~0u)); },
                   {{210, 310}, {279, 319}}, {{600, 310}, {210, 400}}}),
    [](const ::testing::TestParamInfo<DamageCase>& info) {
        // GoogleTest takes only letters, digits and underscores here, so "a call gone" becomes
        // "a_call_gone". The results must differ from each other, so case names may not differ in
        // punctuation alone.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Save, clip and restore must be replayed even when a drawing call between them is skipped, or the
// calls that remain would run under the wrong clip or leave the state stack unbalanced.
TEST(DisplayList, AReplayInAnAreaIssuesTheStateCallsAndOnlyTheCallsThatMeetIt) {
    const DisplayList list = record([](Canvas& c) {
        c.save();
        c.intersectClip({0, 0, 500, 700});
        square(c, 100, 0xFF112233);
        square(c, 400, 0xFF445566);
        c.restore();
    });
    RecordingCanvas target;
    // The area lies by the square at 100 and far from the one at 400, so of the five recorded
    // calls just the second square is left out.
    list.replay(target, {90, 90, 100, 100});
    ASSERT_EQ(target.ops.size(), 4u);
    EXPECT_EQ(target.ops[0].kind, DrawOp::Save);
    EXPECT_EQ(target.ops[1].kind, DrawOp::Clip);
    EXPECT_EQ(target.ops[2].rect.x, 100.0f);
    EXPECT_EQ(target.ops[3].kind, DrawOp::Restore);
    // A second canvas, so the operations of the partial replay are not counted again.
    RecordingCanvas whole;
    list.replay(whole);
    EXPECT_EQ(whole.ops.size(), 5u);
}

}  // namespace
}  // namespace korven::editor
