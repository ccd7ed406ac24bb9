#include "recordcodec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <unicode/ucnv.h>

namespace {

constexpr qint8 foreign = -1;
constexpr qint8 padding = -2;

// The 6-bit value of each Base64 alphabet byte; `padding` for "=",
// `foreign` for everything else.
constexpr std::array<qint8, 256> base64Values()
{
    std::array<qint8, 256> values{};
    for (auto &value : values)
        value = foreign;
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        values[uchar(alphabet[i])] = qint8(i);
    values['='] = padding;
    return values;
}

constexpr std::array<qint8, 256> base64Value = base64Values();

// Whether a second "=" follows `from` with no alphabet character before it.
bool paddingFollows(const char *from, const char *end)
{
    for (const char *p = from; p != end; ++p) {
        const qint8 value = base64Value[uchar(*p)];
        if (value == padding)
            return true;
        if (value != foreign)
            return false;
    }
    return false;
}

bool isAscii(const char *data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        if (uchar(data[i]) > 127)
            return false;
    }
    return true;
}

bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() > 127)
            return false;
    }
    return true;
}

struct ConverterClose
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterClose>;

// ICU's converter of the GBK table (windows-936-2000), set to stop at the
// first sequence it cannot convert instead of substituting for it; null when
// ICU's data lack the table. One per thread, since a converter keeps state.
UConverter *gbkConverter()
{
    thread_local const Converter converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        Converter opened(ucnv_open("GBK", &status));
        if (U_FAILURE(status))
            return Converter();
        ucnv_setToUCallBack(opened.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &status);
        ucnv_setFromUCallBack(opened.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                              &status);
        return U_SUCCESS(status) ? std::move(opened) : Converter();
    }();
    if (converter)
        ucnv_reset(converter.get());
    return converter.get();
}

// GBK is ASCII bytes and pairs of a lead byte 0x81..0xFE with a trail byte
// 0x40..0x7E or 0x80..0xFE. ICU's table reads more than that (the lone byte
// 0x80 as the euro sign), which a record file does not hold.
bool hasGbkStructure(const char *data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        const uchar lead = uchar(data[i]);
        if (lead < 0x80)
            continue;
        if (lead == 0x80 || lead == 0xff || i + 1 == size)
            return false;
        const uchar trail = uchar(data[++i]);
        if (trail < 0x40 || trail == 0x7f || trail == 0xff)
            return false;
    }
    return true;
}

bool isTokenSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The character code of one token of the list, as written between `begin`
// and `end` with its quotes: the complement -v - 1 of the base-16 number v
// inside them.
int tokenCode(const char *begin, const char *end, RecordFileError *error)
{
    if (end - begin < 2) {
        *error = RecordFileError::BadToken;
        return -1;
    }
    const char *p = begin + 1;
    const char *const last = end - 1;
    while (p != last && isTokenSpace(*p))
        ++p;
    bool negative = false;
    if (p != last && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    bool prefixed = false;
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        prefixed = true;
    }
    int digits = 0;
    // Frozen once past any code, so that a long token cannot overflow it.
    int magnitude = 0;
    while (p != last) {
        const int digit = hexValue(*p);
        if (digit >= 0) {
            if (magnitude <= 0x1000)
                magnitude = magnitude * 16 + digit;
            ++digits;
            ++p;
        } else if (*p == '_' && (digits > 0 || prefixed) && p + 1 != last && hexValue(p[1]) >= 0) {
            ++p;
        } else {
            break;
        }
    }
    while (p != last && isTokenSpace(*p))
        ++p;
    if (digits == 0 || p != last) {
        *error = RecordFileError::BadToken;
        return -1;
    }
    // Only v from -128 to -1 gives a code from 0 to 127.
    if (!negative || magnitude == 0 || magnitude > 128) {
        *error = RecordFileError::CodeOutOfRange;
        return -1;
    }
    return magnitude - 1;
}

