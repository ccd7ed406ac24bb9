#include "atomicwrite.h"

#include "nativename.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Links
{
    Follow,
    Replace
};

bool failWith(ReadFailure::Kind kind, int error, QString *errorString, ReadFailure *failure)
{
    const ReadFailure why{kind, error, 0};
    if (errorString)
        *errorString = readFailureText(why);
    if (failure)
        *failure = why;
    return false;
}

// The folder part of `path`, with its slash: empty for a bare name.
QByteArray folderOf(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash + 1);
}

// The file that `path` names once its links are followed (a link's relative
// target is read from the link's own folder), or 0 with errno. A chain of
// links longer than the system's own limit is a loop.
int followLinks(QByteArray *path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat entry;
        if (::lstat(path->constData(), &entry) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(entry.st_mode))
            return 0;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path->constData(), target, sizeof target);
        if (length < 0)
            return errno;
        if (length == 0 || size_t(length) >= sizeof target)
            return ENAMETOOLONG;
        const QByteArray next(target, int(length));
        *path = next.startsWith('/') ? next : folderOf(*path) + next;
    }
    return ELOOP;
}

// A new file beside `target`, made for writing with the permissions a new
// file gets (an existing target's own are given to it before it takes the
// target's place); -1 with errno when none can be made.
int newFileBeside(const QByteArray &target, QByteArray *name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = target + '.' + QByteArray::number(qint64(::getpid())) + '.' +
                QByteArray::number(attempt) + ".new";
        const int fd =
            ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

int writeAll(int fd, const QByteArray &bytes)
{
    // A write that is cut short is no error to the system, which says why
    // only when the rest is tried: hence the loop.
    for (qint64 done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return wrote < 0 ? errno : EIO;
        done += wrote;
    }
    return 0;
}

// The steps of every whole-file write, through the native name: the
// toolkit's own writer would name a file with U+FFFD in place of the bytes
// it cannot decode, and does not check the flush.
bool writeAtomically(const QString &path, const QByteArray &bytes, Links links,
                     QString *errorString, ReadFailure *failure)
{
    QByteArray target = nativePath(path);
    if (!isCallablePath(target))
        return failWith(ReadFailure::System, EINVAL, errorString, failure);
    if (links == Links::Follow) {
        if (const int error = followLinks(&target))
            return failWith(ReadFailure::System, error, errorString, failure);
    }
    struct stat old;
    const bool exists = ::lstat(target.constData(), &old) == 0;
    if (exists && !S_ISLNK(old.st_mode)) {
        if (const ReadFailure::Kind kind = kindOfFile(old.st_mode); kind != ReadFailure::None)
            return failWith(kind, 0, errorString, failure);
    }

    QByteArray temporary;
    const int fd = newFileBeside(target, &temporary);
    if (fd < 0)
        return failWith(ReadFailure::System, errno, errorString, failure);
    if (exists && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777); // a failure here is no failed write
    int error = writeAll(fd, bytes);
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (!error)
        return true;
    ::unlink(temporary.constData());
    return failWith(ReadFailure::System, error, errorString, failure);
}

} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorString,
                         ReadFailure *failure)
{
    return writeAtomically(path, bytes, Links::Follow, errorString, failure);
}

bool writeOwnFileAtomically(const QString &path, const QByteArray &bytes, QString *errorString)
{
    return writeAtomically(path, bytes, Links::Replace, errorString, nullptr);
}
