// The locale-free number reader and writers against the C library in the C locale:
// the same characters consumed and the same value for every text (strtod, strtof,
// "%d" within int range), and the same text for every finite value ("%.Nf", "%g").
#include <locale.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_plugin.h"
#include "plugin/model/number_text.h"

using namespace korven::fuzz;

namespace {

locale_t cLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

template <class T>
bool sameNumber(T a, T b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

void readers(const std::string& text) {
    char* end = nullptr;
    const double expected = strtod_l(text.c_str(), &end, cLocale());
    const size_t expectedLength = static_cast<size_t>(end - text.c_str());
    double value = -1.0;
    const size_t length = korven::parseDoublePrefix(text.data(), text.size(), value);
    require(length == expectedLength && sameNumber(value, expected),
            "parseDoublePrefix(\"" + text + "\") read " + std::to_string(length) + " characters as " +
                std::to_string(value) + "; strtod reads " + std::to_string(expectedLength) + " as " +
                std::to_string(expected));

    const float expectedFloat = strtof_l(text.c_str(), &end, cLocale());
    float f = -1.0f;
    const size_t floatLength = korven::parseFloatPrefix(text.data(), text.size(), f);
    require(floatLength == static_cast<size_t>(end - text.c_str()) && sameNumber(f, expectedFloat),
            "parseFloatPrefix(\"" + text + "\") differs from strtof");

    errno = 0;
    const long long wide = std::strtoll(text.c_str(), &end, 10);
    const bool digits = end != text.c_str();
    int parsed = 0;
    const bool read = korven::parseIntPrefix(text.data(), text.size(), parsed);
    require(read == digits, "parseIntPrefix(\"" + text + "\") disagrees on whether digits follow");
    if (digits && errno != ERANGE && wide >= INT_MIN && wide <= INT_MAX)
        require(parsed == wide, "parseIntPrefix(\"" + text + "\") read " + std::to_string(parsed));
}

void writers(double value, int decimals, bool plus) {
    if (!std::isfinite(value)) return;
    char expected[512];
    std::snprintf(expected, sizeof expected, plus ? "%+.*f" : "%.*f", decimals, value);
    require(korven::formatFixed(value, decimals, plus) == expected,
            "formatFixed differs from printf: " + std::string(expected));
    std::snprintf(expected, sizeof expected, "%g", value);
    require(korven::formatGeneral(value) == expected, "formatGeneral differs from %g: " + std::string(expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    readers(bytes.substr(0, bytes.find('\0')));
    if (size >= 9) {
        double value;
        std::memcpy(&value, data, sizeof value);
        writers(value, data[8] % 7, data[8] & 0x80);
    }
    return 0;
}
