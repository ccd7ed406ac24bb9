/*
 * Keeps a cache of read and priced record files, keyed by path, beside the sorted list of those
 * that belong to the current folder. Every read goes through entry(), which compares a file's size
 * and time with the cached ones and reads, dates and prices it when they differ. update() and
 * renew() keep the list in step with the disk; filesOf() and the two summaries answer from list
 * and cache without looking at the record files, so they are only as fresh as the last of those
 * calls. Paths outside the folder share the cache but never enter the list.
 */
#include "recordfolderindex.h"

#include "countedfiles.h"
#include "folderlisting.h"
#include "monthfields.h"
#include "recordfilepricing.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

RecordFolderIndex::RecordFolderIndex(const QString &folder) : m_folder(folder) {}

void RecordFolderIndex::setFolder(const QString &folder)
{
    if (folder == m_folder)
        return;
    // Only the old folder's files are forgotten; entries of other paths stay cached. The list then
    // stays empty until update() is called.
    for (const QString &file : std::as_const(m_files))
        m_entries.remove(file);
    m_files.clear();
    m_folder = folder;
}

bool RecordFolderIndex::update()
{
    // The listing is the year summary's, so that both see the same files.
    const QStringList listed =
        QFileInfo(m_folder).isDir() ? recordFilesIn({m_folder}) : QStringList();
    bool changed = listed != m_files;
    for (const QString &gone : std::as_const(m_files)) {
        if (!listed.contains(gone))
            m_entries.remove(gone);
    }
    m_files.clear();
    for (const QString &file : listed) {
        // The old size and time are copied out before entry() runs, since it overwrites the same
        // Entry. A new file gets -1, which no real size equals, so it counts as changed.
        const Entry *known = m_entries.contains(file) ? &m_entries[file] : nullptr;
        const qint64 size = known ? known->size : -1;
        const qint64 modified = known ? known->modified : 0;
        const Entry *now = entry(file);
        // The file vanished between the listing and this look at it, so it is left out of the
        // list.
        if (!now) {
            changed = true;
            continue;
        }
        changed = changed || now->size != size || now->modified != modified;
        m_files << file;
    }
    return changed;
}

QList<YearMonth> RecordFolderIndex::renew(const QString &path)
{
    const QFileInfo info(path);
    const bool ofFolder = !m_folder.isEmpty() && isRecordFileName(info.fileName()) &&
                          QDir(info.absolutePath()) == QDir(m_folder);
    // The folder's files are known by the names its listing gives them.
    const QString known = ofFolder ? QDir(m_folder).filePath(info.fileName()) : path;
    QList<YearMonth> months;
    // The old month must be taken before the entry is removed. A file rewritten from 2024-03 to
    // 2024-04 returns both months; one that keeps its month returns it once.
    if (const auto before = m_entries.constFind(known);
        before != m_entries.constEnd() && before->month)
        months << *before->month;
    m_entries.remove(known);
    const Entry *now = entry(known);
    const bool there = now != nullptr;
    if (there && now->month && !months.contains(*now->month))
        months << *now->month;
    if (!ofFolder)
        return months;
    // The binary search relies on m_files being in QString's < order, and inserting at the place
    // found keeps it so.
    const auto at = std::lower_bound(m_files.begin(), m_files.end(), known);
    const bool listed = at != m_files.end() && *at == known;
    if (there && !listed)
        m_files.insert(at, known);
    else if (!there && listed)
        m_files.erase(at);
    return months;
}

// The pointer returned goes into the hash, so use it or copy from it before another call adds or
// removes an entry.
const RecordFolderIndex::Entry *RecordFolderIndex::entry(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        m_entries.remove(path);
        return nullptr;
    }
    const qint64 size = info.size();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    Entry &entry = m_entries[path];
    if (entry.size == size && entry.modified == modified)
        return &entry;

    ++m_reads;
    // Size and time are stored before the read, so a file that fails to read is kept with its
    // failure and not tried again until it changes.
    entry = Entry{size, modified, std::nullopt, PricedFile{path, std::nullopt, {}, std::nullopt}};
    const std::optional<MonthRecord> record =
        readRecordFile(path, RecordWanted::Month, &entry.priced.failure);
    if (!record)
        return &entry;
    entry.month = recordMonth(*record);
    // The month is already set here, so a file that cannot be priced is still found under its
    // month.
    entry.priced.pay = priceReadRecord(path, *record, &entry.priced.failure);
    if (entry.priced.pay)
        entry.priced.record = record;
    return &entry;
}

QStringList RecordFolderIndex::filesOf(int year, int month) const
{
    const YearMonth wanted{year, month};
    QStringList files;
    for (const QString &file : m_files) {
        const auto known = m_entries.constFind(file);
        if (known != m_entries.constEnd() && known->month == wanted)
            files << file;
    }
    return files;
}

std::optional<YearMonth> RecordFolderIndex::monthOf(const QString &path)
{
    const Entry *known = entry(path);
    return known ? known->month : std::nullopt;
}

RecordFolderIndex::MonthFile RecordFolderIndex::monthFile(int year, int month,
                                                          const QString &currentFile)
{
    if (!currentFile.isEmpty() && monthOf(currentFile) == YearMonth{year, month})
        return {currentFile, {}};
    const QStringList files = filesOf(year, month);
    if (files.size() == 1)
        return {files.constFirst(), {}};
    if (files.isEmpty())
        return {};

    QVector<PricedFile> priced;
    for (const QString &file : files)
        priced << m_entries.value(file).priced;
    const QString chosen = CountedFiles::readFor(priced).chosenFile(m_folder, year, month);
    // The chosen name is tried first. If it is empty or names none of these files, the standard
    // name gets its turn.
    for (const QString &name : {chosen, monthFileBaseName(year, month) + recordFileSuffix}) {
        for (const QString &file : files) {
            if (!name.isEmpty() && QFileInfo(file).fileName() == name)
                return {file, {}};
        }
    }
    return {QString(), files};
}

std::optional<QVector<PricedFile>> RecordFolderIndex::price(const QStringList &paths,
                                                            const PricingProgress &progress)
{
    QVector<PricedFile> priced;
    priced.reserve(paths.size());
    for (const QString &path : paths) {
        // Progress is told before each file and once after the last: two paths give 0, 1 and 2 of
        // 2. Stopping at that last call discards the result too.
        if (progress && !progress(int(priced.size()), int(paths.size())))
            return std::nullopt;
        const Entry *known = entry(path);
        // A file that is not there is priced as the year summary prices it,
        // with the reason.
        priced << (known ? known->priced : priceRecordFiles({path})->constFirst());
    }
    if (progress && !progress(int(priced.size()), int(paths.size())))
        return std::nullopt;
    return priced;
}

YearSummary RecordFolderIndex::monthSummary(int year, int month) const
{
    QVector<PricedFile> priced;
    for (const QString &file : filesOf(year, month))
        priced << m_entries.value(file).priced;
    YearSummary summary(priced, year);
    CountedFiles::readFor(summary).applyTo(summary);
    return summary;
}

YearSummary RecordFolderIndex::yearSummary(int year) const
{
    // The summary drops the other years' files itself; they are left out
    // here only so that a large folder is not copied for one year.
    QVector<PricedFile> priced;
    for (const QString &file : m_files) {
        const auto known = m_entries.constFind(file);
        // A file without pay has no year to compare, so it is passed on whichever year is asked
        // for.
        if (known != m_entries.constEnd() &&
            (!known->priced.pay || known->priced.pay->year == year))
            priced << known->priced;
    }
    YearSummary summary(priced, year);
    CountedFiles::readFor(summary).applyTo(summary);
    return summary;
}
