/*
 * A path becomes a record in up to three steps: the bounded read, the decoding and, when a month
 * is wanted, the check of the month's lists. The first step that fails ends the work, leaving its
 * kind and an English reason for the caller. The Chinese text is made separately from that stored
 * failure, by its kind, with the system's words added when a read failed.
 */
#include "recordfile.h"

#include "boundedread.h"
#include "monthfields.h"
#include "nativename.h"
#include "recordcodec.h"
#include "recordproblems.h"

namespace {

// On success `failure` is left untouched, so its contents mean something only when no record came
// back.
std::optional<MonthRecord> failed(RecordFileFailure *failure, RecordFileFailure::Kind kind,
                                  const QString &reason, const QString &systemReason = QString())
{
    if (failure)
        *failure = {kind, reason, systemReason};
    return std::nullopt;
}

} // namespace

std::optional<MonthRecord> readRecordFile(const QString &path, RecordWanted wanted,
                                          RecordFileFailure *failure, QIODevice *standardInput)
{
    const QString name = inputName(path, standardInput);
    QString reason;
    ReadFailure readFailure;
    const std::optional<QByteArray> read =
        readBoundedInput(path, standardInput, &reason, &readFailure);
    if (!read)
        return failed(failure, RecordFileFailure::CannotRead, reason, readFailureText(readFailure));
    const QByteArray &bytes = *read;

    RecordFileError error = RecordFileError::None;
    std::optional<MonthRecord> record = decodeRecordFile(bytes, &error);
    if (!record)
        return failed(failure, RecordFileFailure::NotRecordFile,
                      QStringLiteral("%1 is not a record file: %2")
                          .arg(name, recordFileProblem(bytes, error)));
    // With AnyRecord this check is skipped, so such a caller must not count on the month's lists
    // being there.
    if (wanted == RecordWanted::Month) {
        if (const std::optional<QString> problem = monthProblem(*record))
            return failed(failure, RecordFileFailure::NoMonth,
                          QStringLiteral("%1 holds no month: %2").arg(name, *problem));
    }
    return record;
}

QString recordFileFailureText(const RecordFileFailure &failure)
{
    switch (failure.kind) {
    case RecordFileFailure::CannotRead:
        return failure.systemReason.isEmpty()
                   ? QStringLiteral("无法读取文件")
                   : QStringLiteral("无法读取文件：") + failure.systemReason;
    case RecordFileFailure::NotRecordFile:
        return QStringLiteral("不是工资记录文件");
    case RecordFileFailure::NoMonth:
        return QStringLiteral("文件中没有可用的月份记录");
    }
    return QString();
}
