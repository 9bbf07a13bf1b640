// The pop-up menu and the message box as the editor draws them itself, where the window
// system has none of its own (X11). Pixels are base units one to one: the window that
// shows one makes a canvas without scaling. Layout and hit tests sit beside the drawing,
// so that a window only sizes itself, forwards its events and paints.
#pragma once

#include <string>
#include <vector>

#include "draw/canvas.h"
#include "editor/editor_host.h"
#include "editor/layout.h"

namespace korven::editor {

constexpr int kMenuWidth = 240;
constexpr int kMenuRowHeight = 22;

int popupMenuHeight(size_t itemCount);
// The row under (x, y), -1 outside every row.
int popupMenuRowAt(size_t itemCount, int x, int y);
// The items, the checked one marked, row lit (-1 for none) highlighted.
void drawPopupMenu(draw::Canvas& c, const std::vector<MenuItem>& items, int lit);

struct MessageBoxButton {
    int answer;  // a MessageBoxAnswer
    const char* label;
    Rect rect;
};

struct MessageBoxPicture {
    std::vector<std::u16string> lines;  // the text, broken at line ends and to fit
    std::vector<MessageBoxButton> buttons;
    int width = 0, height = 0;
};

// A Confirmation's text is UTF-8, the others' one character a byte. Lines break at spaces
// (a word too long for a line is cut) to fit the width, as measured by `measuring`; with
// none, at 60 characters.
MessageBoxPicture layoutMessageBox(const std::string& text, MessageBoxKind kind, draw::Canvas* measuring = nullptr);
// The button under (x, y)'s answer, 0 for none.
int messageBoxAnswerAt(const MessageBoxPicture& box, int x, int y);
// What closing the window answers: Cancel where there is one, No for Yes/No, else OK.
int messageBoxDismissAnswer(MessageBoxKind kind);
void drawMessageBox(draw::Canvas& c, const MessageBoxPicture& box, MessageBoxKind kind, int litAnswer);
void drawMessageBoxCaption(draw::Canvas& c, const MessageBoxPicture& box, const std::string& caption);

}  // namespace korven::editor
