/*
 * Lays out, hit-tests and paints a pop-up menu and a message box, in coordinates counted from the
 * window's top left corner. The menu has no stored layout: its height, hit test and drawing each
 * work from the row height and padding, so they agree as long as they get the same item count. The
 * message box is laid out once by layoutMessageBox, and its hit test and drawing then read the
 * stored rectangles. The caption has to be drawn after the box, whose background fill would cover
 * it.
 */
#include "editor/popup_picture.h"

#include "draw/palette.h"
#include "draw/text_wrap.h"

namespace korven::editor {

using namespace draw;
namespace {

constexpr int kMenuPad = 4;  // above the first row and below the last
constexpr Argb kPopupFill = 0xFF0D1219;
constexpr Argb kPopupBorder = 0xFF2A3748;
constexpr Argb kLitFill = 0xFF1B2A3A;

constexpr int kBoxWidth = 440;
constexpr int kBoxTextLeft = 24;
constexpr int kBoxCaptionHeight = 34;
constexpr int kBoxLineHeight = 18;
constexpr size_t kBoxLineChars = 60;  // the text breaks at spaces to stay inside
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 10;

void frame(Canvas& c, float w, float h) {
    c.fillRect({0, 0, w, h}, Brush::solid(kPopupFill));
    // The half-unit inset centres the one-unit stroke on the outermost pixels; at 0 half of it
    // would fall outside the window.
    c.strokeRect({0.5f, 0.5f, w - 1.0f, h - 1.0f}, Pen::solid(kPopupBorder, 1.0f));
}

// Shared by measuring and drawing, so that lines broken to fit also fit when painted.
Font boxFont() { return regularFont(12.5f); }
constexpr float kBoxTextWidth = kBoxWidth - 2 * kBoxTextLeft;

std::vector<std::u16string> breakLines(const std::u16string& text, Canvas* measuring) {
    return wrapText(text, [&](const std::u16string& line) {
        // Without a canvas the limit counts UTF-16 units, so a character stored as a surrogate
        // pair counts twice.
        return measuring ? measuring->measureText(line, boxFont()).w <= kBoxTextWidth : line.size() <= kBoxLineChars;
    });
}

}  // namespace

// Three items give 2 * 4 + 3 * 22 = 74.
int popupMenuHeight(size_t itemCount) { return 2 * kMenuPad + static_cast<int>(itemCount) * kMenuRowHeight; }

int popupMenuRowAt(size_t itemCount, int x, int y) {
    // The padding has to be tested before the division, which rounds towards zero: y = 0 would
    // give -4 / 22 = 0 and hit the first row. Below the last row the quotient reaches itemCount
    // and is turned away by the check that follows.
    if (x < 0 || x >= kMenuWidth || y < kMenuPad) return -1;
    const int row = (y - kMenuPad) / kMenuRowHeight;
    return row < static_cast<int>(itemCount) ? row : -1;
}

void drawPopupMenu(Canvas& c, const std::vector<MenuItem>& items, int lit) {
    frame(c, kMenuWidth, static_cast<float>(popupMenuHeight(items.size())));
    const Font font = regularFont(12.0f);
    for (size_t i = 0; i < items.size(); ++i) {
        const float top = static_cast<float>(kMenuPad + static_cast<int>(i) * kMenuRowHeight);
        const bool isLit = static_cast<int>(i) == lit;
        // Inset by one unit on each side to leave the border visible.
        if (isLit) c.fillRect({1, top, kMenuWidth - 2.0f, kMenuRowHeight}, Brush::solid(kLitFill));
        if (items[i].checked) c.fillEllipse({10, top + 8, 6, 6}, Brush::solid(palette::Cyan));
        const TextFormat format{Align::Near, Align::Center, true, true};
        // Text starts at 26 in every row, checked or not, so the captions line up and the dot has
        // its own column.
        c.drawText(widen(items[i].text), font, {26, top, kMenuWidth - 34.0f, kMenuRowHeight}, &format,
                   Brush::solid(isLit ? palette::TextBright : palette::TextLabel));
    }
}

MessageBoxPicture layoutMessageBox(const std::string& text, MessageBoxKind kind, Canvas* measuring) {
    MessageBoxPicture box;
    box.lines = breakLines(kind == MessageBoxKind::Confirmation ? widenUtf8(text) : widen(text), measuring);
    box.width = kBoxWidth;
    const int textBottom = kBoxCaptionHeight + 14 + static_cast<int>(box.lines.size()) * kBoxLineHeight;
    // Two lines of text end at 34 + 14 + 36 = 84, so the box is 84 + 18 + 26 + 14 = 142 high and
    // its buttons start at 102.
    box.height = textBottom + 18 + kButtonHeight + 14;
    struct Spec {
        int answer;
        const char* label;
    };
    std::vector<Spec> specs;
    if (kind == MessageBoxKind::YesNoCancel) {
        specs = {{kAnswerYes, "Yes"}, {kAnswerNo, "No"}, {kAnswerCancel, "Cancel"}};
    } else if (kind == MessageBoxKind::Confirmation) {
        specs = {{kAnswerYes, "Yes"}, {kAnswerNo, "No"}};
    } else {
        specs = {{kAnswerOk, "OK"}};
    }
    // Right-aligned, in reading order.
    int left = box.width - 16 - static_cast<int>(specs.size()) * (kButtonWidth + kButtonGap) + kButtonGap;
    // With two buttons left is 440 - 16 - 196 + 10 = 238, so they span 238 to 326 and 336 to 424,
    // ending 16 units before the right edge.
    const int top = box.height - 14 - kButtonHeight;
    for (const Spec& s : specs) {
        box.buttons.push_back({s.answer, s.label, {left, top, left + kButtonWidth, top + kButtonHeight}});
        left += kButtonWidth + kButtonGap;
    }
    return box;
}

// The gaps between buttons also give 0, so no button's answer may be 0.
int messageBoxAnswerAt(const MessageBoxPicture& box, int x, int y) {
    for (const MessageBoxButton& b : box.buttons)
        if (b.rect.contains(x, y)) return b.answer;
    return 0;
}

// Each result is an answer that layoutMessageBox gives this kind a button for.
int messageBoxDismissAnswer(MessageBoxKind kind) {
    if (kind == MessageBoxKind::YesNoCancel) return kAnswerCancel;
    return kind == MessageBoxKind::Confirmation ? kAnswerNo : kAnswerOk;
}

// litAnswer is compared with the buttons' answers, not their positions; a value that no button
// has, such as 0, lights none.
void drawMessageBox(Canvas& c, const MessageBoxPicture& box, MessageBoxKind kind, int litAnswer) {
    const float w = static_cast<float>(box.width), h = static_cast<float>(box.height);
    frame(c, w, h);
    Argb accent = palette::Cyan;
    if (kind == MessageBoxKind::Warning || kind == MessageBoxKind::YesNoCancel || kind == MessageBoxKind::Confirmation)
        accent = palette::Amber;
    if (kind == MessageBoxKind::Error) accent = 0xFFE06A5E;
    c.fillRect({1, 1, 4, h - 2}, Brush::solid(accent));
    const Font font = boxFont();
    // The same start and line step as in layoutMessageBox; changing them in one place alone would
    // run the text into the buttons or leave a gap.
    float y = kBoxCaptionHeight + 14;
    for (const std::u16string& line : box.lines) {
        c.drawText(line, font, {kBoxTextLeft, y, w - 2 * kBoxTextLeft, kBoxLineHeight}, &FormatLeft,
                   Brush::solid(palette::TextValue));
        y += kBoxLineHeight;
    }
    for (const MessageBoxButton& b : box.buttons) {
        const RectF r{static_cast<float>(b.rect.left), static_cast<float>(b.rect.top),
                      static_cast<float>(b.rect.width()), static_cast<float>(b.rect.height())};
        const bool lit = b.answer == litAnswer;
        c.fillRect(r, Brush::solid(lit ? kLitFill : palette::TrackFill));
        c.strokeRect(r, Pen::solid(lit ? accent : kPopupBorder, 1.0f));
        c.drawText(widen(b.label), boldFont(11.5f), r, &FormatCenter,
                   Brush::solid(lit ? palette::TextBright : palette::TextLabel));
    }
}

// The caption is the window's title, where the window system shows one; it is drawn as
// well, since a host's plug-in window may have no frame at all.
void drawMessageBoxCaption(Canvas& c, const MessageBoxPicture& box, const std::string& caption) {
    c.drawText(widen(caption), boldFont(12.5f), {kBoxTextLeft, 8, static_cast<float>(box.width) - 2 * kBoxTextLeft, 22},
               &FormatLeft, Brush::solid(palette::TextTitle));
}

}  // namespace korven::editor
