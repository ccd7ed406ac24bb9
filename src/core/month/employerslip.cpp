/*
 * Turns a pay slip's figures into the record's list of yuan amounts and back, matching them by
 * position.
 */
#include "employerslip.h"

#include "monthfields.h"

#include <algorithm>
#include <cmath>

namespace {

// -1, as the record writes a figure not entered.
constexpr double notEntered = -1.0;

} // namespace

bool EmployerSlip::any() const
{
    return std::any_of(figures.begin(), figures.end(),
                       [](const std::optional<Cents> &figure) { return figure.has_value(); });
}

NumberList slipNumbers(const EmployerSlip &slip)
{
    NumberList numbers;
    for (const std::optional<Cents> &figure : slip.figures)
        numbers << (figure ? double(*figure) / 100 : notEntered);
    return numbers;
}

EmployerSlip loadedEmployerSlip(const MonthRecord &record)
{
    EmployerSlip slip;
    const NumberList *numbers = record.find(paySlipKey);
    if (!numbers)
        return slip;
    // A shorter list leaves the later figures not entered, and numbers past the fourth are
    // ignored.
    const int given = std::min(int(numbers->size()), slipFigureCount);
    for (int figure = 0; figure < given; ++figure) {
        // The file holds the two decimals typed, as the nearest double.
        const double cents = std::nearbyint(numberValue(numbers->at(figure)) * 100);
        // NaN fails both comparisons and an infinity one of them, so neither reaches the
        // conversion. The -1 mark arrives as -100 and is left out.
        if (cents >= 0 && cents <= double(slipFigureMaximum))
            slip.figures.at(std::size_t(figure)) = Cents(cents);
    }
    return slip;
}
