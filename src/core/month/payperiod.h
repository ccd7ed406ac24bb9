#ifndef PAYPERIOD_H
#define PAYPERIOD_H

#include "monthrecord.h"

#include <QDate>
#include <optional>

// The days a month's pay counts its overtime and leave over. Most employers
// count the calendar month; many factories count from a day of the month
// before, 上月26日至本月25日 being the common rule. The base salary, the
// bonuses, the deductions and the tax still belong to the pay month; the
// day-by-day items belong to its period.
//
// With start day s > 1 the pay month M runs from day s of the month before
// (December of the year before for January) to day s - 1 of M. When the
// start day changes between two years, January of the later year starts the
// day after the year before's December ended, so that no day is counted
// twice or lost: such a January may be shorter or longer than a month.

constexpr int calendarStartDay = 1;
constexpr int latestStartDay = 28; // the last day every month has

class PayPeriod
{
public:
    // January 2000, the first month the window takes, as a calendar month:
    // what a grid shows before its first month, and what Qt 5's metatypes
    // need a type to have.
    PayPeriod() : PayPeriod(2000, 1) {}
    // The calendar month `month` of `year`.
    PayPeriod(int year, int month) : PayPeriod(year, month, calendarStartDay) {}
    // `startDay` is the pay month's year's, `previousYearStartDay` that of the
    // year before (it matters for January alone); both are brought into
    // 1 .. latestStartDay.
    PayPeriod(int year, int month, int startDay);
    PayPeriod(int year, int month, int startDay, int previousYearStartDay);

    int year() const { return m_year; }
    int month() const { return m_month; }
    int startDay() const { return m_startDay; }
    int previousYearStartDay() const { return m_previousStartDay; }

    QDate first() const { return m_first; }
    QDate last() const { return m_last; }
    int days() const { return int(m_first.daysTo(m_last)) + 1; }
    // The date of day `index` of the period, from 0.
    QDate date(int index) const { return m_first.addDays(index); }
    // The index of `date` in the period, or -1 outside it.
    int indexOf(const QDate &date) const;
    bool isCalendarMonth() const;

    bool operator==(const PayPeriod &other) const;
    bool operator!=(const PayPeriod &other) const { return !(*this == other); }

private:
    int m_year;
    int m_month;
    int m_startDay;
    int m_previousStartDay;
    QDate m_first;
    QDate m_last;
};

// A start day as a setting keeps it: brought into 1 .. latestStartDay.
int boundedStartDay(int startDay);

// What a record's 'periodStart' key holds for `period`: nothing for a
// calendar month, else its start day, and for a January that a change of
// start day between two years made longer or shorter, the year before's as
// a second number.
NumberList periodStartNumbers(const PayPeriod &period);
// The period of the pay month `year`-`month` a record's 'periodStart' list
// gives; a calendar month without one (nullptr or empty).
PayPeriod periodOfNumbers(int year, int month, const NumberList *numbers);

// "2025-09-26 to 2025-10-25".
QString periodIsoText(const QDate &first, const QDate &last);
inline QString periodIsoText(const PayPeriod &period)
{
    return periodIsoText(period.first(), period.last());
}
// "9月26日".
QString monthDayText(const QDate &date);
// "9月26日至10月25日"; across a year "2024年12月26日至1月25日".
QString periodText(const PayPeriod &period);
// "2025年10月工资：9月26日至10月25日"; empty for a calendar month.
QString payMonthPeriodLine(const PayPeriod &period);

#endif // PAYPERIOD_H
