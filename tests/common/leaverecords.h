#ifndef LEAVERECORDS_H
#define LEAVERECORDS_H

// Month records with leave and an overtime base for tests, and the leave
// rules they are priced by.

#include "leave.h"
#include "monthfields.h"
#include "monthrecord.h"
#include "pay.h"

#include <QList>
#include <QMap>
#include <optional>

// A day's leave: the day of the month, its kind and hours.
struct LeaveDay
{
    int day;
    LeaveKind kind;
    double hours;
};

// A month of `base` with `hours` of overtime by day (other days hold 0), the
// given leave and overtime base, and no bonus or deduction; the days keep the
// kinds the law gives them unless `kind` overrides every day.
inline MonthRecord monthWithLeave(int year, int month, int base, const QMap<int, double> &hours,
                                  const QList<LeaveDay> &leave, int overtimeBase = 0,
                                  std::optional<DayKind> kind = std::nullopt)
{
    NumberList kinds = defaultDayKinds(year, month);
    if (kind)
        kinds = NumberList(kinds.size(), qint64(*kind));
    NumberList hoursList(kinds.size(), 0.0);
    for (auto day = hours.begin(); day != hours.end(); ++day)
        hoursList[day.key() - 1] = day.value();
    MonthLeave monthLeave = noLeave(kinds.size());
    for (const LeaveDay &day : leave) {
        monthLeave.hours[day.day - 1] = day.hours;
        monthLeave.kinds[day.day - 1] = qint64(day.kind);
    }
    MonthRecord record{{fieldsKey,
                        {qint64(year), qint64(month), qint64(base), qint64(0), qint64(0), qint64(0),
                         qint64(0), 0.0, 0.0, 0.0}},
                       {hoursKey, hoursList},
                       {kindsKey, kinds}};
    insertMonthExtras(&record, overtimeBase, monthLeave);
    return record;
}

// Personal leave priced by the days attended rather than by the hour.
inline LeaveRules byAttendance()
{
    LeaveRules rules;
    rules.personalLeave = LeaveRules::PersonalLeave::Attendance;
    return rules;
}

// Sick leave paid at `percent` of the wage, floored by `minimumWage` (0: none).
inline LeaveRules sickPay(int percent, int minimumWage = 0)
{
    LeaveRules rules;
    rules.sickPayPercent = percent;
    rules.minimumWage = minimumWage;
    return rules;
}

#endif // LEAVERECORDS_H
