/*
 * Collects typed characters into a number for the aimed parameter and stores it on Enter. Windows
 * keys and host keys are both translated to characters for valueEntryChar, which holds all the
 * editing rules and changes only the entry. Its KeyResult then goes to commitValueEntry, which
 * parses and stores the text, clears it and repaints. The text therefore has to stay untouched
 * between a kKeyCommit and that call. Expiry compares ticks, so every `now` must come from the
 * same millisecond clock.
 */
#include "editor/value_entry.h"

#include <cmath>

#include "editor/editor_api.h"
#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/gestures.h"
#include "platform/clock.h"
#include "model/number_text.h"

namespace korven::editor {
namespace {

bool isSign(char c) { return c == '+' || c == '-'; }

}  // namespace

bool expireValueEntry(ValueEntry& entry, uint64_t now) {
    // A zero tick means no key has been counted, so there is nothing to measure the age from.
    if (entry.text.empty() || entry.lastKeyTick == 0) return false;
    // A clock behind the last key (it never should be) counts as no time passed.
    if (now <= entry.lastKeyTick || now - entry.lastKeyTick <= kValueEntryExpiryMs) return false;
    // Reached only past the limit: with a last key at 1000, the text survives at 9000 and is
    // dropped at 9001. The target stays aimed.
    entry.text.clear();
    entry.lastKeyTick = 0;
    return true;
}

// Text typed for the previous target must not end up in the new one, so it is dropped even when
// the target is the same.
void aimValueEntry(ValueEntry& entry, int32_t target) {
    entry.target = target;
    entry.text.clear();
    entry.lastKeyTick = 0;
}

KeyResult valueEntryChar(ValueEntry& entry, int ch, uint64_t now) {
    if (entry.target < 0) return kKeyNotUsed;
    // Runs before the key is looked at, so a digit after a long pause starts a new number and a
    // late Enter finds no text to commit.
    expireValueEntry(entry, now);
    std::string& text = entry.text;

    // The text is left in place, since commitValueEntry still has to read it. With nothing typed,
    // Enter, Escape and Backspace are reported as not used, which leaves them to the caller.
    if (ch == '\r' || ch == '\n') return text.empty() ? kKeyNotUsed : kKeyCommit;
    if (ch == 27) {
        if (text.empty()) return kKeyNotUsed;
        text.clear();
        entry.lastKeyTick = 0;
        return kKeyCancelled;
    }
    if (ch == 8) {
        if (text.empty()) return kKeyNotUsed;
        text.pop_back();
        // Deleting counts as a key and restarts the eight seconds, even when it removes the last
        // character.
        entry.lastKeyTick = now;
        return kKeyEdited;
    }
    if (ch >= '0' && ch <= '9') {
        // A full text swallows the digit without counting it as a key.
        if (text.size() >= kValueEntryMaxChars) return kKeyEdited;
        text.push_back(static_cast<char>(ch));
        entry.lastKeyTick = now;
        return kKeyEdited;
    }
    // A sign may be typed at any point and acts on the front: "12" then '-' gives "-12", and '+'
    // after that gives "+12". Replacing a sign needs no room; adding one to a full text changes
    // nothing, but the key still renews the time.
    if (ch == '+' || ch == '-') {
        const char sign = static_cast<char>(ch);
        if (text.empty()) {
            text.push_back(sign);
        } else if (isSign(text.front())) {
            text.front() = sign;
        } else if (text.size() < kValueEntryMaxChars) {
            text.insert(text.begin(), sign);
        }
        entry.lastKeyTick = now;
        return kKeyEdited;
    }
    if (ch == '.') {
        // A second point, or one without room, is swallowed without renewing the time.
        if (text.find('.') != std::string::npos || text.size() >= kValueEntryMaxChars) return kKeyEdited;
        // Puts a zero before a leading point: "" becomes "0." and "-" becomes "-0.".
        if (text.empty() || text == "-" || text == "+") text.push_back('0');
        text.push_back('.');
        entry.lastKeyTick = now;
        return kKeyEdited;
    }
    return kKeyNotUsed;
}

KeyResult valueEntryKey(ValueEntry& entry, int virtualKey, uint64_t now) {
    if (entry.target < 0) return kKeyNotUsed;
    // valueEntryChar runs the expiry before acting on each of these.
    switch (virtualKey) {
        case winkey::kBack: return valueEntryChar(entry, 8, now);
        case winkey::kReturn: return valueEntryChar(entry, '\r', now);
        case winkey::kEscape: return valueEntryChar(entry, 27, now);
        case winkey::kAdd:
        case winkey::kOemPlus: return valueEntryChar(entry, '+', now);
        case winkey::kSubtract:
        case winkey::kOemMinus: return valueEntryChar(entry, '-', now);
        case winkey::kDecimal:
        case winkey::kOemPeriod: return valueEntryChar(entry, '.', now);
        default: break;
    }
    // The virtual keys of the top-row digits have the same codes as the characters '0' to '9', so
    // they pass through unchanged.
    if (virtualKey >= '0' && virtualKey <= '9') return valueEntryChar(entry, virtualKey, now);
    if (virtualKey >= winkey::kNumpad0 && virtualKey <= winkey::kNumpad9)
        return valueEntryChar(entry, '0' + (virtualKey - winkey::kNumpad0), now);
    return kKeyNotUsed;
}

KeyResult valueEntryHostKey(ValueEntry& entry, int character, int hostKey, uint64_t now) {
    if (entry.target < 0) return kKeyNotUsed;
    // The key code is tried before the character, so a key that arrives with both is entered once.
    switch (hostKey) {
        case kHostKeyBack: return valueEntryChar(entry, 8, now);
        case kHostKeyReturn: return valueEntryChar(entry, '\r', now);
        case kHostKeyEscape: return valueEntryChar(entry, 27, now);
        case kHostKeyAdd: return valueEntryChar(entry, '+', now);
        case kHostKeySubtract: return valueEntryChar(entry, '-', now);
        case kHostKeyDecimal: return valueEntryChar(entry, '.', now);
        default: break;
    }
    // The digit codes are consecutive: kHostKeyDigit0 + 3 becomes '3'.
    if (hostKey >= kHostKeyDigit0 && hostKey <= kHostKeyDigit9)
        return valueEntryChar(entry, '0' + (hostKey - kHostKeyDigit0), now);
    // Only 7-bit characters go on; control characters such as 8, 13 and 27 are among them and act
    // as Backspace, Enter and Escape.
    if (character > 0 && character < 128) return valueEntryChar(entry, character, now);
    return kKeyNotUsed;
}

int valueEntryHostKey(EditorPort& plugin, int character, int hostKey) {
    return valueEntryHostKey(plugin.editorState().valueEntry, character, hostKey, platform::tickCountMs());
}

bool commitValueEntry(EditorPort& plugin, platform::NativeWindow window, int keyResult) {
    if (keyResult == kKeyNotUsed) return false;
    ValueEntry& entry = plugin.editorState().valueEntry;
    if (keyResult == kKeyCommit) {
        const std::string& text = entry.text;
        // A lone sign or point is no number: it stores nothing, yet is cleared below like any
        // other committed text.
        if (!text.empty() && text != "-" && text != "+" && text != ".") {
            float number = 0.0f;
            const size_t consumed = parseFloatPrefix(text.data(), text.size(), number);
            // A typed value is an edit: the vault keeps it.
            if (consumed > 0 && std::isfinite(number) && typeParameterOnce(plugin, entry.target, number)) {
                plugin.editCommitted();
            }
        }
        // Cleared whether or not a value was stored. The target is kept, so the next digits go to
        // the same parameter.
        entry.text.clear();
        entry.lastKeyTick = 0;
    }
    // Edits and cancels need the repaint too, as the box shows the text after each key.
    platform::invalidateWindow(window);
    return true;
}

}  // namespace korven::editor
