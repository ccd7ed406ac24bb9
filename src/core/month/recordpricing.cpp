/*
 * Computes a month's pay and formats the result as texts. priceRecord() checks a record, converts
 * its numbers by the loading rules and hands the month to priceMonth(), which does the pricing for
 * both entry points. There the hours are summed by kind and the time off is settled against the
 * double hours before rates and pays are formed. The total comes last, because it adds up the
 * finished pay texts.
 */
#include "recordpricing.h"

#include "monthfields.h"
#include "monthgrid.h"
#include "numbertext.h"
#include "pay.h"

#include <cmath>

namespace {

bool isFinite(const RecordNumber &number)
{
    return std::isfinite(numberValue(number));
}

bool allFinite(const NumberList &numbers)
{
    return std::all_of(numbers.begin(), numbers.end(), isFinite);
}

// What the hours cells of the loaded month hold: the record's hours as the
// cells keep them, in day order; an empty or short list leaves the rest at 0.
QList<double> loadedHours(const NumberList &stored, int days)
{
    QList<double> hours;
    hours.reserve(days);
    // Stored hours past the last day of the period are dropped.
    const int given = std::min(int(stored.size()), days);
    for (int day = 0; day < given; ++day)
        hours << loadedHoursValue(stored.at(day));
    while (hours.size() < days)
        hours << 0.0;
    return hours;
}

// Adds the values from `from` up to but not including `to`, so the start of one group of fields
// can serve as the end of the group before.
double sum(const std::array<double, fieldCount> &values, std::size_t from, std::size_t to)
{
    double total = 0;
    for (std::size_t i = from; i < to; ++i)
        total += values.at(i);
    return total;
}

} // namespace

MonthPay priceMonth(const MonthValues &month, const LeaveRules &rules)
{
    const std::array<double, fieldCount> &values = month.fields;
    MonthPay pay;
    pay.year = int(values.at(int(MonthField::Year)));
    pay.month = int(values.at(int(MonthField::Month)));
    const int baseSalary = int(values.at(int(MonthField::BaseSalary)));
    pay.overtimeBase = month.overtimeBase != 0 ? month.overtimeBase : baseSalary;
    const PayPeriod period = month.period.value_or(PayPeriod(pay.year, pay.month));
    pay.periodFirst = period.first();
    pay.periodLast = period.last();

    const std::array<double, 4> leave = leaveHoursByKind(month.leave.hours, month.leave.kinds);
    for (std::size_t at = 0; at < leave.size(); ++at)
        pay.leaveHours.at(at) = leave.at(at) > 0 ? shortestText(leave.at(at)) : QStringLiteral("0");
    const double timeOff = leave.at(std::size_t(LeaveKind::TimeOff) - 1);

    auto sums = hoursByKind(month.hours, month.kinds);
    // A reference, so that replacing the double hours below changes what the pay loop reads. The
    // worked hours must be turned into text before that happens.
    HoursSum &doubleHours = sums[std::size_t(DayKind::Double) - 1];
    pay.workedDoubleHours = doubleHours.text();
    pay.timeOffBeyond = QStringLiteral("0");
    if (timeOff > 0) {
        // Time off repays rest-day work hour for hour; what is left over
        // repays nothing.
        const double worked = doubleHours.value();
        // With 8 hours worked and 10 taken off, 2 are left over.
        if (timeOff > worked)
            pay.timeOffBeyond = shortestText(timeOff - worked);
        // add() accumulates, so the sum starts afresh to hold the paid hours alone. Even a zero
        // added here counts as an entry, and text() no longer gives its "0" for an empty sum.
        doubleHours = HoursSum();
        doubleHours.add(paidDoubleHours(worked, timeOff));
    }
    for (DayKind kind : dayKinds) {
        const auto at = std::size_t(kind) - 1;
        pay.rates[at] = rateText(pay.overtimeBase, kind);
        pay.hours[at] = sums[at].text();
        pay.pay[at] = payText(pay.rates[at], sums[at]);
    }
    pay.basePay = basePayText(baseSalary);

    // The leave deduction is taken from the base salary even when the month has a separate
    // overtime base.
    const qint64 deduction = leaveDeductionCents(
        baseSalary, leave.at(std::size_t(LeaveKind::Personal) - 1),
        leave.at(std::size_t(LeaveKind::Sick) - 1), paidDays(month.kinds), rules);
    // Zero has its own text because negating it would give the double -0.0. A deduction of 10050
    // cents becomes "-100.50".
    pay.leaveDeduction =
        deduction == 0 ? QStringLiteral("0.00") : fixedText(-double(deduction) / 100, 2);
    QList<double> amounts(values.begin() + firstAmountField, values.end());
    if (deduction != 0)
        amounts << -double(deduction) / 100;
    pay.total = totalText(pay.pay, amounts);
    pay.bonuses = fixedText(sum(values, firstBonusField, firstDeductionField), 2);
    // Covers the deduction fields alone; the leave deduction enters the total but keeps its own
    // text.
    pay.deductions = fixedText(sum(values, firstDeductionField, fieldCount), 2);
    for (std::size_t i = 0; i < pay.bonusFields.size(); ++i)
        pay.bonusFields.at(i) = fixedText(values.at(firstBonusField + i), 0);
    for (std::size_t i = 0; i < pay.deductionFields.size(); ++i)
        pay.deductionFields.at(i) = fixedText(values.at(firstDeductionField + i), 2);
    return pay;
}

std::optional<MonthPay> priceRecord(const MonthRecord &record, const LeaveRules &rules)
{
    // This check must come first: the lookups below dereference their results, and the field loop
    // needs fieldCount entries.
    if (!holdsMonth(record))
        return std::nullopt;
    const NumberList fields = record.find(fieldsKey)->mid(0, fieldCount);
    const NumberList &storedHours = *record.find(hoursKey);
    const NumberList &storedKinds = *record.find(kindsKey);
    // Fields past fieldCount were cut off above, so a NaN there does not reject the record. The
    // kinds are not tested, since a number that matches no kind adds no hours.
    if (!allFinite(fields) || !allFinite(storedHours))
        return std::nullopt;

    // The month as the window's widgets keep the record's numbers; the grid
    // gives the days the record has no kind for their default kinds.
    MonthValues month;
    for (int field = 0; field < fieldCount; ++field)
        month.fields.at(std::size_t(field)) = loadedFieldValue(MonthField(field), fields.at(field));
    month.period = recordPeriod(record);
    const NumberList defaults = defaultDayKinds(*month.period);
    // Stored kinds keep their places and the defaults fill in behind them: with 10 stored for a
    // 31-day period, days 11 to 31 take their default kinds.
    month.kinds = storedKinds + defaults.mid(storedKinds.size());
    month.hours = loadedHours(storedHours, defaults.size());
    month.overtimeBase = loadedOvertimeBase(record);
    month.leave = loadedLeave(record, defaults.size());
    return priceMonth(month, rules);
}

bool isCalendarMonth(const MonthPay &pay)
{
    // Going a month forward and a day back finds the last day whatever the month's length, such as
    // 29 February in 2024.
    return pay.periodFirst == QDate(pay.year, pay.month, 1) &&
           pay.periodLast == pay.periodFirst.addMonths(1).addDays(-1);
}
