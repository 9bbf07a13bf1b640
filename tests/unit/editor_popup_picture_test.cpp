// The menu and message box the editor draws itself (X11): rows and buttons where the
// hit tests find them, the checked and the lit row drawn as such, text broken to fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/popup_picture.h"
#include "recording_canvas.h"

namespace korven::editor {

using namespace korven::draw;
namespace {

// Rows start 4 units below the menu's top, and the 8 units added to the height leave the same
// margin under the last row. Both margins answer -1.
TEST(PopupMenuPicture, RowsLieWhereTheHitTestFindsThem) {
    EXPECT_EQ(popupMenuHeight(30), 30 * kMenuRowHeight + 8);
    struct Case {
        int x, y, row;
    };
    // Edges are half open: x 0 and a row's first y belong to the row, while kMenuWidth and the y
    // just past the last row do not. At y 30 a click is 26 units into the rows, so row 1 holds
    // only while kMenuRowHeight is between 14 and 26.
    const Case cases[] = {
        {10, 3, -1},  {10, 4, 0},   {10, 4 + kMenuRowHeight - 1, 0}, {10, 4 + kMenuRowHeight, 1},
        {0, 30, 1},   {-1, 30, -1}, {kMenuWidth, 30, -1},            {10, 4 + 3 * kMenuRowHeight, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(popupMenuRowAt(3, c.x, c.y), c.row) << c.x << "," << c.y;
}

TEST(PopupMenuPicture, DrawsEveryItemMarksTheCheckedOneAndLightsOne) {
    const std::vector<MenuItem> items = {{2000, "Default Neutral", false}, {2001, "Kick Punch Sub", true},
                                         {2002, "Snare Crack Pop", false}};
    RecordingCanvas c;
    // The 2 is the lit row, counted from 0; it is not an item id.
    drawPopupMenu(c, items, 2);
    std::vector<std::u16string> texts;
    int marks = 0;
    // Stays all zero if no lit row is drawn. The last check then asks about y 1, which is in the
    // top margin, and fails on -1.
    RectF lit{};
    for (const DrawOp& op : c.ops) {
        if (op.kind == DrawOp::Text) texts.push_back(op.text);
        if (op.kind == DrawOp::FillEllipse) {
            ++marks;
            // The mark's centre goes back through the hit test, so drawing and clicking cannot
            // drift apart unnoticed.
            EXPECT_EQ(popupMenuRowAt(items.size(), 30, static_cast<int>(op.rect.y + op.rect.h / 2)), 1);
        }
        // Only a rectangle exactly one row high counts, which leaves out a background spanning the
        // whole menu.
        if (op.kind == DrawOp::FillRect && op.rect.h == kMenuRowHeight) lit = op.rect;
    }
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], u"Kick Punch Sub");
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(popupMenuRowAt(items.size(), 30, static_cast<int>(lit.y + 1)), 2);
}

TEST(MessageBoxPicture, ButtonsAndAnswers) {
    const MessageBoxPicture ask = layoutMessageBox("Install it now?", MessageBoxKind::YesNoCancel);
    ASSERT_EQ(ask.buttons.size(), 3u);
    const int answers[] = {kAnswerYes, kAnswerNo, kAnswerCancel};
    for (size_t i = 0; i < 3; ++i) {
        const Rect& r = ask.buttons[i].rect;
        EXPECT_EQ(ask.buttons[i].answer, answers[i]);
        // The top left corner is part of the button, whereas the right edge below is not.
        EXPECT_EQ(messageBoxAnswerAt(ask, r.left, r.top), answers[i]);
        EXPECT_EQ(messageBoxAnswerAt(ask, r.right, r.top), 0) << "right edge and gap answer nothing";
        EXPECT_LE(r.right, ask.width);
        EXPECT_LE(r.bottom, ask.height);
        if (i > 0) {
            EXPECT_GT(r.left, ask.buttons[i - 1].rect.right);
        }
    }
    // Dismissing the box gives the most harmless answer its kind offers: Cancel if there is one,
    // No for a Confirmation, OK where that is the only button.
    EXPECT_EQ(messageBoxDismissAnswer(MessageBoxKind::YesNoCancel), kAnswerCancel);
    const MessageBoxPicture note = layoutMessageBox("Done.", MessageBoxKind::Info);
    ASSERT_EQ(note.buttons.size(), 1u);
    EXPECT_EQ(note.buttons[0].answer, kAnswerOk);
    EXPECT_EQ(messageBoxDismissAnswer(MessageBoxKind::Error), kAnswerOk);
    const MessageBoxPicture confirm = layoutMessageBox("Open the folder?", MessageBoxKind::Confirmation);
    ASSERT_EQ(confirm.buttons.size(), 2u);
    EXPECT_EQ(confirm.buttons[0].answer, kAnswerYes);
    EXPECT_EQ(confirm.buttons[1].answer, kAnswerNo);
    EXPECT_EQ(messageBoxDismissAnswer(MessageBoxKind::Confirmation), kAnswerNo);
}

TEST(MessageBoxPicture, TextBreaksAtLineEndsAndSpacesToFit) {
    const std::u16string longLine =
        u"The release manifest could not be read from the configured location, so no update is offered.";
    // Copying character by character is lossless here because the sentence is pure ASCII.
    const std::string narrow(longLine.begin(), longLine.end());
    RecordingCanvas measuring;  // 7.5 units a character at the box's 12.5: 52 fit in its 392
    struct Case {
        const char* what;
        Canvas* measuring;
        size_t widest;
    };
    // Without a canvas the limit is 60 characters. The 93-character sentence then breaks after
    // "configured" (58), and with measuring after "the" (47), so both runs give two lines for it.
    for (const Case& c : {Case{"by characters", nullptr, 60}, Case{"by measured width", &measuring, 52}}) {
        SCOPED_TRACE(c.what);
        const MessageBoxPicture box =
            layoutMessageBox("First line\r\n" + narrow + "\n\nlast", MessageBoxKind::Warning, c.measuring);
        ASSERT_GE(box.lines.size(), 5u);
        EXPECT_EQ(box.lines[0], u"First line");
        std::u16string rejoined;
        // Skips "First line" in front and the empty line and "last" behind. Adding 2 to i rather
        // than subtracting from the unsigned size avoids wrapping.
        for (size_t i = 1; i + 2 < box.lines.size(); ++i) {
            EXPECT_LE(box.lines[i].size(), c.widest);
            if (i + 3 < box.lines.size()) {  // a line of the long one that another follows
                const std::u16string& next = box.lines[i + 1];
                // When the next line is a single word, find gives npos and the minimum falls back
                // to the line's length.
                const size_t word = std::min(next.find(u' '), next.size());
                EXPECT_GT(box.lines[i].size() + 1 + word, c.widest) << "the next word would have fitted";
            }
            // A break swallows the space it falls on, so putting one space back between lines must
            // restore the sentence exactly.
            rejoined += (rejoined.empty() ? u"" : u" ") + box.lines[i];
        }
        EXPECT_EQ(rejoined, longLine);
        EXPECT_EQ(box.lines[box.lines.size() - 2], u"");
        EXPECT_EQ(box.lines.back(), u"last");
        EXPECT_GT(box.height, layoutMessageBox("x", MessageBoxKind::Warning, c.measuring).height);
        // 130 characters without a space split into 60, 60 and 10, or into 52, 52 and 26 when
        // measured.
        const MessageBoxPicture unbroken = layoutMessageBox(std::string(130, 'x'), MessageBoxKind::Info, c.measuring);
        ASSERT_EQ(unbroken.lines.size(), 3u) << "a word longer than a line is cut";
        EXPECT_EQ(unbroken.lines[0].size(), c.widest);
        EXPECT_EQ(unbroken.lines[2].size(), 130 - 2 * c.widest);
    }
}

// A Confirmation's text is UTF-8 (the report's bullets and marks); the others' bytes are
// characters of their own.
TEST(MessageBoxPicture, ConfirmationTextIsUtf8) {
    const std::string text = "\xE2\x80\xA2 Saved \xE2\x9C\x93 \xF0\x9F\x8E\xB5 \xC3\xA9\xFF";
    EXPECT_EQ(layoutMessageBox(text, MessageBoxKind::Confirmation).lines[0],
              u"\u2022 Saved \u2713 \U0001F3B5 \u00E9\uFFFD");
    // Read as UTF-8, these same E9 bytes would be broken sequences; in an Info box each one is the
    // character U+00E9.
    EXPECT_EQ(layoutMessageBox("\xE9t\xE9", MessageBoxKind::Info).lines[0], u"\u00E9t\u00E9");
}

TEST(WidenUtf8, BrokenSequencesBecomeReplacementCharacters) {
    struct Case {
        const char* bytes;
        std::u16string expected;
    };
    // Each byte that is not part of a valid sequence gives its own U+FFFD, and decoding resumes at
    // the very next byte, so the x after E2 80 survives. The literal "\x80" "a" is split because a
    // hex escape would otherwise take the a as another digit.
    const Case cases[] = {
        {"plain", u"plain"},
        {"\xC3", u"\uFFFD"},                          // cut short at the end
        {"\xE2\x80x", u"\uFFFD\uFFFDx"},              // cut short before a plain byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},      // a surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\x80" "a", u"\uFFFDa"},                     // a lone continuation byte
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},           // the last code point
    };
    for (const Case& c : cases) EXPECT_EQ(widenUtf8(c.bytes), c.expected) << c.bytes;
}

}  // namespace
}  // namespace korven::editor
