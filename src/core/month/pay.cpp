/*
 * Turns a base salary, overtime hours and day kinds into the pay texts on display. Rates and
 * summed hours meet in payText(), whose results totalText() adds up with the plain amounts. Rates
 * and pays are read back from their texts, so the rounding of one step carries into the next.
 */
#include "pay.h"

#include "numbertext.h"

double overtimeMultiplier(DayKind kind)
{
    switch (kind) {
    case DayKind::Single:
        return 1.5;
    case DayKind::Double:
        return 2;
    case DayKind::Triple:
        return 3;
    }
    return 0;
}

std::optional<DayKind> dayKindOf(const RecordNumber &entry)
{
    for (DayKind kind : dayKinds) {
        if (equalNumbers(entry, RecordNumber(qint64(kind))))
            return kind;
    }
    return std::nullopt;
}

QString rateText(int baseSalary, DayKind kind)
{
    // The division comes first, then one multiplication per kind.
    const double hourly = double(baseSalary) / double(monthlyWorkHours);
    return fixedText(hourly * overtimeMultiplier(kind), 2);
}

QString basePayText(int baseSalary)
{
    return fixedText(baseSalary, 0);
}

void HoursSum::add(double hours)
{
    // The first add sets the sum even when it adds zero, so text() changes from "0" to "0.0".
    m_sum = m_sum.value_or(0) + hours;
}

QString HoursSum::text() const
{
    return m_sum ? shortestText(*m_sum) : QStringLiteral("0");
}

std::array<HoursSum, 3> hoursByKind(const QList<double> &hours, const NumberList &kinds)
{
    std::array<HoursSum, 3> sums;
    const int count = std::min(hours.size(), kinds.size());
    for (int day = 0; day < count; ++day) {
        if (const auto kind = dayKindOf(kinds.at(day)))
            sums[std::size_t(*kind) - 1].add(hours.at(day));
    }
    return sums;
}

QString payText(const QString &rateText, const HoursSum &hours)
{
    // With base 1000 the double rate is "11.49", so 60 hours give 689.4 and "689"; the unrounded
    // rate would give "690".
    return fixedText(textValue(rateText) * hours.value(), 0);
}

QString totalText(const std::array<QString, 3> &payTexts, const QList<double> &amounts)
{
    double total = 0;
    for (const QString &pay : payTexts)
        total += textValue(pay);
    for (double amount : amounts)
        total += amount;
    return fixedText(total, 2);
}
