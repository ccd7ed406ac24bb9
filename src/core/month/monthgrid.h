#ifndef MONTHGRID_H
#define MONTHGRID_H

// Where the days of a month stand on the grid: one column per weekday, Monday
// first, and per week a row of day cells with a row of hours cells beneath.

constexpr int gridColumns = 7;
constexpr int gridRows = 12; // six weeks, the most a month can touch

struct GridCell
{
    int row;
    int column;
};

int monthLength(int year, int month);

// The day cell of `day`; its hours cell is the one below it.
GridCell dayCell(int year, int month, int day);

bool isRestDayColumn(int column);

class PayPeriod;
// The day cell of day `index` (from 0) of a pay period, placed by the same
// rule from the period's first day.
GridCell periodDayCell(const PayPeriod &period, int index);
// The week bands a period touches: up to six for a period of a month's
// length; a January lengthened by a change of start day may need more.
int periodBands(const PayPeriod &period);

#endif // MONTHGRID_H
