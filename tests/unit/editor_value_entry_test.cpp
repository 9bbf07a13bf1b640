/*
 * Feeds keys to a ValueEntry as characters, as Windows key codes and as translated VST key codes,
 * and checks the result code and the text left behind. The table rows each build a fresh entry
 * through aimedAt, so no row depends on the one before. Time is a plain millisecond number passed
 * in with each key, so the eight-second expiry is tested without waiting. An entry without a
 * target must ignore its keys on all three paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/parameter_ids.h"
#include "editor/value_entry.h"
#include "format/vst2/host_keys.h"
#include "format/vst2/vst_abi.h"

namespace korven::editor {
namespace {

// Far above zero, because 0 is the tick an entry holds after a cancel or an expiry; a stamped tick
// can then not be mistaken for a cleared one.
constexpr uint64_t kT0 = 100000;

// The tables pass kT0 along with a start text, so that it is still fresh when the first key
// arrives, and 0 with an empty one, which is how a cancelled entry looks.
ValueEntry aimedAt(int target, const std::string& text = "", uint64_t tick = 0) {
    ValueEntry entry;
    entry.target = target;
    entry.text = text;
    entry.lastKeyTick = tick;
    return entry;
}

// Types the characters one per ms and returns the last result.
int typeChars(ValueEntry& entry, const std::string& keys, uint64_t start = kT0) {
    int result = -1;
    uint64_t now = start;
    // The tick is raised before the call, so the first key comes at start + 1, after the start
    // text's own tick. Eleven keys take 11 ms, nowhere near the expiry.
    for (char c : keys) result = valueEntryChar(entry, c, ++now);
    return result;
}

TEST(ValueEntryChar, TypedSequences) {
    struct Case { const char* start; const char* keys; const char* text; int lastResult; };
    // A point with no digit before it gets a zero: "-.5" goes "-", "-0.", "-0.5". A sign goes to
    // the front whenever it is typed and replaces the one there. Ten characters is the limit, sign
    // and point included: "123456789" still takes a '-', "1234567890" does not, and "-123456789"
    // takes a '+' because its length stays the same. A key dropped for these reasons still reports
    // kKeyEdited, whereas Enter, Escape and Backspace on an empty text report kKeyNotUsed.
    const Case cases[] = {
        {"", "-.5", "-0.5", kKeyEdited},
        {"", "+-", "-", kKeyEdited},
        {"", "5-", "-5", kKeyEdited},
        {"", "-5+", "+5", kKeyEdited},
        {"", "..", "0.", kKeyEdited},
        {"", "+.", "+0.", kKeyEdited},
        {"", "12.5.", "12.5", kKeyEdited},
        {"", "12345678901", "1234567890", kKeyEdited},
        {"1234567890", ".", "1234567890", kKeyEdited},
        {"1234567890", "-", "1234567890", kKeyEdited},
        {"-123456789", "+", "+123456789", kKeyEdited},
        {"123456789", "-", "-123456789", kKeyEdited},
        {"123456789", ".", "123456789.", kKeyEdited},
        {"42", "\b", "4", kKeyEdited},
        {"", "\b", "", kKeyNotUsed},
        {"", "a", "", kKeyNotUsed},
        {"7", "x", "7", kKeyNotUsed},
        {"", "\r", "", kKeyNotUsed},
        {"", "\n", "", kKeyNotUsed},
        {"3", "\r", "3", kKeyCommit},
        {"3", "\n", "3", kKeyCommit},
        {"", "\x1b", "", kKeyNotUsed},
        {"-6.5", "\x1b", "", kKeyCancelled},
    };
    for (const Case& c : cases) {
        ValueEntry entry = aimedAt(kOutGain, c.start, *c.start ? kT0 : 0);
        EXPECT_EQ(typeChars(entry, c.keys), c.lastResult) << c.start << " + " << c.keys;
        EXPECT_EQ(entry.text, c.text) << c.start << " + " << c.keys;
        // The target outlives commit and cancel alike; only the text is cleared by Escape.
        EXPECT_EQ(entry.target, kOutGain);
    }
}

TEST(ValueEntryChar, WithoutTargetNothingIsUsed) {
    ValueEntry entry;
    for (char c : std::string("5-.\r\x1b\b")) EXPECT_EQ(valueEntryChar(entry, c, kT0), kKeyNotUsed) << int(c);
    EXPECT_TRUE(entry.text.empty());
    EXPECT_EQ(entry.lastKeyTick, 0u);
}

TEST(ValueEntryChar, AcceptedKeysStampTheTickSwallowedOnesDoNot) {
    // The start tick differs from the tick of the keys below, so a wrongly stamped key would show.
    ValueEntry entry = aimedAt(kSens, "1234567890", kT0 - 5);
    valueEntryChar(entry, '1', kT0);  // full: swallowed
    EXPECT_EQ(entry.lastKeyTick, kT0 - 5);
    valueEntryChar(entry, '.', kT0);  // full: swallowed
    EXPECT_EQ(entry.lastKeyTick, kT0 - 5);
    EXPECT_EQ(entry.text, "1234567890");
    // The text is full, so this sign leaves it as it is, yet the tick moves on and the text lives
    // longer.
    valueEntryChar(entry, '-', kT0 + 1);  // a sign always counts as a key
    EXPECT_EQ(entry.lastKeyTick, kT0 + 1);
    valueEntryChar(entry, '\b', kT0 + 2);
    EXPECT_EQ(entry.lastKeyTick, kT0 + 2);
    valueEntryChar(entry, '\x1b', kT0 + 3);
    EXPECT_EQ(entry.lastKeyTick, 0u);
}

TEST(ValueEntryChar, TextExpiresAfterEightSecondsWithoutAKey) {
    struct Case { uint64_t elapsed; const char* text; int result; };
    // Enter after a pause: still there at exactly 8 s, gone just after.
    const Case cases[] = {{8000, "25", kKeyCommit}, {8001, "", kKeyNotUsed}};
    for (const Case& c : cases) {
        ValueEntry entry = aimedAt(kDryWet, "25", kT0);
        // The age is tested before the key is handled: at 8001 ms Enter finds an empty text and
        // goes unused, as on an entry where nothing was typed.
        EXPECT_EQ(valueEntryChar(entry, '\r', kT0 + c.elapsed), c.result) << c.elapsed;
        EXPECT_EQ(entry.text, c.text) << c.elapsed;
    }
    // A digit after the pause starts a new text.
    ValueEntry entry = aimedAt(kDryWet, "25", kT0);
    // Without the expiry this would read "257".
    EXPECT_EQ(valueEntryChar(entry, '7', kT0 + 9000), kKeyEdited);
    EXPECT_EQ(entry.text, "7");
    EXPECT_EQ(entry.lastKeyTick, kT0 + 9000);

    // The same limit without a key: expireValueEntry returns true when it drops the text, and
    // clears the tick but keeps the target.
    ValueEntry timer = aimedAt(kDryWet, "25", kT0);
    EXPECT_FALSE(expireValueEntry(timer, kT0 + 8000));
    EXPECT_TRUE(expireValueEntry(timer, kT0 + 8001));
    EXPECT_TRUE(timer.text.empty());
    EXPECT_EQ(timer.lastKeyTick, 0u);
    EXPECT_EQ(timer.target, kDryWet);
}

TEST(ValueEntryKey, WindowsVirtualKeys) {
    struct Case { int vk; const char* start; const char* text; int result; };
    // Number pad and main keyboard codes give the same edit: 0x6B and 0xBB both put a plus in
    // front, 0x6E and 0xBE both type a point. The call gets no Shift state, so 0xBB counts as plus
    // either way.
    const Case cases[] = {
        {'7', "", "7", kKeyEdited},          {0x60, "", "0", kKeyEdited},       {0x69, "1", "19", kKeyEdited},
        {0x6B, "5", "+5", kKeyEdited},       {0xBB, "5", "+5", kKeyEdited},     {0x6D, "5", "-5", kKeyEdited},
        {0xBD, "5", "-5", kKeyEdited},       {0x6E, "5", "5.", kKeyEdited},     {0xBE, "", "0.", kKeyEdited},
        {0x08, "12", "1", kKeyEdited},       {0x08, "", "", kKeyNotUsed},       {0x0D, "12", "12", kKeyCommit},
        {0x0D, "", "", kKeyNotUsed},         {0x1B, "12", "", kKeyCancelled},   {0x1B, "", "", kKeyNotUsed},
        {'A', "1", "1", kKeyNotUsed},        {0x25 /* left */, "1", "1", kKeyNotUsed},
        {0x6A /* multiply */, "1", "1", kKeyNotUsed}, {0x10 /* shift */, "1", "1", kKeyNotUsed},
    };
    for (const Case& c : cases) {
        ValueEntry entry = aimedAt(kWidth, c.start, *c.start ? kT0 : 0);
        EXPECT_EQ(valueEntryKey(entry, c.vk, kT0 + 1), c.result) << std::hex << c.vk;
        EXPECT_EQ(entry.text, c.text) << std::hex << c.vk;
    }
    ValueEntry none;
    EXPECT_EQ(valueEntryKey(none, '5', kT0), kKeyNotUsed);
    EXPECT_TRUE(none.text.empty());
}

