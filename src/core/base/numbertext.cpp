/*
 * Turns doubles into text and back with std::to_chars and std::from_chars, which take no notice of
 * the locale. shortestText() wraps writeShortestText(), which takes the shortest round-trip digits
 * apart and lays them out again, plain or with an exponent. textValue() gives 0 on failure, so its
 * callers cannot tell a bad text from a written zero.
 */
#include "numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

QString fixedText(double value, int decimals)
{
    // The longest double has 309 integer digits; the displays ask for two decimals.
    char buffer[400];
    // A sign, 309 digits and the point leave room for 89 decimals; `decimals` has to stay within
    // that.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

char *writeShortestText(double value, char *out)
{
    // The shortest round-trip digits in scientific form, "-1.2345e-05",
    // taken apart into sign, digits and the exponent of the first digit.
    char scientific[shortestTextCapacity];
    const char *const end = std::to_chars(scientific, scientific + sizeof scientific, value,
                                          std::chars_format::scientific)
                                .ptr;
    const char *p = scientific;
    if (*p == '-')
        *out++ = *p++;
    const char *const e = std::find(p, end, 'e');
    char digits[shortestTextCapacity];
    int count = 0;
    for (; p != e; ++p) {
        if (*p != '.')
            digits[count++] = *p;
    }
    // from_chars() accepts a minus sign but no plus, so "e+16" is read from after its plus and
    // "e-05" from its minus.
    int exponent = 0;
    if (e != end)
        std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);

    if (exponent < -4 || exponent >= 16) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            out = std::copy(digits + 1, digits + count, out);
        }
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        if (magnitude < 10)
            *out++ = '0';
        return std::to_chars(out, out + 3, magnitude).ptr;
    }
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        // 0.00012 has the digits "12" and exponent -4, so three zeros go between the point and the
        // digits.
        out = std::fill_n(out, -exponent - 1, '0');
        return std::copy(digits, digits + count, out);
    }
    // 1234.5 has the digits "12345" and exponent 3: four digits go before the point and one after.
    if (count > exponent + 1) {
        out = std::copy(digits, digits + exponent + 1, out);
        *out++ = '.';
        return std::copy(digits + exponent + 1, digits + count, out);
    }
    out = std::copy(digits, digits + count, out);
    // 1200 has the digits "12" and exponent 3, so two zeros fill it up to the units before ".0" is
    // added.
    out = std::fill_n(out, exponent + 1 - count, '0');
    *out++ = '.';
    *out++ = '0';
    return out;
}

QString shortestText(double value)
{
    char text[shortestTextCapacity];
    return QString::fromLatin1(text, int(writeShortestText(value, text) - text));
}

double textValue(QStringView text)
{
    // Longer than any fixed text of a display ("-9999999999.00") or shortest text.
    char digits[400];
    if (text.size() > qsizetype(sizeof digits))
        return 0;
    char *end = digits;
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return 0;
        *end++ = char(c.unicode());
    }
    double value = 0;
    const auto result = std::from_chars(digits, end, value);
    // The whole text has to be used up: "12abc" gives 0, and so does an empty text.
    return result.ec == std::errc() && result.ptr == end ? value : 0;
}
