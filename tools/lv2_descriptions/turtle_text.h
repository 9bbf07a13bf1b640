// The pieces of Turtle text the descriptions are made of: string and number literals and
// port symbols. Each refuses what it cannot write faithfully (throws std::invalid_argument),
// so a broken row stops the build instead of landing in a bundle.
#pragma once

#include <string>
#include <string_view>

namespace korven::lv2 {

// A quoted string literal: quote, backslash and control characters escaped, UTF-8 kept as
// it is; text that is not UTF-8 is refused.
std::string turtleString(std::string_view text);

// The shortest decimal literal ("39.9945", "-100.0") that a host reading it as a double and
// storing it as a float gets back as exactly value. Non-finite values are refused.
std::string decimalLiteral(float value);

// An integer literal for a choice index or a switch position.
std::string integerLiteral(int value);

// A port symbol made from a parameter name: lower-case, every character outside [a-z0-9_]
// becomes '_', and a leading digit gets a '_' in front ("Dry/Wet" -> "dry_wet").
std::string portSymbol(std::string_view name);

// Whether text is a valid LV2 symbol: [_a-zA-Z][_a-zA-Z0-9]*.
bool isValidSymbol(std::string_view text);

}  // namespace korven::lv2
