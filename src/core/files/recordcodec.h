#ifndef RECORDCODEC_H
#define RECORDCODEC_H

#include "monthrecord.h"

#include <QByteArray>
#include <QStringView>
#include <optional>

// The record file codec. A record file is the record literal, Base64-encoded;
// each character of that Base64 text replaced by the hexadecimal token of its
// bitwise complement ('-0x5a' for "Y"); the tokens as a bracketed, quoted
// list; and that list Base64-encoded again. There is no key: the layers only
// keep the text from being read at a glance.
//
// Reading is lenient where a hand-edited or re-wrapped file may differ
// (line breaks, stray "=", other quotes and brackets, whitespace) and strict
// about everything else; whatever the bytes, a file that cannot be read comes
// back as a rejection value, never as an exception.

class cryption
{
public:
    cryption() = delete;

    // The whole content of the record file of `obj`. A record of the window
    // always encodes. For a record no file can carry (a key with a single
    // quote, a backslash, a line break or a character GBK has no code for, or
    // a NaN or infinite double) the result is empty, which no record file is;
    // encodeRecordFile() says so explicitly.
    static QByteArray encryption(const MonthRecord &obj);
    // The record held by the bytes `string`, or std::nullopt when they are
    // not a record file.
    static std::optional<MonthRecord> decryption(const QByteArray &string);
};

// Why decodeRecordFile() rejected a file, by the layer that failed.
enum class RecordFileError
{
    None,
    OuterBase64,      // the file's Base64 ends inside a group
    NotAscii,         // the decoded token list holds a byte above 127
    BadToken,         // a token is not a base-16 number
    CodeOutOfRange,   // a token's code is outside 0 to 127
    InnerBase64,      // the tokens' characters end inside a Base64 group
    NotGbk,           // the innermost bytes are not valid GBK
    NotRecordLiteral, // the text is not a record literal
    TooLarge          // its decoding would not fit in memory's largest byte array
};

// std::nullopt when `record` cannot be carried by a record file (see
// cryption::encryption()).
std::optional<QByteArray> encodeRecordFile(const MonthRecord &record);
// The record held by `file`; on rejection `why` (when given) names the layer.
std::optional<MonthRecord> decodeRecordFile(const QByteArray &file, RecordFileError *why = nullptr);

// The layers on their own, innermost text as bytes.

// The file content wrapping `text`: Base64, tokens, token list, Base64.
QByteArray wrapRecordText(const QByteArray &text);
// The token list of a Base64 text: "YWJj" gives "['-0x5a', '-0x58', '-0x4b', '-0x6b']";
// empty when tokenListCapacity() refuses the text's size.
QByteArray tokenList(const QByteArray &base64);
// The innermost bytes of `file`, before GBK decoding.
std::optional<QByteArray> unwrapRecordFile(const QByteArray &file, RecordFileError *why = nullptr);

// The most bytes one byte array can hold in this build: under 2 GiB with
// Qt 5, far more with Qt 6.
qint64 byteArrayCapacity();
// The room decodeLenientBase64() needs for `size` bytes of Base64 text,
// worked out in 64 bits; std::nullopt for a negative size or one whose
// decoding no byte array holds. Asked before anything is allocated, so that
// no size of file can overflow the decoder.
std::optional<qsizetype> lenientBase64Capacity(qint64 size);
// The room tokenList() needs for `size` bytes of Base64 text, likewise.
std::optional<qsizetype> tokenListCapacity(qint64 size);

// Base64 as record files are read: characters outside the alphabet are
// skipped; an "=" ends the data when the group being filled holds three
// characters, or two and another "=" follows with no alphabet character in
// between; every other "=" is skipped. Input that runs out inside a group
// is a failure, as is a size lenientBase64Capacity() refuses.
std::optional<QByteArray> decodeLenientBase64(const char *data, qsizetype size);
inline std::optional<QByteArray> decodeLenientBase64(const QByteArray &data)
{
    return decodeLenientBase64(data.constData(), data.size());
}

// GBK through ICU's converter of the GBK table: gbkText() checks the byte
// structure first and rejects any sequence that is not a GBK character;
// gbkBytes() gives bytes only when they read back as `text`.
std::optional<QString> gbkText(const QByteArray &bytes);
std::optional<QByteArray> gbkBytes(QStringView text);

#endif // RECORDCODEC_H
