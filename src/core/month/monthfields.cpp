/*
 * Reads the stored numbers of a month record as the values the window's widgets would keep, and
 * uses them to tell unsaved work from saved. A record has to pass monthShapeFault() first, because
 * recordMonth(), recordPeriod() and the comparisons look up its lists without testing for a
 * missing key. Numbers are rounded first and brought into their range after, so two records count
 * as equal when they would load alike, however their files spell them. The insert functions go the
 * other way and add the optional keys to a record that is about to be written.
 */
#include "monthfields.h"

#include "leave.h"
#include "monthgrid.h"
#include "pay.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Only the number of fields is checked. The hours and kinds lists may be shorter or longer than
// the month, so whoever indexes them by day has to bound the index first.
MonthShapeFault monthShapeFault(const MonthRecord &record)
{
    const NumberList *fields = record.find(fieldsKey);
    if (!fields)
        return MonthShapeFault::NoFields;
    if (fields->size() < fieldCount)
        return MonthShapeFault::TooFewFields;
    if (!record.find(hoursKey))
        return MonthShapeFault::NoHours;
    if (!record.find(kindsKey))
        return MonthShapeFault::NoKinds;
    return MonthShapeFault::None;
}

NumberList defaultDayKinds(const PayPeriod &period)
{
    NumberList kinds;
    const int days = period.days();
    kinds.reserve(days);
    for (int index = 0; index < days; ++index) {
        // Qt numbers the weekdays from Monday 1 to Sunday 7, so the test takes 6 and 7.
        const bool restDay = period.date(index).dayOfWeek() >= Qt::Saturday;
        kinds << qint64(restDay ? DayKind::Double : DayKind::Single);
    }
    return kinds;
}

namespace {

// Entry `index` of `list` under `key`, or of `fallback` where `list` ends.
const RecordNumber &entryOr(const MonthRecord &record, const MonthRecord &fallback,
                            const QString &key, int index)
{
    // The key must be in both records, and the list of `fallback` must reach `index`;
    // unsavedWork() tests both before its loop. The reference returned points into one of the two
    // records.
    const NumberList &list = *record.find(key);
    return index < list.size() ? list.at(index) : fallback.find(key)->at(index);
}

} // namespace

UnsavedWork unsavedWork(const MonthRecord &shown, const MonthRecord *saved,
                        const MonthRecord &untouched)
{
    UnsavedWork work;
    // Every lookup below dereferences its list, so a record that is no month has to leave here; it
    // counts as no work.
    if (!holdsMonth(shown) || !holdsMonth(untouched))
        return work;
    // The order matters: recordMonth() may only see a record that holdsMonth() has passed. With
    // 2024-11 shown and a file of 2024-10 open, the file is left out and the untouched month is
    // the measure.
    const bool savedCounts =
        saved && holdsMonth(*saved) && recordMonth(*saved) == recordMonth(shown);
    const MonthRecord &reference = savedCounts ? *saved : untouched;

    const int days = recordPeriod(shown).days();
    const NumberList &hours = *shown.find(hoursKey);
    const NumberList &kinds = *shown.find(kindsKey);
    // The loop below indexes these four lists up to `days`. Only the saved record's lists may be
    // short, since entryOr() fills in for them.
    if (hours.size() < days || kinds.size() < days || untouched.find(hoursKey)->size() < days ||
        untouched.find(kindsKey)->size() < days)
        return {true, true}; // not a record the window captured: nothing is taken as saved
    for (int day = 0; day < days && !work.grid; ++day) {
        // Only the reference is rounded, as the shown numbers come from cells that have done so
        // already. A saved 7.25 counts as 7.3, so a cell showing 7.3 is no work.
        work.grid = numberValue(hours.at(day)) !=
                        loadedHoursValue(entryOr(reference, untouched, hoursKey, day)) ||
                    !equalNumbers(kinds.at(day), entryOr(reference, untouched, kindsKey, day));
    }
    // One difference settles the answer, so leave and slip are compared only while hours and kinds
    // agree.
    if (!work.grid) {
        const MonthLeave shownLeave = loadedLeave(shown, days);
        const MonthLeave referenceLeave = loadedLeave(reference, days);
        // Both sides have been brought to half hours, which a double holds exactly, so comparing
        // with != is reliable. A stored kind with 0 hours equals no leave at all.
        work.grid = shownLeave.hours != referenceLeave.hours ||
                    !equalLists(shownLeave.kinds, referenceLeave.kinds) ||
                    loadedEmployerSlip(shown) != loadedEmployerSlip(reference);
    }
    const NumberList &fields = *shown.find(fieldsKey);
    const NumberList &referenceFields = *reference.find(fieldsKey);
    // holdsMonth() has vouched for ten fields in both records, so `field` needs no further bound.
    for (int field = firstAmountField; field < fieldCount && !work.amounts; ++field) {
        work.amounts = numberValue(fields.at(field)) !=
                       loadedFieldValue(MonthField(field), referenceFields.at(field));
    }
    work.amounts = work.amounts || loadedOvertimeBase(shown) != loadedOvertimeBase(reference);
    return work;
}

