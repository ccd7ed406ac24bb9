#ifndef INCOMETAX_H
#define INCOMETAX_H

#include "money.h"
#include "recordpricing.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>

// The income tax an employer withholds from wages month by month, by the
// cumulative method in force since 2019, and the take-home pay it leaves.
// Money is counted in whole cents, so that every sum is exact and the only
// roundings are the law's own (to the cent, halves up).
//
// A month's tax depends on every earlier month of the year at the same
// employer: the caller gives the months of the year it has (each priced as
// the window shows it, recordpricing.h) and the year's settings, and gets the
// tax of each month, or why it cannot be worked out.

// The deduction fields of a month; the order of MonthField's deductions.
enum class PretaxField
{
    Meal,   // 伙食费
    Social, // 社保费
    Other   // 其他费
};
constexpr int pretaxFieldCount = 3;

// One year's settings, as tax.ini holds them (taxsettings.h).
struct TaxSettings
{
    int startMonth = 1;          // the first month of employment in the year
    int firstRecordMonth = 1;    // the first month with a record file, from startMonth on
    Cents priorIncome = 0;       // the income of startMonth .. firstRecordMonth-1
    Cents priorPretax = 0;       // their pre-tax deductions
    Cents priorTax = 0;          // the tax withheld from them
    bool firstIncome = false;    // no wages earlier in the year
    bool lowIncome = false;      // last year's wages here at most 60,000
    Cents specialDeductions = 0; // a month's special additional deductions
    Cents otherDeductions = 0;   // a month's other deductions
    std::array<bool, pretaxFieldCount> pretax{false, true, false};
    int annualBonusMonth = 0; // the month whose 其他奖 is a one-off annual bonus; 0 none

    bool operator==(const TaxSettings &other) const;
};

// The years from which the rules and the settings apply.
constexpr int cumulativeMethodFirstYear = 2019;
constexpr int firstIncomeFirstYear = 2020;
constexpr int lowIncomeFirstYear = 2021;
constexpr int annualBonusLastYear = 2027;

// The figures of a month that the tax takes, from what the window shows.
struct TaxMonthFigures
{
    Cents income =
        0; // base pay, the three overtime pays, the four bonuses, less the leave deduction
    Cents otherBonus = 0;                             // 其他奖, in income
    std::array<Cents, pretaxFieldCount> deductions{}; // without sign
    Cents total = 0;                                  // 计算结果
};
// The figures of a priced month; std::nullopt for texts that are no
// amounts, which no pricing gives.
std::optional<TaxMonthFigures> taxFiguresOf(const MonthPay &pay);

// What the year holds for one month.
struct TaxMonthInput
{
    enum State
    {
        NoRecord,  // no file of the month
        Undecided, // several files and none counted
        Counted
    } state = NoRecord;
    TaxMonthFigures figures; // when Counted
};
using TaxYearInput = std::array<TaxMonthInput, 12>;

// Why a month's tax is not worked out.
struct TaxProblem
{
    enum Kind
    {
        RulesBefore2019,   // the year is before the cumulative method
        BeforeEmployment,  // the month is before startMonth
        BeforeFirstRecord, // the month's tax is in priorTax
        NoRecord,          // `month` has no record
        Undecided,         // `month` has several files and none counts
        SettingsInvalid    // the year's settings cannot be used (taxsettings.h)
    } kind = NoRecord;
    int month = 0; // the month the problem is in
};

// How a month's tax was worked out, line by line as an employer's
// withholding report gives it: the year's cumulative figures up to and with
// the month, the yearly table's row they fall in, and the annual bonus taxed
// apart in its month.
struct TaxWorking
{
    Cents income = 0;               // 累计收入
    Cents basicDeduction = 0;       // 累计减除费用
    Cents specialDeductions = 0;    // 累计专项扣除 (the pre-tax deductions)
    Cents additionalDeductions = 0; // 累计专项附加扣除及其他扣除
    Cents taxable = 0;              // 累计应纳税所得额
    int percent = 0;                // 税率
    Cents quickDeduction = 0;       // 速算扣除数
    Cents cumulativeTax = 0;        // 累计应纳税额
    Cents withheldBefore = 0;       // 已预缴税额
    bool bonusApart = false;        // the month's 其他奖 is the annual bonus
    Cents bonus = 0;                // the annual bonus
    int bonusPercent = 0;           // its rate by the monthly table
    Cents bonusQuickDeduction = 0;  // and its quick deduction
};

// The tax of one month, or why there is none.
struct MonthTax
{
    std::optional<TaxProblem> problem;
    TaxWorking working; // when computed
    Cents wageTax = 0;  // the cumulative method's share of the month
    Cents bonusTax = 0; // the annual bonus's, in its month
    Cents tax = 0;      // the two together
    Cents takeHome = 0; // the total less the tax

    bool computed() const { return !problem; }
};

// The tax of each month 1 .. `upToMonth` of `year` (entry m-1 for month m);
// the later entries are left without a tax and say so as NoRecord of their
// own month. Months before the first counted one, or after one that has no
// counted record, say why.
std::array<MonthTax, 12> yearTax(int year, const TaxSettings &settings, const TaxYearInput &months,
                                 int upToMonth = 12);

// The tax of a one-off annual bonus, taxed alone by the monthly table.
Cents annualBonusTax(Cents bonus);
// The cumulative tax of a year's taxable income by the yearly table.
Cents cumulativeTax(int year, Cents taxable);

// The working of a computed month's tax, a line each as the window, its
// dialogs and the pay slip show it: "累计收入 90,000.00", … "税率 10 %", …
// "本月应预缴 1,850.00", and in the annual bonus's month
// "年终奖 36,000.00 单独计税：税率 3 %，速算扣除数 0，应纳税额 1,080.00".
QStringList taxWorkingLines(const MonthTax &tax);

// Short texts of a problem, for the window (Chinese) and salary-record (English).
QString taxProblemText(const TaxProblem &problem, int year);
QString taxProblemEnglish(const TaxProblem &problem, int year);

#endif // INCOMETAX_H
