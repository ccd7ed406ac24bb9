#include "incometax.h"

#include "numbertext.h"
#include "twolanguages.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

constexpr Cents yuan = 100;

// A bracket of a progressive table: up to `upTo` (inclusive; the last row
// has none) the rate in percent and the quick deduction.
struct Bracket
{
    Cents upTo;
    int percent;
    Cents quickDeduction;
};
constexpr Cents noLimit = std::numeric_limits<Cents>::max();
using Table = std::array<Bracket, 7>;

// A table and the first year it applies to; a later row replaces it from its
// year on, so that a change of the law is one new row.
struct YearlyTable
{
    int firstYear;
    Table brackets;
};

// The yearly table of wage income, applied to the cumulative taxable income:
// Individual Income Tax Law as amended on 31 August 2018, article 3 and the
// table of comprehensive income; the withholding table is annex 1 of State
// Taxation Administration announcement 2018 No. 61 (cumulative withholding
// from 1 January 2019).
const YearlyTable yearlyTables[] = {
    {2019,
     {{{36000 * yuan, 3, 0},
       {144000 * yuan, 10, 2520 * yuan},
       {300000 * yuan, 20, 16920 * yuan},
       {420000 * yuan, 25, 31920 * yuan},
       {660000 * yuan, 30, 52920 * yuan},
       {960000 * yuan, 35, 85920 * yuan},
       {noLimit, 45, 181920 * yuan}}}},
};

// The monthly table, applied to a one-off annual bonus divided by 12: Ministry
// of Finance and State Taxation Administration notice Cai Shui [2018] No. 164,
// article 1 (1) and its annex; the rule runs to the end of 2027 by their
// announcement 2023 No. 30.
const YearlyTable monthlyTables[] = {
    {2019,
     {{{3000 * yuan, 3, 0},
       {12000 * yuan, 10, 210 * yuan},
       {25000 * yuan, 20, 1410 * yuan},
       {35000 * yuan, 25, 2660 * yuan},
       {55000 * yuan, 30, 4410 * yuan},
       {80000 * yuan, 35, 7160 * yuan},
       {noLimit, 45, 15160 * yuan}}}},
};

// The basic deduction of a month, by year: 5,000 a month, Individual Income
// Tax Law as amended in 2018, article 6 (1); 60,000 for the year at once for
// low_income, announcement 2020 No. 19.
struct BasicDeduction
{
    int firstYear;
    Cents monthly;
    Cents lowIncomeYearly;
};
const BasicDeduction basicDeductions[] = {
    {2019, 5000 * yuan, 60000 * yuan},
};

template <typename Row, std::size_t N> const Row &rowOf(const Row (&rows)[N], int year)
{
    const Row *found = &rows[0];
    for (const Row &row : rows) {
        if (row.firstYear <= year)
            found = &row;
    }
    return *found;
}

// amount × percent / 100, to the cent, halves up (the amount is not negative).
Cents percentOf(Cents amount, int percent)
{
    return (amount * percent + 50) / 100;
}

// The row of `table` that `bracketAmount` falls in.
const Bracket &bracketOf(const Table &table, Cents bracketAmount)
{
    for (const Bracket &bracket : table) {
        if (bracketAmount <= bracket.upTo)
            return bracket;
    }
    return table.back();
}

Cents taxByBracket(const Bracket &bracket, Cents amount)
{
    return std::max<Cents>(0, percentOf(amount, bracket.percent) - bracket.quickDeduction);
}

// B / 12 against the monthly brackets, compared as B against 12 × bracket
// so that no division rounds.
const Bracket &annualBonusBracket(Cents bonus)
{
    const Table &table = rowOf(monthlyTables, annualBonusLastYear).brackets;
    for (const Bracket &bracket : table) {
        if (bracket.upTo == noLimit || bonus <= 12 * bracket.upTo)
            return bracket;
    }
    return table.back();
}

} // namespace

bool TaxSettings::operator==(const TaxSettings &other) const
{
    return startMonth == other.startMonth && firstRecordMonth == other.firstRecordMonth &&
           priorIncome == other.priorIncome && priorPretax == other.priorPretax &&
           priorTax == other.priorTax && firstIncome == other.firstIncome &&
           lowIncome == other.lowIncome && specialDeductions == other.specialDeductions &&
           otherDeductions == other.otherDeductions && pretax == other.pretax &&
           annualBonusMonth == other.annualBonusMonth;
}

