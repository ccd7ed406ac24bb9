#ifndef COMMANDLINE_H
#define COMMANDLINE_H

// What the commands of salary-record share: the program's name, its messages
// and exit statuses on the streams of a run, and the reading of arguments.

#include "recordcommand.h"

#include <QString>
#include <QStringList>
#include <optional>

class QByteArray;

namespace SalaryRecord {

using Streams = RecordCommandStreams;

extern const QString programName;

// The help of salary-record: every command with its arguments and what it
// does, from the table of commands (recordcommand.cpp).
QString usageText();

// Writes all of `bytes`; false when the device refused some of them.
bool write(QIODevice &device, const QByteArray &bytes);
// `text` as it is printed: UTF-8, with each control character but the line
// break and the tab written as an escape ("\x1b", "\u009b"), so that a name
// or a key read from a file cannot move the cursor, recolour or retitle
// the terminal.
QByteArray printableText(const QString &text);
// Writes `text` on `device`: as printableText() gives it when the device is a
// terminal, as ls does, and as it is otherwise, so that what a pipe or a
// file gets (salary-record decode's record literal) reads back the same.
// False when the device refused some of it.
bool writeText(QIODevice &device, const QString &text);
// Writes `message` on standard error, after the program's name.
void writeMessage(const Streams &streams, const QString &message);
// Names why the run failed; returns the exit status of a failed run.
int fail(const Streams &streams, const QString &message);
// Names why standard output refused what it was given; returns the exit
// status of a failed run.
int failedOutput(const Streams &streams);
// Names the problem of the arguments, then the help; returns the exit status
// of a usage error.
int usageError(const Streams &streams, const QString &problem);

// Whether `argument` is an option: "-" alone is standard input.
bool isOption(const QString &argument);
bool isStandardStream(const QString &path);
// `path` as messages name it.
QString displayName(const QString &path);

// The file names among the arguments of `command`, which takes no option: a
// "--" lets names that start with "-" follow. On an option, std::nullopt and
// a message saying so.
std::optional<QStringList> fileArguments(const char *command, const QStringList &arguments,
                                         QString *problem);

// Writes `bytes` to standard output when `path` is "-", else over the file
// `path`; returns the exit status of the write.
int writeOutput(const QString &path, const QByteArray &bytes, const Streams &streams);

} // namespace SalaryRecord

#endif // COMMANDLINE_H
