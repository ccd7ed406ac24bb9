#include "money.h"

#include "numbertext.h"

#include <algorithm>

// Read in place, without copies: the window reads a dozen texts at each
// keystroke.
std::optional<Cents> centsOf(const QString &text)
{
    const QStringView view = QStringView(text).trimmed();
    const bool negative = view.startsWith(u'-');
    Cents value = 0;
    int digits = 0;
    int decimals = -1; // digits after the point, -1 before it
    for (const QChar c : view.mid(negative ? 1 : 0)) {
        if (c == u'.' && decimals < 0 && digits > 0) {
            decimals = 0;
            continue;
        }
        if (c < u'0' || c > u'9' || ++digits > 15 || decimals == 2)
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (decimals >= 0)
            ++decimals;
    }
    if (digits == 0)
        return std::nullopt;
    for (int i = std::max(decimals, 0); i < 2; ++i)
        value *= 10;
    return negative ? -value : value;
}

QString centsText(Cents amount)
{
    // Exact: every amount of cents the program meets is far inside a
    // double's whole numbers, and the two decimals give back its cents.
    return fixedText(double(amount) / 100, 2);
}

// Written digit by digit from the whole cents: the window writes it at each
// keystroke, and no rounding is involved.
QString groupedCentsText(Cents amount)
{
    const bool negative = amount < 0;
    quint64 rest = negative ? quint64(-(amount + 1)) + 1 : quint64(amount);
    char digits[40];
    char *at = digits + sizeof digits;
    for (int place = 0; place < 2; ++place, rest /= 10)
        *--at = char('0' + rest % 10);
    *--at = '.';
    int written = 0;
    do {
        if (written > 0 && written % 3 == 0)
            *--at = ',';
        *--at = char('0' + rest % 10);
        rest /= 10;
        ++written;
    } while (rest > 0);
    if (negative)
        *--at = '-';
    return QString::fromLatin1(at, int(digits + sizeof digits - at));
}

QString shownAmount(const QString &plainAmount)
{
    const std::optional<Cents> amount = centsOf(plainAmount);
    return amount ? groupedCentsText(*amount) : plainAmount;
}
