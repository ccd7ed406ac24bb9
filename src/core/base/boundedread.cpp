/*
 * Reads a whole file or stream into memory under a size limit and reports a refusal as a
 * ReadFailure. readBoundedFile() opens the path first and judges the open descriptor, and
 * readTextFile() then looks at the bytes it returned. readBoundedInput() chooses between a path
 * and a device and builds the English message from the failure. The wording functions at the end
 * only translate a ReadFailure, so reading and reporting can be changed apart.
 */
#include "boundedread.h"

#include "nativename.h"

#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lets a refusal be a single return statement. Callers pass errno as an argument, so it is saved
// before the Descriptor's close() can change it.
std::optional<QByteArray> failed(ReadFailure *failure, ReadFailure::Kind kind, int error = 0,
                                 qint64 size = 0)
{
    if (failure)
        *failure = {kind, error, size};
    return std::nullopt;
}

// Closes the descriptor on every way out of readBoundedFile(). It cannot be copied, since two
// owners would close the same number twice, and the second close could hit a file opened since.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

QString sizeText(qint64 size)
{
    return QString::number(size);
}

// The division drops any remainder, so the text is exact only for whole MiB: 16777216 bytes give
// "16 MiB".
QString limitText()
{
    return QString::number(readSizeLimit / (1024 * 1024)) + QStringLiteral(" MiB");
}

} // namespace

std::optional<QByteArray> readBoundedFile(const QString &path, ReadFailure *failure, qint64 limit)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; what is
    // opened is then asked what it is, so a file swapped in between is
    // judged as the one actually read.
    const QByteArray native = nativePath(path);
    // Reported as ENOENT, so isMissingFile() counts such a path as a file that is not there.
    if (!isCallablePath(native))
        return failed(failure, ReadFailure::System, ENOENT);
    const Descriptor file(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return failed(failure, ReadFailure::System, errno);
    struct stat status;
    if (::fstat(file.get(), &status) != 0)
        return failed(failure, ReadFailure::System, errno);
    if (const ReadFailure::Kind kind = kindOfFile(status.st_mode); kind != ReadFailure::None)
        return failed(failure, kind);
    // A file of exactly `limit` bytes passes. Refusing larger ones here also keeps the int size of
    // the buffer below in range for the default limit.
    if (qint64(status.st_size) > limit)
        return failed(failure, ReadFailure::TooLarge, 0, qint64(status.st_size));

    // The file may grow while it is read: one byte past the limit tells.
    QByteArray bytes(int(status.st_size) + 1, Qt::Uninitialized);
    // With the extra byte, a file that keeps its size needs no second buffer: 100 bytes fill 100
    // of 101, and the next read returns 0.
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > limit)
                return failed(failure, ReadFailure::TooLarge, 0, filled);
            // There is always room for at least one more byte here, as `filled` is at most
            // `limit`; a read into no room would return 0 and pass for the end of the file. A file
            // whose size was given as 0 grows from 1 byte to 4098.
            bytes.resize(int(std::min<qint64>(limit + 1, filled * 2 + 4096)));
        }
        const ssize_t got =
            ::read(file.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failed(failure, ReadFailure::System, errno);
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(int(filled));
    return bytes;
}

std::optional<QByteArray> readTextFile(const QString &path, ReadFailure *failure)
{
    std::optional<QByteArray> bytes = readBoundedFile(path, failure);
    // The bytes FF and FE never occur in UTF-8, so the two byte order marks turn away no valid
    // text.
    if (bytes &&
        (bytes->contains('\0') || bytes->startsWith("\xff\xfe") || bytes->startsWith("\xfe\xff")))
        return failed(failure, ReadFailure::NotText);
    return bytes;
}

