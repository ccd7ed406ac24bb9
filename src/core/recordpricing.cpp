/*
 * Prices a month record without a window: it takes the stored numbers as the window's cells would
 * load them and derives rates, hours, pay and totals as texts. priceRecord first refuses a record
 * that holds no month or numbers that are not finite, then builds the field values, completes the
 * day kinds and sums the hours by kind. priceRecordFile puts the reading of the file in front of
 * it and passes on the failure of either step.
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
    // For a month of 31 days and 28 stored hours, the first loop takes 28 and the second adds
    // three zeros; of 40 stored hours the last nine are ignored.
    QList<double> hours;
    hours.reserve(days);
    const int given = std::min(int(stored.size()), days);
    for (int day = 0; day < given; ++day)
        hours << loadedHoursValue(stored.at(day));
    while (hours.size() < days)
        hours << 0.0;
    return hours;
}

double sum(const QList<double> &values, int from, int to)
{
    double total = 0;
    for (int i = from; i < to; ++i)
        total += values.at(i);
    return total;
}

} // namespace

std::optional<MonthPay> priceRecord(const MonthRecord &record)
{
    // The three find() results below are dereferenced unchecked, so this test has to come first.
    if (!holdsMonth(record))
        return std::nullopt;
    // Numbers after the last field are cut off here, so they cannot make the finite test fail.
    const NumberList fields = record.find(fieldsKey)->mid(0, fieldCount);
    const NumberList &storedHours = *record.find(hoursKey);
    const NumberList &storedKinds = *record.find(kindsKey);
    if (!allFinite(fields) || !allFinite(storedHours))
        return std::nullopt;

    // Filled in MonthField order, so a field's enum value is its index in this list.
    QList<double> values;
    for (int field = 0; field < fieldCount; ++field)
        values << loadedFieldValue(MonthField(field), fields.at(field));
    MonthPay pay;
    pay.year = int(values.at(int(MonthField::Year)));
    pay.month = int(values.at(int(MonthField::Month)));
    const int baseSalary = int(values.at(int(MonthField::BaseSalary)));

    const NumberList defaults = defaultDayKinds(pay.year, pay.month);
    // Days without a stored kind take the calendar's: 28 stored kinds in a 31-day month leave
    // defaults 28 to 30 to be appended. The size of `defaults` also gives the number of days.
    const NumberList kinds = storedKinds + defaults.mid(storedKinds.size());
    const auto sums = hoursByKind(loadedHours(storedHours, defaults.size()), kinds);

    for (DayKind kind : dayKinds) {
        // Day kinds count from 1, the arrays from 0.
        const auto at = std::size_t(kind) - 1;
        pay.rates[at] = rateText(baseSalary, kind);
        pay.hours[at] = sums[at].text();
        // Worked out from the rate's text, so the rate must be set first.
        pay.pay[at] = payText(pay.rates[at], sums[at]);
    }
    pay.basePay = basePayText(baseSalary);
    const QList<double> amounts = values.mid(firstAmountField);
    pay.total = totalText(pay.pay, amounts);
    // sum() leaves out its upper index, so the bonuses end just before the first deduction.
    pay.bonuses = fixedText(sum(values, firstBonusField, firstDeductionField), 2);
    pay.deductions = fixedText(sum(values, firstDeductionField, fieldCount), 2);
    for (std::size_t i = 0; i < pay.bonusFields.size(); ++i)
        pay.bonusFields.at(i) = fixedText(values.at(firstBonusField + int(i)), 0);
    for (std::size_t i = 0; i < pay.deductionFields.size(); ++i)
        pay.deductionFields.at(i) = fixedText(values.at(firstDeductionField + int(i)), 2);
    return pay;
}

std::optional<MonthPay> priceRecordFile(const QString &path, RecordFileFailure *failure,
                                        QIODevice *standardInput)
{
    const std::optional<MonthRecord> record =
        readRecordFile(path, RecordWanted::Month, failure, standardInput);
    if (!record)
        return std::nullopt;
    std::optional<MonthPay> pay = priceRecord(*record);
    // A failed read has already filled `failure`; this covers a record that was read but that
    // priceRecord refused, for instance for an hour that is not finite.
    if (!pay && failure)
        *failure = {RecordFileFailure::NoMonth,
                    QStringLiteral("%1 holds no month: it cannot be priced").arg(path), QString()};
    return pay;
}
