#ifndef MONTHWORK_H
#define MONTHWORK_H

// A month record as the window means it: the three keys it writes, what a
// record needs before the window can load it, and which part of it a change
// of month throws away (the grid's hours and day kinds; the ten fields stay).

#include "monthrecord.h"

#include <QString>

// The keys of a month record, in the order the window writes them.
inline const QString monthFieldsKey = QStringLiteral("spinBox");
inline const QString monthHoursKey = QStringLiteral("workingHoursList");
inline const QString monthKindsKey = QStringLiteral("holidayInfo");
// Year, month, base salary, four bonuses, three deductions.
constexpr int monthFieldCount = 10;

// Why the window will not load a record, the first reason found.
enum class MonthShapeFault
{
    None,
    NoFields,     // no "spinBox" list
    TooFewFields, // "spinBox" holds fewer than ten numbers
    NoHours,      // no "workingHoursList" list
    NoKinds       // no "holidayInfo" list
};
MonthShapeFault monthShapeFault(const MonthRecord &record);

// Whether the grid of `shown`, a record the window captured, holds work: an
// hour other than 0 or a day whose kind is not the one the grid gives it.
bool holdsGridWork(const MonthRecord &shown);

// Whether `saved` holds the grid of `shown`: the same year and month and,
// number for number, the same hours and kinds.
bool holdsSameGrid(const MonthRecord &saved, const MonthRecord &shown);

#endif // MONTHWORK_H
