/*
 * Turns record files into priced rows in month order, adds up the rows that count, and renders
 * rows and totals as texts for a table or an export. Paths pass through recordFilesIn and
 * priceRecordFiles into the YearSummary constructor, which sorts them and leaves months with
 * several files uncounted until countRow picks one. setPaySettings replaces the pay of the rows,
 * and the tax is then worked out from that pay and the counted marks; both setters and countRow
 * end in computeTax, so the settings may arrive in either order. The passes that work year by year
 * rely on the sorted rows. The texts are matched to SummaryColumn by position alone.
 */
#include "yearsummary.h"

#include "folderlisting.h"
#include "nativename.h"
#include "numbertext.h"
#include "recordfilepricing.h"

#include <QDir>
#include <algorithm>
#include <iterator>
#include <set>

// A folder is expanded where it stands, so the order of `paths` is kept. Nothing removes
// duplicates: a file named both directly and through its folder comes out twice, and YearSummary
// then treats the two as files sharing a month, with neither counted.
QStringList recordFilesIn(const QStringList &paths)
{
    QStringList files;
    for (const QString &path : paths) {
        if (isFolder(path))
            files << recordFilesOf(path);
        else
            files << path;
    }
    return files;
}

// With n paths `progress` is called up to n + 1 times: three files give (0,3), (1,3), (2,3) and
// (3,3), and an empty list gives (0,0) once. Stopping discards what was priced so far; a file that
// fails does not stop the work but stays in the result with its failure.
std::optional<QVector<PricedFile>> priceRecordFiles(const QStringList &paths,
                                                    const PricingProgress &progress)
{
    QVector<PricedFile> priced;
    priced.reserve(paths.size());
    for (const QString &path : paths) {
        if (progress && !progress(priced.size(), paths.size()))
            return std::nullopt;
        PricedFile file{path, std::nullopt, {}, std::nullopt};
        file.record = readRecordFile(path, RecordWanted::Month, &file.failure);
        if (file.record)
            file.pay = priceReadRecord(path, *file.record, &file.failure);
        // A record that was read but could not be priced is dropped, so that `record` is never set
        // without `pay`.
        if (!file.pay)
            file.record.reset();
        priced << file;
    }
    // Returning false here still discards the result, though all files are priced by now.
    if (progress && !progress(priced.size(), paths.size()))
        return std::nullopt;
    return priced;
}

// The set both sorts and removes repeats: files of 2024, 2023 and 2024 give 2023, 2024. Files
// without pay have no year and are passed over.
QList<int> yearsOf(const QVector<PricedFile> &files)
{
    std::set<int> years;
    for (const PricedFile &file : files) {
        if (file.pay)
            years.insert(file.pay->year);
    }
    return QList<int>(years.begin(), years.end());
}

// A row without tax hands over a null pointer. A tax that holds a problem instead of figures is
// still passed on, so compareSlip sees that case too.
SlipComparison slipComparisonOf(const SummaryRow &row)
{
    return compareSlip(row.slip, row.pay, row.tax ? &*row.tax : nullptr);
}

// Only year and month decide; the path and the dates of the pay period play no part.
bool sameMonth(const SummaryRow &a, const SummaryRow &b)
{
    return a.pay.year == b.pay.year && a.pay.month == b.pay.month;
}

YearSummary::YearSummary(const QVector<PricedFile> &files, std::optional<int> year)
{
    for (const PricedFile &file : files) {
        // Kept before the year is looked at, since a file without pay has no year to compare.
        if (!file.pay)
            m_unreadable << file;
        if (!file.pay || (year && file.pay->year != *year))
            continue;
        SummaryRow row{file.path, *file.pay, false, true, std::nullopt, file.record, {}};
        if (file.record)
            row.slip = loadedEmployerSlip(*file.record);
        m_rows << row;
    }
    // Sorting has to come before the marking below, which compares neighbours only. The
    // year-by-year passes also need the rows of a year to stand together; in any other order they
    // would fetch settings repeatedly and give a year several notes or balances.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const SummaryRow &a, const SummaryRow &b) {
        return std::tie(a.pay.year, a.pay.month, a.path) <
               std::tie(b.pay.year, b.pay.month, b.path);
    });
    // In sorted rows, files of one month are adjacent, so looking one row back and one ahead is
    // enough. Months 3, 3, 3, 4 mark the first three rows as shared and uncounted, and leave the
    // fourth counted.
    for (int i = 0; i < m_rows.size(); ++i) {
        const bool shares = (i > 0 && sameMonth(m_rows.at(i - 1), m_rows.at(i))) ||
                            (i + 1 < m_rows.size() && sameMonth(m_rows.at(i), m_rows.at(i + 1)));
        m_rows[i].sharesMonth = shares;
        m_rows[i].counted = !shares;
    }
}

