#include "leave.h"

#include "pay.h"

#include <algorithm>
#include <cmath>

namespace {

// Hours are counted in halves, so that every sum of them is exact.
qint64 halfHours(double hours)
{
    return std::llround(hours * 2);
}

// `numerator` / `denominator` cents, not negative, rounded halves up.
qint64 roundedCents(qint64 numerator, qint64 denominator)
{
    return (2 * numerator + denominator) / (2 * denominator);
}

// Money below in units of 1 / 34800 yuan: W × h, with W = base / 174 and h
// in halves, is base × halves × 100 of them, and every percentage of it an
// integer too.
constexpr qint64 hourUnits = 2 * monthlyWorkHours * 100;

qint64 sickDeductionUnits(int baseSalary, qint64 halves, const LeaveRules &rules)
{
    const qint64 wage = qint64(baseSalary) * halves * 100;
    qint64 paid = qint64(baseSalary) * halves * rules.sickPayPercent;
    if (rules.minimumWage > 0) {
        // 80 % of the minimum wage's hour: 0.8 × minimum / 174 × h.
        const qint64 floor = qint64(rules.minimumWage) * halves * 80;
        paid = std::max(paid, std::min(wage, floor));
    }
    return wage - paid;
}

} // namespace

std::optional<LeaveKind> leaveKindOf(const RecordNumber &entry)
{
    for (LeaveKind kind : leaveKinds) {
        if (equalNumbers(entry, RecordNumber(qint64(kind))))
            return kind;
    }
    return std::nullopt;
}

QString leaveKindName(LeaveKind kind)
{
    switch (kind) {
    case LeaveKind::Personal:
        return QStringLiteral("事假");
    case LeaveKind::Sick:
        return QStringLiteral("病假");
    case LeaveKind::TimeOff:
        return QStringLiteral("调休");
    case LeaveKind::Annual:
        return QStringLiteral("年假");
    case LeaveKind::None:
        break;
    }
    return QString();
}

QString leaveKindMark(LeaveKind kind)
{
    switch (kind) {
    case LeaveKind::Personal:
        return QStringLiteral("事");
    case LeaveKind::Sick:
        return QStringLiteral("病");
    case LeaveKind::TimeOff:
        return QStringLiteral("休");
    case LeaveKind::Annual:
        return QStringLiteral("年");
    case LeaveKind::None:
        break;
    }
    return QString();
}

double loadedLeaveHours(const RecordNumber &number)
{
    const double value = numberValue(number);
    if (!(value > 0))
        return 0;
    return std::nearbyint(std::min(value, leaveHoursMaximum) * 2) / 2;
}

bool LeaveRules::operator==(const LeaveRules &other) const
{
    return personalLeave == other.personalLeave && sickPayPercent == other.sickPayPercent &&
           minimumWage == other.minimumWage && annualLeaveDays == other.annualLeaveDays &&
           periodStartDay == other.periodStartDay;
}

std::array<double, 4> leaveHoursByKind(const QList<double> &hours, const NumberList &kinds)
{
    std::array<double, 4> sums{};
    const int count = std::min(hours.size(), kinds.size());
    for (int day = 0; day < count; ++day) {
        if (const auto kind = leaveKindOf(kinds.at(day)))
            sums[std::size_t(*kind) - 1] += hours.at(day);
    }
    return sums;
}

int paidDays(const NumberList &kinds)
{
    return int(std::count_if(kinds.begin(), kinds.end(), [](const RecordNumber &entry) {
        const auto kind = dayKindOf(entry);
        return kind == DayKind::Single || kind == DayKind::Triple;
    }));
}

qint64 leaveDeductionCents(int baseSalary, double personalHours, double sickHours, int paidDays,
                           const LeaveRules &rules)
{
    const qint64 personal = halfHours(personalHours);
    // Both deductions over one denominator, hourUnits × 16 × D, so that they
    // add exactly: the attendance method's base × h / (8 × D) is
    // base × halves / (16 × D).
    qint64 denominator = hourUnits;
    qint64 numerator = sickDeductionUnits(baseSalary, halfHours(sickHours), rules);
    if (rules.personalLeave == LeaveRules::PersonalLeave::Hours) {
        numerator += qint64(baseSalary) * personal * 100;
    } else if (paidDays > 0) {
        denominator = hourUnits * 16 * paidDays;
        numerator = numerator * 16 * paidDays + qint64(baseSalary) * personal * hourUnits;
    }
    const qint64 cents = roundedCents(std::max<qint64>(numerator, 0) * 100, denominator);
    return std::min(cents, qint64(baseSalary) * 100);
}

double paidDoubleHours(double workedHours, double timeOffHours)
{
    return std::max(0.0, workedHours - timeOffHours);
}

AnnualLeaveBalance annualLeaveBalance(double hoursTaken, int entitledDays, qint64 baseSalarySum,
                                      int months)
{
    AnnualLeaveBalance balance;
    balance.daysTaken = hoursTaken / fullDayLeaveHours;
    // Days in sixteenths: a half hour is 1/16 of a day.
    const qint64 unusedSixteenths =
        std::max<qint64>(0, qint64(entitledDays) * 16 - halfHours(hoursTaken));
    balance.daysUnused = double(unusedSixteenths) / 16;
    if (months > 0) {
        // days × (sum / months) / 21.75 × 2 yuan = sixteenths × sum × 50 / (87 × months) cents.
        balance.owedCents =
            roundedCents(unusedSixteenths * baseSalarySum * 50, qint64(87) * months);
    }
    return balance;
}
