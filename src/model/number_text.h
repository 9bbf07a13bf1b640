// Number formatting and parsing with the C rules, whatever locale the host process has
// set: the state text, the display texts and typed values always use '.' as the
// decimal point.
#pragma once

#include <cstddef>
#include <string>

namespace korven {

// Like printf("%.{decimals}f", value), with a leading '+' when plusSign and value >= 0.
std::string formatFixed(double value, int decimals, bool plusSign = false);

// Like a default-configured output stream: %g with six significant digits.
std::string formatGeneral(double value);

// Like "%d" into an int32: optional white space and sign, then digits.
// Returns false when no digits were read.
bool parseIntPrefix(const char* text, size_t length, int& out);

// Like strtod: white space, then the longest valid prefix (decimal, hex, inf, nan).
// Returns the number of characters consumed (0 when nothing was a number, value 0).
size_t parseDoublePrefix(const char* text, size_t length, double& out);

// The same by strtof rules: the text is rounded once, straight to float.
size_t parseFloatPrefix(const char* text, size_t length, float& out);

}  // namespace korven