std::optional<QByteArray> readBoundedDevice(QIODevice &device, ReadFailure *failure, qint64 limit)
{
    QByteArray bytes;
    while (bytes.size() <= limit) {
        // Never asks for more than one byte past the limit, so the size reported below is what was
        // read, not the length of the whole input.
        const QByteArray chunk = device.read(std::min<qint64>(limit + 1 - bytes.size(), 65536));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    if (bytes.size() > limit)
        return failed(failure, ReadFailure::TooLarge, 0, bytes.size());
    return bytes;
}

bool isStandardInput(const QString &path, const QIODevice *standardInput)
{
    return standardInput && path == QLatin1String("-");
}

QString inputName(const QString &path, const QIODevice *standardInput)
{
    return isStandardInput(path, standardInput) ? QStringLiteral("standard input")
                                                : displayPath(path);
}

std::optional<QByteArray> readBoundedInput(const QString &path, QIODevice *standardInput,
                                           QString *reason, ReadFailure *failure)
{
    ReadFailure readFailure;
    // The dereference relies on isStandardInput() being false for a null device.
    std::optional<QByteArray> bytes = isStandardInput(path, standardInput)
                                          ? readBoundedDevice(*standardInput, &readFailure)
                                          : readBoundedFile(path, &readFailure);
    if (!bytes && reason)
        *reason = QStringLiteral("cannot read %1: %2")
                      .arg(inputName(path, standardInput), readFailureEnglish(readFailure));
    // Written on success too, as None, whereas readBoundedFile() leaves the caller's failure
    // untouched when it succeeds.
    if (failure)
        *failure = readFailure;
    return bytes;
}

ReadFailure::Kind kindOfFile(quint32 mode)
{
    if (S_ISREG(mode))
        return ReadFailure::None;
    if (S_ISDIR(mode))
        return ReadFailure::Directory;
    if (S_ISFIFO(mode))
        return ReadFailure::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return ReadFailure::Device;
    // Sockets end here, and so does a symbolic link's own mode from lstat(), which is why a caller
    // using lstat() must sort out links first.
    return ReadFailure::NotRegular;
}

bool isMissingFile(const ReadFailure &failure)
{
    return failure.kind == ReadFailure::System && failure.error == ENOENT;
}

namespace {

// What each failure is, in the window's words and in salary-record's: one
// switch, so that no kind is named in one language and forgotten in the other.
QString failureWords(const ReadFailure &failure, bool chinese)
{
    // Without a default case, a compiler can warn when a new kind has no words here. None leaves
    // the switch and gives an empty string.
    switch (failure.kind) {
    case ReadFailure::None:
        break;
    case ReadFailure::System:
        return qt_error_string(failure.error);
    case ReadFailure::Directory:
        return chinese ? QStringLiteral("是文件夹，不是文件") : QStringLiteral("is a directory");
    case ReadFailure::Fifo:
        return chinese ? QStringLiteral("是命名管道，不是文件")
                       : QStringLiteral("is a FIFO, not a file");
    case ReadFailure::Device:
        return chinese ? QStringLiteral("是设备，不是文件")
                       : QStringLiteral("is a device, not a file");
    case ReadFailure::NotRegular:
        return chinese ? QStringLiteral("不是普通文件") : QStringLiteral("is not a regular file");
    case ReadFailure::NotText:
        return chinese ? QStringLiteral("不是UTF-8文本文件（UTF-16或含有NUL字节）")
                       : QStringLiteral("is not a UTF-8 text file (UTF-16, or NUL bytes)");
    case ReadFailure::TooLarge:
        return chinese ? QStringLiteral("文件过大（") + sizeText(failure.size) +
                             QStringLiteral(" 字节，上限为 ") + limitText() + QStringLiteral("）")
                       : QStringLiteral("is too large (") + sizeText(failure.size) +
                             QStringLiteral(" bytes; the limit is ") + limitText() +
                             QStringLiteral(")");
    }
    return QString();
}

} // namespace

QString readFailureText(const ReadFailure &failure)
{
    return failureWords(failure, true);
}

QString readFailureEnglish(const ReadFailure &failure)
{
    return failureWords(failure, false);
}
