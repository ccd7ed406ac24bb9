#ifndef WINDOWMAIN_H
#define WINDOWMAIN_H

// The program's only window.
//
// What drives what:
// - yearSpinBox, monthSpinBox changed -> tableWidgetContentUpdate: the grid is
//   rebuilt with default kinds and zero hours; the hours displays are emptied,
//   nothing is recomputed.
// - baseSpinBox changed -> baseSpinBoxValueChanged: rates and base pay only.
// - an hours cell's text, one of the seven bonus and deduction fields, or the
//   calculate button -> getResult: hours, pay and total.
// - the grid's context menu -> generateMenu -> menuActionChange -> getResult.
// - save and load buttons -> selectSaveDataFileName, selectLoadDataFileName.
//   A load sets the widgets through their own setters, so the grid, the rates
//   and the totals follow the restored values by the signals above.
// - 工具: yearSummaryAction -> openYearSummary, a dialog over the year's
//   record files whose double-clicked month comes back through loadRecordFile;
//   exportPaySlipAction, printPaySlipAction -> selectPaySlipFileName,
//   selectPaySlipPrinter: the shown month, recomputed, as a one-page slip.
// - closing -> closeEvent: compare with the current record file, offer to
//   save, remember the file in config.txt.
// - timeTimer, every 5 seconds -> statusbarTimeUpdate: the clock replaces
//   whatever message the status bar shows.
//
// The pay arithmetic lives in pay.h, the record file in encryption.h and the
// meaning of a record's fields in monthfields.h; the window reads widgets,
// calls them, and writes widgets. recordpricing.h prices a record the way
// this window shows it, without one; tst_pricing holds the two together.

#include "monthrecord.h"
#include "pay.h"
#include "ui_UI.h"

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QString>

struct PaySlip;
class QAbstractSpinBox;
class QDoubleSpinBox;
class QTableWidgetItem;

class WindowMain : public QMainWindow, public Ui_MainWindow
{
    Q_OBJECT

public:
    WindowMain();

    void recentlyData();
    void statusbarTimeUpdate();
    void tableWidgetUIIniit();
    void tableWidgetContentUpdate();
    void baseSpinBoxValueChanged(int value);
    // Returns false only when a file was chosen or current but could not be
    // written; a cancelled dialog is the user's choice and returns true.
    bool selectSaveDataFileName();
    MonthRecord saveData(const QString &fileName = QString());
    void saveDataRecentlyData();
    void selectLoadDataFileName();
    // The load command once it has a file: loads it and makes it current.
    void loadRecordFile(const QString &fileName);
    // Returns whether the file held a month record and the window took it.
    bool loadData(const QString &fileName);
    void aboutInformation();
    void generateMenu(const QPoint &pos);
    void menuActionChange(QTableWidgetItem *item, const QColor &color, DayKind number);
    bool checkDataChanged();
    void openYearSummary();
    // The shown month as a pay slip, after recomputing it as the calculate
    // button does, so that the slip's amounts belong to its grid.
    PaySlip paySlip();
    void selectPaySlipFileName();
    void selectPaySlipPrinter();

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
    bool writeRecordFile(const QString &fileName, const MonthRecord &record);
    QString askSaveFileName();

    // The hours cells of the shown month in day order; only the rebuild
    // creates and destroys them.
    QList<QDoubleSpinBox *> m_hoursCells;
};

#endif // WINDOWMAIN_H
