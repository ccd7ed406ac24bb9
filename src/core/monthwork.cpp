/*
 * Tells whether a month's grid holds anything beyond its default state, and whether two months
 * hold the same grid. Both questions start with monthShapeFault(), which names the first thing a
 * record lacks. Once it reports no fault, the lists can be dereferenced without further checks.
 */
#include "monthwork.h"

#include "monthgrid.h"
#include "pay.h"

namespace {

// The year and month of a well-formed record, as the window's fields take them.
std::pair<double, double> yearAndMonth(const MonthRecord &record)
{
    // Callers must have ruled out a shape fault, as a record without the fields list would give a
    // null pointer here.
    const NumberList &fields = *record.find(monthFieldsKey);
    return {numberValue(fields.at(0)), numberValue(fields.at(1))};
}

} // namespace

MonthShapeFault monthShapeFault(const MonthRecord &record)
{
    const NumberList *fields = record.find(monthFieldsKey);
    if (!fields)
        return MonthShapeFault::NoFields;
    if (fields->size() < monthFieldCount)
        return MonthShapeFault::TooFewFields;
    if (!record.find(monthHoursKey))
        return MonthShapeFault::NoHours;
    if (!record.find(monthKindsKey))
        return MonthShapeFault::NoKinds;
    return MonthShapeFault::None;
}

bool holdsGridWork(const MonthRecord &shown)
{
    if (monthShapeFault(shown) != MonthShapeFault::None)
        return false;
    for (const RecordNumber &hours : *shown.find(monthHoursKey)) {
        if (numberValue(hours) != 0)
            return true;
    }
    const auto [year, month] = yearAndMonth(shown);
    const NumberList &kinds = *shown.find(monthKindsKey);
    // Kinds past the end of the month are ignored, and days without a stored kind do not count as
    // work.
    const int days = std::min(int(kinds.size()), monthLength(int(year), int(month)));
    for (int day = 1; day <= days; ++day) {
        const bool restDay = isRestDayColumn(dayCell(int(year), int(month), day).column);
        const auto kind = qint64(restDay ? DayKind::Double : DayKind::Single);
        // Compared by value, so a stored 1.0 still matches the default kind 1.
        if (!equalNumbers(kinds.at(day - 1), kind))
            return true;
    }
    return false;
}

bool holdsSameGrid(const MonthRecord &saved, const MonthRecord &shown)
{
    if (monthShapeFault(saved) != MonthShapeFault::None ||
        monthShapeFault(shown) != MonthShapeFault::None)
        return false;
    // Of the fields, just year and month are compared, so two records that differ in salary can
    // still have the same grid.
    return yearAndMonth(saved) == yearAndMonth(shown) &&
           equalLists(*saved.find(monthHoursKey), *shown.find(monthHoursKey)) &&
           equalLists(*saved.find(monthKindsKey), *shown.find(monthKindsKey));
}