std::optional<TaxMonthFigures> taxFiguresOf(const MonthPay &pay)
{
    bool read = true;
    const auto cents = [&read](const QString &text) {
        const std::optional<Cents> value = centsOf(text);
        read = read && value;
        return value.value_or(0);
    };
    TaxMonthFigures figures;
    figures.income = cents(pay.basePay);
    for (const QString &overtime : pay.pay)
        figures.income += cents(overtime);
    for (const QString &bonus : pay.bonusFields)
        figures.income += cents(bonus);
    // Leave unpaid is income not earned.
    figures.income += cents(pay.leaveDeduction);
    figures.otherBonus = cents(pay.bonusFields.back());
    for (std::size_t field = 0; field < figures.deductions.size(); ++field)
        figures.deductions.at(field) = std::abs(cents(pay.deductionFields.at(field)));
    figures.total = cents(pay.total);
    if (!read)
        return std::nullopt;
    return figures;
}

Cents cumulativeTax(int year, Cents taxable)
{
    return taxByBracket(bracketOf(rowOf(yearlyTables, year).brackets, taxable), taxable);
}

Cents annualBonusTax(Cents bonus)
{
    return taxByBracket(annualBonusBracket(bonus), bonus);
}

std::array<MonthTax, 12> yearTax(int year, const TaxSettings &settings, const TaxYearInput &months,
                                 int upToMonth)
{
    std::array<MonthTax, 12> taxes;
    for (int month = 1; month <= 12; ++month)
        taxes.at(std::size_t(month - 1)).problem = TaxProblem{TaxProblem::NoRecord, month};
    if (year < cumulativeMethodFirstYear) {
        for (MonthTax &tax : taxes)
            tax.problem = TaxProblem{TaxProblem::RulesBefore2019, 0};
        return taxes;
    }

    const BasicDeduction &basic = rowOf(basicDeductions, year);
    const bool bonusApart = settings.annualBonusMonth > 0 && year <= annualBonusLastYear;
    Cents income = settings.priorIncome;
    Cents pretax = settings.priorPretax;
    Cents withheld = settings.priorTax; // the wage tax of the earlier months
    std::optional<TaxProblem> blocked;
    for (int month = 1; month <= std::min(upToMonth, 12); ++month) {
        MonthTax &tax = taxes.at(std::size_t(month - 1));
        if (month < settings.startMonth) {
            tax.problem = TaxProblem{TaxProblem::BeforeEmployment, month};
            continue;
        }
        if (month < settings.firstRecordMonth) {
            tax.problem = TaxProblem{TaxProblem::BeforeFirstRecord, month};
            continue;
        }
        const TaxMonthInput &input = months.at(std::size_t(month - 1));
        if (!blocked && input.state != TaxMonthInput::Counted)
            blocked = TaxProblem{input.state == TaxMonthInput::Undecided ? TaxProblem::Undecided
                                                                         : TaxProblem::NoRecord,
                                 month};
        if (blocked) {
            tax.problem = blocked;
            continue;
        }
        const TaxMonthFigures &figures = input.figures;
        const bool bonusMonth = bonusApart && month == settings.annualBonusMonth;
        income += figures.income - (bonusMonth ? figures.otherBonus : 0);
        for (int field = 0; field < pretaxFieldCount; ++field) {
            if (settings.pretax.at(std::size_t(field)))
                pretax += figures.deductions.at(std::size_t(field));
        }

        const int employed = month - settings.startMonth + 1;
        TaxWorking &working = tax.working;
        working.income = income;
        working.basicDeduction =
            settings.lowIncome && year >= lowIncomeFirstYear       ? basic.lowIncomeYearly
            : settings.firstIncome && year >= firstIncomeFirstYear ? basic.monthly * month
                                                                   : basic.monthly * employed;
        working.specialDeductions = pretax;
        working.additionalDeductions =
            (settings.specialDeductions + settings.otherDeductions) * employed;
        working.taxable = std::max<Cents>(0, income - working.basicDeduction - pretax -
                                                 working.additionalDeductions);
        const Bracket &bracket = bracketOf(rowOf(yearlyTables, year).brackets, working.taxable);
        working.percent = bracket.percent;
        working.quickDeduction = bracket.quickDeduction;
        working.cumulativeTax = taxByBracket(bracket, working.taxable);
        working.withheldBefore = withheld;
        // Withholding never refunds: a month whose cumulative tax is below
        // what was withheld so far withholds nothing.
        tax.wageTax = std::max<Cents>(0, working.cumulativeTax - withheld);
        withheld += tax.wageTax;
        working.bonusApart = bonusMonth;
        if (bonusMonth) {
            const Bracket &bonusBracket = annualBonusBracket(figures.otherBonus);
            working.bonus = figures.otherBonus;
            working.bonusPercent = bonusBracket.percent;
            working.bonusQuickDeduction = bonusBracket.quickDeduction;
            tax.bonusTax = taxByBracket(bonusBracket, figures.otherBonus);
        }
        tax.tax = tax.wageTax + tax.bonusTax;
        tax.takeHome = figures.total - tax.tax;
        tax.problem.reset();
    }
    return taxes;
}

