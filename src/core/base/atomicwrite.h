#ifndef ATOMICWRITE_H
#define ATOMICWRITE_H

#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole content of the file at `path`, or leaves the
// file as it was: the bytes go to a new file beside it, which takes the old
// one's place only once it is complete. On failure `errorString`, when
// given, says why.
bool writeFileAtomically(const QString &path, const QByteArray &bytes,
                         QString *errorString = nullptr);

#endif // ATOMICWRITE_H
