/*
 * Keeps a month record as keys with lists of numbers in the order they were inserted, and converts
 * it to and from a text such as {'key': [1, 2.5]}. Writing follows that order, and reading
 * rebuilds it by inserting each key as it comes. A number is an integer or a double, decided on
 * reading by its spelling. Comparison comes in two strengths: by value, where 8 equals 8.0, and by
 * identity, where type, bits and the order of keys count.
 */
#include "monthrecord.h"

#include "numbertext.h"

#include <QVarLengthArray>
#include <charconv>
#include <cstring>
#include <type_traits>

namespace {

// Below this many keys a linear search is cheaper than keeping a hash.
constexpr int indexedFromSize = 8;

} // namespace

// Goes through insert(), so a key given twice keeps its first place and its last list.
MonthRecord::MonthRecord(std::initializer_list<QPair<QString, NumberList>> entries)
{
    for (const auto &entry : entries)
        insert(entry.first, entry.second);
}

int MonthRecord::indexOf(const QString &key) const
{
    // An empty index means it has not been built yet. Once built it must hold every key, because a
    // miss in it is final and the entries are not searched.
    if (!m_index.isEmpty())
        return m_index.value(key, -1);
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).first == key)
            return i;
    }
    return -1;
}

void MonthRecord::insert(const QString &key, const NumberList &list)
{
    const int at = indexOf(key);
    if (at >= 0) {
        // Replacing in place leaves the key's position, and so the written order and the index, as
        // they were.
        m_entries[at].second = list;
        return;
    }
    m_entries.append(qMakePair(key, list));
    // The ninth key is the first to exceed indexedFromSize and builds the index over all entries;
    // from then on each new key is added singly.
    if (!m_index.isEmpty()) {
        m_index.insert(key, m_entries.size() - 1);
    } else if (m_entries.size() > indexedFromSize) {
        for (int i = 0; i < m_entries.size(); ++i)
            m_index.insert(m_entries.at(i).first, i);
    }
}

// The pointer leads into the record's own entries. It must not be kept past the record's life or a
// later insert(), which may move them.
const NumberList *MonthRecord::find(const QString &key) const
{
    const int at = indexOf(key);
    return at >= 0 ? &m_entries.at(at).second : nullptr;
}

namespace {

bool equalIntegerDouble(qint64 integer, double d)
{
    // 2^63 is exact as a double, and every double in [-2^63, 2^63) converts
    // to qint64 without overflow; converting the integer to double instead
    // would round and make 2^53 + 1 equal 2^53.
    constexpr double limit = 9223372036854775808.0;
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // refused too and never reaches the cast.
    if (!(d >= -limit && d < limit))
        return false;
    // The cast drops a fraction, and converting back reveals it: 2.5 becomes 2 and then 2.0, which
    // is not 2.5.
    const auto whole = static_cast<qint64>(d);
    return static_cast<double>(whole) == d && whole == integer;
}

} // namespace

bool equalNumbers(const RecordNumber &a, const RecordNumber &b)
{
    return std::visit(
        [](auto x, auto y) {
            using X = decltype(x);
            using Y = decltype(y);
            // Two doubles compare with ==, so 0.0 equals -0.0 and a NaN equals nothing. Mixed
            // pairs are compared as integers, whichever side the integer is on.
            if constexpr (std::is_same_v<X, Y>)
                return x == y;
            else if constexpr (std::is_same_v<X, qint64>)
                return equalIntegerDouble(x, y);
            else
                return equalIntegerDouble(y, x);
        },
        a, b);
}

