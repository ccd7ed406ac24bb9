#ifndef MONTHGRIDWIDGET_H
#define MONTHGRIDWIDGET_H

// The grid of the month shown: a row of day cells over a row of hours cells
// for every week, in the weekday columns. It holds the kind of each day, and
// the day cells show it: their shade, the statutory holiday's frame, their
// tooltip and accessible name. It holds each day's leave as well, which the
// day cell shows as a short mark under its number (dayleave.h). The day menu
// (a right click on a day, or Shift+F10 and the Menu key on an hours cell),
// which sets a day's kind or leave, and the keys that go from day to day
// (GridKeys) are its own. It says edited() when the user changes an hours
// cell, a day's kind or its leave; building a month or taking a record's
// days says nothing, since the one who asks for them knows.

#include "dayleave.h"
#include "monthfields.h"
#include "monthrecord.h"
#include "pay.h"
#include "payperiod.h"

#include <QColor>
#include <QList>
#include <QPen>
#include <QTableWidget>
#include <functional>
#include <optional>

class GridKeys;
class HolidayCalendar;
class QDoubleSpinBox;
class QLabel;

class MonthGridWidget : public QTableWidget
{
    Q_OBJECT

public:
    // The calendar of the law, for the tooltips; asked for only when a
    // tooltip is, so that building a month loads nothing.
    using CalendarSource = std::function<const HolidayCalendar &()>;

    explicit MonthGridWidget(QWidget *parent = nullptr);

    void setCalendar(CalendarSource calendar);

    // The weekday headers, the hours rows' captions and the frame painter.
    void setUpGrid();
    // The pay period anew: every day in its default kind, no hours, no
    // leave. Its days stand from the period's first day on, each cell showing
    // its day of the month; the first day and the 1st of the next month carry
    // the month's mark.
    void showPeriod(const PayPeriod &period);
    void showMonth(int year, int month) { showPeriod(PayPeriod(year, month)); }
    // The pay month shown; 0 before the first.
    int year() const { return m_year; }
    int month() const { return m_month; }
    // The days shown. "Day n" of the grid is the n-th day of the period.
    const PayPeriod &period() const { return m_period; }

    // The kind of each day, index = day - 1. A record may bring more than the
    // period has days, and numbers that are no kind.
    const NumberList &kinds() const { return m_kinds; }
    // The hours of each day in day order.
    QList<double> hours() const;
    // A record's days over the month shown: a short list leaves the other
    // days as they are.
    void setRecordDays(const NumberList &hours, const NumberList &kinds);
    // The kinds of the days up to the month's length, shown.
    void setKinds(const NumberList &kinds);

    // The leave of each day of the month shown, one entry a day.
    const MonthLeave &leave() const { return m_leave; }
    // A record's leave over the month shown (loadedLeave()): one entry a day.
    void setRecordLeave(const MonthLeave &leave);
    // The leave of `day`; none for a day the month does not have.
    DayLeave dayLeave(int day) const;
    // The user set the leave of `day`: shown, and edited() said.
    void setDayLeave(int day, const DayLeave &leave);

    // The hours cells in day order: the n-th belongs to day n.
    QList<QDoubleSpinBox *> hoursCells() const;
    // The shade the cell of `day` shows, white when it has none.
    QColor dayColor(int day) const;
    static QColor colorOf(DayKind kind);
    // The frame a day of `kind` is drawn with over its shade, so that a
    // statutory holiday is told from a rest day without telling red from
    // pink; Qt::NoPen for the other kinds. The pay slip draws the same.
    static QPen frameOf(DayKind kind);
    // The captions of the hours of each kind become the legend of the shades.
    static void styleLegend(QLabel *single, QLabel *twice, QLabel *triple);

    QString dayCellToolTip(int day) const;
    // What a screen reader says of the cell of `day`: "2024年10月1日 法定假日",
    // and its leave after it: "… 事假 8 小时".
    QString dayCellAccessibleName(int day) const;

    // The context menu at `pos` of the table, for the current day cell.
    void generateMenu(const QPoint &pos);
    // `item` takes the kind; when it is a day's cell, so does the day.
    void menuActionChange(QTableWidgetItem *item, const QColor &color, DayKind number);

signals:
    void edited();

private:
    void fitBands(int bands);
    void placeDay(int day);
    QTableWidgetItem *makeDayItem(const QString &text);
    QDoubleSpinBox *makeHoursCell();
    void showDayKind(QTableWidgetItem *item, DayKind kind);
    struct DayMenuChoice;
    DayMenuChoice execDayMenu(const QPoint &globalPos, const DayLeave &current);
    void takeDayMenuChoice(QTableWidgetItem *item, const DayMenuChoice &choice);
    void showDayLeave(int day);
    void openDayKindMenuOfCell(int index);
    void hoursEdited();

    int m_year = 0;
    int m_month = 0;
    PayPeriod m_period;
    NumberList m_kinds;
    MonthLeave m_leave;
    // Kept as the build places them, day by day, rather than looked up in the
    // table: a lookup per cell was half of a recomputation's own time.
    QList<QDoubleSpinBox *> m_hoursCells;
    CalendarSource m_calendar;
    GridKeys *m_keys = nullptr;
    QAbstractItemDelegate *m_frames = nullptr;
    // Set while a record's hours go into the cells.
    bool m_settingDays = false;
};

#endif // MONTHGRIDWIDGET_H
