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

double decimalFieldValue(double value, const FieldRange &range)
{
    // Not fixedText(): that sends ties to the even digit, and what counts
    // here is what the toolkit's spin box keeps, which is this text read back.
    const double rounded = QString::number(value, 'f', range.decimals).toDouble();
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
