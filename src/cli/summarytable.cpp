// The year summary as a table for the terminal, with its notes.

#include "summarytable.h"

#include "countedfiles.h"
#include "numbertext.h"
#include "yearsummary.h"

#include <QList>
#include <algorithm>

namespace SalaryRecord {

namespace {

// The month of a row, "2024-03", marked "*" when another file holds it too.
QString monthLabel(const SummaryRow &row)
{
    return QStringLiteral("%1-%2%3")
        .arg(row.pay.year)
        .arg(row.pay.month, 2, 10, QLatin1Char('0'))
        .arg(row.sharesMonth ? QStringLiteral("*") : QString());
}

bool hasSlips(const YearSummary &summary)
{
    return std::any_of(summary.rows().begin(), summary.rows().end(),
                       [](const SummaryRow &row) { return row.slip.any(); });
}

// Whether a month was counted over a pay period other than its calendar month.
bool hasPeriods(const YearSummary &summary)
{
    return std::any_of(summary.rows().begin(), summary.rows().end(),
                       [](const SummaryRow &row) { return !isCalendarMonth(row.pay); });
}

bool sharesMonths(const YearSummary &summary)
{
    return std::any_of(summary.rows().begin(), summary.rows().end(),
                       [](const SummaryRow &row) { return row.sharesMonth; });
}

// The cells of the table: the column names, a line per file and the totals,
// each beginning with the month and ending with the file. The slip's columns
// are there when a month has a slip, and the pay periods when a month has
// one, so that a year without either reads as it always did.
QList<QStringList> summaryCells(const YearSummary &summary)
{
    constexpr int fileColumn = int(SummaryColumn::File);
    const int end =
        hasSlips(summary) ? int(SummaryColumn::NetDifference) + 1 : int(SummaryColumn::SlipGross);
    const bool periods = hasPeriods(summary);
    const auto line = [end, periods](const QStringList &texts, const QString &month) {
        QStringList cells{month};
        for (int column = int(SummaryColumn::Base); column < end; ++column)
            cells << texts.at(column);
        if (periods) {
            cells << texts.at(int(SummaryColumn::PeriodStart))
                  << texts.at(int(SummaryColumn::PeriodEnd));
        }
        cells << texts.at(fileColumn);
        return cells;
    };
    QList<QStringList> lines;
    lines << line(summaryColumnNames(), QStringLiteral("month"));
    for (const SummaryRow &row : summary.rows())
        lines << line(summaryRowTexts(row), monthLabel(row));
    lines << line(summaryTotalsTexts(summary.totals(), QString()), QStringLiteral("total"));
    lines.last().removeLast(); // the totals have no file
    return lines;
}

// The lines of cells as text in columns two spaces apart: the first cell of
// each line on the left, the last as it is, the others on the right.
QString alignedText(const QList<QStringList> &lines)
{
    QList<int> widths;
    for (const QStringList &cells : lines) {
        for (int i = 0; i < cells.size(); ++i) {
            if (i == widths.size())
                widths << 0;
            widths[i] = std::max(widths.at(i), int(cells.at(i).size()));
        }
    }
    QString text;
    for (const QStringList &cells : lines) {
        QStringList padded;
        for (int i = 0; i < cells.size(); ++i) {
            const bool last = i + 1 == widths.size();
            padded << (i == 0 ? cells.at(i).leftJustified(widths.at(i))
                       : last ? cells.at(i)
                              : cells.at(i).rightJustified(widths.at(i)));
        }
        QString line = padded.join(QStringLiteral("  "));
        while (line.endsWith(u' '))
            line.chop(1); // the totals' empty cells at the end
        text += line + u'\n';
    }
    return text;
}

// What each year's unused paid annual leave would be owed on top of the
// wage: a note, in no total.
QStringList annualLeaveNotes(const YearSummary &summary)
{
    QStringList notes;
    for (const YearAnnualLeave &leave : summary.annualLeave()) {
        notes << QStringLiteral("annual leave ") + QString::number(leave.year) +
                     QStringLiteral(": ") + shortestText(leave.balance.daysTaken) +
                     QStringLiteral(" of ") + QString::number(leave.entitledDays) +
                     QStringLiteral(" days taken, ") + shortestText(leave.balance.daysUnused) +
                     QStringLiteral(" unused, owed on top of the wage: ") +
                     centsText(leave.balance.owedCents) + QStringLiteral(" (in no total)");
    }
    return notes;
}

} // namespace

QStringList taxNotes(const YearSummary &summary)
{
    QStringList notes;
    for (const YearTaxNote &note : summary.taxNotes()) {
        if (note.problem && note.problem->kind != TaxProblem::SettingsInvalid)
            notes << QStringLiteral("tax: ") + taxProblemEnglish(*note.problem, note.year);
    }
    return notes;
}

QString summaryTable(const YearSummary &summary)
{
    QString text = alignedText(summaryCells(summary));
    if (sharesMonths(summary))
        text += QStringLiteral("* more than one file holds this month; only the one counted (1) "
                               "is in the totals, as chosen with 计入所选文件 in the year "
                               "summary (%1 in its folder)\n")
                    .arg(countedFilesName());
    for (const QString &note : taxNotes(summary))
        text += note + u'\n';
    for (const QString &note : annualLeaveNotes(summary))
        text += note + u'\n';
    return text;
}

} // namespace SalaryRecord
