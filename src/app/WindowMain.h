#ifndef WINDOWMAIN_H
#define WINDOWMAIN_H

// The program's only window: the form, and the objects that do its work,
// wired together. The grid of the month is tableWidget (monthgridwidget.h);
// the law's marking of its days is a HolidayMarking, the month's record
// files a MonthFiles, the tax line a TakeHomeLine, the pay slip's commands
// PaySlipCommands. The window keeps the title, the month's navigation, the
// displays of the month's pricing and the clock.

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