// Clamps while the value is still a double, because converting one outside int's range is
// undefined; both limits are exact as doubles. A NaN would pass through the clamp and is caught
// before it. In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int wholeNumber(const RecordNumber &number)
{
    constexpr auto lowest = double(std::numeric_limits<int>::min());
    constexpr auto highest = double(std::numeric_limits<int>::max());
    const double value = numberValue(number);
    if (std::isnan(value))
        return 0;
    return int(std::clamp(std::nearbyint(value), lowest, highest));
}

namespace {

// `value` rounded to `decimals` digits the way the toolkit's spin box rounds
// it: through its fixed-point text, which rounds the exact binary value with
// exact ties away from zero, read back as the nearest double.
double spinBoxRounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Rounding the magnitude and restoring the sign at the end makes ties go away from zero on
    // both sides.
    const double magnitude = std::abs(value);
    // Past 2^52 a double has no fraction left to round; there and for the
    // rest the toolkit's own text does it (the fast way below is what the
    // text gives, without building it).
    if (!(magnitude * scale < 4503599627370496.0))
        return QString::number(value, 'f', decimals).toDouble();
    // magnitude * scale is exactly product + error.
    const double product = magnitude * scale;
    // The product alone can look like a tie that is none. 1.45 is stored slightly below 1.45, yet
    // 1.45 * 10 rounds to exactly 14.5; the error is then negative, so the digits stay 14 and the
    // result is 1.4, as in the text. 7.25 * 10 is 72.5 with error 0, a true tie, and gives 7.3.
    const double error = std::fma(magnitude, scale, -product);
    const double whole = std::floor(product);
    const double fraction = product - whole;
    const bool up = fraction > 0.5 || (fraction == 0.5 && error >= 0);
    const double digits = up ? whole + 1 : whole;
    // Both are exact, so the division gives the double nearest the text.
    return std::copysign(digits / scale, value);
}

} // namespace

double decimalFieldValue(double value, const FieldRange &range)
{
    // Not fixedText(): that sends ties to the even digit, and what counts
    // here is what the toolkit's spin box keeps.
    const double rounded = spinBoxRounded(value, range.decimals);
    if (rounded < range.minimum)
        return range.minimum;
    if (rounded > range.maximum)
        return range.maximum;
    return rounded;
}

double loadedFieldValue(MonthField field, const RecordNumber &number)
{
    const FieldRange &range = fieldRanges[std::size_t(field)];
    // Two clamps follow each other here: a base salary of 3e10 first becomes the largest int,
    // 2147483647, and then the field's maximum, 1000000.
    if (range.decimals == 0)
        return std::clamp(double(wholeNumber(number)), range.minimum, range.maximum);
    return decimalFieldValue(numberValue(number), range);
}

double loadedHoursValue(const RecordNumber &number)
{
    return decimalFieldValue(numberValue(number), hoursCellRange);
}

