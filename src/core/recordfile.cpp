/*
 * Turns the bytes of a record file into a MonthRecord, or into a failure with its kind and an
 * English reason. readRecordFile opens, reads, decodes and, where a month is wanted, checks the
 * month; the first step that fails leaves through failed(). recordFileFailureText later makes the
 * Chinese text from the kind and the system's reason alone.
 */
#include "recordfile.h"

#include "encryption.h"
#include "monthfields.h"
#include "recordproblems.h"

#include <QFile>

namespace {

bool isStandardInput(const QString &path, const QIODevice *standardInput)
{
    // Without a device from the caller, "-" is an ordinary file name.
    return standardInput && path == QLatin1String("-");
}

std::optional<MonthRecord> failed(RecordFileFailure *failure, RecordFileFailure::Kind kind,
                                  const QString &reason, const QString &systemReason = QString())
{
    // The caller may pass null when the reason does not matter to it.
    if (failure)
        *failure = {kind, reason, systemReason};
    return std::nullopt;
}

} // namespace

std::optional<MonthRecord> readRecordFile(const QString &path, RecordWanted wanted,
                                          RecordFileFailure *failure, QIODevice *standardInput)
{
    const bool fromInput = isStandardInput(path, standardInput);
    const QString name = fromInput ? QStringLiteral("standard input") : path;
    QFile file(path);
    QIODevice &device = fromInput ? *standardInput : file;
    if (!fromInput && !file.open(QIODevice::ReadOnly))
        return failed(failure, RecordFileFailure::CannotRead,
                      QStringLiteral("cannot read %1: %2").arg(name, file.errorString()),
                      file.errorString());
    const QByteArray bytes = device.readAll();
    // readAll() returns what it got even when reading broke off midway, so only file.error() tells
    // a partial read from a whole one. Without this check the cut bytes would be reported as no
    // record file.
    if (!fromInput && file.error() != QFileDevice::NoError)
        return failed(failure, RecordFileFailure::CannotRead,
                      QStringLiteral("cannot read %1: %2").arg(name, file.errorString()),
                      file.errorString());

    RecordFileError error = RecordFileError::None;
    std::optional<MonthRecord> record = decodeRecordFile(bytes, &error);
    if (!record)
        return failed(failure, RecordFileFailure::NotRecordFile,
                      QStringLiteral("%1 is not a record file: %2")
                          .arg(name, recordFileProblem(bytes, error)));
    // With any other wish a decoded record is returned even when it holds no month.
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
