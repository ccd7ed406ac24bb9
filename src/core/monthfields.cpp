#include "monthfields.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool holdsMonth(const MonthRecord &record)
{
    const NumberList *fields = record.find(fieldsKey);
    return fields && fields->size() >= fieldCount && record.find(hoursKey) && record.find(kindsKey);
}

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
    const double magnitude = std::abs(value);
    // Past 2^52 a double has no fraction left to round; there and for the
    // rest the toolkit's own text does it (the fast way below is what the
    // text gives, without building it).
    if (!(magnitude * scale < 4503599627370496.0))
        return QString::number(value, 'f', decimals).toDouble();
    // magnitude * scale is exactly product + error.
    const double product = magnitude * scale;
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
    if (range.decimals == 0)
        return std::clamp(double(wholeNumber(number)), range.minimum, range.maximum);
    return decimalFieldValue(numberValue(number), range);
}

double loadedHoursValue(const RecordNumber &number)
{
    return decimalFieldValue(numberValue(number), hoursCellRange);
}
