#include "atomicwrite.h"

#include "nativename.h"

#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool failWith(int error, QString *errorString)
{
    if (errorString)
        *errorString = qt_error_string(error);
    return false;
}

// A new file beside `target`, made for writing with the permissions a new
// file gets (an existing target's own are given to it before it takes the
// target's place); -1 with errno when none can be made.
int newFileBeside(const QByteArray &target, QByteArray *name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = target + '.' + QByteArray::number(qint64(::getpid())) + '.' +
                QByteArray::number(attempt) + ".new";
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The same steps as QSaveFile's, through the native name: the toolkit would
// write a file whose name holds U+FFFD in place of the bytes it cannot decode.
bool writeNativeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorString)
{
    const QByteArray target = nativePath(path);
    if (!isCallablePath(target))
        return failWith(EINVAL, errorString);
    QByteArray temporary;
    const int fd = newFileBeside(target, &temporary);
    if (fd < 0)
        return failWith(errno, errorString);
    int error = 0;
    struct stat old;
    if (::stat(target.constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777); // as QSaveFile, a failure here is no failed write
    for (qint64 done = 0; !error && done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            error = wrote < 0 ? errno : EIO;
        else
            done += wrote;
    }
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (!error)
        return true;
    ::unlink(temporary.constData());
    return failWith(error, errorString);
}

} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorString)
{
    if (hasUndecodedBytes(path))
        return writeNativeFileAtomically(path, bytes, errorString);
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
