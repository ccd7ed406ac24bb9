/*
 * Places days by counting cells from the Monday of the first week. Each week takes two rows, so
 * day cells fall on even rows and the row beneath is free for the hours.
 */
#include "monthgrid.h"

#include "payperiod.h"

#include <QDate>

int monthLength(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

GridCell dayCell(int year, int month, int day)
{
    const int firstColumn = QDate(year, month, 1).dayOfWeek() - 1;
    // 1 November 2024 is a Friday, column 4; the 4th then has position 3 + 4 = 7, which is row 2,
    // column 0.
    const int position = day - 1 + firstColumn;
    return {2 * (position / gridColumns), position % gridColumns};
}

bool isRestDayColumn(int column)
{
    return column >= 5; // Saturday and Sunday
}

GridCell periodDayCell(const PayPeriod &period, int index)
{
    const int position = index + period.first().dayOfWeek() - 1;
    return {2 * (position / gridColumns), position % gridColumns};
}

int periodBands(const PayPeriod &period)
{
    // Halving the last day's row gives its week counted from 0.
    return periodDayCell(period, period.days() - 1).row / 2 + 1;
}
