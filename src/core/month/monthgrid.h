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

#endif // MONTHGRID_H
