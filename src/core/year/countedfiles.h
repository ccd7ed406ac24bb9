#ifndef COUNTEDFILES_H
#define COUNTEDFILES_H

// Which file counts for a month that more than one record file holds, as the
// user chose it with 计入所选文件 in the year summary. The choice is kept in
// a small text file, counted.txt, in the folder of the chosen file, so that
// the year summary opened again, its exports and `salary-record summary`
// over that folder all count the same file:
//
//     # comment lines start with #
//     2024-03<TAB>2024-03-corrected.gbd
//
// One month a line: the month, a tab (or blanks), the name of the file in
// that folder. A line that says nothing of this kind is passed over.
//
// A choice counts only for a month that several files of the summary share,
// and only when exactly one of them is named by the choices of its own
// folder; otherwise none of them counts, as before any choice, so that a
// month is never counted twice. Choosing a file takes the month's choice out
// of the other folders that hold a file of that month.

#include "boundedread.h"
#include "yearsummary.h"

#include <QMap>
#include <QString>
#include <QStringList>

// The name of the file that keeps a folder's choices.
QString countedFilesName();

// The choices of one folder: "YYYY-MM" -> the chosen file's name.
using FolderChoices = QMap<QString, QString>;

// The choices a choice file's text holds.
FolderChoices parseCountedFiles(const QByteArray &text);
// The text of a choice file holding `choices`, in month order.
QByteArray countedFilesText(const FolderChoices &choices);

class CountedFiles
{
public:
    CountedFiles() = default;

    // The choices kept in the folders of the summary's files, each folder
    // read once; a folder without a choice file, or whose file cannot be
    // read, keeps none.
    static CountedFiles readFor(const YearSummary &summary);
    static CountedFiles readFor(const QVector<PricedFile> &files);

    // The choice files that are there but cannot be read, each with why:
    // their folders keep no choice, and the user is told so.
    QMap<QString, ReadFailure> unreadable() const { return m_unreadable; }

    // The file chosen for `year`-`month` in `folder`, or an empty string.
    QString chosenFile(const QString &folder, int year, int month) const;

    // Makes each month of `summary` that several files share count the file
    // its folder's choices name, when exactly one is named.
    void applyTo(YearSummary &summary) const;

    // Makes `row` of `summary` the file that counts for its month and keeps
    // that choice in its folder, taking the month out of the choices of the
    // other folders of the month's files. The summary takes the choice even
    // when it cannot be kept; then false, with `error` (when given) naming
    // the file and the reason.
    bool choose(YearSummary &summary, int row, QString *error = nullptr);

private:
    void readFolder(const QString &folder);
    bool writeFolder(const QString &folder, QString *error) const;

    // Absolute folder path -> its choices.
    QMap<QString, FolderChoices> m_folders;
    // The path of each choice file that cannot be read -> why.
    QMap<QString, ReadFailure> m_unreadable;
};

// The months of the record files of `paths` (folders and files, as
// recordFilesIn takes them), priced, with the choices kept in their folders
// applied: what `salary-record summary` shows. The counted row of a month is
// the file whose record stands for that month (YearSummary::countedRows()).
// `unreadableChoices`, when given, gets the choice files that cannot be read.
YearSummary countedYearSummary(const QStringList &paths, std::optional<int> year = std::nullopt,
                               QMap<QString, ReadFailure> *unreadableChoices = nullptr);

#endif // COUNTEDFILES_H
