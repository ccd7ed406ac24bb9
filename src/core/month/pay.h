#ifndef PAY_H
#define PAY_H

#include "monthrecord.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

// The arithmetic of one month's pay, shared by the window and salary-record.
// Every function here takes and gives the texts the window shows, because the
// window computes with what it shows: the rates are read back from their
// two-decimal texts and the total adds the whole-number pay texts.

// The kind of a day, as stored in the window and in record files.
enum class DayKind : qint64
{
    Single = 1,
    Double = 2,
    Triple = 3
};
constexpr std::array<DayKind, 3> dayKinds{DayKind::Single, DayKind::Double, DayKind::Triple};

// The kind an entry of a month's kinds names; a loaded record may hold other numbers.
std::optional<DayKind> dayKindOf(const RecordNumber &entry);

// A month's base salary pays this many hours: its hour is the base / 174.
constexpr int monthlyWorkHours = 174;

// How many times the hourly base rate an overtime hour of `kind` is paid.
double overtimeMultiplier(DayKind kind);

// The hourly overtime rate of `kind` for a monthly base salary, as shown: two decimals.
QString rateText(int baseSalary, DayKind kind);

// The base pay as shown: the base salary in whole numbers ("1000").
QString basePayText(int baseSalary);

// The overtime hours of one kind, added up in day order without rounding.
class HoursSum
{
public:
    void add(double hours);
    double value() const { return m_sum.value_or(0); }
    // "0" while no day of the kind was added, otherwise the shortest form ("0.0", "7.5").
    QString text() const;

private:
    std::optional<double> m_sum;
};

// The hours of each kind, in the order of dayKinds. Hours are in day order; the
// n-th hours value belongs to entry n-1 of `kinds`, and hours without an entry,
// or whose entry is no kind, count nowhere.
std::array<HoursSum, 3> hoursByKind(const QList<double> &hours, const NumberList &kinds);

// The pay for `hours` at the rate shown as `rateText`, as shown: no decimals.
QString payText(const QString &rateText, const HoursSum &hours);

// The month's total as shown, two decimals: the three pay texts as shown, then
// the amounts (base salary, bonuses, deductions), added one at a time in order.
QString totalText(const std::array<QString, 3> &payTexts, const QList<double> &amounts);

#endif // PAY_H
