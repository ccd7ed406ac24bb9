#ifndef LEAVE_H
#define LEAVE_H

#include "monthrecord.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

// Leave taken on the days of a month, and what it does to the month's pay.
//
// The national rules the arithmetic follows:
// - the hour's wage is the monthly wage / 174 and the day's / 21.75
//   (劳社部发〔2008〕3号);
// - rest-day work may be repaid with equal time off instead of 200 %
//   (劳动法 art. 44); overtime of working days and statutory holidays may not;
// - sick pay within the medical period is not below 80 % of the local
//   minimum wage (劳部发〔1995〕309号 art. 59); its percentage is otherwise the
//   local rules' and the contract's;
// - unused paid annual leave is paid 300 % of the day's wage, 200 % on top of
//   the wage already paid (职工带薪年休假条例, 企业职工带薪年休假实施办法 art. 10);
// - personal leave may go unpaid, deducted by the hour or by the share of the
//   month's paid days missed.
//
// Money is worked out exactly and rounded once, at the end, to the cent,
// halves up.

// The kind of a day's leave, as a record file stores it.
enum class LeaveKind : qint64
{
    None = 0,
    Personal = 1, // 事假
    Sick = 2,     // 病假
    TimeOff = 3,  // 调休, time off in lieu of rest-day work
    Annual = 4    // 年假, paid annual leave
};
constexpr std::array<LeaveKind, 4> leaveKinds{LeaveKind::Personal, LeaveKind::Sick,
                                              LeaveKind::TimeOff, LeaveKind::Annual};

// The leave an entry of a month's leave kinds names; std::nullopt for 0 and
// for a number that is no kind.
std::optional<LeaveKind> leaveKindOf(const RecordNumber &entry);

// "事假", "病假", "调休", "年假".
QString leaveKindName(LeaveKind kind);
// The mark a day cell shows: "事", "病", "休", "年".
QString leaveKindMark(LeaveKind kind);

// A day's leave hours: from half an hour to a whole day and night, in halves.
constexpr double leaveHoursStep = 0.5;
constexpr double leaveHoursMinimum = 0.5;
constexpr double leaveHoursMaximum = 24;
constexpr double fullDayLeaveHours = 8; // 全天
constexpr double halfDayLeaveHours = 4; // 半天
// The hours a leave cell keeps when a record gives it `number`: brought into
// 0 .. 24 and to the nearest half hour, ties to even; 0 is no leave.
double loadedLeaveHours(const RecordNumber &number);

// The settings the leave arithmetic takes, one year's (pay.ini).
struct LeaveRules
{
    enum class PersonalLeave
    {
        Hours,     // 事假 deducts base / 174 an hour
        Attendance // base × hours / (8 × the month's paid days)
    } personalLeave = PersonalLeave::Hours;
    int sickPayPercent = 100; // of the wage paid during sick leave, 0 to 100
    int minimumWage = 0;      // the local monthly minimum wage; 0 when not set
    int annualLeaveDays = 5;  // the year's paid annual leave
    // The day of the month the year's pay periods start on (payperiod.h):
    // 1, the calendar month, to 28. Not leave, but pay.ini's like the rest.
    int periodStartDay = 1;

    bool operator==(const LeaveRules &other) const;
    bool operator!=(const LeaveRules &other) const { return !(*this == other); }
};

// The leave hours of each kind of a month, in the order of leaveKinds. The
// n-th hours value belongs to entry n of `kinds`; a day without a kind, or
// whose entry is no kind, counts nowhere.
std::array<double, 4> leaveHoursByKind(const QList<double> &hours, const NumberList &kinds);

// The days the month's grid shows as working days or statutory holidays: the
// paid days the attendance method divides by. `kinds` are the day kinds.
int paidDays(const NumberList &kinds);

// The deduction for the month's 事假 and 病假, in cents, not negative, at most
// the base salary:
//   事假 by the hour:   base / 174 × hours
//   事假 by attendance: base × hours / (8 × paidDays); nothing when paidDays is 0
//   病假: W × h − max(W × h × p, min(W × h, 0.8 × minimum wage × h / 174)),
//         W = base / 174, p = sickPayPercent / 100, the floor only when a
//         minimum wage is set.
// The two are added exactly and rounded once.
qint64 leaveDeductionCents(int baseSalary, double personalHours, double sickHours, int paidDays,
                           const LeaveRules &rules);

// The rest-day hours paid at 200 %: those worked less the time off, never
// below 0.
double paidDoubleHours(double workedHours, double timeOffHours);

// Unused paid annual leave of a year: the days left and what they are owed
// on top of the wage already paid, days × base / 21.75 × 200 %, with the
// year's average base salary.
struct AnnualLeaveBalance
{
    double daysTaken = 0;  // hours / 8
    double daysUnused = 0; // the entitlement less the days taken, never below 0
    qint64 owedCents = 0;  // to the cent, halves up
};
// The average is `baseSalarySum` over `months` (none: nothing owed).
AnnualLeaveBalance annualLeaveBalance(double hoursTaken, int entitledDays, qint64 baseSalarySum,
                                      int months);

#endif // LEAVE_H
