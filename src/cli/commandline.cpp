// The messages, exit statuses and argument reading the commands share.

#include "commandline.h"

#include "atomicwrite.h"
#include "nativename.h"

#include <QFileDevice>
#include <QIODevice>
#include <unistd.h>

namespace SalaryRecord {

// Output and argument handling under the commands: messages for a person pass through
// printableText, while bytes for a pipe or a file go out unchanged through write. The helpers
// fail, failedOutput and usageError print first and then return an exit status, so a command can
// end by returning their result.
const QString programName = QStringLiteral("salary-record");

// A write cut short (a disk that fills up half-way) is no error to the
// system: it says why only when the rest is tried.
bool write(QIODevice &device, const QByteArray &bytes)
{
    // Empty `bytes` skip the loop and count as written.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 step = device.write(bytes.constData() + done, bytes.size() - done);
        // Zero counts as a refusal too: `done` would not advance and the loop would not end.
        if (step <= 0)
            return false;
        done += step;
    }
    return true;
}

QByteArray printableText(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const ushort code = c.unicode();
        const bool control = code < 0x20 || (code >= 0x7f && code < 0xa0);
        if (!control || c == u'\n' || c == u'\t')
            shown += c;
        else if (code < 0x80)
            shown += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
        else
            shown += QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
    }
    return shown.toUtf8();
}

bool writeText(QIODevice &device, const QString &text)
{
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    // A device that is no QFileDevice, such as a QBuffer, or one without a handle (-1), counts as
    // no terminal and gets plain UTF-8.
    const bool terminal = file && file->handle() >= 0 && ::isatty(file->handle());
    return write(device, terminal ? printableText(text) : text.toUtf8());
}

void writeMessage(const Streams &streams, const QString &message)
{
    // Always escaped: a message is read by a person, never read back.
    write(streams.err, printableText(programName + QStringLiteral(": ") + message + u'\n'));
}

int fail(const Streams &streams, const QString &message)
{
    writeMessage(streams, message);
    return RecordCommandFailed;
}

// Standard output refused what it was given: a full disk, a closed pipe.
int failedOutput(const Streams &streams)
{
    return fail(streams,
                QStringLiteral("cannot write to standard output: ") + streams.out.errorString());
}

int usageError(const Streams &streams, const QString &problem)
{
    write(streams.err, printableText(programName + QStringLiteral(": ") + problem +
                                     QStringLiteral("\n\n") + usageText()));
    return RecordCommandUsageError;
}

bool isOption(const QString &argument)
{
    return argument.size() > 1 && argument.startsWith(u'-');
}

bool isStandardStream(const QString &path)
{
    return path == QLatin1String("-");
}

QString displayName(const QString &path)
{
    return isStandardStream(path) ? QStringLiteral("standard input") : path;
}

std::optional<QStringList> fileArguments(const char *command, const QStringList &arguments,
                                         QString *problem)
{
    QStringList paths;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        // Tested before isOption, which would take "--" for an option. Only the first one is
        // dropped: "-- -a --" gives the paths "-a" and "--".
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && isOption(argument)) {
            *problem = QStringLiteral("%1 has no option %2").arg(command, argument);
            return std::nullopt;
        } else {
            paths << argument;
        }
    }
    // The list may be empty; the caller checks the count.
    return paths;
}

int writeOutput(const QString &path, const QByteArray &bytes, const Streams &streams)
{
    if (isStandardStream(path)) {
        if (!write(streams.out, bytes))
            return failedOutput(streams);
        return RecordCommandDone;
    }
    ReadFailure failure;
    // One arg() call fills both places, so a "%2" within the path is not replaced by the reason.
    if (!writeFileAtomically(path, bytes, nullptr, &failure))
        return fail(streams, QStringLiteral("cannot write %1: %2")
                                 .arg(displayPath(path), readFailureEnglish(failure)));
    return RecordCommandDone;
}

} // namespace SalaryRecord
