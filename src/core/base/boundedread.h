#ifndef BOUNDEDREAD_H
#define BOUNDEDREAD_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

class QIODevice;

// Reading the small files the program keeps (records, config.txt, tax.ini,
// counted.txt) without trusting what a path names: a FIFO would block the
// open for ever, a device such as /dev/zero never ends, and a huge file would
// be read whole before being refused. Only a regular file is read, and only
// up to a size no such file reaches.

// More than any file of the program holds: a record of a 31-day month is
// under 6 KiB.
constexpr qint64 readSizeLimit = 16 * 1024 * 1024;

// Why a file was not read.
struct ReadFailure
{
    enum Kind
    {
        None,
        System,     // the system refused to open or read it: `error`
        Directory,  // a folder
        Fifo,       // a named pipe
        Device,     // a character or block device
        NotRegular, // a socket or anything else that is not a file
        TooLarge,   // more than the limit: `size` bytes, or more when unknown
        NotText     // bytes no text file of the program holds: UTF-16, NUL
    };
    Kind kind = None;
    int error = 0;
    qint64 size = 0;
};

// The bytes of the regular file at `path` (native names kept, nativename.h),
// at most `limit` of them; std::nullopt and `failure` otherwise. Never
// blocks on what the path names, and refuses a file by its size before
// reading it.
std::optional<QByteArray> readBoundedFile(const QString &path, ReadFailure *failure = nullptr,
                                          qint64 limit = readSizeLimit);
// The bytes `device` gives until its end (standard input), refused once they
// pass `limit`.
std::optional<QByteArray> readBoundedDevice(QIODevice &device, ReadFailure *failure = nullptr,
                                            qint64 limit = readSizeLimit);

// The bytes of the text file at `path`, as readBoundedFile() reads them, or
// std::nullopt with `failure` NotText when they are no text an editor saves
// for the program (UTF-16 with its byte order mark, a NUL byte): read as
// UTF-8 they would say nothing, and the file would count as empty.
std::optional<QByteArray> readTextFile(const QString &path, ReadFailure *failure = nullptr);

// Whether `path` names `standardInput`: "-", when a standard input is given.
bool isStandardInput(const QString &path, const QIODevice *standardInput);
// The name a message gives what `path` names: "standard input" for
// standard input, else the path as shown (nativename.h, displayPath()).
QString inputName(const QString &path, const QIODevice *standardInput);
// The bytes of the file at `path`, or of `standardInput` when `path` names
// it, as readBoundedFile() and readBoundedDevice() read them; std::nullopt
// otherwise, with `reason` saying why in English and naming the input
// ("cannot read notes.gbd: is a directory"), and `failure` the failure.
std::optional<QByteArray> readBoundedInput(const QString &path, QIODevice *standardInput,
                                           QString *reason, ReadFailure *failure = nullptr);

// What a file of the system's `mode` (st_mode) is to the program: None for
// a regular file, else the kind that is refused.
ReadFailure::Kind kindOfFile(quint32 mode);

// Whether the failure is only that there is no file at the path.
bool isMissingFile(const ReadFailure &failure);

// The reason, as the window gives it ("是文件夹"; the system's words for a
// refusal of the system), and as salary-record gives it ("is a directory").
QString readFailureText(const ReadFailure &failure);
QString readFailureEnglish(const ReadFailure &failure);

#endif // BOUNDEDREAD_H
