#ifndef RECORDPRICING_H
#define RECORDPRICING_H

#include "leave.h"
#include "monthfields.h"
#include "monthrecord.h"
#include "payperiod.h"

#include <QString>
#include <array>
#include <optional>

// The pay of a month, the one pricing of the program: the window prices the
// values its widgets hold, and a month record is priced without a window to
// exactly the texts a freshly started window shows after loading the record
// and pressing the calculate button. For a record the load's rules stand in
// for the widgets: each field and hours cell keeps a stored number the way
// its spin box would (monthfields.h), the grid gives the days the record has
// no kind for their default kinds, and a short hours list leaves the
// remaining days at 0.

// What the window shows for a month, as texts.
struct MonthPay
{
    int year;
    int month;
    std::array<QString, 3> rates; // single, double, triple
    QString basePay;
    // The base the rates come from: the overtime base, or the base salary
    // when the month has none.
    int overtimeBase = 0;
    // The hours paid of each kind: the double hours less the time off.
    std::array<QString, 3> hours;
    std::array<QString, 3> pay;
    QString total;
    // The four bonuses and the three deductions added up, two decimals: what
    // the window adds into the total besides the base salary and the pay.
    QString bonuses;
    QString deductions;
    // Each bonus and deduction as its field shows it: the four bonuses whole,
    // the three deductions with two decimals, in the record's order.
    std::array<QString, 4> bonusFields;
    std::array<QString, 3> deductionFields;
    // The rest-day hours worked, before the time off ("0" without a rest day,
    // like hours[1]), and the time off beyond them, which changes nothing
    // ("0" when there is none).
    QString workedDoubleHours;
    QString timeOffBeyond;
    // The leave hours taken of each kind, in the order of leaveKinds: "0"
    // where none, else the shortest form ("8.0").
    std::array<QString, 4> leaveHours;
    // The 事假 and 病假 deduction, two decimals, negative like the deductions:
    // "-100.00", "0.00" without one. The total has it subtracted.
    QString leaveDeduction;
    // The pay period the day-by-day items were counted over.
    QDate periodFirst;
    QDate periodLast;
};

// A month as the window's fields and hours cells hold it, each value as its
// widget keeps it (monthfields.h).
struct MonthValues
{
    std::array<double, fieldCount> fields{}; // in the record's order
    QList<double> hours;                     // day by day, one for each day of the month
    NumberList kinds;                        // day by day; a number that is no kind counts nowhere
    int overtimeBase = 0;                    // 0: the base salary
    MonthLeave leave;                        // day by day; empty lists for no leave
    // The days the hours, kinds and leave belong to; the calendar month of
    // the fields' year and month when not given.
    std::optional<PayPeriod> period;
};

// Whether `pay` was counted over its calendar month.
bool isCalendarMonth(const MonthPay &pay);

// The pay of `month`: what the window shows for it. The window prices the
// month its widgets hold with this, and priceRecord() the month a record
// gives them.
// `rules` are the year's leave settings (pay.ini).
MonthPay priceMonth(const MonthValues &month, const LeaveRules &rules = LeaveRules());

// std::nullopt when the window would not take the record (it holds no month,
// see holdsMonth()), and for a record with a NaN or an infinity among its
// numbers, which no record file can carry and so no window has ever shown.
std::optional<MonthPay> priceRecord(const MonthRecord &record,
                                    const LeaveRules &rules = LeaveRules());

#endif // RECORDPRICING_H