TEST(ValueEntryKey, EnterAfterExpiryIsNotUsed) {
    ValueEntry entry = aimedAt(kWidth, "150", kT0);
    EXPECT_EQ(valueEntryKey(entry, winkey::kReturn, kT0 + 8001), kKeyNotUsed);
    EXPECT_TRUE(entry.text.empty());
    // A second entry is needed, as the Enter above has already emptied the first. Backspace must
    // not shorten an expired "150" to "15" either.
    ValueEntry back = aimedAt(kWidth, "150", kT0);
    EXPECT_EQ(valueEntryKey(back, winkey::kBack, kT0 + 8001), kKeyNotUsed);
}

// The VST 2.4 adapter's key codes, translated as effEditKeyDown translates them.
TEST(ValueEntryHostKey, VstVirtualKeysThenCharacters) {
    struct Case { int character; int hostKey; const char* start; const char* text; int result; };
    // Characters outside ASCII, such as 200 and -3, must leave the text alone.
    const Case cases[] = {
        {0, vst::VKEY_NUMPAD7, "", "7", kKeyEdited},
        {0, vst::VKEY_NUMPAD0, "1", "10", kKeyEdited},
        {0, vst::VKEY_ADD, "3", "+3", kKeyEdited},
        {0, vst::VKEY_SUBTRACT, "3", "-3", kKeyEdited},
        {0, vst::VKEY_DECIMAL, "", "0.", kKeyEdited},
        {0, vst::VKEY_BACK, "36", "3", kKeyEdited},
        {0, vst::VKEY_RETURN, "36", "36", kKeyCommit},
        {0, vst::VKEY_ENTER, "36", "36", kKeyCommit},
        {0, vst::VKEY_RETURN, "", "", kKeyNotUsed},
        {0, vst::VKEY_ESCAPE, "36", "", kKeyCancelled},
        {'4', 0, "", "4", kKeyEdited},
        {'-', 0, "4", "-4", kKeyEdited},
        {'.', 0, "4", "4.", kKeyEdited},
        {'\r', 0, "4", "4", kKeyCommit},
        {'q', 0, "4", "4", kKeyNotUsed},
        {0, vst::VKEY_LEFT, "4", "4", kKeyNotUsed},
        {200, 0, "4", "4", kKeyNotUsed},
        {-3, 0, "4", "4", kKeyNotUsed},
        {'9', vst::VKEY_NUMPAD1, "", "1", kKeyEdited},  // the key code wins over the character
    };
    for (const Case& c : cases) {
        ValueEntry entry = aimedAt(kSens, c.start, *c.start ? kT0 : 0);
        // The host's code is translated before the entry sees it. With code 0 the character
        // decides, so {'4', 0} types a 4.
        EXPECT_EQ(valueEntryHostKey(entry, c.character, vst2::editorKeyOf(c.hostKey), kT0 + 1), c.result)
            << c.character << "/" << c.hostKey;
        EXPECT_EQ(entry.text, c.text) << c.character << "/" << c.hostKey;
    }
    // Neither a character nor a key code may start a text while there is no target.
    ValueEntry none;
    EXPECT_EQ(valueEntryHostKey(none, '5', 0, kT0), kKeyNotUsed);
    EXPECT_EQ(valueEntryHostKey(none, 0, vst2::editorKeyOf(vst::VKEY_NUMPAD5), kT0), kKeyNotUsed);
}

}  // namespace
}  // namespace korven::editor