bool equalLists(const NumberList &a, const NumberList &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!equalNumbers(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

QString recordLiteral(const MonthRecord &record)
{
    // Room for a window's record in one allocation: hours take 5 characters
    // with their separator, years 6.
    qsizetype length = 2;
    // The 8 are a key's two quotes, the colon, space and brackets, and the separator between
    // entries; the 2 to start with are the braces. Longer numbers only make the string grow.
    for (const auto &entry : record.entries())
        length += entry.first.size() + 8 + 6 * entry.second.size();
    QString text;
    text.reserve(int(length));
    text += QLatin1Char('{');
    bool firstEntry = true;
    for (const auto &entry : record.entries()) {
        if (!firstEntry)
            text += QLatin1String(", ");
        firstEntry = false;
        // Keys are written without escapes, so a key must hold no quote, backslash or line break
        // if readKey() is to take it back.
        text += QLatin1Char('\'') + entry.first + QLatin1String("': [");
        bool firstNumber = true;
        for (const RecordNumber &number : entry.second) {
            if (!firstNumber)
                text += QLatin1String(", ");
            firstNumber = false;
            // Through a buffer: a QString per number took most of the time.
            char digits[shortestTextCapacity];
            // std::to_chars writes no terminating NUL, so the length has to come from the end
            // pointer.
            const char *const end =
                std::holds_alternative<qint64>(number)
                    ? std::to_chars(digits, digits + sizeof digits, std::get<qint64>(number)).ptr
                    : writeShortestText(std::get<double>(number), digits);
            text += QLatin1String(digits, int(end - digits));
        }
        text += QLatin1Char(']');
    }
    text += QLatin1Char('}');
    return text;
}

namespace {

// The exponent of the leading nonzero digit of a decimal number the reader
// has already checked, e.g. 2 for "-123.4" and -3 for "0.00120e0"; used only
// to tell an overflow from an underflow, so the exponent saturates.
long decimalExponent(const char *begin, const char *end)
{
    const char *p = begin;
    if (*p == '-')
        ++p;
    long lead = 0;
    bool seen = false;
    // Each digit after the first nonzero one raises the exponent, so 123 gives 2; leading zeros do
    // not count.
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
        if (seen)
            ++lead;
        else if (*p != '0')
            seen = true;
    }
    if (p != end && *p == '.') {
        for (++p; p != end && *p >= '0' && *p <= '9'; ++p) {
            // Without a nonzero digit so far, every place after the point lowers the exponent, the
            // first nonzero digit's own included: 0.05 gives -2.
            if (!seen) {
                --lead;
                seen = *p != '0';
            }
        }
    }
    long exponent = 0;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        for (; p != end; ++p) {
            // Stops growing once it has reached a million, so it stays below ten million and fits
            // a long of 32 bits however many digits follow.
            if (exponent < 1000000)
                exponent = exponent * 10 + (*p - '0');
        }
        if (negative)
            exponent = -exponent;
    }
    return lead + exponent;
}

// A recursive descent parser with one position that moves forward through the text. Each step
// either takes its part and leaves the position behind it, or returns false with the position
// where reading stopped, which error() then reports. It holds only a view, so the text must
// outlive it, and one reader serves one read().
class LiteralReader
{
public:
    explicit LiteralReader(QStringView text) : m_text(text) {}

    std::optional<MonthRecord> read()
    {
        MonthRecord record;
        if (!take(u'{'))
            return std::nullopt;
        skipSpace();
        if (peek() != u'}') {
            // A comma demands another entry, so a trailing comma before the brace fails.
            do {
                QString key;
                NumberList list;
                if (!readKey(&key) || !take(u':') || !readList(&list))
                    return std::nullopt;
                // A key that occurs twice keeps its first place with the later list.
                record.insert(key, list);
            } while (take(u','));
        }
        if (!take(u'}'))
            return std::nullopt;
        skipSpace();
        // Anything but white space after the closing brace makes the whole text invalid.
        if (m_pos != m_text.size())
            return std::nullopt;
        return record;
    }

    // Meaningful only after read() has failed.
    RecordLiteralError error() const { return {m_errorKind, m_pos}; }

private:
    // -1 at the end, so that a NUL in the text is just another character.
    int peek() const { return m_pos < m_text.size() ? m_text[m_pos].unicode() : -1; }

    static bool isDigit(int c) { return c >= '0' && c <= '9'; }

    void skipSpace()
    {
        while (m_pos < m_text.size()) {
            const char16_t c = m_text[m_pos].unicode();
            if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
                break;
            ++m_pos;
        }
    }

    // White space is skipped even when the symbol is not there, so a failure points at the
    // offending character and not at the space before it.
    bool take(char16_t symbol)
    {
        skipSpace();
        if (peek() != symbol)
            return false;
        ++m_pos;
        return true;
    }

    bool readKey(QString *key)
    {
        if (!take(u'\''))
            return false;
        const qsizetype start = m_pos;
        for (;;) {
            const int c = peek();
            // There are no escapes: a backslash, a line break or the end of the text inside a key
            // ends the reading.
            if (c == -1 || c == u'\\' || c == u'\r' || c == u'\n')
                return false;
            if (c == u'\'')
                break;
            ++m_pos;
        }
        *key = m_text.mid(start, m_pos - start).toString();
        ++m_pos;
        return true;
    }

    bool readList(NumberList *list)
    {
        if (!take(u'['))
            return false;
        skipSpace();
        if (peek() != u']') {
            do {
                RecordNumber number;
                if (!readNumber(&number))
                    return false;
                list->append(number);
            } while (take(u','));
        }
        return take(u']');
    }

    // At least one digit is required, which is what rejects a lone minus, "1." and "1e".
    bool skipDigits()
    {
        if (!isDigit(peek()))
            return false;
        while (isDigit(peek()))
            ++m_pos;
        return true;
    }

    // Checks the grammar before converting, since std::from_chars alone would stop quietly at the
    // first character it cannot use. A point or an exponent makes a double even of a whole value:
    // 8 is an integer, 8.0 and 1e2 are doubles. A leading plus or a missing digit before the point
    // is refused.
    bool readNumber(RecordNumber *number)
    {
        skipSpace();
        const qsizetype start = m_pos;
        if (peek() == u'-')
            ++m_pos;
        if (!skipDigits())
            return false;
        bool isDouble = false;
        if (peek() == u'.') {
            ++m_pos;
            if (!skipDigits())
                return false;
            isDouble = true;
        }
        if (peek() == u'e' || peek() == u'E') {
            ++m_pos;
            if (peek() == u'+' || peek() == u'-')
                ++m_pos;
            if (!skipDigits())
                return false;
            isDouble = true;
        }

        // Only ASCII has been taken, so each character is its own byte.
        QVarLengthArray<char, 32> chars(int(m_pos - start));
        for (int i = 0; i < chars.size(); ++i)
            chars[i] = char(m_text[start + i].unicode());
        const char *first = chars.constData();
        const char *last = first + chars.size();

        if (!isDouble) {
            qint64 value = 0;
            // std::from_chars ignores the locale. 9223372036854775808, one more than a qint64
            // holds, is refused and not turned into a double.
            const auto result = std::from_chars(first, last, value);
            if (result.ec != std::errc() || result.ptr != last)
                return fail(start, RecordLiteralError::IntegerRange);
            *number = value;
            return true;
        }
        double value = 0;
        // Too large and too small are reported by the same error code, so the decimal exponent
        // separates them: 1e400 has 400 and fails, -1e-400 has -400 and becomes -0.0.
        const auto result = std::from_chars(first, last, value);
        if (result.ec == std::errc::result_out_of_range) {
            // An overflow has no notation to be written back in; an
            // underflow has a nearest double, zero of the number's sign.
            if (decimalExponent(first, last) > 0)
                return fail(start, RecordLiteralError::DoubleOverflow);
            value = *first == '-' ? -0.0 : 0.0;
        } else if (result.ec != std::errc() || result.ptr != last) {
            // Not reached for text the grammar above let through.
            return fail(start, RecordLiteralError::Syntax);
        }
        *number = value;
        return true;
    }

    // Sets the position back to the start of the number, which has been read past by now, so that
    // the error points at it. Returns false for the caller to pass on.
    bool fail(qsizetype at, RecordLiteralError::Kind kind)
    {
        m_pos = at;
        m_errorKind = kind;
        return false;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    // Syntax from the start, so the plain `return false` paths need not set a kind.
    RecordLiteralError::Kind m_errorKind = RecordLiteralError::Syntax;
};

} // namespace

std::optional<MonthRecord> readRecordLiteral(QStringView text)
{
    return LiteralReader(text).read();
}

// `error` may be null and is written only on failure; after a success it keeps its old content.
std::optional<MonthRecord> readRecordLiteral(QStringView text, RecordLiteralError *error)
{
    LiteralReader reader(text);
    auto record = reader.read();
    if (!record && error)
        *error = reader.error();
    return record;
}

// An integer beyond 2^53 may be rounded here, so equality is a matter for equalNumbers().
double numberValue(const RecordNumber &number)
{
    return std::visit([](auto value) { return double(value); }, number);
}

bool identicalNumbers(const RecordNumber &a, const RecordNumber &b)
{
    // Settles the type first: 1 and 1.0 are not identical, and std::get below would throw if the
    // two held different types.
    if (a.index() != b.index())
        return false;
    if (const auto *x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        // Comparing bytes tells -0.0 from 0.0 and lets a NaN match one with the same bits, both
        // unlike ==.
        return std::memcmp(x, &y, sizeof y) == 0;
    }
    return std::get<qint64>(a) == std::get<qint64>(b);
}

bool identicalRecords(const MonthRecord &a, const MonthRecord &b)
{
    const auto sameEntry = [](const QPair<QString, NumberList> &x,
                              const QPair<QString, NumberList> &y) {
        // With both ends given, std::equal also returns false for lists of different lengths
        // instead of reading past the shorter one.
        return x.first == y.first && std::equal(x.second.begin(), x.second.end(), y.second.begin(),
                                                y.second.end(), identicalNumbers);
    };
    return std::equal(a.entries().begin(), a.entries().end(), b.entries().begin(),
                      b.entries().end(), sameEntry);
}
