#ifndef YEARSUMMARYDIALOG_H
#define YEARSUMMARYDIALOG_H

// The months of one year side by side: a row per record file of the chosen
// year found in the folders, a totals row, a chart of the twelve months, and
// the table exported as CSV or xlsx.
//
// What drives what:
// - addFolder, 添加文件夹… -> readFolders: every record file of the folders is
//   priced once (yearsummary.h), with a progress dialog; cancelling it leaves
//   the folder out and the table as it was.
// - yearSpinBox changed, or Enter pressed in it -> showYear: the table, the
//   chart (yearchart.h) and the list of unreadable files are rebuilt from the
//   priced files, without reading again.
//   Each counted month carries its income tax and take-home pay, by tax.ini
//   of the first folder (read with the files); a note says why a month has none.
//   A month with the employer's slip shows the slip's net pay and its
//   difference from the take-home pay, red when there is one.
//   Each month is priced with its year's leave settings, pay.ini of the first
//   folder, read with tax.ini; a note under the table gives the year's unused
//   annual leave, and another names settings that cannot be used.
// - 计入所选文件 -> countSelectedFile: of the files that share a month, the
//   selected one enters the totals, the chart and the tax of the months
//   after, and the choice is kept in its folder (countedfiles.h), read again
//   with the folders.
// - readFoldersAgain (the window's data folder changed) -> readFolders,
//   showYear: the files and settings as they are now; with a
//   RecordFolderIndex, only the files that changed are read.
// - a month row double-clicked -> chosenFile() is that file and the dialog
//   closes as accepted; the window loads it by its own load command.

#include "countedfiles.h"
#include "yearsummary.h"

#include <QDialog>
#include <QScopedPointer>
#include <QStringList>
#include <QVector>

namespace Ui {
class YearSummaryDialog;
}
class QTableWidgetItem;
class RecordFolderIndex;

class YearSummaryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit YearSummaryDialog(QWidget *parent = nullptr);
    ~YearSummaryDialog() override;

    void setYear(int year);
    // Prices the files through `index`, which keeps what it read: the
    // folders read again cost only the files that changed. Not owned.
    void setRecordIndex(RecordFolderIndex *index) { m_index = index; }
    // Adds a folder whose record files the summary reads, and reads them.
    void addFolder(const QString &folder);
    QStringList folders() const { return m_folders; }
    // The file of the month row double-clicked, empty when there was none.
    QString chosenFile() const { return m_chosenFile; }

    void selectAddFolder();
    // Reads the folders again, for a change made to them from outside.
    void readFoldersAgain();
    void countSelectedFile();
    void selectCsvFileName();
    void selectXlsxFileName();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool readFolders();
    void showYear();
    void setUpTotalsRow();
    void fillTable();
    void fitColumns();
    void widenFileColumn();
    QString otherYearsNote() const;
    QString taxNote() const;
    QString payNote() const;
    QString annualLeaveNote() const;
    void fillChart();
    void fillProblems();
    void updateCountButton();
    void rowDoubleClicked(QTableWidgetItem *item);
    QString askExportFileName(const QString &caption, const QString &suffix);
    SummaryExport exportFormat() const;
    void showExported(const QString &path, bool written, const QString &error);

    QScopedPointer<Ui::YearSummaryDialog> ui;
    QStringList m_folders;
    QVector<PricedFile> m_priced;
    YearSummary m_summary;
    CountedFiles m_counted;
    // The table's columns as their contents need them: all, and the files'.
    int m_contentWidth = 0;
    int m_fileWidth = 0;
    TaxSettingsFile m_taxSettings;
    PaySettingsFile m_paySettings;
    QString m_chosenFile;
    RecordFolderIndex *m_index = nullptr;
};

#endif // YEARSUMMARYDIALOG_H
