#ifndef RECORDPROBLEMS_H
#define RECORDPROBLEMS_H

#include "monthrecord.h"
#include "recordcodec.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// Why a record file or a record literal cannot be read, in English, for
// people repairing one by hand: salary-record prints these, and the year
// summary lists them beside the file.

// "unexpected \"]\" at line 1, column 10" and the like.
QString literalProblem(QStringView text, const RecordLiteralError &error);

// "it is empty", "its Base64 text ends in the middle of ..." and the like,
// for the file content `file` that decodeRecordFile() rejected with `error`.
QString recordFileProblem(const QByteArray &file, RecordFileError error);

// Why the window will not load `record` ("it has no 'spinBox' list" and the
// like), or nothing when it will take it.
std::optional<QString> monthProblem(const MonthRecord &record);

#endif // RECORDPROBLEMS_H
