#ifndef FILEQUESTIONS_H
#define FILEQUESTIONS_H

#include "leave.h"
#include "recordpricing.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// What the questions before a file is replaced say of it: which month a
// record file on the disk holds, its total and when it was written, so that
// the worker can judge which to keep. The window asks; these are its words.

// A file on the disk as the questions name it.
struct FileOnDisk
{
    QString name;      // the last component of its path
    QDateTime written; // its modification time, local
    // Its month as the window would price it; std::nullopt when it is no
    // record file the program reads.
    std::optional<MonthPay> pay;
};

// Reads the record file at `path` with the one reader and prices its month
// with the leave settings `rulesOf` gives for the month's year.
FileOnDisk describeFile(const QString &path,
                        const std::function<LeaveRules(int year)> &rulesOf = {});

// When a file was written, as short as `now` lets it be told: "03:31" on
// the same day, "12月17日 03:31" in the same year, "2024年12月17日 03:31"
// before.
QString writtenText(const QDateTime &written, const QDateTime &now);

// Before a save replaces a file that is not the current record file:
// "2025-11.gbd 已存在，其中是2025年11月的记录（合计 3,509.00，保存于 12月18日
// 03:29）。替换吗？", or, for a file that is no record, "…已存在，不是本程序能读
// 的记录文件。替换吗？".
QString replaceRecordQuestion(const FileOnDisk &file, const QDateTime &now);
// Before an export replaces a file: "年度汇总-2025.csv 已存在。替换吗？".
QString replaceFileQuestion(const QString &path);

// The question before a save over the current record file that another
// window or program wrote: what it holds now and when it was written, beside
// what the window holds, naming the kinds of day whose hours differ:
// "2025-10.gbd 已被其他程序修改（03:31）：单倍 13.0 小时，合计 3,949.00；本窗口：
// 单倍 11.0 小时，合计 3,923.00".
QString outsideChangeQuestion(const FileOnDisk &file, const MonthPay &shown,
                              const QDateTime &now);

// A name beside `path` that no file has: "2025-10 (2).gbd", then "(3)"...
QString freeNameBeside(const QString &path);

#endif // FILEQUESTIONS_H
