#ifndef YEARSUMMARY_H
#define YEARSUMMARY_H

#include "employerslip.h"
#include "paysettings.h"
#include "recordfile.h"
#include "recordpricing.h"
#include "slipcheck.h"
#include "taxsettings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

// The months of a year side by side: record files found in folders, each
// priced as the window shows it (recordpricing.h), ordered by month, with the
// totals, and their texts for a table or an export (as CSV or xlsx,
// yearexport.h). The year dialog and `salary-record summary` both work
// through this; neither prices nor adds up on its own.
//
// Two files of the same month are both listed and marked, and neither enters
// the totals until the caller says which one counts (YearSummary::countRow).
// A file that cannot be priced is listed apart, with the reason.
//
// Given the tax settings, each counted row also carries the month's income
// tax and take-home pay (incometax.h), from the counted rows of its year.
//
// Given the leave settings (pay.ini), each month is priced again with its
// year's rules, and each year gets its annual leave balance: a note, never
// part of a total.
//
// A month whose record holds the employer's slip (employerslip.h) carries its
// figures, and the difference of its net pay from the take-home pay.

// The record files of `paths`: a folder gives its *.gbd files (not those of
// its subfolders), by name, listed by recordFilesOf() (folderlisting.h) with
// names that are not UTF-8 and entries that cannot be looked at; anything
// else is taken as a file, so that one that is missing is reported when it
// is priced.
QStringList recordFilesIn(const QStringList &paths);

// One file, priced or not.
struct PricedFile
{
    QString path;
    std::optional<MonthPay> pay; // empty when the file cannot be priced
    RecordFileFailure failure;   // why, when `pay` is empty
    // The record `pay` was priced from, kept so that the month can be priced
    // again with its year's leave settings; empty with `pay`, and for a month
    // priced without its record, which keeps the pay it has.
    std::optional<MonthRecord> record;
};

// Called before each file with the files done so far and their number, and
// once more when all are done; returning false stops the work.
using PricingProgress = std::function<bool(int done, int total)>;

// Each of `paths` priced, in the same order; std::nullopt when `progress`
// stopped the work.
std::optional<QVector<PricedFile>> priceRecordFiles(const QStringList &paths,
                                                    const PricingProgress &progress = {});

// The years of the priced files, ascending, each once.
QList<int> yearsOf(const QVector<PricedFile> &files);

// One month's file in the summary.
struct SummaryRow
{
    QString path;
    MonthPay pay;
    bool sharesMonth = false; // another file of the summary holds the same month
    bool counted = true;      // enters the totals
    // The month's tax, when the summary has tax settings and the row counts;
    // its problem says why it has none.
    std::optional<MonthTax> tax;
    std::optional<MonthRecord> record; // as PricedFile keeps it
    EmployerSlip slip;                 // the record's, none without one
};

// The row's slip beside the row's pay and tax: the difference of the net pay
// is there only when the row's tax is worked out.
SlipComparison slipComparisonOf(const SummaryRow &row);

// Whether `a` and `b` are files of the same month.
bool sameMonth(const SummaryRow &a, const SummaryRow &b);

// The totals of the counted rows, as texts: base pay and pay in whole
// numbers, hours with one decimal (each cell holds one, so this is the
// exact sum), bonuses, deductions and total with two.
struct SummaryTotals
{
    int countedRows = 0;
    QString basePay;
    std::array<QString, 3> hours; // single, double, triple
    std::array<QString, 3> pay;
    QString bonuses;
    QString deductions;
    QString total;
    // Of the counted rows whose tax is worked out; empty when there is none.
    QString tax;
    QString net;
    // The leave hours of each kind (one decimal) and the leave deduction
    // (two decimals, negative).
    std::array<QString, 4> leaveHours;
    QString leaveDeduction;
    // Of the counted rows whose slip gives the figure (in the order of
    // SlipFigure), and of those whose net pay has a difference: two decimals,
    // empty when there is none.
    std::array<QString, slipFigureCount> slip;
    QString netDifference;
};

// Why some of a year's counted rows have no tax.
struct YearTaxNote
{
    int year = 0;
    QList<TaxSettingProblem> settingProblems; // the year's settings cannot be used
    std::optional<TaxProblem> problem;        // the first month without a tax, otherwise
};

// The paid annual leave of a year's counted months, against the year's
// entitlement: what is unused is owed on top of the wage, with the year's
// average base salary. A note beside the totals, never added to them.
struct YearAnnualLeave
{
    int year = 0;
    double hoursTaken = 0;
    int entitledDays = 0;
    AnnualLeaveBalance balance;
};

// Why a year's leave settings cannot be used: the months of that year are
// priced with what the file could give, and no annual leave is worked out.
struct YearPayNote
{
    int year = 0;
    QList<PaySettingProblem> problems;
};

// The leave settings of a year, as PaySettingsFile::year() gives them.
using PaySettingsOfYear = std::function<YearPaySettings(int year)>;

