#ifndef WINDOWMAIN_H
#define WINDOWMAIN_H

// The program's only window.
//
// What drives what:
// - yearSpinBox, monthSpinBox changed -> shownMonthChanged ->
//   tableWidgetContentUpdate: the grid is rebuilt with default kinds and zero
//   hours; the hours displays are emptied, nothing is recomputed. When the
//   user made the change (MonthFieldInput tells) and the grid holds work no
//   record file holds, leaveShownMonth asks first; 取消 puts the field back.
// - baseSpinBox changed -> baseSpinBoxValueChanged: rates and base pay only.
// - an hours cell's text, one of the seven bonus and deduction fields, or the
//   calculate button -> getResult: hours, pay and total.
// - the grid's context menu -> generateMenu -> menuActionChange -> getResult.
// - keys in the grid -> GridKeys: Tab, Shift+Tab and Enter go from day to day
//   through the hours cells, which alone take the focus from the keyboard.
// - save and load buttons, the 文件 menu -> selectSaveDataFileName,
//   selectSaveAsDataFileName, selectLoadDataFileName. The save command writes
//   over the current record file only while it holds the month shown;
//   otherwise it asks for a file. A load first asks, as a month change does,
//   then sets the widgets through their own setters, so the grid, the rates
//   and the totals follow the restored values by the signals above (a new
//   year and month together rebuild the grid once, not twice). A save or
//   load the user asked for that fails says so in a warning box.
// - closing, 退出 -> closeEvent: compare with the current record file, offer
//   to save (Cancel, or a save that does not happen, keeps the window open),
//   remember the file in config.txt.
// - markHolidaysAction (工具 menu) -> markMonthHolidays: every day of the
//   shown month takes the calendar's kind (holidaycalendar.h); recoloured,
//   recomputed. Kinds set by hand are replaced only when the user says so.
//   With autoMarkAction checked, shownMonthChanged does the same after each
//   rebuild it runs (autoMarkNewMonth); a load does not.
// - a day cell's tooltip is asked for -> dayCellToolTip: the day's kind as
//   it is then, its rate and its holiday.
// - 工具 menu: yearSummaryAction -> openYearSummary, a dialog over the year's
//   record files whose double-clicked month comes back through loadRecordFile;
//   exportPaySlipAction, printPaySlipAction -> selectPaySlipFileName,
//   selectPaySlipPrinter: the shown month, recomputed, as a one-page slip.
// - every recomputation (getResult) -> showTakeHome: takeHomeLabel shows the
//   month's income tax and take-home pay (incometax.h), or why there is none.
//   The earlier months of the year come from the data folder's record files
//   and the settings from its tax.ini, both kept (TaxYear) until a save, a
//   load, the settings dialog or the year summary may have changed them, or
//   another year is shown; the shown month counts with the window's values.
// - taxSettingsAction (工具 menu) -> selectTaxSettings: the shown year's
//   section of tax.ini in a dialog, written when accepted.
// - timeTimer, every 5 seconds -> statusbarTimeUpdate: the clock replaces
//   whatever message the status bar shows.
//
// The pay arithmetic lives in pay.h, the record file in encryption.h and the
// calendar of the law in holidaycalendar.h, the meaning of a record's fields
// in monthfields.h; the window reads widgets, calls them, and writes widgets.
// recordpricing.h prices a record the way this window shows it, without one;
// tst_pricing holds the two together.

#include "monthrecord.h"
#include "pay.h"
#include "taxsettings.h"
#include "ui_UI.h"

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <memory>
#include <optional>

