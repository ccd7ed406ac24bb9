#ifndef RECORDFOLDERINDEX_H
#define RECORDFOLDERINDEX_H

#include "monthfields.h"
#include "monthrecord.h"
#include "recordfile.h"
#include "recordpricing.h"
#include "yearsummary.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Which record files of the data folder hold which month, and what each one
// prices to: the window's month changes, its tax line and the year summary
// ask this instead of reading the folder's files each time. A file is read
// again only when its size or its modification time changed, or it is new;
// a file that is gone is forgotten. Any other path (a record file outside
// the folder, a folder the year summary adds) is read and kept the same way.
class RecordFolderIndex
{
public:
    explicit RecordFolderIndex(const QString &folder = QString());

    QString folder() const { return m_folder; }
    // Another folder: the next update lists it.
    void setFolder(const QString &folder);

    // Lists the folder again and reads the record files that are new or
    // changed since the last update. Returns whether any file of the folder
    // is new, changed or gone.
    bool update();
    // What the index knows of `path` alone, read again whatever its size and
    // time say: the caller has just written it. A record file of the folder
    // joins or leaves the folder's files as it is there or gone, so that a
    // save renews one file without listing the folder. Returns the months
    // the file held before and holds now, those whose files it changed.
    QList<YearMonth> renew(const QString &path);

    // The folder's record files as the last update found them, by name.
    const QStringList &files() const { return m_files; }
    // The files of the folder that hold `year`-`month`, by name.
    QStringList filesOf(int year, int month) const;

    // The month `path` holds as the window's load takes it, reading the file
    // when it is not known or changed; std::nullopt when it holds none.
    std::optional<YearMonth> monthOf(const QString &path);

    // The record file that stands for a month in the window, and when none
    // does although several hold it, those files.
    struct MonthFile
    {
        QString path;           // empty when no file stands for the month
        QStringList candidates; // the folder's files of the month when none was picked
    };
    // The file of `year`-`month` the window shows: `currentFile` when it
    // holds that month; otherwise the file counted for the month
    // (countedfiles.h: the one chosen with 计入所选文件, else the only file
    // of the month), else the one named YYYY-MM.gbd. Several files and no
    // rule that picks one: no path, and the candidates.
    MonthFile monthFile(int year, int month, const QString &currentFile);

    // Each of `paths` priced as priceRecordFiles() prices it, reading only
    // the files that are new or changed; std::nullopt when `progress` stopped.
    std::optional<QVector<PricedFile>> price(const QStringList &paths,
                                             const PricingProgress &progress = {});
    // The folder's files of `year` as a summary, with the choices of
    // counted.txt applied: what countedYearSummary() gives for the folder.
    YearSummary yearSummary(int year) const;
    // The same, of the files of `year`-`month` alone: that month's row of
    // the year's tax input is the year summary's.
    YearSummary monthSummary(int year, int month) const;

    // How many times a record file was read since the index was made: the
    // index's tests watch it.
    int reads() const { return m_reads; }

private:
    struct Entry
    {
        qint64 size = -1;
        qint64 modified = 0;
        std::optional<YearMonth> month;
        PricedFile priced;
    };
    // The entry of `path`, read again when the file changed; null when the
    // file is not there.
    const Entry *entry(const QString &path);

    QString m_folder;
    QStringList m_files;
    QHash<QString, Entry> m_entries;
    int m_reads = 0;
};

#endif // RECORDFOLDERINDEX_H
