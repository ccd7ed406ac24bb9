#ifndef TAKEHOMELINE_H
#define TAKEHOMELINE_H

#include "employerslip.h"
#include "incometax.h"
#include "pay.h"
#include "taxsettings.h"
#include "yearsummary.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class QLabel;
class RecordFolderIndex;
class SettingsCommand;
class YearSummary;

// The line under the total: the shown month's income tax and take-home pay,
// or why there is none, and the net pay of the employer's slip beside it
// when one is entered. The earlier months of the year come from the record
// files of the data folder as the folder index prices them, and the settings
// from its tax.ini; both are kept until a file or the settings change, and
// then only what changed is read again: a save reads the saved file, a
// change the folder watcher tells of reads the files whose size or time
// changed. The shown month counts with the window's values.
class TakeHomeLine : public QObject
{
    Q_OBJECT

public:
    // Writes `label`; asks `index`, which the window's month changes and the
    // year summary share, for the folder's files, and `paySettings` for the
    // leave settings each year's months are priced with.
    TakeHomeLine(QLabel *label, RecordFolderIndex *index, const PaySettingsOfYear &paySettings,
                 QObject *parent = nullptr);

    // Another data folder: its files and its tax.ini count from now on.
    void setFolder(const QString &folder);
    QString settingsPath() const;

    // The month as the pricing gives it, the same amounts the year summary
    // and salary-record give the tax of the month's file, and what its
    // employer's slip says.
    void show(const MonthPay &pay, const EmployerSlip &slip = EmployerSlip());
    // Works the tax of the month last shown out again, with what the folder
    // holds now.
    void refresh();

    // The window wrote or read `path`: that file alone is read again.
    void fileWritten(const QString &path);
    // A record file of the folder was written (`path`) or read (no path), as
    // the month's files tell it.
    void filesChanged(const QString &path);
    // Any file of the folder, counted.txt or tax.ini may have changed: the
    // folder is looked at again, and the files that changed are read.
    void folderMayHaveChanged();
    // Only tax.ini may have changed.
    void settingsMayHaveChanged();
    // Only the leave settings changed: the months are priced again.
    void leaveSettingsChanged();

    // The folder's files of `year` as a summary, from the index.
    YearSummary folderSummary(int year);

    // The tax command: the year's section of tax.ini in its dialog, run by
    // `command`. Returns whether the settings were written; the line then
    // follows them.
    bool selectSettings(int year, const SettingsCommand &command);

    // The tax of the month last shown, when it could be worked out.
    const std::optional<MonthTax> &shownTax() const { return m_shownTax; }
    // Why the month last shown has no tax, when it has none.
    const QString &problem() const { return m_problem; }

private:
    // `summary` with its months priced with their years' leave settings.
    YearSummary withLeaveSettings(YearSummary summary) const;
    // Sets the label to `text`, cut to its width, and then the slip's net
    // pay, which is never cut.
    void showLine(const QString &text, const QString &slipText, bool slipDiffers);

    QLabel *m_label;
    RecordFolderIndex *m_index;
    PaySettingsOfYear m_paySettings;
    QString m_folder;

    // The month last shown and its tax.
    struct ShownMonth
    {
        int year;
        int month;
        TaxMonthFigures figures;
        MonthPay pay;
        EmployerSlip slip;
    };
    std::optional<ShownMonth> m_shownMonth;
    std::optional<MonthTax> m_shownTax;
    QString m_problem;
    QString m_text; // the line whole, as the label shows it cut, and the slip's part
    QString m_slipText;
    bool m_slipDiffers = false;

    // What the data folder gives the tax of one year: its settings and the
    // counted records of its months.
    struct TaxYear
    {
        int year = 0;
        YearTaxSettings settings;
        TaxYearInput months;
    };
    std::optional<TaxYear> m_taxYear;
    // What is to be read again before the year's figures are used.
    bool m_listFolder = true;
    bool m_monthsChanged = false;
    // The months of the kept year whose files the window wrote since.
    QList<int> m_writtenMonths;
    bool m_settingsChanged = false;
};

#endif // TAKEHOMELINE_H
