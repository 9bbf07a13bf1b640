// The menu and message box the editor draws itself (X11): rows and buttons where the
// hit tests find them, the checked and the lit row drawn as such, text broken to fit.
#include <gtest/gtest.h>

#include <string>

#include "editor/popup_picture.h"
#include "recording_canvas.h"

namespace korven::editor {
namespace {

TEST(PopupMenuPicture, RowsLieWhereTheHitTestFindsThem) {
    EXPECT_EQ(popupMenuHeight(30), 30 * kMenuRowHeight + 8);
    struct Case {
        int x, y, row;
    };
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
    drawPopupMenu(c, items, 2);
    std::vector<std::u16string> texts;
    int marks = 0;
    RectF lit{};
    for (const DrawOp& op : c.ops) {
        if (op.kind == DrawOp::Text) texts.push_back(op.text);
        if (op.kind == DrawOp::FillEllipse) {
            ++marks;
            EXPECT_EQ(popupMenuRowAt(items.size(), 30, static_cast<int>(op.rect.y + op.rect.h / 2)), 1);
        }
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
        EXPECT_EQ(messageBoxAnswerAt(ask, r.left, r.top), answers[i]);
        EXPECT_EQ(messageBoxAnswerAt(ask, r.right, r.top), 0) << "right edge and gap answer nothing";
        EXPECT_LE(r.right, ask.width);
        EXPECT_LE(r.bottom, ask.height);
        if (i > 0) {
            EXPECT_GT(r.left, ask.buttons[i - 1].rect.right);
        }
    }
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
    const std::string longLine =
        "The release manifest could not be read from the configured location, so no update is offered.";
    const MessageBoxPicture box = layoutMessageBox("First line\r\n" + longLine + "\n\nlast", MessageBoxKind::Warning);
    ASSERT_GE(box.lines.size(), 5u);
    EXPECT_EQ(box.lines[0], "First line");
    std::string rejoined;
    for (size_t i = 1; i + 2 < box.lines.size(); ++i) {
        EXPECT_LE(box.lines[i].size(), 60u) << box.lines[i];
        rejoined += (rejoined.empty() ? "" : " ") + box.lines[i];
    }
    EXPECT_EQ(rejoined, longLine);
    EXPECT_EQ(box.lines[box.lines.size() - 2], "");
    EXPECT_EQ(box.lines.back(), "last");
    EXPECT_GT(box.height, layoutMessageBox("x", MessageBoxKind::Warning).height);
    const MessageBoxPicture unbroken = layoutMessageBox(std::string(130, 'x'), MessageBoxKind::Info);
    ASSERT_EQ(unbroken.lines.size(), 3u) << "a word longer than a line is cut";
    EXPECT_EQ(unbroken.lines[2].size(), 10u);
}

}  // namespace
}  // namespace korven::editor