// An index outside the rows is ignored. `sharesMonth` is left alone, so the month still shows as
// having several files after the choice is made.
void YearSummary::countRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // A copy, so that the comparison does not depend on the vector while its rows are being
    // changed.
    const SummaryRow chosen = m_rows.at(row);
    // Clearing the whole month before setting the chosen row keeps at most one counted row per
    // month, also when an earlier choice is replaced.
    for (SummaryRow &other : m_rows) {
        if (sameMonth(other, chosen))
            other.counted = false;
    }
    m_rows[row].counted = true;
    // The whole tax is worked out again, not just this row's, because yearTax is given all twelve
    // months of a year at once.
    computeTax();
}

void YearSummary::setTaxSettings(const TaxSettingsFile &settings)
{
    m_taxSettings = settings;
    computeTax();
}

// Fills one slot per month, January at index 0. A counted row overwrites its slot, while an
// uncounted one marks it Undecided only if nothing is there yet, so the order of the files within
// a month does not matter. With two March files and no choice made, slot 2 is Undecided; once one
// is chosen and has figures, it is Counted.
TaxYearInput YearSummary::taxInput(int year) const
{
    TaxYearInput months;
    for (const SummaryRow &row : m_rows) {
        if (row.pay.year != year || row.pay.month < 1 || row.pay.month > 12)
            continue;
        TaxMonthInput &month = months.at(std::size_t(row.pay.month - 1));
        if (row.counted) {
            if (const auto figures = taxFiguresOf(row.pay))
                month = {TaxMonthInput::Counted, *figures};
        } else if (month.state == TaxMonthInput::NoRecord) {
            month.state = TaxMonthInput::Undecided;
        }
    }
    return months;
}

// Does nothing until tax settings are given. The twelve taxes of a year are worked out once, at
// its first counted row, and the year's other counted rows take theirs from the same array.
void YearSummary::computeTax()
{
    if (!m_taxSettings)
        return;
    std::optional<int> year;
    std::array<MonthTax, 12> taxes;
    for (SummaryRow &row : m_rows) {
        // Reset before the counted test, so that a row which no longer counts loses the tax it
        // had.
        row.tax.reset();
        if (!row.counted)
            continue;
        // An empty optional differs from any number, so the first counted row always enters here.
        if (row.pay.year != year) {
            year = row.pay.year;
            const YearTaxSettings settings = m_taxSettings->year(*year);
            if (settings.problems.isEmpty()) {
                taxes = yearTax(*year, settings.settings, taxInput(*year));
            } else {
                // Every month gets the problem, so whichever months are counted, their rows carry
                // the reason and taxNotes can report it.
                for (MonthTax &tax : taxes)
                    tax.problem = TaxProblem{TaxProblem::SettingsInvalid, 0};
            }
        }
        row.tax = taxes.at(std::size_t(row.pay.month - 1));
    }
}

// Gives at most one note per year, from its first counted row without a tax: problems in March and
// May yield March's only. Comparing with the last note is enough because the rows are in year
// order.
QList<YearTaxNote> YearSummary::taxNotes() const
{
    QList<YearTaxNote> notes;
    if (!m_taxSettings)
        return notes;
    for (const SummaryRow &row : m_rows) {
        if (!row.tax || row.tax->computed())
            continue;
        if (!notes.isEmpty() && notes.last().year == row.pay.year)
            continue;
        YearTaxNote note{row.pay.year, {}, row.tax->problem};
        // The row's tax says only that the settings are invalid; the list of what is wrong with
        // them is fetched from the settings again.
        if (row.tax->problem->kind == TaxProblem::SettingsInvalid)
            note.settingProblems = m_taxSettings->year(row.pay.year).problems;
        notes << note;
    }
    return notes;
}

