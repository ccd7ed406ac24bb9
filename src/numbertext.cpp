/*
 * Turns doubles into text without regard to the locale, by way of std::to_chars. One function
 * writes a fixed number of decimals; the other takes the shortest digits that read back as the
 * same double, splits them into sign, digits and exponent, and lays them out again as plain or
 * scientific notation.
 */
#include "numbertext.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

QString fixedText(double value, int decimals)
{
    // The longest double has 309 integer digits; the displays ask for two decimals.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // to_chars writes no terminating zero, so the length comes from the end pointer.
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

namespace {

// The shortest round-trip digits of a finite value, in scientific form.
struct ShortestDigits
{
    bool negative;
    std::string digits; // no point, no leading zero
    int exponent;       // of the first digit
};

ShortestDigits shortestDigits(double value)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const bool negative = text.front() == '-';
    const auto e = text.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (text[i] != '.')
            digits += text[i];
    }
    // atoi takes the sign and skips the padding zero: "e-05" gives -5.
    return {negative, digits, std::atoi(text.c_str() + e + 1)};
}

} // namespace

QString shortestText(double value)
{
    const ShortestDigits d = shortestDigits(value);
    std::string text = d.negative ? "-" : "";
    const int count = int(d.digits.size());
    // Exponents from -4 to 15 are written plainly. 0.00012 has digits "12" and exponent -4, so
    // three zeros follow "0."; 1234.5 has exponent 3, so the point goes after four digits; 100 has
    // the single digit "1" and is padded to "100.0". 1e16 becomes "1e+16".
    if (d.exponent < -4 || d.exponent >= 16) {
        text += d.digits.front();
        if (count > 1)
            text += '.' + d.digits.substr(1);
        const int magnitude = std::abs(d.exponent);
        text += d.exponent < 0 ? "e-" : "e+";
        if (magnitude < 10)
            text += '0';
        text += std::to_string(magnitude);
    } else if (d.exponent < 0) {
        text += "0." + std::string(std::size_t(-d.exponent - 1), '0') + d.digits;
    } else if (count > d.exponent + 1) {
        text += d.digits.substr(0, std::size_t(d.exponent + 1)) + '.' +
                d.digits.substr(std::size_t(d.exponent + 1));
    } else {
        text += d.digits + std::string(std::size_t(d.exponent + 1 - count), '0') + ".0";
    }
    return QString::fromLatin1(text.c_str());
}
