#ifndef SLIPFIGURES_H
#define SLIPFIGURES_H

// Figures of the pay slip's suites: a month priced, its tax worked out as the
// published example works it, and an employer's slip of it.

#include "employerslip.h"
#include "incometax.h"
#include "recordfiles.h"
#include "recordpricing.h"

#include <QList>

// March of the published example: 30,000 a month, 4,500 social insurance,
// 2,000 special additional deductions; with `bonus`, an annual bonus of
// 36,000 taxed apart.
inline MonthTax publishedMarch(bool bonus)
{
    MonthTax tax;
    TaxWorking &working = tax.working;
    working.income = 9000000;
    working.basicDeduction = 1500000;
    working.specialDeductions = 1350000;
    working.additionalDeductions = 600000;
    working.taxable = 5550000;
    working.percent = 10;
    working.quickDeduction = 252000;
    working.cumulativeTax = 303000;
    working.withheldBefore = 118000;
    tax.wageTax = 185000;
    if (bonus) {
        working.bonusApart = true;
        working.bonus = 3600000;
        working.bonusPercent = 3;
        tax.bonusTax = 108000;
    }
    tax.tax = tax.wageTax + tax.bonusTax;
    tax.takeHome = 488800 - tax.tax;
    return tax;
}

// January 2024 at 4,500 without bonuses or deductions, 10 hours on Tuesday
// the 2nd: 388 of overtime at 38.79 an hour, a total of 4,888.00.
inline MonthPay tenHoursInJanuary()
{
    MonthSample sample;
    sample.amounts = {0, 0, 0, 0, 0, 0, 0};
    sample.hours = {{2, 10.0}};
    return priceRecord(monthRecord(sample)).value();
}

// The employer's slip of `cents` in the order of SlipFigure, -1 for a
// figure not entered.
inline EmployerSlip slipOf(const QList<qint64> &cents)
{
    EmployerSlip slip;
    for (int figure = 0; figure < slipFigureCount; ++figure)
        if (cents.value(figure, -1) >= 0)
            slip.figures.at(std::size_t(figure)) = cents.at(figure);
    return slip;
}

#endif // SLIPFIGURES_H
