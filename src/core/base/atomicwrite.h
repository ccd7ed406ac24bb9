#ifndef ATOMICWRITE_H
#define ATOMICWRITE_H

#include "boundedread.h"

#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole content of the file at `path`, or leaves the
// file as it was: the bytes go to a new file beside it, are flushed to the
// disk, and only then take the old one's place. A disk that reports its
// error only at the flush (a failing disk, NFS, a thin volume) fails the
// write as a full one does, and the new file is removed.
//
// Only a regular file is replaced: a folder, a FIFO, a device or a socket at
// `path` is refused as it is, which a rename would otherwise put a file in
// place of (as root, /dev/null itself). A symbolic link is followed to the
// file it names, and that file is written, as a text editor does; a link
// that names nothing yet makes its file.
//
// On failure `errorString`, when given, says why in the window's words
// (readFailureText()), and `failure` what went wrong, for salary-record's
// English.
bool writeFileAtomically(const QString &path, const QByteArray &bytes,
                         QString *errorString = nullptr, ReadFailure *failure = nullptr);

// The same, for a file the program keeps for itself in a folder of its own
// (the recovery file): a link at `path` is replaced, never followed, so the
// bytes never land outside the folder.
bool writeOwnFileAtomically(const QString &path, const QByteArray &bytes,
                            QString *errorString = nullptr);

#endif // ATOMICWRITE_H
