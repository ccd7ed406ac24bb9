#ifndef RECORDPRICING_H
#define RECORDPRICING_H

#include "monthfields.h"
#include "monthrecord.h"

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
};

// A month as the window's fields and hours cells hold it, each value as its
// widget keeps it (monthfields.h).
struct MonthValues
{
    std::array<double, fieldCount> fields{}; // in the record's order
    QList<double> hours;                     // day by day, one for each day of the month
    NumberList kinds;                        // day by day; a number that is no kind counts nowhere
};

// The pay of `month`: what the window shows for it. The window prices the
// month its widgets hold with this, and priceRecord() the month a record
// gives them.
MonthPay priceMonth(const MonthValues &month);

// std::nullopt when the window would not take the record (it holds no month,
// see holdsMonth()), and for a record with a NaN or an infinity among its
// numbers, which no record file can carry and so no window has ever shown.
std::optional<MonthPay> priceRecord(const MonthRecord &record);

#endif // RECORDPRICING_H
