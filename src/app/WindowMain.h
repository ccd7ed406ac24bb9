#ifndef WINDOWMAIN_H
#define WINDOWMAIN_H

// The program's only window.
//
// What drives what:
// - construction -> fitFormToScreen (screenfit.h): the form's central widget
//   sits in a scroll area; the window keeps the form's fixed size where the
//   screen has room, and takes the room there is, scrolling, where it has not.
// - every change of the month's work (an hours cell's text, one of the eight
//   amounts, a day's kind, a save, a load, the current file) ->
//   workChanged: getResult works out hours, pay and total again, exactly as
//   the calculate button does, and the title (once the change's events are
//   handled) says the current file and, by its modified mark,
//   holdsUnsavedWork(). While a record is applied the
//   widgets' own signals wait, and the load calls workChanged once.
// - yearSpinBox, monthSpinBox changed -> shownMonthChanged ->
//   tableWidgetContentUpdate, then showFolderMonth, priced once at the end
//   (priceOnce): the month's record file
//   in the data folder (RecordFolderIndex picks it) is loaded and made
//   current; a month without one shows zero hours and the new month's kinds.
//   When the user made the change (MonthFieldInput tells; typed text counts
//   once committed) and the grid holds work no record file holds,
//   leaveShownMonth asks first; 取消 puts the field back.
// - baseSpinBox changed -> baseSpinBoxValueChanged -> workChanged: the rates
//   and the base pay are figures of the month's pricing.
// - the calculate button -> getResult.
// - tableWidget is the grid (monthgridwidget.h): it holds the days' kinds
//   and hours, its day-kind menu and keys (GridKeys); an hours cell typed in
//   or a kind chosen -> MonthGridWidget::edited -> workChanged.
// - save and load buttons, the 文件 menu -> selectSaveDataFileName,
//   selectSaveAsDataFileName, selectLoadDataFileName. The save command writes
//   over the current record file only while it holds the month shown;
//   otherwise it asks for a file, proposing the month's own name. A load
//   first asks, as a month change does, then sets the widgets through their
//   own setters (a new year and month together rebuild the grid once, not
//   twice). A save or load the user asked for that fails says so in a
//   warning box.
// - closing, 退出 -> closeEvent: when the title shows the modified mark
//   (holdsUnsavedWork), offer to save (Cancel, or a save that does not
//   happen, keeps the window open); remember the file in config.txt.
// - markHolidaysAction (工具 menu) -> HolidayMarking (holidaymarking.h),
//   markMonthHolidays: every day of the
//   shown month takes the calendar's kind (holidaycalendar.h); recoloured,
//   recomputed. Kinds set by hand are replaced only when the user says so.
//   With autoMarkAction checked (the default), a month no record file holds
//   is marked the same way when it is shown (autoMarkNewMonth); a load
//   keeps the record's kinds.
// - a day cell's tooltip or accessible name is asked for -> the grid's
//   dayCellToolTip, dayCellAccessibleName: the day's kind as it is then.
// - 工具 menu: yearSummaryAction -> openYearSummary, a dialog over the year's
//   record files whose double-clicked month comes back through loadRecordFile;
//   exportPaySlipAction, printPaySlipAction -> selectPaySlipFileName,
//   selectPaySlipPrinter -> PaySlipCommands (payslip.h): the shown month,
//   recomputed, as a one-page slip.
// - after the changes above, workChanged -> keepWorkForRecovery:
//   RecoveryKeeper writes the work no record file holds (holdsUnsavedWork) to
//   this window's recovery file within two seconds; dropRecoveredWork removes
//   it once the work is saved or given up (a save, 不保存, a load, a close).
//   At start, before the recent file is reopened, takeBackLeftOverWork offers
//   the work a window left when it stopped without saving (several files in
//   a list, leftoverworkdialog.h); 恢复 shows it as unsaved work, instead of
//   the recent file. A load of a month another running window holds unsaved
//   work of warns, naming that work (RecoveryKeeper::warnOfOtherWindowsWork).
//   SIGTERM and SIGHUP (terminationsignals.h, wired in main.cpp) write the
//   recovery file at once and end the program.
// - the current record file, what it held when last read or written, and
//   config.txt are a RecordFileSession (recordsession.h): a save to a new
//   file, a load or a recovery makes a file current and notes it in
//   config.txt at once; the window asks the session whether the file holds
//   the month shown and whether the month differs from it. Activating the
//   window (changeEvent), a save over the current file and closing ->
//   noticeOutsideChange: when another window or program wrote the file, the
//   month is compared with what the disk holds, and the save asks first
//   (outsidechangequestion.h).
// - dataFolderAction, openDataFolderAction (工具 menu) -> chooseDataFolder,
//   openDataFolder: dataDirectory follows the chosen folder (datafolder.h),
//   and with it the file dialogs, the year summary, the calendar's user file
//   and the recovery file.
// - every recomputation (getResult) -> TakeHomeLine (takehomeline.h):
//   takeHomeLabel shows the month's income tax and take-home pay
//   (incometax.h), or why there is none. The earlier months of the year come
//   from the data folder's record files and the settings from its tax.ini,
//   both kept until a save (which renews the saved file alone), a load, the
//   settings dialog or the year summary may have changed them, or another
//   year is shown; the shown month counts with the window's values.
// - RecordFolderWatcher::folderChanged (a record file, tax.ini or
//   counted.txt of the data folder changed, by anyone) -> dataFolderChanged:
//   the tax line, an open year summary and the next slip take the folder as
//   it is now; RecordFolderIndex reads again only the files that changed.
// - taxSettingsAction (工具 menu) -> selectTaxSettings -> TakeHomeLine: the shown year's
//   section of tax.ini in a dialog, written on 确定; a failed write keeps the
//   dialog open.
// - timeTimer, every 5 seconds -> statusbarTimeUpdate: the clock at the right
//   of the status bar; messages stay until the next one.
//
// The month's figures are recordpricing.h's pricing of the record the
// widgets hold, the one salary-record and the year summary give its file;
// the record file is read by recordfile.h, the calendar of the law is
// holidaycalendar.h, and the meaning of a record's fields and their ranges is
// monthfields.h. The window reads widgets, calls them, and writes widgets.

