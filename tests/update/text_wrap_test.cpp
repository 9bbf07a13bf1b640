// The word wrap of the canvases and pictures: where it breaks, and that its work grows
// with what it lays out, not with the square of the text, counted in the characters it
// asks to measure (never in time).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/text_wrap.h"

namespace {

using korven::draw::wrapText;
using Lines = std::vector<std::u16string>;

// A line fits when it has at most `width` characters; counts what it was asked about.
struct CountingMeasure {
    size_t width;
    size_t measured = 0;
    size_t asked = 0;
    bool operator()(const std::u16string& line) {
        measured += line.size();
        ++asked;
        return line.size() <= width;
    }
};

Lines wrap(const std::u16string& text, size_t width, size_t maxLines = korven::draw::kNoLineLimit) {
    CountingMeasure m{width};
    return wrapText(text, [&](const std::u16string& l) { return m(l); }, maxLines);
}

TEST(TextWrap, BreaksLikeGdiPlus) {
    struct Case {
        const char* name;
        std::u16string text;
        size_t width;
        Lines lines;
    };
    const Case cases[] = {
        {"fits", u"short", 10, {u"short"}},
        {"empty", u"", 10, {u""}},
        {"at_spaces", u"aaa bbb ccc", 7, {u"aaa bbb", u"ccc"}},
        {"spaces_at_a_break_dropped", u"aaa   bbb", 4, {u"aaa", u"bbb"}},
        {"long_word_between_characters", u"abcdefghij", 4, {u"abcd", u"efgh", u"ij"}},
        {"word_moves_to_the_next_line", u"ab cdefg", 5, {u"ab", u"cdefg"}},
        {"line_ends", u"a\r\nb\n", 10, {u"a", u"b", u""}},
        {"leading_spaces_kept", u"  ab", 10, {u"  ab"}},
        {"a_space_before_the_line_is_no_break", u"xx abcdefgh", 4, {u"xx", u"abcd", u"efgh"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap(c.text, c.width), c.lines) << c.name;
}

std::u16string words(size_t size) {
    std::u16string text;
    const char16_t* const soup[] = {u"transient ", u"shaper ", u"a ", u"detector ", u"punch "};
    for (size_t i = 0; text.size() < size; ++i) text += soup[i % 5];
    text.resize(size);
    return text;
}

TEST(TextWrap, MeasuresAFewTimesWhatItLaysOut) {
    for (const std::u16string& text : {words(200000), std::u16string(200000, u'x')}) {
        CountingMeasure m{60};
        const Lines lines = wrapText(text, [&](const std::u16string& l) { return m(l); });
        size_t laidOut = 0;
        for (const auto& l : lines) laidOut += l.size() + 1;
        EXPECT_GE(laidOut, text.size());  // all of it laid out, not skipped
        EXPECT_LE(m.measured, 16 * text.size());
    }
    // A run of spaces at a break is dropped in one step.
    CountingMeasure blanks{60};
    EXPECT_EQ(wrapText(u"word" + std::u16string(200000, u' ') + u"end", [&](const std::u16string& l) { return blanks(l); }),
              (Lines{u"word", u"end"}));
    EXPECT_LE(blanks.measured, 2000u);
    // A measure that lets everything fit: one line, asked about a few times its length.
    CountingMeasure all{SIZE_MAX};
    const std::u16string text = words(200000);
    EXPECT_EQ(wrapText(text, [&](const std::u16string& l) { return all(l); }).size(), 1u);
    EXPECT_LE(all.measured, 4 * text.size());
}

TEST(TextWrap, StopsWhenTheBoxIsFull) {
    const std::u16string text = words(1024 * 1024);
    CountingMeasure m{60};
    const Lines lines = wrapText(text, [&](const std::u16string& l) { return m(l); }, 5);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], u"transient shaper a detector punch transient shaper a");
    EXPECT_LE(m.measured, 5 * 16 * 60u);  // the rest of the mebibyte is never looked at
    EXPECT_EQ(wrap(u"one\ntwo\nthree", 10, 2), (Lines{u"one", u"two"}));
}

}  // namespace
