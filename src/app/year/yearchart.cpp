// The year summary's chart of the twelve months.

#include "yearchart.h"

#include "numbertext.h"
#include "yearsummary.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <array>

namespace {

constexpr int yearMonths = 12;
using MonthValues = std::array<double, yearMonths>;

constexpr double emptyScale = 1000;
// What the chart keeps around each month's label besides its text: its
// padding on both sides and the margins of the label's text item.
constexpr int labelRoom = 18;

// The counted rows of a year added up by month, as the chart shows them.
struct MonthAmounts
{
    MonthValues base{}, overtime{}, bonuses{}, deductions{}, leave{}, totals{}, net{};
    std::array<bool, yearMonths> shown{}, taxed{};
};

MonthAmounts monthAmounts(const YearSummary &summary)
{
    MonthAmounts amounts;
    for (const SummaryRow &row : summary.rows()) {
        const int month = row.pay.month - 1;
        if (!row.counted || month < 0 || month >= yearMonths)
            continue;
        amounts.shown[month] = true;
        amounts.base[month] += textValue(row.pay.basePay);
        for (const QString &pay : row.pay.pay)
            amounts.overtime[month] += textValue(pay);
        amounts.bonuses[month] += textValue(row.pay.bonuses);
        amounts.deductions[month] += textValue(row.pay.deductions);
        amounts.leave[month] += textValue(row.pay.leaveDeduction);
        amounts.totals[month] += textValue(row.pay.total);
        if (row.tax && row.tax->computed()) {
            amounts.taxed[month] = true;
            amounts.net[month] += double(row.tax->takeHome) / 100;
        }
    }
    return amounts;
}

// The parts of each month's pay stacked: what is paid above the axis, what
// is deducted below it.
QStackedBarSeries *partsOfPay(const MonthAmounts &amounts)
{
    struct Part
    {
        QString name;
        const MonthValues &values;
        QColor color;
    };
    const Part parts[] = {
        {QStringLiteral("底薪"), amounts.base, QColor(0x6C, 0x8E, 0xBF)},
        {QStringLiteral("加班费"), amounts.overtime, QColor(0xF0, 0x9A, 0x4A)},
        {QStringLiteral("奖金"), amounts.bonuses, QColor(0x7F, 0xB0, 0x69)},
        {QStringLiteral("扣款"), amounts.deductions, QColor(0xC8, 0x5A, 0x54)},
        // Below the other deductions, in a colour of its own.
        {QStringLiteral("请假扣款"), amounts.leave, QColor(0x9B, 0x6F, 0xB5)},
    };
    auto *bars = new QStackedBarSeries;
    for (const Part &part : parts) {
        auto *set = new QBarSet(part.name);
        set->setColor(part.color);
        set->setBorderColor(part.color.darker(120));
        for (double value : part.values)
            *set << value;
        bars->append(set);
    }
    return bars;
}

// A line through `values` at the months `shown`.
QLineSeries *monthsLine(const QString &name, const QPen &pen, const MonthValues &values,
                        const std::array<bool, yearMonths> &shown)
{
    auto *line = new QLineSeries;
    line->setName(name);
    line->setPen(pen);
    line->setPointsVisible(true);
    for (int month = 0; month < yearMonths; ++month) {
        if (shown[month])
            line->append(month, values[month]);
    }
    return line;
}

// The axis of the amounts, from the lowest bar or line to the highest.
QValueAxis *amountScale(const MonthAmounts &amounts)
{
    double top = 0;
    double bottom = 0;
    for (int month = 0; month < yearMonths; ++month) {
        top = std::max({top, amounts.base[month] + amounts.overtime[month] + amounts.bonuses[month],
                        amounts.totals[month]});
        bottom = std::min({bottom, amounts.deductions[month] + amounts.leave[month],
                           amounts.totals[month], amounts.net[month]});
    }
    auto *axis = new QValueAxis;
    // An empty year still gets a scale of money, not of fractions.
    axis->setRange(bottom, std::max(top, bottom + emptyScale));
    axis->applyNiceNumbers();
    axis->setLabelFormat(QStringLiteral("%.0f"));
    return axis;
}

QBarCategoryAxis *monthCategories()
{
    auto *axis = new QBarCategoryAxis;
    for (int month = 1; month <= yearMonths; ++month)
        axis->append(QStringLiteral("%1月").arg(month));
    return axis;
}

// The chart cuts an axis label it has no room for down to "...": the chart
// never gets smaller than twelve month labels side by side and the amounts'
// labels one above the other need, so the dialog at its smallest still shows
// them whole.
void keepLabelsWhole(QChartView *view, QBarCategoryAxis &months, const QValueAxis &amounts)
{
    const QFontMetrics monthLabels(months.labelsFont());
    const QFontMetrics amountLabels(amounts.labelsFont());
    int widestMonth = 0;
    for (const QString &month : months.categories())
        widestMonth = std::max(widestMonth, monthLabels.horizontalAdvance(month));
    int widestAmount = 0;
    for (double amount : {amounts.min(), amounts.max()})
        widestAmount =
            std::max(widestAmount, amountLabels.horizontalAdvance(QString::number(amount, 'f', 0)));
    const int line = std::max(monthLabels.height(), amountLabels.height());
    const int categories = int(months.categories().size());
    view->setMinimumSize(categories * (widestMonth + labelRoom) + widestAmount + 3 * line,
                         (amounts.tickCount() + 1) * line + 8 * line);
}

} // namespace

void showYearChart(QChartView *view, const YearSummary &summary, int year)
{
    const MonthAmounts amounts = monthAmounts(summary);
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("%1年各月工资").arg(year));
    chart->addSeries(partsOfPay(amounts));
    chart->addSeries(monthsLine(QStringLiteral("实发"),
                                QPen(QColor(0x2A, 0x6F, 0x97), 2.5, Qt::DashLine), amounts.net,
                                amounts.taxed));
    chart->addSeries(monthsLine(QStringLiteral("合计"), QPen(QColor(0x30, 0x30, 0x30), 2.5),
                                amounts.totals, amounts.shown));
    QBarCategoryAxis *monthsAxis = monthCategories();
    QValueAxis *amountAxis = amountScale(amounts);
    chart->addAxis(monthsAxis, Qt::AlignBottom);
    chart->addAxis(amountAxis, Qt::AlignLeft);
    for (QAbstractSeries *series : chart->series()) {
        series->attachAxis(monthsAxis);
        series->attachAxis(amountAxis);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    keepLabelsWhole(view, *monthsAxis, *amountAxis);

    QChart *previous = view->chart();
    view->setChart(chart);
    delete previous;
}
