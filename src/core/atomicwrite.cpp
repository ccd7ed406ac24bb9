#include "atomicwrite.h"

#include <QSaveFile>

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorString)
{
    QSaveFile file(path);
    // Unbuffered, so that each write reaches the system and fails there: a
    // buffered QSaveFile notices a failed write of its buffer (a full disk)
    // only at a flush. A write that is cut short is not an error to the
    // system, which says why only when the rest is tried: hence the loop.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qint64 done = 0; written && done < bytes.size();) {
        const qint64 step = file.write(bytes.constData() + done, bytes.size() - done);
        written = step > 0;
        done += step;
    }
    written = written && file.flush() && file.commit();
    if (!written && errorString)
        *errorString = file.errorString();
    return written;
}