class GridKeys;
class HolidayCalendar;
class MonthFieldInput;
struct PaySlip;
class QAbstractSpinBox;
class QDoubleSpinBox;
class QTableWidgetItem;
class YearSummary;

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
    void openYearSummary();
    // The shown month as a pay slip, after recomputing it as the calculate
    // button does, so that the slip's amounts belong to its grid.
    PaySlip paySlip();
    void selectPaySlipFileName();
    void selectPaySlipPrinter();
    void selectTaxSettings();

    // The kind of each day of the shown month, index = day - 1.
    NumberList holidayInfo;
    // The current record file, empty when there is none.
    QString dataFileName;
    QString configName;
    QString dataDirectory;
    QColor oneBGColor;
    QColor twoBGColor;
    QColor threeBGColor;
    // The ten fields in record order; the last eight are the amounts of the total.
    QList<QAbstractSpinBox *> sDSpinBoxs;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void initUI();
    void getResult();
    void showResult(const QString &text);
    void showTakeHome();
    void refreshTakeHome();
    void forgetTaxYear();
    QString taxSettingsPath() const;
    YearSummary dataFolderSummary(int year) const;
    QDoubleSpinBox *QDoubleSpinBoxStyle();
    QTableWidgetItem *tableWidgetItemStyle(const QString &text);

    void createDataDirectory();
    void connectRecomputation();
    void placeDay(int day);
    // The hours cells in day order: the n-th belongs to day n.
    QList<QDoubleSpinBox *> hoursCells() const;
    QList<double> amounts() const;
    QColor colorOf(DayKind kind) const;
    void applyRecord(const MonthRecord &record);
    void paintDayCells(const NumberList &kinds);
    bool writeRecordFile(const QString &fileName, const MonthRecord &record,
                         QString *reason = nullptr);
    bool saveTo(QString fileName);
    QString askSaveFileName();
    bool fileHoldsShownMonth() const;
    std::optional<MonthRecord> readCurrentRecord() const;
    bool leaveShownMonth();
    void showMonthFields(int year, int month);
    void warnFailure(const QString &what, const QString &fileName, const QString &reason);
    void connectCalendarMenu();
    void autoMarkNewMonth();
    bool confirmReplacingHandSetKinds(const QList<DayKind> &marked);
    const HolidayCalendar &calendar() const;

    // The hours cells of the shown month in day order; only the rebuild
    // creates and destroys them.
    QList<QDoubleSpinBox *> m_hoursCells;
    // The month the grid was built for: what a change of the fields leaves.
    int m_gridYear = 0;
    int m_gridMonth = 0;
    // The file this window last read or wrote, and the month it held then.
    struct HeldMonth
    {
        QString fileName;
        int year = 0;
        int month = 0;
    } m_held;
    MonthFieldInput *m_monthFieldInput = nullptr;
    // Set while the month question is open or the window itself sets the
    // year and month fields: such changes of the fields ask nothing.
    bool m_asking = false;
    bool m_settingMonthFields = false;
    GridKeys *m_gridKeys = nullptr;
    // The statutory holidays and the year's arrangement: loaded at the first
    // tooltip or marking, and read again at each marking so that a year the
    // user has just added counts.
    mutable std::unique_ptr<HolidayCalendar> m_calendar;
    // While a record is applied, its year and month rebuild the grid but its
    // own kinds count, not the calendar's.
    bool m_applyingRecord = false;
    // The month as the last recomputation priced it, and its tax: what the
    // total and takeHomeLabel show.
    struct ShownMonth
    {
        int year;
        int month;
        TaxMonthFigures figures;
    };
    std::optional<ShownMonth> m_shownMonth;
    std::optional<MonthTax> m_shownTax;
    QString m_takeHomeProblem; // why there is no tax, when there is none
    // A recomputation happened while a record was applied: the line follows
    // at the load's end.
    bool m_takeHomeWaits = false;
    // What the data folder gives the tax of one year: its settings and the
    // counted records of its months. Read at the first need, forgotten when
    // the files or the settings may have changed.
    struct TaxYear
    {
        int year = 0;
        YearTaxSettings settings;
        TaxYearInput months;
    };
    std::optional<TaxYear> m_taxYear;
};

#endif // WINDOWMAIN_H
