#include "atomicwrite.h"

#include <QSaveFile>

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorString)
{
    QSaveFile file(path);
    // QSaveFile buffers what it is given, and its commit() does not notice
    // when writing out that buffer fails (a full disk): it would put the
    // short file in place of the old one. The explicit flush() catches it.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                         file.flush() && file.commit();
    if (!written && errorString)
        *errorString = file.errorString();
    return written;
}
