// The locale-free number reader and writers against the C library in the C locale:
// the characters strtod and strtof take, their value rounded once (see roundedOnce), "%d"
// within int range; and the same text for every finite value ("%.Nf", "%g").
#include <locale.h>

#include <cerrno>
#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_plugin.h"
#include "model/number_text.h"

using namespace korven::fuzz;

namespace {

locale_t cLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

// The value of the text rounded once to T. glibc's strtof and strtod before 2.41 misround
// hex texts whose result is subnormal (its bug 30220), so the value is read as a long double
// rounded to odd (towards zero, the last bit set when the text was not exact), which a
// cast then rounds to T as a single rounding would: 64 bits are more than T's bits plus two,
// and every float and double is normal as a long double.
template <class T>
T roundedOnce(const std::string& text) {
    const int mode = std::fegetround();
    std::fesetround(FE_DOWNWARD);
    volatile long double down = strtold_l(text.c_str(), nullptr, cLocale());
    std::fesetround(FE_UPWARD);
    volatile long double up = strtold_l(text.c_str(), nullptr, cLocale());
    std::fesetround(mode);
    auto odd = [](long double x) {
        if (!std::isfinite(x) || x == 0) return false;
        int exponent = 0;
        return (static_cast<unsigned long long>(std::ldexp(std::fabs(std::frexp(x, &exponent)), 64)) & 1) != 0;
    };
    const long double nearOdd = down == up || odd(down) ? down : up;
    volatile T value = static_cast<T>(nearOdd);
    return value;
}

template <class T>
bool sameNumber(T a, T b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

void readers(const std::string& text) {
    char* end = nullptr;
    strtod_l(text.c_str(), &end, cLocale());
    const double expected = roundedOnce<double>(text);
    const size_t expectedLength = static_cast<size_t>(end - text.c_str());
    double value = -1.0;
    const size_t length = korven::parseDoublePrefix(text.data(), text.size(), value);
    require(length == expectedLength && sameNumber(value, expected),
            "parseDoublePrefix(\"" + text + "\") read " + std::to_string(length) + " characters as " +
                std::to_string(value) + "; strtod reads " + std::to_string(expectedLength) + " as " +
                std::to_string(expected));

    strtof_l(text.c_str(), &end, cLocale());
    const float expectedFloat = roundedOnce<float>(text);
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