void YearSummary::setPaySettings(const PaySettingsFile &settings)
{
    // The settings are captured by value, because the function is stored in the summary and called
    // again by annualLeave.
    setPaySettings([settings](int year) { return settings.year(year); });
}

// Prices uncounted rows as well, so that a later countRow finds them up to date. `settings` must
// be callable when there are rows, as calling an empty std::function throws.
void YearSummary::setPaySettings(const PaySettingsOfYear &settings)
{
    m_paySettings = settings;
    // Cleared first, or a second call would add its notes to those of the first.
    m_payNotes.clear();
    std::optional<int> year;
    YearPaySettings rules;
    for (SummaryRow &row : m_rows) {
        if (row.pay.year != year) {
            year = row.pay.year;
            // Rules that come with problems are still used for pricing; the note is what makes
            // annualLeave leave the year out.
            rules = settings(*year);
            if (!rules.problems.isEmpty())
                m_payNotes << YearPayNote{*year, rules.problems};
        }
        if (!row.record)
            continue;
        // When pricing fails the row keeps the pay it had.
        if (const std::optional<MonthPay> pay = priceRecord(*row.record, rules.rules))
            row.pay = *pay;
    }
    computeTax();
}

// Collects hours, base salaries and the number of months while the year stays the same, and works
// out the balance when the year changes or the rows end. Base pay of 5000 and 6000 in two counted
// months reaches annualLeaveBalance as 11000 and 2.
QList<YearAnnualLeave> YearSummary::annualLeave() const
{
    QList<YearAnnualLeave> years;
    qint64 baseSalaries = 0;
    int months = 0;
    // Finishes the last year in the list and zeroes the running sums for the next, so it must run
    // before a new year is appended.
    const auto close = [&years, &baseSalaries, &months] {
        YearAnnualLeave &leave = years.last();
        leave.balance =
            annualLeaveBalance(leave.hoursTaken, leave.entitledDays, baseSalaries, months);
        baseSalaries = 0;
        months = 0;
    };
    // The leaveHours array is indexed one below the LeaveKind value.
    constexpr auto annual = std::size_t(LeaveKind::Annual) - 1;
    for (const SummaryRow &row : m_rows) {
        if (!row.counted)
            continue;
        const bool unusable =
            std::any_of(m_payNotes.begin(), m_payNotes.end(),
                        [&row](const YearPayNote &note) { return note.year == row.pay.year; });
        if (unusable)
            continue;
        if (years.isEmpty() || years.last().year != row.pay.year) {
            if (!years.isEmpty())
                close();
            const LeaveRules rules =
                m_paySettings ? m_paySettings(row.pay.year).rules : LeaveRules();
            years << YearAnnualLeave{row.pay.year, 0, rules.annualLeaveDays, {}};
        }
        years.last().hoursTaken += textValue(row.pay.leaveHours.at(annual));
        baseSalaries += qint64(textValue(row.pay.basePay));
        ++months;
    }
    // The loop closes a year only when another follows, so the last one is closed here; without
    // counted rows there is none.
    if (!years.isEmpty())
        close();
    return years;
}

QVector<SummaryRow> YearSummary::countedRows() const
{
    QVector<SummaryRow> counted;
    std::copy_if(m_rows.begin(), m_rows.end(), std::back_inserter(counted),
                 [](const SummaryRow &row) { return row.counted; });
    return counted;
}

