#include "nativename.h"

#include <QDir>
#include <QFile>
#include <climits>
#include <unistd.h>

namespace {

constexpr char16_t escapeBase = 0xdc00;

// A kept byte; the low half of a character past U+FFFF may be in the same
// range, but it follows its high half, which a kept byte never does.
bool isEscape(const QString &path, int at)
{
    const char16_t c = path.at(at).unicode();
    return c >= 0xdc80 && c <= 0xdcff && (at == 0 || !path.at(at - 1).isHighSurrogate());
}

bool isContinuation(uchar byte)
{
    return (byte & 0xc0) == 0x80;
}

// The length of the UTF-8 character at `at`, or 0 when the bytes there are
// none: overlong forms, surrogates and code points past U+10FFFF are none.
int utf8Length(const QByteArray &bytes, int at)
{
    const uchar lead = uchar(bytes.at(at));
    int length = 0;
    char32_t low = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2, low = 0x80;
    else if (lead >= 0xe0 && lead <= 0xef)
        length = 3, low = 0x800;
    else if (lead >= 0xf0 && lead <= 0xf4)
        length = 4, low = 0x10000;
    else
        return 0;
    if (at + length > bytes.size())
        return 0;
    char32_t code = lead & (0x7f >> length);
    for (int i = 1; i < length; ++i) {
        const uchar next = uchar(bytes.at(at + i));
        if (!isContinuation(next))
            return 0;
        code = code << 6 | (next & 0x3f);
    }
    if (code < low || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return length;
}

// The text of `length` bytes of UTF-8. A byte order mark at their start is
// part of the name: the toolkit's decoder would drop it, and the name
// would lose three bytes on its way back.
QString utf8Piece(const char *bytes, int length)
{
    static const QByteArray byteOrderMark("\xef\xbb\xbf");
    QString piece;
    while (QByteArray::fromRawData(bytes, length).startsWith(byteOrderMark)) {
        piece += QChar(char16_t(0xfeff));
        bytes += byteOrderMark.size();
        length -= int(byteOrderMark.size());
    }
    return piece + QString::fromUtf8(bytes, length);
}

} // namespace

QString pathFromNative(const QByteArray &bytes)
{
    // The toolkit's own text wherever it turns back into the same bytes, so
    // that both name the same file whatever the locale's encoding.
    const QString decoded = QFile::decodeName(bytes);
    if (QFile::encodeName(decoded) == bytes)
        return decoded;
    QString path;
    path.reserve(bytes.size());
    int from = 0;
    for (int at = 0; at < bytes.size();) {
        const int length = utf8Length(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        path += utf8Piece(bytes.constData() + from, at - from);
        path += QChar(char16_t(escapeBase + uchar(bytes.at(at))));
        from = ++at;
    }
    path += utf8Piece(bytes.constData() + from, int(bytes.size()) - from);
    return path;
}

QByteArray nativePath(const QString &path)
{
    if (!hasUndecodedBytes(path))
        return QFile::encodeName(path);
    QByteArray bytes;
    bytes.reserve(path.size());
    int from = 0;
    for (int at = 0; at < path.size(); ++at) {
        if (!isEscape(path, at))
            continue;
        bytes += path.mid(from, at - from).toUtf8();
        bytes += char(path.at(at).unicode() - escapeBase);
        from = at + 1;
    }
    bytes += path.mid(from).toUtf8();
    return bytes;
}

bool isCallablePath(const QByteArray &bytes)
{
    return !bytes.isEmpty() && !bytes.contains('\0');
}

bool hasUndecodedBytes(const QString &path)
{
    for (int at = 0; at < path.size(); ++at) {
        if (isEscape(path, at))
            return true;
    }
    return false;
}

QString currentFolderPath()
{
    char folder[PATH_MAX];
    if (!::getcwd(folder, sizeof folder))
        return QDir::currentPath();
    return pathFromNative(QByteArray(folder));
}

QString displayPath(const QString &path)
{
    QString shown = path;
    for (int at = 0; at < path.size(); ++at) {
        if (isEscape(path, at))
            shown[at] = QChar::ReplacementCharacter;
    }
    return shown;
}
