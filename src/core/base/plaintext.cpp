#include "plaintext.h"

namespace {

// The decoders substitute a replacement character for every byte sequence
// they cannot read, so the text is valid exactly when it encodes back to the
// same bytes, but for a byte order mark, which the decoders drop.
template <typename Decode, typename Encode>
std::optional<QString> strictText(const QByteArray &bytes, Decode decode, Encode encode)
{
    static const QByteArray byteOrderMark("\xEF\xBB\xBF");
    // The length is given because Qt 5's QByteArray overloads stop at the
    // first NUL.
    const QString text = decode(bytes.constData(), bytes.size());
    const QByteArray back = encode(text);
    if (back == bytes || (bytes.startsWith(byteOrderMark) && byteOrderMark + back == bytes))
        return text;
    return std::nullopt;
}

} // namespace

std::optional<QString> utf8Text(const QByteArray &bytes)
{
    return strictText(
        bytes, [](const char *data, qsizetype size) { return QString::fromUtf8(data, size); },
        [](const QString &text) { return text.toUtf8(); });
}

std::optional<QByteArray> localBytes(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    if (QString::fromLocal8Bit(bytes.constData(), bytes.size()) != text)
        return std::nullopt;
    return bytes;
}

std::optional<QString> localText(const QByteArray &bytes)
{
    return strictText(
        bytes, [](const char *data, qsizetype size) { return QString::fromLocal8Bit(data, size); },
        [](const QString &text) { return text.toLocal8Bit(); });
}
