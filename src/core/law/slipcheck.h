#ifndef SLIPCHECK_H
#define SLIPCHECK_H

#include "employerslip.h"
#include "incometax.h"

#include <QString>
#include <array>
#include <optional>

// The employer's slip of a month beside the program's figures for it, and
// the difference of each (slip − program): what a worker checks his pay with.

struct SlipLine
{
    std::optional<Cents> slip;       // as entered
    std::optional<Cents> program;    // none where the program has no figure (no tax worked out)
    std::optional<Cents> difference; // slip − program, where both are there
};

struct SlipComparison
{
    std::array<SlipLine, slipFigureCount> lines; // in the order of SlipFigure
    // The base the program priced the overtime on, and the one the slip's
    // 加班费 implies for the month's hours (none without 加班费 or without
    // hours): a different base is the most common cause of a difference.
    int overtimeBase = 0;
    std::optional<qint64> impliedOvertimeBase;

    const SlipLine &line(SlipFigure which) const { return lines.at(std::size_t(which)); }
};

// The program's figures of a priced month: 应发工资 is the income the tax
// counts (base pay, overtime, bonuses, less the leave deduction), 加班费 the
// three overtime pays, 个税 and 实发工资 the month's tax and take-home pay,
// when `tax` is given and worked out.
SlipComparison compareSlip(const EmployerSlip &slip, const MonthPay &pay, const MonthTax *tax);

// The overtime base, in whole yuan (halves up), on which `overtimePay` pays
// the month's hours: overtimePay × 174 / (1.5 × single + 2 × double + 3 ×
// triple hours), with the double hours those paid. None without hours.
std::optional<qint64> impliedOvertimeBase(Cents overtimePay, const MonthPay &pay);

// The names of the figures as a slip prints them: 应发工资, 加班费, 个税, 实发工资.
QString slipFigureName(SlipFigure figure);

// The short line the window shows under the total when a net pay is entered:
// "工资条实发 9,200.00　差 -78.33", or without the difference when the
// program has no net pay; empty without a net pay on the slip.
QString slipNetText(const SlipComparison &comparison);

#endif // SLIPCHECK_H
