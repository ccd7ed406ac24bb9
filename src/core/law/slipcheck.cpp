/*
 * Sets the employer's slip beside the program's figures and takes the differences. compareSlip()
 * goes through the figures by index, gets each counterpart from programFigure() and leaves the
 * difference empty unless both sides exist. It also runs the overtime formula backwards to find
 * the base the slip's pay implies, and slipNetText() words the net line of the result.
 */
#include "slipcheck.h"

#include "pay.h"

#include <cmath>

namespace {

// An hours text of the pricing in tenths of an hour: the cells take one
// decimal, so the sums are tenths but for the doubles' own error.
qint64 tenthsOf(const QString &hours)
{
    // Rounded, not cut: a product a hair under 23 would otherwise become 22.
    return std::llround(hours.toDouble() * 10);
}

// `tax` may be null; that leaves only Tax and Net without a figure.
std::optional<Cents> programFigure(SlipFigure figure, const MonthPay &pay, const MonthTax *tax)
{
    switch (figure) {
    case SlipFigure::Gross:
        if (const std::optional<TaxMonthFigures> figures = taxFiguresOf(pay))
            return figures->income;
        return std::nullopt;
    case SlipFigure::Overtime: {
        Cents overtime = 0;
        // A text that is no amount adds 0 here, whereas Gross has no figure at all then.
        for (const QString &kindPay : pay.pay)
            overtime += centsOf(kindPay).value_or(0);
        return overtime;
    }
    case SlipFigure::Tax:
        if (tax && tax->computed())
            return tax->tax;
        return std::nullopt;
    case SlipFigure::Net:
        if (tax && tax->computed())
            return tax->takeHome;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// Cents over hundredths of hours give yuan directly. With 10 single hours and 150.00 of pay,
// weighted is 15 × 100 = 1500, and (2 × 15000 × 174 + 1500) / 3000 gives 1740.
std::optional<qint64> impliedOvertimeBase(Cents overtimePay, const MonthPay &pay)
{
    // The weighted hours in hundredths: 1.5, 2 and 3 times tenths of hours.
    const qint64 weighted = 15 * tenthsOf(pay.hours.at(0)) + 20 * tenthsOf(pay.hours.at(1)) +
                            30 * tenthsOf(pay.hours.at(2));
    // Without hours there is nothing to divide by.
    if (weighted <= 0)
        return std::nullopt;
    // cents × 174 / weighted is the base in yuan; halves up, in integers.
    return (2 * overtimePay * qint64(monthlyWorkHours) + weighted) / (2 * weighted);
}

SlipComparison compareSlip(const EmployerSlip &slip, const MonthPay &pay, const MonthTax *tax)
{
    SlipComparison comparison;
    // The index serves both as SlipFigure and as the place in `lines`, so the enum must count from
    // 0 without gaps.
    for (int figure = 0; figure < slipFigureCount; ++figure) {
        SlipLine &line = comparison.lines.at(std::size_t(figure));
        line.slip = slip.figures.at(std::size_t(figure));
        line.program = programFigure(SlipFigure(figure), pay, tax);
        if (line.slip && line.program)
            line.difference = *line.slip - *line.program;
    }
    comparison.overtimeBase = pay.overtimeBase;
    if (const std::optional<Cents> overtime = slip.figure(SlipFigure::Overtime))
        comparison.impliedOvertimeBase = impliedOvertimeBase(*overtime, pay);
    return comparison;
}

QString slipFigureName(SlipFigure figure)
{
    switch (figure) {
    case SlipFigure::Gross:
        return QStringLiteral("应发工资");
    case SlipFigure::Overtime:
        return QStringLiteral("加班费");
    case SlipFigure::Tax:
        return QStringLiteral("个税");
    case SlipFigure::Net:
        return QStringLiteral("实发工资");
    }
    return QString();
}

QString slipNetText(const SlipComparison &comparison)
{
    const SlipLine &net = comparison.line(SlipFigure::Net);
    if (!net.slip)
        return QString();
    QString text = QStringLiteral("工资条实发 ") + groupedCentsText(*net.slip);
    if (net.difference)
        text += QStringLiteral("　差 ") + groupedCentsText(*net.difference);
    return text;
}
