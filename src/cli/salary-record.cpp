// salary-record: reads, writes, prices and sums up record files from the
// command line. The commands live in a file each beside recordcommand.cpp,
// over the same core the window uses; nothing here needs a widget or a
// display.

#include "nativename.h"
#include "recordcommand.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Where this run's output starts in standard output, when that is a regular
// file (`> out.gbd`, `>> log`); -1 otherwise. An append starts at the end,
// whatever the offset says before the first write.
qint64 outputStart(int fd)
{
#ifdef Q_OS_UNIX
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1 && (flags & O_APPEND))
        return qint64(status.st_size);
    return qint64(lseek(fd, 0, SEEK_CUR));
#else
    Q_UNUSED(fd);
    return -1;
#endif
}

// Cuts a regular file back to where this run's output started, so that a
// write that failed half-way (a full disk) leaves no half of a record file
// behind as if it were one.
void dropPartialOutput(int fd, qint64 start)
{
#ifdef Q_OS_UNIX
    if (start >= 0 && ftruncate(fd, off_t(start)) != 0)
        std::perror("salary-record: cannot cut standard output back");
#else
    Q_UNUSED(fd);
    Q_UNUSED(start);
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);

    // By descriptor rather than through C's buffered streams: each write
    // reaches the system at once, so a full disk or /dev/full fails the write
    // that meets it, not a flush at exit that nobody checks.
    const int outFd = fileno(stdout);
    QFile in;
    QFile out;
    QFile err;
    in.open(stdin, QIODevice::ReadOnly);
    out.open(outFd, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(fileno(stderr), QIODevice::WriteOnly | QIODevice::Unbuffered);
    const qint64 start = outputStart(outFd);

    // Taken as the system gives them rather than from the toolkit's list,
    // which turns a file name that is not UTF-8 into one that does not open.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << pathFromNative(QByteArray(argv[i]));
    const int status = runRecordCommand(arguments, {in, out, err});
    if (out.error() == QFileDevice::WriteError) {
        dropPartialOutput(outFd, start);
        return status == RecordCommandDone ? int(RecordCommandFailed) : status;
    }
    return status;
}
