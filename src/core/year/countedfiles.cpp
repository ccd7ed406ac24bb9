/*
 * Remembers which record file counts when several files hold the same month, in a small text file
 * in each folder. CountedFiles reads the choices of the folders involved once and keeps them by
 * folder and month. applyTo() carries them over to a summary, and choose() changes one and writes
 * the folders it touches. countedYearSummary runs the whole path: price the files, build the
 * summary, read the choices, apply them.
 */
#include "countedfiles.h"

#include "atomicwrite.h"
#include "boundedread.h"
#include "monthfields.h"
#include "nativename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString monthKey(const SummaryRow &row)
{
    // The same name is the key in parsing, lookup and writing. It has to keep the form YYYY-MM, or
    // parseCountedFiles would not read back what countedFilesText wrote.
    return monthFileBaseName(row.pay.year, row.pay.month);
}

QString folderOf(const QString &path)
{
    // Absolute, so that a relative and an absolute path to one folder share a single entry in
    // m_folders.
    return QFileInfo(path).absolutePath();
}

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

const QByteArray header =
    "# 工资计算: the record file that counts for a month that more than one file\n"
    "# in this folder holds, as chosen with 计入所选文件 in 年度汇总 (year summary).\n"
    "# One month a line: YYYY-MM, a tab, the file's name in this folder.\n";

} // namespace

QString countedFilesName()
{
    return QStringLiteral("counted.txt");
}

FolderChoices parseCountedFiles(const QByteArray &text)
{
    // The name begins and ends with a character that is no blank but may hold spaces: "2025-03", a
    // tab and "march copy.dat " give "march copy.dat". The "#" lines of the header do not match
    // and are skipped.
    static const QRegularExpression choice(
        QStringLiteral("^(\\d{4})-(\\d{2})[ \\t]+(\\S(?:.*\\S)?)[ \\t]*$"));
    FolderChoices choices;
    // Names are kept as the folder holds them, so a name that is not UTF-8
    // still names its file.
    // A byte order mark an editor put first is no part of the first line.
    const QByteArray bytes = text.startsWith("\xef\xbb\xbf") ? text.mid(3) : text;
    for (QString line : pathFromNative(bytes).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Matched in the form shown, which the expression takes as text; the
        // name is cut from the line itself, with its undecoded bytes.
        const QRegularExpressionMatch match = choice.match(displayPath(line));
        if (!match.hasMatch())
            continue;
        const int month = match.captured(2).toInt();
        if (month < 1 || month > 12)
            continue;
        // The positions found in the displayed form are used on the raw line, which works only
        // while both forms have the same length and order of characters. A later line for the same
        // month replaces the earlier one.
        choices.insert(monthFileBaseName(match.captured(1).toInt(), month),
                       line.mid(match.capturedStart(3), match.capturedLength(3)));
    }
    return choices;
}

QByteArray countedFilesText(const FolderChoices &choices)
{
    QByteArray text = header;
    for (auto choice = choices.begin(); choice != choices.end(); ++choice)
        text += nativePath(choice.key() + u'\t' + choice.value() + u'\n');
    return text;
}

CountedFiles CountedFiles::readFor(const YearSummary &summary)
{
    CountedFiles counted;
    for (const SummaryRow &row : summary.rows())
        counted.readFolder(folderOf(row.path));
    return counted;
}

CountedFiles CountedFiles::readFor(const QVector<PricedFile> &files)
{
    CountedFiles counted;
    for (const PricedFile &file : files) {
        // A file that could not be priced has no month to choose for, so its folder is not read on
        // its account.
        if (file.pay)
            counted.readFolder(folderOf(file.path));
    }
    return counted;
}

