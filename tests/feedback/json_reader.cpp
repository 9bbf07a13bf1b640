/*
 * Checks JSON text by recursive descent and collects the members of the outermost object. One
 * cursor moves forward through the text and never backs up; each parsing step either leaves it
 * just after what it accepted or records a reason and returns false, which the callers pass
 * straight up. Nested objects and arrays go through the same grammar but are not stored as
 * members; their source text is copied instead.
 */
#include "json_reader.h"

#include <cstdlib>

namespace korven::feedbacktest {
namespace {

class Reader {
public:
    // Only a reference is kept, so the text must outlive the reader.
    explicit Reader(const std::string& text) : s_(text) {}

    // Null members means a nested object: it is checked and nothing is stored. A comma leads back
    // to reading a key, so {"a":1,} fails with "expected a string". Duplicate keys are kept as
    // separate members.
    bool object(std::vector<JsonMember>* members) {
        if (!take('{')) return fail("expected {");
        space();
        if (take('}')) return true;
        for (;;) {
            space();
            JsonMember m;
            if (!string(&m.key)) return false;
            space();
            if (!take(':')) return fail("expected :");
            space();
            // Taken after the white space, so {"a": [1, 2] } gives the text [1, 2], with its inner
            // space kept and the outer ones left out.
            const size_t start = i_;
            if (peek() == '"') {
                m.isString = true;
                if (!string(&m.text)) return false;
            } else {
                if (!value()) return false;
                m.text = s_.substr(start, i_ - start);
            }
            if (members) members->push_back(m);
            space();
            if (take('}')) return true;
            if (!take(',')) return fail("expected , or }");
        }
    }

    bool whole(std::vector<JsonMember>& members) {
        space();
        if (!object(&members)) return false;
        space();
        return i_ == s_.size() || fail("text after the object");
    }

    std::string error;

private:
    bool value() {
        const char c = peek();
        if (c == '{') return object(nullptr);
        if (c == '[') {
            ++i_;
            space();
            if (take(']')) return true;
            for (;;) {
                space();
                if (!value()) return false;
                space();
                if (take(']')) return true;
                if (!take(',')) return fail("expected , or ]");
            }
        }
        if (c == '"') return string(nullptr);
        for (const char* word : {"true", "false", "null"}) {
            if (s_.compare(i_, std::string(word).size(), word) == 0) {
                i_ += std::string(word).size();
                return true;
            }
        }
        // Whatever starts no other kind of value ends up here, so a stray letter or the end of the
        // text is reported as "bad number".
        return number();
    }

    bool number() {
        const size_t start = i_;
        take('-');
        // A leading zero must stand alone. For 012 the number ends after the 0, and the caller
        // then fails on the 1 because it expects a comma or a closing bracket.
        if (take('0')) {
        } else if (digits() == 0) {
            return fail("bad number");
        }
        if (take('.') && digits() == 0) return fail("bad fraction");
        if (peek() == 'e' || peek() == 'E') {
            ++i_;
            if (!take('+')) take('-');
            if (digits() == 0) return fail("bad exponent");
        }
        return i_ > start;
    }

    size_t digits() {
        size_t n = 0;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_, ++n;
        return n;
    }

    bool string(std::string* out) {
        if (!take('"')) return fail("expected a string");
        while (i_ < s_.size()) {
            // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and taken for control
            // characters below.
            const auto c = static_cast<unsigned char>(s_[i_++]);
            if (c == '"') return true;
            if (c < 0x20) return fail("raw control character in a string");
            if (c != '\\') {
                if (out) *out += static_cast<char>(c);
                continue;
            }
            if (i_ >= s_.size()) break;
            const char e = s_[i_++];
            // The two strings are paired by position: the escape letter at k stands for the
            // character at k in the other. An entry added to one needs its partner in the other.
            const char* simple = "\"\\/bfnrt";
            const char* mapped = "\"\\/\b\f\n\r\t";
            bool done = false;
            for (int k = 0; simple[k]; ++k) {
                if (e == simple[k]) {
                    if (out) *out += mapped[k];
                    done = true;
                }
            }
            if (done) continue;
            if (e != 'u' || i_ + 4 > s_.size()) return fail("bad escape");
            const long code = std::strtol(s_.substr(i_, 4).c_str(), nullptr, 16);
            i_ += 4;
            if (out) *out += static_cast<char>(code < 0x80 ? code : '?');
        }
        return fail("unterminated string");
    }

    void space() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    // The end of the text reads as a NUL, which no caller asks take() for, so running out of input
    // fails like a wrong character.
    char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    bool take(char c) {
        if (peek() != c) return false;
        ++i_;
        return true;
    }
    // The first reason is kept, as it lies nearest the cause. Returning false lets callers fail in
    // one statement.
    bool fail(const char* why) {
        if (error.empty()) error = std::string(why) + " at byte " + std::to_string(i_);
        return false;
    }

    const std::string& s_;
    size_t i_ = 0;
};

}  // namespace

// After a failure, members may still hold those read before the error, so check the result first.
bool parseJsonObject(const std::string& text, std::vector<JsonMember>& members, std::string& error) {
    members.clear();
    Reader reader(text);
    const bool ok = reader.whole(members);
    error = reader.error;
    return ok;
}

}  // namespace korven::feedbacktest
