#ifndef WINDOWMAIN_H
#define WINDOWMAIN_H

// The program's only window: the form (UI.ui) and the objects that do its
// work, which the window only wires. Who owns which part of the form:
//   tableWidget        the days, their kinds and leave (MonthGridWidget), with
//                      the law's marking of them (HolidayMarking)
//   the fields         read and set as a record or as priced (MonthEntry)
//   the displays       rates, hours, pay and the total (PayDisplays)
//   takeHomeLabel      the tax line (TakeHomeLine), by pay.ini's leave (PayRules)
//   工资条核对, 工资单  the employer's slip and the pay slip (MonthSlip,
//                      PaySlipCommands); the record files (MonthFiles)
// The window keeps the title, the clock and the month's navigation. A field,
// an hours cell, a kind or a slip changed -> workChanged() -> getResult(),
// which prices the month once and hands it to the displays, the tax line and
// the slip; the year or month changed -> shownMonthChanged() -> the grid
// anew and the folder's file; the folder watcher -> dataFolderChanged().
//
// Names kept as the first version spelt them, since record files, scripts,
// benchmarks and tests know them: tableWidgetUIIniit, tableWidgetContentUpdate,
// recentlyData, saveDataRecentlyData, getResult, sDSpinBoxs, holidayInfo,
// selectSaveDataFileName, selectLoadDataFileName, saveData, loadData,
// checkDataChanged, generateMenu, menuActionChange, statusbarTimeUpdate, initUI, and the
// record codec's cryption::encryption (a codec with no key).

#include "monthfields.h"
#include "monthfiles.h"
#include "monthrecord.h"
#include "pay.h"
#include "recordfolderindex.h"
#include "ui_UI.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class HolidayMarking;
class MonthEntry;
class MonthFieldInput;
class MonthSlip;
class PayDisplays;
class PayRules;
class PaySlipCommands;
class QAbstractSpinBox;
class QLabel;
class QTableWidgetItem;
class QTimer;
class RecordFolderWatcher;
class RecoveryKeeper;
class TakeHomeLine;
class YearSummaryDialog;
struct PaySlip;

class WindowMain : public QMainWindow, public Ui_MainWindow
{
    Q_OBJECT

public:
    WindowMain();
    ~WindowMain() override;

    // Reopens the file config.txt names, as the start does.
    void recentlyData() { m_files->recentlyData(); }
    // Sets the clock of the status bar to now.
    void statusbarTimeUpdate();
    // The grid's weekday headers and day rows, before any month.
    void tableWidgetUIIniit() { tableWidget->setUpGrid(); }
    // The grid rebuilt for the month of the fields, hours empty.
    void tableWidgetContentUpdate();
    // The year or month field changed: the month question, then the new month.
    void shownMonthChanged();
    // Shows the month of the fields as the data folder holds it: its record
    // file loaded as a load would and made current, or, when there is none,
    // the empty month (marked by the calendar when 新月份自动标记 is on).
    // Returns what the status bar says of several files none of which was
    // chosen, or nothing.
    QString showFolderMonth() { return m_files->showFolderMonth(); }
    // The rates and the base pay follow the base salary.
    void baseSpinBoxValueChanged(int value);
    // Both return whether the month was written: false when the dialog was
    // cancelled or the file could not be written.
    bool selectSaveDataFileName() { return m_files->selectSaveDataFileName(); }
    bool selectSaveAsDataFileName() { return m_files->selectSaveAsDataFileName(); }
    // The shown month as a record, written to `fileName` when one is given.
    MonthRecord saveData(const QString &fileName = QString())
    {
        return m_files->saveData(fileName);
    }
    // Notes the current file in config.txt, as the close does.
    void saveDataRecentlyData() { m_files->saveDataRecentlyData(); }
    // The load command: asks for a file after the month question.
    void selectLoadDataFileName() { m_files->selectLoadDataFileName(); }
    // The load command once it has a file: loads it and makes it current.
    void loadRecordFile(const QString &fileName) { m_files->loadRecordFile(fileName); }
    // Returns whether the file held a month record and the window took it;
    // when not, `reason` (when given) says why, for the person who chose it.
    bool loadData(const QString &fileName, QString *reason = nullptr)
    {
        return m_files->loadData(fileName, reason);
    }
    // The About box: the program's name and version, the three kinds' rates.
    void aboutInformation();
    // The grid's day-kind menu at `pos`, and the kind chosen from it.
    void generateMenu(const QPoint &pos) { tableWidget->generateMenu(pos); }
    void menuActionChange(QTableWidgetItem *item, const QColor &color, DayKind number)
    {
        tableWidget->menuActionChange(item, color, number);
    }
    // Whether the shown month differs from what the current file holds on the disk.
    bool checkDataChanged() { return m_files->checkDataChanged(); }
    // Every day of the shown month takes the law's calendar's kind.
    void markMonthHolidays();
    // The tooltip of the cell of `day` of the shown month.
    QString dayCellToolTip(int day) const { return tableWidget->dayCellToolTip(day); }
    // Whether the grid or the fields hold work that no record file holds:
    // the hours, kinds and eight amounts against the current record file
    // when it holds the shown month, otherwise against the month untouched.
    // The title's modified mark shows it.
    bool holdsUnsavedWork() const { return m_files->holdsUnsavedWork(); }
    // Every change that can alter the displays or holdsUnsavedWork() comes
    // here: the month is worked out again and the title renewed.
    void workChanged();
    // The year summary dialog over the data folder.
    void openYearSummary();
    // The shown month as a pay slip, after recomputing it as the calculate
    // button does, so that the slip's amounts belong to its grid.
    PaySlip paySlip();
    // What keeps this window's unsaved work for a recovery.
    RecoveryKeeper *recoveryKeeper() const { return m_files->recoveryKeeper(); }
    // The shown year's tax settings in their dialog.
    void selectTaxSettings();
    // The shown year's leave settings in their dialog; the month is priced
    // again with what was saved.
    void selectPaySettings();
    // A file of the data folder changed: the figures that come from it follow.
    void dataFolderChanged();
    // The employer's slip of the shown month beside the program's figures,
    // in its dialog; 确定 keeps it with the month.
    void checkPaySlip();
    // Marks the 加班基数 field and says `warning` in its tooltip, or, when
    // `warning` is empty, shows the field as the form has it.
    void showOvertimeBaseWarning(const QString &warning);