#include "monthfields.h"
#include "monthrecord.h"
#include "pay.h"
#include "recordfolderindex.h"
#include "recordpricing.h"
#include "taxsettings.h"
#include "ui_UI.h"

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class HolidayCalendar;
class HolidayMarking;
class MonthFieldInput;
class MonthFiles;
struct MonthView;
struct PaySlip;
class QAbstractSpinBox;
class RecordFolderWatcher;
class PaySlipCommands;
class RecoveryKeeper;
class TakeHomeLine;
class QDoubleSpinBox;
class QLabel;
class QTableWidgetItem;
class QTimer;
class YearSummary;
class YearSummaryDialog;

class WindowMain : public QMainWindow, public Ui_MainWindow
{
    Q_OBJECT

public:
    WindowMain();
    ~WindowMain() override;

    void recentlyData();
    void statusbarTimeUpdate();
    void tableWidgetUIIniit();
    void tableWidgetContentUpdate();
    void shownMonthChanged();
    // Shows the month of the fields as the data folder holds it: its record
    // file loaded as a load would and made current, or, when there is none,
    // the empty month (marked by the calendar when 新月份自动标记 is on).
    // Returns what the status bar says of several files none of which was
    // chosen, or nothing.
    QString showFolderMonth();
    void baseSpinBoxValueChanged(int value);
    // Both return whether the month was written: false when the dialog was
    // cancelled or the file could not be written.
    bool selectSaveDataFileName();
    bool selectSaveAsDataFileName();
    MonthRecord saveData(const QString &fileName = QString());
    void saveDataRecentlyData();
    void selectLoadDataFileName();
    // The load command once it has a file: loads it and makes it current.
    void loadRecordFile(const QString &fileName);
    // Returns whether the file held a month record and the window took it;
    // when not, `reason` (when given) says why, for the person who chose it.
    bool loadData(const QString &fileName, QString *reason = nullptr);
    void aboutInformation();
    void generateMenu(const QPoint &pos);
    void menuActionChange(QTableWidgetItem *item, const QColor &color, DayKind number);
    bool checkDataChanged();
    void markMonthHolidays();
    // The tooltip of the cell of `day` of the shown month.
    QString dayCellToolTip(int day) const;
    // What a screen reader says of the cell of `day`: "2024年10月1日 法定假日".
    QString dayCellAccessibleName(int day) const;
    // Whether the grid or the fields hold work that no record file holds:
    // the hours, kinds and eight amounts against the current record file
    // when it holds the shown month, otherwise against the month untouched.
    // The title's modified mark shows it.
    bool holdsUnsavedWork() const;
    // Every change that can alter the displays or holdsUnsavedWork() comes
    // here: the month is worked out again and the title renewed.
    void workChanged();
    void openYearSummary();
    // The shown month as a pay slip, after recomputing it as the calculate
    // button does, so that the slip's amounts belong to its grid.
    PaySlip paySlip();
    void selectPaySlipFileName();
    void selectPaySlipPrinter();
    void chooseDataFolder();
    void openDataFolder();
    RecoveryKeeper *recoveryKeeper() const;
    void selectTaxSettings();
    // A file of the data folder changed: the figures that come from it follow.
    void dataFolderChanged();

    // The current record file, empty when there is none.
    const QString &dataFileName() const;

    // The kind of each day of the shown month, index = day - 1: the grid's.
    const NumberList &holidayInfo() const { return tableWidget->kinds(); }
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
    void initUI();
    void getResult();
    void showResult(const QString &text);
    void refreshTakeHome();
    // The data folder may have changed (or, with a path, that file was
    // written): the tax line reads again what changed.
    void forgetTaxYear(const QString &writtenFile = QString());

    void takeFieldRanges();
    void createDataDirectory();
    void connectRecomputation();
    void showKindLegend();
    void updateTitle();
    void applyRecord(const MonthRecord &record);
    // Whether the save command writes the current record file without
    // asking: while it holds the month shown.
    bool saveWritesCurrentFile() const;
    MonthRecord shownRecord() const;
    const NumberList &untouchedKinds() const;
    bool leaveShownMonth();
    void showMonthFields(int year, int month);
    void warnFailure(const QString &what, const QString &fileName, const QString &reason);
    void autoMarkNewMonth();
    const HolidayCalendar &calendar() const;
    void priceOnce(const std::function<void()> &change);
    void keepWorkForRecovery();
    void useDataFolder(const QString &folder);
    void watchDataFolder();
    // What the month's files see of the window.
    MonthView filesView();

    QString m_formTitle;
    // Renews the title once the events of a change are handled.
    QTimer *m_titleUpdate = nullptr;
    QLabel *m_clock = nullptr;
    MonthFieldInput *m_monthFieldInput = nullptr;
    // Set while the window itself sets the year and month fields: such
    // changes of the fields ask nothing.
    bool m_settingMonthFields = false;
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
    // takeHomeLabel: the month's tax and take-home pay.
    TakeHomeLine *m_takeHome = nullptr;
    // The pay slip's export and print commands.
    PaySlipCommands *m_paySlips = nullptr;
    RecordFolderWatcher *m_folderWatcher = nullptr;
    // The year summary while it is open, to follow the folder.
    QPointer<YearSummaryDialog> m_yearSummary;
};

#endif // WINDOWMAIN_H
