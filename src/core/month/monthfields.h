#ifndef MONTHFIELDS_H
#define MONTHFIELDS_H

#include "employerslip.h"
#include "monthrecord.h"
#include "payperiod.h"

#include <QString>
#include <array>

// What the keys and numbers of a month record mean to the window: which key
// holds what, which lists make a month, how each field and hours cell takes a
// stored number, and what of a shown month no record file holds (the grid's
// hours and day kinds, which a change of month throws away, and the amounts,
// which stay). The window's fields and hours cells take their ranges from
// here.

const QString fieldsKey = QStringLiteral("spinBox");
const QString hoursKey = QStringLiteral("workingHoursList");
const QString kindsKey = QStringLiteral("holidayInfo");
// Keys a month holds only when it has something in them, after the three
// above: the overtime base when it is not the base salary, the leave when
// any day has some (leave.h), one entry a day like the hours and kinds, and
// the employer's slip when a figure of it is entered (employerslip.h).
const QString overtimeBaseKey = QStringLiteral("overtimeBase");
const QString leaveHoursKey = QStringLiteral("leaveHoursList");
const QString leaveKindsKey = QStringLiteral("leaveInfo");
const QString paySlipKey = QStringLiteral("paySlip");
// The pay period's start day, last of all and only when the period is not
// the calendar month (payperiod.h): a file without it is a calendar month.
const QString periodStartKey = QStringLiteral("periodStart");

// The ten fields of a record, in the order "spinBox" holds them.
enum class MonthField
{
    Year,
    Month,
    BaseSalary,
    SeniorityBonus,
    JobTypeBonus,
    AttendanceBonus,
    OtherBonus,
    Board,
    SocialInsurance,
    OtherCharges
};
constexpr int fieldCount = 10;
// The first of the amounts added into the total; the ones before are the date.
constexpr int firstAmountField = int(MonthField::BaseSalary);
// The bonuses and the deductions, as index ranges into the fields.
constexpr int firstBonusField = int(MonthField::SeniorityBonus);
constexpr int firstDeductionField = int(MonthField::Board);

// The range of a field's widget, and its decimals (0 for a whole-number field).
struct FieldRange
{
    double minimum;
    double maximum;
    int decimals;
};
constexpr std::array<FieldRange, fieldCount> fieldRanges{{
    {2000, 3000, 0},
    {1, 12, 0},
    {1000, 1000000, 0},
    {0, 1000000, 0},
    {0, 1000000, 0},
    {0, 1000000, 0},
    {0, 1000000000, 0},
    {-9999999999.0, 0, 2},
    {-9999999999.0, 0, 2},
    {-9999999999.0, 0, 2},
}};
constexpr FieldRange hoursCellRange{0, 24, 1};
// The overtime base, whole yuan; 0 means the base salary.
constexpr FieldRange overtimeBaseRange{0, 1000000, 0};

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

// Whether `record` holds a month the window can take: the three keys, and at
// least ten numbers under "spinBox" (further keys and numbers are ignored).
inline bool holdsMonth(const MonthRecord &record)
{
    return monthShapeFault(record) == MonthShapeFault::None;
}

// A month of a year.
struct YearMonth
{
    int year = 0;
    int month = 0;
    bool operator==(const YearMonth &other) const
    {
        return year == other.year && month == other.month;
    }
    bool operator!=(const YearMonth &other) const { return !(*this == other); }
};

// The year and month `record` holds, as the window's year and month fields
// take them; `record` holds a month (holdsMonth()).
YearMonth recordMonth(const MonthRecord &record);

// The pay period `record` was saved with: its own key, whatever the
// settings say now; the calendar month without one. `record` holds a month.
PayPeriod recordPeriod(const MonthRecord &record);

// The name a month's record file is given, without its ".gbd": "2024-11".
QString monthFileBaseName(int year, int month);

// The kinds a grid build gives the days of a month: Saturdays and Sundays
// rest days, every other day a working day.
NumberList defaultDayKinds(const PayPeriod &period);
inline NumberList defaultDayKinds(int year, int month)
{
    return defaultDayKinds(PayPeriod(year, month));
}

// What of the month a window shows no record file holds. The grid counts
// for the question asked before the grid is thrown away; the title's
// modified mark counts the amounts as well.
struct UnsavedWork
{
    // What belongs to the month alone: an hour, a day's kind, a day's leave
    // or the employer's slip.
    bool grid = false;
    bool amounts = false; // the base salary, a bonus, a deduction or the overtime base
    bool any() const { return grid || amounts; }
};

// `shown` is the record the window captured, `untouched` the same month as
// the window shows it before anything is typed: no hours, the kinds a new
// month gets, the amounts it started with. `saved` is the current record
// file's record, or null when there is none. Work is whatever differs from
// `saved` when it holds the shown year and month, otherwise from
// `untouched`, day by day over the month's days; numbers of `saved` count as
// the window would take them, and days it has no number for count as
// untouched. The year and month themselves are never work.
UnsavedWork unsavedWork(const MonthRecord &shown, const MonthRecord *saved,
                        const MonthRecord &untouched);

// A stored number as a whole-number field's setter gets it: rounded to the
// nearest whole number, ties to even, and brought into an int's range (a NaN,
// which no file can hold, gives 0). The widget then brings it to its own range.
int wholeNumber(const RecordNumber &number);

// The value a decimal spin box of `range` keeps when it is given `value`: the
// toolkit rounds it through its fixed-point text, where an exact tie goes away
// from zero (7.25 keeps 7.3), and then brings it to the range. A NaN or an
// infinity, which no file can hold, is not handled.
double decimalFieldValue(double value, const FieldRange &range);

// The value a field keeps when the window's load gives it `number`.
double loadedFieldValue(MonthField field, const RecordNumber &number);
// The value an hours cell keeps when the window's load gives it `number`.
double loadedHoursValue(const RecordNumber &number);

// The overtime base `record` gives the window's field: 0 without the key.
int loadedOvertimeBase(const MonthRecord &record);

// A month's leave, day by day: hours and kinds (leave.h), one entry for each
// day of the month; a day without leave holds 0 hours and kind 0.
struct MonthLeave
{
    QList<double> hours;
    NumberList kinds;
    // Whether any day holds leave.
    bool any() const;
};
// No leave on any of `days` days.
MonthLeave noLeave(int days);
// The leave of `record`'s month of `days` days, each day as a leave cell
// keeps it: no leave without the keys, where a list ends, and on a day whose
// kind is no leave kind or whose hours are 0.
MonthLeave loadedLeave(const MonthRecord &record, int days);
// Adds the keys of the overtime base, of the leave and of the employer's
// slip to `record`, each only when it holds something, so a month without
// them is written as before.
void insertMonthExtras(MonthRecord *record, int overtimeBase, const MonthLeave &leave,
                       const EmployerSlip &slip = EmployerSlip());

// Adds the key of `period` to `record` when it is no calendar month; called
// after insertMonthExtras(), so that the key comes after every other one and
// a calendar month is written as before.
void insertPeriodStart(MonthRecord *record, const PayPeriod &period);

// How many hours `record` holds past the last day of its month, as the
// window's load sees the month: the load leaves them out, and says so.
int hoursBeyondMonth(const MonthRecord &record);

#endif // MONTHFIELDS_H