int hoursBeyondMonth(const MonthRecord &record)
{
    if (!holdsMonth(record))
        return 0;
    const qsizetype hours = record.find(hoursKey)->size();
    // The subtraction is signed, so a list shorter than the period gives a negative number and
    // thus 0. 33 hours in a period of 30 days give 3.
    return int(std::max<qsizetype>(0, hours - recordPeriod(record).days()));
}

int loadedOvertimeBase(const MonthRecord &record)
{
    const NumberList *base = record.find(overtimeBaseKey);
    if (!base || base->isEmpty())
        return 0;
    // Only the first number of the list counts. A negative one becomes 0 and so means the base
    // salary.
    return int(std::clamp(double(wholeNumber(base->first())), overtimeBaseRange.minimum,
                          overtimeBaseRange.maximum));
}

// Looks at the kinds alone. loadedLeave() sets a kind only together with hours above 0; a
// MonthLeave filled elsewhere has to keep the two in step as well.
bool MonthLeave::any() const
{
    return std::any_of(kinds.begin(), kinds.end(),
                       [](const RecordNumber &kind) { return leaveKindOf(kind).has_value(); });
}

MonthLeave noLeave(int days)
{
    MonthLeave leave;
    for (int day = 0; day < days; ++day) {
        leave.hours << 0.0;
        leave.kinds << qint64(0);
    }
    return leave;
}

MonthLeave loadedLeave(const MonthRecord &record, int days)
{
    MonthLeave leave = noLeave(days);
    const NumberList *hours = record.find(leaveHoursKey);
    const NumberList *kinds = record.find(leaveKindsKey);
    if (!hours || !kinds)
        return leave;
    // The shortest of the three bounds the loop: entries past the month are dropped, and days past
    // the end of either list keep the zeros of noLeave().
    const int given = std::min({int(hours->size()), int(kinds->size()), days});
    for (int day = 0; day < given; ++day) {
        const auto kind = leaveKindOf(kinds->at(day));
        const double dayHours = loadedLeaveHours(hours->at(day));
        // Kind and hours are stored together or not at all. Sick leave of 0.2 hours rounds to 0,
        // so its kind is dropped too.
        if (kind && dayHours > 0) {
            leave.hours[day] = dayHours;
            leave.kinds[day] = qint64(*kind);
        }
    }
    return leave;
}

// New keys are appended, so the order of these blocks is the order in the file. Nothing is
// removed: a key `record` already has stays when its value here is empty.
void insertMonthExtras(MonthRecord *record, int overtimeBase, const MonthLeave &leave,
                       const EmployerSlip &slip)
{
    if (overtimeBase != 0)
        record->insert(overtimeBaseKey, {qint64(overtimeBase)});
    if (leave.any()) {
        NumberList hours;
        hours.reserve(leave.hours.size());
        for (double dayHours : leave.hours)
            hours << dayHours;
        record->insert(leaveHoursKey, hours);
        record->insert(leaveKindsKey, leave.kinds);
    }
    if (slip.any())
        record->insert(paySlipKey, slipNumbers(slip));
}

void insertPeriodStart(MonthRecord *record, const PayPeriod &period)
{
    // An empty list stands for the calendar month.
    const NumberList numbers = periodStartNumbers(period);
    if (!numbers.isEmpty())
        record->insert(periodStartKey, numbers);
}

PayPeriod recordPeriod(const MonthRecord &record)
{
    // The period is built from the year and month as the fields would take them, not from the raw
    // numbers.
    const auto [year, month] = recordMonth(record);
    return periodOfNumbers(year, month, record.find(periodStartKey));
}

// The field ranges limit the result to years 2000 to 3000 and months 1 to 12, so it always names a
// real month. A stored month of 13 reads as 12 and compares equal to it.
YearMonth recordMonth(const MonthRecord &record)
{
    const NumberList &fields = *record.find(fieldsKey);
    return {int(loadedFieldValue(MonthField::Year, fields.at(int(MonthField::Year)))),
            int(loadedFieldValue(MonthField::Month, fields.at(int(MonthField::Month))))};
}

QString monthFileBaseName(int year, int month)
{
    // Zero padding makes the names sort by date: 2024-09 comes before 2024-10.
    return QStringLiteral("%1-%2")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'));
}