// The characters of the token list held by `list`: its first and last
// character dropped, the rest split at every ", " into tokens.
std::optional<QByteArray> tokenCharacters(const QByteArray &list, RecordFileError *error)
{
    const char *begin = list.constData();
    const char *end = begin + list.size();
    if (list.size() >= 2) {
        ++begin;
        --end;
    } else {
        end = begin;
    }
    QByteArray characters;
    characters.reserve(qsizetype((end - begin) / 9 + 1));
    const char *tokenStart = begin;
    for (;;) {
        const char *separator = tokenStart;
        for (;;) {
            separator = static_cast<const char *>(
                std::memchr(separator, ',', std::size_t(end - separator)));
            if (!separator || (separator + 1 != end && separator[1] == ' '))
                break;
            ++separator;
        }
        const char *tokenEnd = separator ? separator : end;
        const int code = tokenCode(tokenStart, tokenEnd, error);
        if (code < 0)
            return std::nullopt;
        characters += char(code);
        if (!separator)
            return characters;
        tokenStart = separator + 2;
    }
}

bool isWritableKey(const QString &key)
{
    for (const QChar c : key) {
        if (c == u'\'' || c == u'\\' || c == u'\r' || c == u'\n')
            return false;
    }
    return true;
}

bool isWritable(const MonthRecord &record)
{
    for (const auto &entry : record.entries()) {
        if (!isWritableKey(entry.first))
            return false;
        for (const RecordNumber &number : entry.second) {
            const double *d = std::get_if<double>(&number);
            if (d && !std::isfinite(*d))
                return false;
        }
    }
    return true;
}

} // namespace

qint64 byteArrayCapacity()
{
    // Below the allocator's own limit by more than a QByteArray's header.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return std::numeric_limits<qsizetype>::max() / 2;
#else
    return std::numeric_limits<int>::max() - 64;
#endif
}

std::optional<qsizetype> lenientBase64Capacity(qint64 size)
{
    if (size < 0)
        return std::nullopt;
    // Three bytes for each whole group of four, and room for a last short
    // one; size / 4 first, so that the product stays within 64 bits.
    const qint64 room = size / 4 * 3 + 3;
    if (room > byteArrayCapacity())
        return std::nullopt;
    return qsizetype(room);
}

std::optional<qsizetype> tokenListCapacity(qint64 size)
{
    // Each character becomes a token of at most ten bytes with its separator.
    if (size < 0 || size > (byteArrayCapacity() - 2) / 10)
        return std::nullopt;
    return qsizetype(10 * size + 2);
}

std::optional<QByteArray> decodeLenientBase64(const char *data, qsizetype size)
{
    const std::optional<qsizetype> room = lenientBase64Capacity(size);
    if (!room)
        return std::nullopt;
    QByteArray bytes;
    bytes.resize(*room);
    char *out = bytes.data();
    const char *const end = data + size;
    quint32 group = 0;
    int filled = 0;
    for (const char *p = data; p != end; ++p) {
        const qint8 value = base64Value[uchar(*p)];
        if (value >= 0) {
            group = group << 6 | quint32(value);
            if (++filled == 4) {
                *out++ = char(group >> 16);
                *out++ = char(group >> 8);
                *out++ = char(group);
                group = 0;
                filled = 0;
            }
            continue;
        }
        if (value != padding)
            continue;
        // The low bits left over in an ended group are dropped unchecked.
        if (filled == 3) {
            *out++ = char(group >> 10);
            *out++ = char(group >> 2);
            filled = 0;
            break;
        }
        if (filled == 2 && paddingFollows(p + 1, end)) {
            *out++ = char(group >> 4);
            filled = 0;
            break;
        }
    }
    if (filled != 0)
        return std::nullopt;
    bytes.truncate(qsizetype(out - bytes.data()));
    return bytes;
}

QByteArray tokenList(const QByteArray &base64)
{
    static const char hexDigits[] = "0123456789abcdef";
    // Written through a pointer: appending token by token to a QByteArray
    // took most of the encoder's time.
    const std::optional<qsizetype> room = tokenListCapacity(base64.size());
    if (!room)
        return QByteArray();
    QByteArray list(*room, Qt::Uninitialized);
    char *out = list.data();
    *out++ = '[';
    for (int i = 0; i < base64.size(); ++i) {
        if (i > 0)
            out = std::copy_n(", ", 2, out);
        out = std::copy_n("'-0x", 4, out);
        const int complement = uchar(base64.at(i)) + 1;
        if (complement >= 0x100)
            *out++ = hexDigits[complement >> 8];
        if (complement >= 0x10)
            *out++ = hexDigits[(complement >> 4) & 0xf];
        *out++ = hexDigits[complement & 0xf];
        *out++ = '\'';
    }
    *out++ = ']';
    list.truncate(qsizetype(out - list.constData()));
    return list;
}