    // The current record file, empty when there is none.
    const QString &dataFileName() const { return m_files->dataFileName(); }

    // The kind of each day of the shown month, index = day - 1: the grid's.
    const NumberList &holidayInfo() const { return tableWidget->kinds(); }
    // The data folder: record files, tax.ini, the calendar's user file.
    QString dataDirectory;
    // The ten fields in record order; the last eight are the amounts of the total.
    QList<QAbstractSpinBox *> sDSpinBoxs;

signals:
    // The month was worked out again and the displays show it.
    void priced();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Today's month in the fields.
    void initUI();
    // Prices the month the widgets hold, once, and hands the pricing to the
    // displays, the tax line and the month's slip.
    void getResult();
    // The leave rules were read again: the month follows when they changed.
    void followLeaveRules(bool changed);

    // The amounts and the calculate button reprice the month.
    void connectRecomputation();
    // The title: the current file, when it holds the month, and the modified mark.
    void updateTitle();
    // Sets the widgets to `record` through their own setters.
    void applyRecord(const MonthRecord &record);
    // Sets the year and month fields without the month question.
    void showMonthFields(int year, int month);
    void followPayPeriod();
    // Runs a change of several steps and prices the month once, at its end.
    void priceOnce(const std::function<void()> &change);
    // Every object that reads the data folder follows `folder`.
    void useDataFolder(const QString &folder);
    // Starts watching the data folder's files.
    void watchDataFolder();
    // What the month's files see of the window.
    MonthView filesView();
    // The status bar says why a field did not take what was typed.
    void explainRefusedInput();

    // The title the form gives the window, before any file's name.
    QString m_formTitle;
    // Renews the title once the events of a change are handled.
    QTimer *m_titleUpdate = nullptr;
    // The clock at the right of the status bar.
    QLabel *m_clock = nullptr;
    // Tells a change of the month fields the user made from one the code made.
    MonthFieldInput *m_monthFieldInput = nullptr;
    // Set while the window itself sets the year and month fields: such
    // changes of the fields ask nothing.
    bool m_settingMonthFields = false;
    // The fields and the grid as a record and as the pricing takes them.
    std::unique_ptr<const MonthEntry> m_entry;
    // The calendar of the law over the grid, and the kinds of a month untouched.
    HolidayMarking *m_holidayMarking = nullptr;
    // While a record is applied, its year and month rebuild the grid but its
    // own kinds count, not the calendar's.
    bool m_applyingRecord = false;
    // While a change of several steps runs (priceOnce), the recomputations
    // its steps ask for wait, and one follows at its end.
    bool m_pricingHeld = false;
    bool m_pricingDue = false;
    // Which record files of the data folder hold which month.
    RecordFolderIndex m_folderIndex;
    // The current record file and its commands, config.txt and the recovery
    // file.
    MonthFiles *m_files = nullptr;
    // The displays of the month's pricing.
    PayDisplays *m_payDisplays = nullptr;
    // takeHomeLabel: the month's tax and take-home pay.
    TakeHomeLine *m_takeHome = nullptr;
    // The leave rules of each year, from the data folder's pay.ini.
    PayRules *m_payRules = nullptr;
    // The employer's slip of the shown month, and its pay slip.
    MonthSlip *m_monthSlip = nullptr;
    // The pay slip's export and print commands.
    PaySlipCommands *m_paySlips = nullptr;
    // Tells of record files, tax.ini, pay.ini and counted.txt changed in the
    // data folder.
    RecordFolderWatcher *m_folderWatcher = nullptr;
    // The year summary while it is open, to follow the folder.
    QPointer<YearSummaryDialog> m_yearSummary;
};

#endif // WINDOWMAIN_H