// Adds up the texts the rows show rather than unrounded figures, so a total agrees with the cells
// above it. Tax, net and slip amounts are summed as Cents.
SummaryTotals YearSummary::totals() const
{
    double basePay = 0;
    std::array<double, 3> hours{};
    std::array<double, 3> pay{};
    double bonuses = 0;
    double deductions = 0;
    double total = 0;
    Cents tax = 0;
    Cents net = 0;
    bool taxed = false;
    std::array<double, 4> leaveHours{};
    double leaveDeduction = 0;
    std::array<std::optional<Cents>, slipFigureCount> slip;
    std::optional<Cents> netDifference;
    // Keeps "no amount" apart from zero: the sum stays empty until a first amount arrives, and a
    // single amount of 0 makes it 0.
    const auto add = [](std::optional<Cents> &sum, const std::optional<Cents> &amount) {
        if (amount)
            sum = sum.value_or(0) + *amount;
    };
    SummaryTotals totals;
    for (const SummaryRow &row : m_rows) {
        if (!row.counted)
            continue;
        ++totals.countedRows;
        basePay += textValue(row.pay.basePay);
        for (std::size_t kind = 0; kind < 3; ++kind) {
            hours[kind] += textValue(row.pay.hours[kind]);
            pay[kind] += textValue(row.pay.pay[kind]);
        }
        bonuses += textValue(row.pay.bonuses);
        deductions += textValue(row.pay.deductions);
        total += textValue(row.pay.total);
        for (std::size_t kind = 0; kind < leaveHours.size(); ++kind)
            leaveHours[kind] += textValue(row.pay.leaveHours[kind]);
        leaveDeduction += textValue(row.pay.leaveDeduction);
        if (row.tax && row.tax->computed()) {
            taxed = true;
            tax += row.tax->tax;
            net += row.tax->takeHome;
        }
        const SlipComparison comparison = slipComparisonOf(row);
        for (std::size_t figure = 0; figure < slip.size(); ++figure)
            add(slip[figure], comparison.lines[figure].slip);
        // Summed from the monthly differences, not taken from the two totals, since a month may
        // have only one side. With slip 900 against take-home 880, and a second month with slip
        // 950 but no tax, the slip total is 1850 and the difference stays 20.
        add(netDifference, comparison.line(SlipFigure::Net).difference);
    }
    totals.basePay = fixedText(basePay, 0);
    for (std::size_t kind = 0; kind < 3; ++kind) {
        // Tenths are inexact in binary, so the sum can drift (0.1 + 0.2 is slightly above 0.3);
        // one decimal brings it back to the exact value.
        totals.hours[kind] = fixedText(hours[kind], 1);
        totals.pay[kind] = fixedText(pay[kind], 0);
    }
    totals.bonuses = fixedText(bonuses, 2);
    totals.deductions = fixedText(deductions, 2);
    totals.total = fixedText(total, 2);
    if (taxed) {
        totals.tax = centsText(tax);
        totals.net = centsText(net);
    }
    for (std::size_t kind = 0; kind < leaveHours.size(); ++kind)
        totals.leaveHours[kind] = fixedText(leaveHours[kind], 1);
    totals.leaveDeduction = fixedText(leaveDeduction, 2);
    for (std::size_t figure = 0; figure < slip.size(); ++figure)
        totals.slip[figure] = slip[figure] ? centsText(*slip[figure]) : QString();
    totals.netDifference = netDifference ? centsText(*netDifference) : QString();
    return totals;
}

// Rests on the enum order, with Year, Month and File before Base. A column added after Base counts
// as summed unless it is excluded here. There is no upper bound, so `column` must be below
// summaryColumnCount.
bool isSummedColumn(int column)
{
    return column >= int(SummaryColumn::Base) && column != int(SummaryColumn::Counted) &&
           column != int(SummaryColumn::OvertimeBase) &&
           column != int(SummaryColumn::PeriodStart) && column != int(SummaryColumn::PeriodEnd);
}

// Lists the columns that are not money; a new column counts as an amount until it is added here.
// The overtime base is an amount although it is not summed. Numbers outside the table, such as -1
// or 29, give false.
bool isAmountColumn(int column)
{
    switch (SummaryColumn(column)) {
    case SummaryColumn::Year:
    case SummaryColumn::Month:
    case SummaryColumn::File:
    case SummaryColumn::SingleHours:
    case SummaryColumn::DoubleHours:
    case SummaryColumn::TripleHours:
    case SummaryColumn::Counted:
    case SummaryColumn::PersonalLeaveHours:
    case SummaryColumn::SickLeaveHours:
    case SummaryColumn::TimeOffHours:
    case SummaryColumn::AnnualLeaveHours:
    case SummaryColumn::PeriodStart:
    case SummaryColumn::PeriodEnd:
        return false;
    default:
        return column >= 0 && column < summaryColumnCount;
    }
}

namespace {

QString optionalCentsText(const std::optional<Cents> &amount)
{
    return amount ? centsText(*amount) : QString();
}

} // namespace