class YearSummary
{
public:
    YearSummary() = default;
    // The priced files of `year`, or of every year when there is none, in
    // month order (and by path within a month); the files that could not be
    // priced belong to no year and are always kept, in their given order.
    explicit YearSummary(const QVector<PricedFile> &files, std::optional<int> year = std::nullopt);

    const QVector<SummaryRow> &rows() const { return m_rows; }
    const QVector<PricedFile> &unreadable() const { return m_unreadable; }

    // Makes `row` the file that counts for its month; the other files of that
    // month stay marked and out of the totals.
    void countRow(int row);
    // The rows that enter the totals: at most one per month.
    QVector<SummaryRow> countedRows() const;
    SummaryTotals totals() const;

    // Works out the tax of every counted row by the settings of its year;
    // countRow works it out again.
    void setTaxSettings(const TaxSettingsFile &settings);
    // What the counted rows of `year` give its tax.
    TaxYearInput taxInput(int year) const;
    // For each year of the rows whose counted rows lack a tax, why.
    QList<YearTaxNote> taxNotes() const;

    // Prices every month again with the leave settings of its year, and then
    // its tax; a row without its record keeps its pay.
    void setPaySettings(const PaySettingsOfYear &settings);
    void setPaySettings(const PaySettingsFile &settings);
    // The annual leave of each year of the rows whose settings can be used,
    // by year; the default entitlement when no settings were given.
    QList<YearAnnualLeave> annualLeave() const;
    // The years of the rows whose leave settings cannot be used, and why.
    QList<YearPayNote> payNotes() const { return m_payNotes; }

private:
    void computeTax();

    QVector<SummaryRow> m_rows;
    QVector<PricedFile> m_unreadable;
    std::optional<TaxSettingsFile> m_taxSettings;
    PaySettingsOfYear m_paySettings;
    QList<YearPayNote> m_payNotes;
};

// The columns of the year table and of its exports, in order. In an export
// Year and Month are whole numbers, File the path as found (or relative to a
// folder, SummaryExport), then the window's texts: base pay, hours and pay of
// each kind, then bonuses and deductions (each kind added up, two decimals)
// and the total; Counted says whether the row enters the totals; then the
// month's income tax and take-home pay (two decimals, empty when the row has
// no tax); then the overtime base the rates came from, the leave hours of
// each kind ("0" where none) and the leave deduction (two decimals, negative
// like the deductions, "0.00" without one); then the employer's slip, gross,
// overtime, tax and net (two decimals, empty where not entered), and the net
// pay's difference, slip − take-home (empty where either is missing); last
// the first and last day of the month's pay period, ISO dates.
enum class SummaryColumn
{
    Year,
    Month,
    File,
    Base,
    SingleHours,
    DoubleHours,
    TripleHours,
    SinglePay,
    DoublePay,
    TriplePay,
    Bonuses,
    Deductions,
    Total,
    Counted,
    Tax,
    Net,
    OvertimeBase,
    PersonalLeaveHours,
    SickLeaveHours,
    TimeOffHours,
    AnnualLeaveHours,
    LeaveDeduction,
    SlipGross,
    SlipOvertime,
    SlipTax,
    SlipNet,
    NetDifference,
    PeriodStart,
    PeriodEnd
};
constexpr int summaryColumnCount = 29;

// Whether the totals row adds up `column`: the amounts and hours, not the
// month, the file, the Counted mark or the overtime base.
bool isSummedColumn(int column);
// Whether `column` holds an amount of money: the hours, the year, the month,
// the file and the Counted mark do not.
bool isAmountColumn(int column);

// The header of salary-record's CSV: "year,month,file,base,single_hours,
// double_hours,triple_hours,single_pay,double_pay,triple_pay,bonuses,
// deductions,total,counted,tax,net,overtime_base,personal_leave_hours,
// sick_leave_hours,time_off_hours,annual_leave_hours,leave_deduction,
// slip_gross,slip_overtime,slip_tax,slip_net,net_difference,period_start,
// period_end" as twenty-nine names.
const QStringList &summaryColumnNames();

// How an export looks. The command writes the column names, the paths as
// found, Counted as 1 or 0, no byte order mark and no totals row; the dialog
// gives its own column titles and words for Counted, names the files from its
// data folder, and adds a byte order mark (so spreadsheet programs read the
// CSV as UTF-8) and a totals row with its label.
struct SummaryExport
{
    QStringList header = summaryColumnNames(); // summaryColumnCount titles
    bool byteOrderMark = false;                // CSV only
    std::optional<QString> totalsLabel;        // a totals row, with this label
    QString countedText = QStringLiteral("1"); // Counted of a row in the totals
    QString uncountedText = QStringLiteral("0");
    // When set, each file is named by its path from this folder.
    QString filesRelativeTo;
    // The columns the export leaves out; the others keep their order.
    QList<SummaryColumn> leftOut;
};

// The texts of a row, one per column (left-out columns included).
QStringList summaryRowTexts(const SummaryRow &row, const SummaryExport &format = {});
// The totals as a row: `label` in the Year column, Month, File, Counted and
// the overtime base empty.
QStringList summaryTotalsTexts(const SummaryTotals &totals, const QString &label);

#endif // YEARSUMMARY_H