void CountedFiles::readFolder(const QString &folder)
{
    // Many files share a folder; its choices are read for the first of them.
    if (m_folders.contains(folder))
        return;
    const QString path = QDir(folder).filePath(countedFilesName());
    ReadFailure failure;
    const auto text = readTextFile(path, &failure);
    // The failure is kept for the caller to show, while the folder still gets an empty entry below
    // and is not tried again.
    if (!text && !isMissingFile(failure))
        m_unreadable.insert(path, failure);
    m_folders.insert(folder, text ? parseCountedFiles(*text) : FolderChoices());
}

QString CountedFiles::chosenFile(const QString &folder, int year, int month) const
{
    // Gives an empty name when the folder was not read or has no choice for the month.
    return m_folders.value(QFileInfo(folder).absoluteFilePath())
        .value(monthFileBaseName(year, month));
}

void CountedFiles::applyTo(YearSummary &summary) const
{
    const QVector<SummaryRow> &rows = summary.rows();
    // The rows are in month order: each run of rows of one month is a month.
    for (int first = 0; first < rows.size();) {
        // For rows of the months 1, 3, 3 and 4, the run of month 3 has first = 1 and end = 3. Runs
        // of one row have nothing to choose and are passed over.
        int end = first + 1;
        while (end < rows.size() && sameMonth(rows.at(first), rows.at(end)))
            ++end;
        if (end - first > 1) {
            QList<int> named;
            for (int row = first; row < end; ++row) {
                const QString &path = rows.at(row).path;
                if (m_folders.value(folderOf(path)).value(monthKey(rows.at(row))) ==
                    fileNameOf(path))
                    named << row;
            }
            // Rows of one month may lie in several folders, each naming its own file. With two
            // names, or none that matches a row, the summary keeps the row it already counts.
            if (named.size() == 1)
                summary.countRow(named.constFirst());
        }
        first = end;
    }
}

bool CountedFiles::choose(YearSummary &summary, int row, QString *error)
{
    // A row outside the list changes nothing and is no error.
    if (row < 0 || row >= summary.rows().size())
        return true;
    // The summary and the choices in memory change before anything is written, so they keep the
    // new choice even when false is returned.
    summary.countRow(row);
    const SummaryRow chosen = summary.rows().at(row);
    const QString key = monthKey(chosen);
    const QString folder = folderOf(chosen.path);
    m_folders[folder].insert(key, fileNameOf(chosen.path));
    if (!writeFolder(folder, error))
        return false;
    // Other folders must forget their choice for this month; otherwise applyTo() would find two
    // named files next time and follow neither.
    for (const SummaryRow &other : summary.rows()) {
        const QString otherFolder = folderOf(other.path);
        // The order matters: remove() may run only for the same month in another folder. It
        // returns 0 when nothing was there, so a folder with two such rows is written once.
        if (!sameMonth(other, chosen) || otherFolder == folder ||
            !m_folders[otherFolder].remove(key))
            continue;
        if (!writeFolder(otherFolder, error))
            return false;
    }
    return true;
}

// A folder left without choices loses its file rather than keep an empty one.
bool CountedFiles::writeFolder(const QString &folder, QString *error) const
{
    const QString path = QDir(folder).filePath(countedFilesName());
    const FolderChoices choices = m_folders.value(folder);
    QString reason;
    bool written = false;
    if (!choices.isEmpty()) {
        written = writeFileAtomically(path, countedFilesText(choices), &reason);
    } else {
        QFile file(path);
        // A file that is not there already is what is wanted, so this counts as success.
        written = !file.exists() || file.remove();
        reason = file.errorString();
    }
    if (!written && error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
    return written;
}

YearSummary countedYearSummary(const QStringList &paths, std::optional<int> year,
                               QMap<QString, ReadFailure> *unreadableChoices)
{
    const auto files = priceRecordFiles(recordFilesIn(paths));
    // When no list of priced files comes back, the summary is built from an empty one.
    YearSummary summary(files.value_or(QVector<PricedFile>()), year);
    const CountedFiles counted = CountedFiles::readFor(summary);
    counted.applyTo(summary);
    if (unreadableChoices)
        *unreadableChoices = counted.unreadable();
    return summary;
}