QByteArray wrapRecordText(const QByteArray &text)
{
    return tokenList(text.toBase64()).toBase64();
}

std::optional<QByteArray> unwrapRecordFile(const QByteArray &file, RecordFileError *why)
{
    RecordFileError error = RecordFileError::None;
    std::optional<QByteArray> characters;
    {
        // The token list is three quarters of the file's size and goes as soon
        // as its characters are read: a large file's decoding peaks here.
        const auto list = decodeLenientBase64(file);
        if (!lenientBase64Capacity(file.size()))
            error = RecordFileError::TooLarge;
        else if (!list)
            error = RecordFileError::OuterBase64;
        else if (!isAscii(list->constData(), list->size()))
            error = RecordFileError::NotAscii;
        else
            characters = tokenCharacters(*list, &error);
    }
    std::optional<QByteArray> text;
    if (characters) {
        text = decodeLenientBase64(*characters);
        if (!text)
            error = RecordFileError::InnerBase64;
    }
    if (why)
        *why = error;
    return text;
}

std::optional<QString> gbkText(const QByteArray &bytes)
{
    // The length is given because Qt 5's QByteArray overload stops at the
    // first NUL, and a key may hold one.
    if (isAscii(bytes.constData(), bytes.size()))
        return QString::fromLatin1(bytes.constData(), bytes.size());
    UConverter *const converter = gbkConverter();
    if (!converter || !hasGbkStructure(bytes.constData(), bytes.size()))
        return std::nullopt;
    // No GBK sequence gives more than one UTF-16 unit per byte.
    QString text(bytes.size(), Qt::Uninitialized);
    UChar *out = reinterpret_cast<UChar *>(text.data());
    const char *in = bytes.constData();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(converter, &out, out + text.size(), &in, in + bytes.size(), nullptr, true,
                   &status);
    if (U_FAILURE(status))
        return std::nullopt;
    text.truncate(qsizetype(out - reinterpret_cast<const UChar *>(text.constData())));
    return text;
}

std::optional<QByteArray> gbkBytes(QStringView text)
{
    if (isAscii(text))
        return text.toLatin1();
    UConverter *const converter = gbkConverter();
    if (!converter)
        return std::nullopt;
    QByteArray bytes(
        int(UCNV_GET_MAX_BYTES_FOR_STRING(text.size(), ucnv_getMaxCharSize(converter))),
        Qt::Uninitialized);
    char *out = bytes.data();
    const UChar *in = reinterpret_cast<const UChar *>(text.data());
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(converter, &out, out + bytes.size(), &in, in + text.size(), nullptr, true,
                     &status);
    if (U_FAILURE(status))
        return std::nullopt;
    bytes.truncate(int(out - bytes.constData()));
    // The table also writes characters that are not GBK proper, the euro sign
    // as the single byte 0x80 for one; such bytes would not read back.
    const auto readBack = gbkText(bytes);
    if (!readBack || *readBack != text)
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> encodeRecordFile(const MonthRecord &record)
{
    if (!isWritable(record))
        return std::nullopt;
    const auto text = gbkBytes(recordLiteral(record));
    // The file is under 18 times the size of the text it wraps.
    if (!text || qint64(text->size()) > byteArrayCapacity() / 18)
        return std::nullopt;
    return wrapRecordText(*text);
}

std::optional<MonthRecord> decodeRecordFile(const QByteArray &file, RecordFileError *why)
{
    RecordFileError error = RecordFileError::None;
    std::optional<MonthRecord> record;
    if (const auto bytes = unwrapRecordFile(file, &error)) {
        if (const auto text = gbkText(*bytes)) {
            record = readRecordLiteral(*text);
            if (!record)
                error = RecordFileError::NotRecordLiteral;
        } else {
            error = RecordFileError::NotGbk;
        }
    }
    if (why)
        *why = error;
    return record;
}

QByteArray cryption::encryption(const MonthRecord &obj)
{
    return encodeRecordFile(obj).value_or(QByteArray());
}

std::optional<MonthRecord> cryption::decryption(const QByteArray &string)
{
    return decodeRecordFile(string);
}
