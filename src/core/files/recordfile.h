#ifndef RECORDFILE_H
#define RECORDFILE_H

#include "monthrecord.h"

#include <QString>
#include <optional>

class QIODevice;

// Reading a record file, the one way every reader of the program reads one:
// the window's load and its comparisons with the current file, the recovery
// of unsaved work, the pricing, the year summary and salary-record.

// Why a record file could not be read.
struct RecordFileFailure
{
    enum Kind
    {
        CannotRead,    // the file cannot be opened or read
        NotRecordFile, // its bytes are no record file
        NoMonth        // it holds a record, but not a month the window takes
    };
    Kind kind = CannotRead;
    // In English, naming the file: "notes.gbd is not a record file: ...".
    QString reason;
    // The system's words when the file cannot be read, else empty.
    QString systemReason;
};

// What the reader needs of the file: any record, or a month the window takes
// (monthfields.h, holdsMonth()).
enum class RecordWanted
{
    AnyRecord,
    Month
};

// The record of the record file at `path`; on failure `failure`, when given,
// says why. The path "-" stands for `standardInput` when one is given (named
// "standard input" in the reason), and for a file of that name otherwise.
std::optional<MonthRecord> readRecordFile(const QString &path, RecordWanted wanted,
                                          RecordFileFailure *failure = nullptr,
                                          QIODevice *standardInput = nullptr);

// The reason of `failure` as the window and its dialogs give it, in Chinese:
// "不是工资记录文件" and the like.
QString recordFileFailureText(const RecordFileFailure &failure);

#endif // RECORDFILE_H
