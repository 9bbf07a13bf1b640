// A strict JSON reader for the tests: the whole text must be one value (RFC 8259), and
// the members of the top object come back in their order, strings unescaped.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace korven::feedbacktest {

struct JsonMember {
    std::string key;
    std::string text;    // a string value unescaped, else the value's own text
    bool isString = false;
};

// False (with the reason in error) unless text is exactly one JSON object, white space
// around it allowed.
bool parseJsonObject(const std::string& text, std::vector<JsonMember>& members, std::string& error);

}  // namespace korven::feedbacktest
