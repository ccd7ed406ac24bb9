#ifndef NATIVENAME_H
#define NATIVENAME_H

#include <QByteArray>
#include <QString>

// File names as the system holds them: bytes, which need not be UTF-8 (a GBK
// name copied from Windows). The toolkit turns the bytes it cannot decode into
// U+FFFD, and such a name no longer opens. Here each byte that is no part of
// a UTF-8 character is kept in the path's text as the lone surrogate
// U+DC80 + (byte - 0x80), which no decoded character is, so that the text
// turns back into exactly the bytes it came from. A name the toolkit decodes
// and encodes back unchanged (UTF-8, as nearly all are, or the locale's own
// encoding) comes out as the toolkit has it, so both name the same file.

// The text of the native path `bytes`.
QString pathFromNative(const QByteArray &bytes);
// The native bytes of `path`, as pathFromNative() took them.
QByteArray nativePath(const QString &path);
// Whether the system can be given `bytes` as a path: a NUL would cut it short
// and name another file, and an empty path names none.
bool isCallablePath(const QByteArray &bytes);
// Whether `path` holds bytes that are no UTF-8: only the native calls open it.
bool hasUndecodedBytes(const QString &path);
// The working folder as the system holds it: the toolkit's own names a
// folder that is not UTF-8 with U+FFFD, which is no folder.
QString currentFolderPath();
// `path` as it is shown: each undecoded byte as U+FFFD.
QString displayPath(const QString &path);

#endif // NATIVENAME_H