QStringList taxWorkingLines(const MonthTax &tax)
{
    if (!tax.computed())
        return {};
    const TaxWorking &working = tax.working;
    const auto line = [](const QString &name, Cents amount) {
        return name + u' ' + groupedCentsText(amount);
    };
    QStringList lines{
        line(QStringLiteral("累计收入"), working.income),
        line(QStringLiteral("累计减除费用"), working.basicDeduction),
        line(QStringLiteral("累计专项扣除"), working.specialDeductions),
        line(QStringLiteral("累计专项附加扣除及其他扣除"), working.additionalDeductions),
        line(QStringLiteral("累计应纳税所得额"), working.taxable),
        QStringLiteral("税率 %1 %").arg(working.percent),
        line(QStringLiteral("速算扣除数"), working.quickDeduction),
        line(QStringLiteral("累计应纳税额"), working.cumulativeTax),
        line(QStringLiteral("已预缴税额"), working.withheldBefore),
        line(QStringLiteral("本月应预缴"), tax.wageTax),
    };
    if (working.bonusApart) {
        lines << QStringLiteral("年终奖 %1 单独计税：税率 %2 %，速算扣除数 %3，应纳税额 %4")
                     .arg(groupedCentsText(working.bonus), QString::number(working.bonusPercent),
                          groupedCentsText(working.bonusQuickDeduction),
                          groupedCentsText(tax.bonusTax));
    }
    return lines;
}

namespace {

// What each problem says in the window and in salary-record: {year} is the
// year, {month} the month's number and {mm} the same in two digits.
struct TaxProblemMessage
{
    TaxProblem::Kind kind;
    TwoLanguages text;
};

constexpr TaxProblemMessage taxProblemMessages[] = {
    {TaxProblem::RulesBefore2019,
     {u"{year}年个税规则不同（2019年起才按累计预扣法），不计算",
      u"the tax of {year} is not computed: the cumulative withholding rules apply from 2019"}},
    {TaxProblem::BeforeEmployment,
     {u"{month}月在个税设置的开始月份之前，没有工资", u"{year}-{mm} is before start_month"}},
    {TaxProblem::BeforeFirstRecord,
     {u"{month}月在个税设置的首个记录月份之前，其个税计入此前已扣个税",
      u"{year}-{mm} is before first_record_month: its tax is in prior_tax"}},
    {TaxProblem::NoRecord,
     {u"个税未计算：{year}年{month}月没有记录文件",
      u"the tax of {year} is not computed from {year}-{mm} on: no record of that month"}},
    {TaxProblem::Undecided,
     {u"个税未计算：{year}年{month}月有多个记录文件，未选定计入哪一个",
      u"the tax of {year} is not computed from {year}-{mm} on: several files hold that month"}},
    {TaxProblem::SettingsInvalid,
     {u"个税未计算：{year}年的个税设置有误",
      u"the tax of {year} is not computed: its tax settings are not valid"}},
};

QString taxProblemIn(Language language, const TaxProblem &problem, int year)
{
    const auto message =
        std::find_if(std::begin(taxProblemMessages), std::end(taxProblemMessages),
                     [&problem](const TaxProblemMessage &row) { return row.kind == problem.kind; });
    if (message == std::end(taxProblemMessages))
        return QString();
    return filled(in(language, message->text),
                  {{u"year", QString::number(year)},
                   {u"month", QString::number(problem.month)},
                   {u"mm", QStringLiteral("%1").arg(problem.month, 2, 10, QLatin1Char('0'))}});
}

} // namespace

QString taxProblemText(const TaxProblem &problem, int year)
{
    return taxProblemIn(Language::Chinese, problem, year);
}

QString taxProblemEnglish(const TaxProblem &problem, int year)
{
    return taxProblemIn(Language::English, problem, year);
}
