/*
 * Works out the first and last day of a pay month from its start day, stores that choice as a
 * short number list, and writes periods as text. A period's first day is the day after the month
 * before ended, so neighbouring months join without a gap or an overlap. The later methods work
 * from the two stored dates, and periodOfNumbers() reads back what periodStartNumbers() gives.
 */
#include "payperiod.h"

#include "monthfields.h"

#include <algorithm>
#include <cmath>

namespace {

// The last day of the period of pay month `month` of `year` counted with
// `startDay`.
QDate periodEnd(int year, int month, int startDay)
{
    // Start day 1 needs its own case, because the formula below would ask for day 0, which is no
    // date. For the rest, startDay - 1 lies within 1 to 27 and exists in any month.
    const QDate monthStart(year, month, 1);
    if (startDay == calendarStartDay)
        return monthStart.addDays(monthStart.daysInMonth() - 1);
    return QDate(year, month, startDay - 1);
}

} // namespace

int boundedStartDay(int startDay)
{
    return std::clamp(startDay, calendarStartDay, latestStartDay);
}

PayPeriod::PayPeriod(int year, int month, int startDay) : PayPeriod(year, month, startDay, startDay)
{
}

PayPeriod::PayPeriod(int year, int month, int startDay, int previousYearStartDay)
    : m_year(year), m_month(std::clamp(month, 1, 12)), m_startDay(boundedStartDay(startDay)),
      // Only January meets the year before; any other month keeps one start
      // day, so that two periods of the same days compare equal.
      m_previousStartDay(m_month == 1 ? boundedStartDay(previousYearStartDay) : m_startDay)
{
    const int previousStart = m_month == 1 ? m_previousStartDay : m_startDay;
    const QDate monthBefore = QDate(m_year, m_month, 1).addMonths(-1);
    // For January 2025 with start day 1 after a year with 26, December ended on the 25th, so
    // January runs from 26 December to 31 January, 37 days. The other way round it runs from 1 to
    // 25 January.
    m_first = periodEnd(monthBefore.year(), monthBefore.month(), previousStart).addDays(1);
    m_last = periodEnd(m_year, m_month, m_startDay);
}

int PayPeriod::indexOf(const QDate &date) const
{
    if (date < m_first || date > m_last)
        return -1;
    return int(m_first.daysTo(date));
}

bool PayPeriod::isCalendarMonth() const
{
    // Tests the dates and not the start day, since a January with start day 1 can still begin in
    // December when the year before counted differently.
    return m_first.day() == 1 && m_first.month() == m_month && m_last.month() == m_month &&
           m_last.day() == m_last.daysInMonth();
}

bool PayPeriod::operator==(const PayPeriod &other) const
{
    return m_year == other.m_year && m_month == other.m_month && m_first == other.m_first &&
           m_last == other.m_last;
}

NumberList periodStartNumbers(const PayPeriod &period)
{
    if (period.isCalendarMonth())
        return {};
    // The pay month's own start day goes first and the year before's second, the order
    // periodOfNumbers() reads.
    if (period.month() == 1 && period.previousYearStartDay() != period.startDay())
        return {qint64(period.startDay()), qint64(period.previousYearStartDay())};
    return {qint64(period.startDay())};
}

PayPeriod periodOfNumbers(int year, int month, const NumberList *numbers)
{
    if (!numbers || numbers->isEmpty())
        return PayPeriod(year, month);
    // A start day as a whole-number field takes it; one that is no number
    // a file can carry counts as the calendar month.
    const auto startDay = [](const RecordNumber &number) {
        const double value = numberValue(number);
        // Without the finite test an infinity would be clamped to 28 instead of falling back to 1.
        // Finite values out of range are clamped: 40 becomes 28 and -3 becomes 1.
        return std::isfinite(value) ? boundedStartDay(wholeNumber(number)) : calendarStartDay;
    };
    const int start = startDay(numbers->at(0));
    // A single number stands for both years. A second one given for a month other than January is
    // dropped by the constructor.
    const int previous = numbers->size() > 1 ? startDay(numbers->at(1)) : start;
    return PayPeriod(year, month, start, previous);
}

QString periodIsoText(const QDate &first, const QDate &last)
{
    return first.toString(Qt::ISODate) + QStringLiteral(" to ") + last.toString(Qt::ISODate);
}

QString monthDayText(const QDate &date)
{
    return QString::number(date.month()) + QStringLiteral("月") + QString::number(date.day()) +
           QStringLiteral("日");
}

QString periodText(const PayPeriod &period)
{
    const QString from = period.first().year() != period.last().year()
                             ? QString::number(period.first().year()) + QStringLiteral("年") +
                                   monthDayText(period.first())
                             : monthDayText(period.first());
    return from + QStringLiteral("至") + monthDayText(period.last());
}

QString payMonthPeriodLine(const PayPeriod &period)
{
    if (period.isCalendarMonth())
        return QString();
    return QString::number(period.year()) + QStringLiteral("年") + QString::number(period.month()) +
           QStringLiteral("月工资：") + periodText(period);
}
