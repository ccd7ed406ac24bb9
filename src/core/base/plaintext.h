#ifndef PLAINTEXT_H
#define PLAINTEXT_H

#include <QByteArray>
#include <QString>
#include <optional>

// Plain text outside the record files, decoded strictly: bytes that are not
// valid in the encoding give nothing rather than replacement characters. A
// byte order mark at the start is dropped, as a text editor's is.

// The text of UTF-8 bytes.
std::optional<QString> utf8Text(const QByteArray &bytes);

// The 8-bit encoding of the system's locale, as the toolkit knows it: the
// bytes of `text` when the encoding can hold it, and the text of `bytes`.
std::optional<QByteArray> localBytes(const QString &text);
std::optional<QString> localText(const QByteArray &bytes);

#endif // PLAINTEXT_H