// The list is positional: its entries must follow SummaryColumn one for one, or values land under
// the wrong title. Missing tax, slip figures or dates give an empty text, not a dropped entry, so
// the length stays the same.
QStringList summaryRowTexts(const SummaryRow &row, const SummaryExport &format)
{
    const MonthPay &pay = row.pay;
    const SlipComparison slip = slipComparisonOf(row);
    return {QString::number(pay.year),
            QString::number(pay.month),
            displayPath(format.filesRelativeTo.isEmpty()
                            ? row.path
                            : QDir(format.filesRelativeTo).relativeFilePath(row.path)),
            pay.basePay,
            pay.hours[0],
            pay.hours[1],
            pay.hours[2],
            pay.pay[0],
            pay.pay[1],
            pay.pay[2],
            pay.bonuses,
            pay.deductions,
            pay.total,
            row.counted ? format.countedText : format.uncountedText,
            row.tax && row.tax->computed() ? centsText(row.tax->tax) : QString(),
            row.tax && row.tax->computed() ? centsText(row.tax->takeHome) : QString(),
            fixedText(pay.overtimeBase, 0),
            pay.leaveHours[0],
            pay.leaveHours[1],
            pay.leaveHours[2],
            pay.leaveHours[3],
            pay.leaveDeduction,
            optionalCentsText(slip.line(SlipFigure::Gross).slip),
            optionalCentsText(slip.line(SlipFigure::Overtime).slip),
            optionalCentsText(slip.line(SlipFigure::Tax).slip),
            optionalCentsText(slip.line(SlipFigure::Net).slip),
            optionalCentsText(slip.line(SlipFigure::Net).difference),
            pay.periodFirst.toString(Qt::ISODate),
            pay.periodLast.toString(Qt::ISODate)};
}

// Follows SummaryColumn by position like summaryRowTexts. Apart from the label, the empty entries
// are the columns for which isSummedColumn is false, including the two period dates, so a change
// to one function needs the same change in the other.
QStringList summaryTotalsTexts(const SummaryTotals &totals, const QString &label)
{
    return {label,
            QString(),
            QString(),
            totals.basePay,
            totals.hours[0],
            totals.hours[1],
            totals.hours[2],
            totals.pay[0],
            totals.pay[1],
            totals.pay[2],
            totals.bonuses,
            totals.deductions,
            totals.total,
            QString(),
            totals.tax,
            totals.net,
            QString(),
            totals.leaveHours[0],
            totals.leaveHours[1],
            totals.leaveHours[2],
            totals.leaveHours[3],
            totals.leaveDeduction,
            totals.slip[0],
            totals.slip[1],
            totals.slip[2],
            totals.slip[3],
            totals.netDifference,
            QString(),
            QString()};
}

// Built on the first call and kept for the life of the program, so the reference stays valid. The
// order must match SummaryColumn, and SummaryExport takes these names as its default header, so
// renaming one changes the exported header.
const QStringList &summaryColumnNames()
{
    static const QStringList names{QStringLiteral("year"),
                                   QStringLiteral("month"),
                                   QStringLiteral("file"),
                                   QStringLiteral("base"),
                                   QStringLiteral("single_hours"),
                                   QStringLiteral("double_hours"),
                                   QStringLiteral("triple_hours"),
                                   QStringLiteral("single_pay"),
                                   QStringLiteral("double_pay"),
                                   QStringLiteral("triple_pay"),
                                   QStringLiteral("bonuses"),
                                   QStringLiteral("deductions"),
                                   QStringLiteral("total"),
                                   QStringLiteral("counted"),
                                   QStringLiteral("tax"),
                                   QStringLiteral("net"),
                                   QStringLiteral("overtime_base"),
                                   QStringLiteral("personal_leave_hours"),
                                   QStringLiteral("sick_leave_hours"),
                                   QStringLiteral("time_off_hours"),
                                   QStringLiteral("annual_leave_hours"),
                                   QStringLiteral("leave_deduction"),
                                   QStringLiteral("slip_gross"),
                                   QStringLiteral("slip_overtime"),
                                   QStringLiteral("slip_tax"),
                                   QStringLiteral("slip_net"),
                                   QStringLiteral("net_difference"),
                                   QStringLiteral("period_start"),
                                   QStringLiteral("period_end")};
    return names;
}
