#ifndef EMPLOYERSLIP_H
#define EMPLOYERSLIP_H

#include "money.h"
#include "monthrecord.h"

#include <array>
#include <optional>

// What the employer's pay slip of a month says, as the worker typed it, kept
// with the month so that a shortfall can be shown later. Each figure is
// optional: a slip may give only the net pay.

enum class SlipFigure
{
    Gross,    // 应发工资
    Overtime, // 加班费
    Tax,      // 个税
    Net       // 实发工资
};
constexpr int slipFigureCount = 4;

struct EmployerSlip
{
    // In the order of SlipFigure; std::nullopt for a figure not entered.
    std::array<std::optional<Cents>, slipFigureCount> figures;

    const std::optional<Cents> &figure(SlipFigure which) const
    {
        return figures.at(std::size_t(which));
    }
    // Whether any figure is entered.
    bool any() const;
    bool operator==(const EmployerSlip &other) const { return figures == other.figures; }
    bool operator!=(const EmployerSlip &other) const { return !(*this == other); }
};

// The largest figure a slip takes, in cents: a month's pay beyond a hundred
// million yuan is a typing slip.
constexpr Cents slipFigureMaximum = Cents(100000000) * 100;

// The record's list: the four figures as doubles in yuan, -1 for a figure
// not entered.
NumberList slipNumbers(const EmployerSlip &slip);
// The slip `record` holds: none without the key. A number that is negative,
// not finite or beyond slipFigureMaximum counts as not entered, and an
// entered one is taken to the cent.
EmployerSlip loadedEmployerSlip(const MonthRecord &record);

#endif // EMPLOYERSLIP_H
