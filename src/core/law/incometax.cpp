#include "incometax.h"

#include "numbertext.h"

#include <algorithm>
#include <cmath>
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

Cents taxByTable(const Table &table, Cents amount, Cents bracketAmount)
{
    for (const Bracket &bracket : table) {
        if (bracketAmount <= bracket.upTo)
            return std::max<Cents>(0, percentOf(amount, bracket.percent) - bracket.quickDeduction);
    }
    return 0;
}

} // namespace

// Read in place, without copies: the window reads a dozen texts at each
// keystroke.
std::optional<Cents> centsOf(const QString &text)
{
    const QStringView view = QStringView(text).trimmed();
    const bool negative = view.startsWith(u'-');
    Cents value = 0;
    int digits = 0;
    int decimals = -1; // digits after the point, -1 before it
    for (const QChar c : view.mid(negative ? 1 : 0)) {
        if (c == u'.' && decimals < 0 && digits > 0) {
            decimals = 0;
            continue;
        }
        if (c < u'0' || c > u'9' || ++digits > 15 || decimals == 2)
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (decimals >= 0)
            ++decimals;
    }
    if (digits == 0)
        return std::nullopt;
    for (int i = std::max(decimals, 0); i < 2; ++i)
        value *= 10;
    return negative ? -value : value;
}

QString centsText(Cents amount)
{
    // Exact: every amount of cents the program meets is far inside a
    // double's whole numbers, and the two decimals give back its cents.
    return fixedText(double(amount) / 100, 2);
}

// Written digit by digit from the whole cents: the window writes it at each
// keystroke, and no rounding is involved.
QString groupedCentsText(Cents amount)
{
    const bool negative = amount < 0;
    quint64 rest = negative ? quint64(-(amount + 1)) + 1 : quint64(amount);
    char digits[40];
    char *at = digits + sizeof digits;
    for (int place = 0; place < 2; ++place, rest /= 10)
        *--at = char('0' + rest % 10);
    *--at = '.';
    int written = 0;
    do {
        if (written > 0 && written % 3 == 0)
            *--at = ',';
        *--at = char('0' + rest % 10);
        rest /= 10;
        ++written;
    } while (rest > 0);
    if (negative)
        *--at = '-';
    return QString::fromLatin1(at, int(digits + sizeof digits - at));
}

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
    return taxByTable(rowOf(yearlyTables, year).brackets, taxable, taxable);
}

Cents annualBonusTax(Cents bonus)
{
    // B / 12 against the monthly brackets, compared as B against 12 × bracket
    // so that no division rounds.
    const Table &table = rowOf(monthlyTables, annualBonusLastYear).brackets;
    for (const Bracket &bracket : table) {
        if (bracket.upTo == noLimit || bonus <= 12 * bracket.upTo)
            return std::max<Cents>(0, percentOf(bonus, bracket.percent) - bracket.quickDeduction);
    }
    return 0;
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
        const Cents basicDeduction =
            settings.lowIncome && year >= lowIncomeFirstYear       ? basic.lowIncomeYearly
            : settings.firstIncome && year >= firstIncomeFirstYear ? basic.monthly * month
                                                                   : basic.monthly * employed;
        const Cents taxable = std::max<Cents>(
            0, income - basicDeduction - pretax -
                   (settings.specialDeductions + settings.otherDeductions) * employed);
        // Withholding never refunds: a month whose cumulative tax is below
        // what was withheld so far withholds nothing.
        tax.wageTax = std::max<Cents>(0, cumulativeTax(year, taxable) - withheld);
        withheld += tax.wageTax;
        tax.bonusTax = bonusMonth ? annualBonusTax(figures.otherBonus) : 0;
        tax.tax = tax.wageTax + tax.bonusTax;
        tax.takeHome = figures.total - tax.tax;
        tax.problem.reset();
    }
    return taxes;
}

QString taxProblemText(const TaxProblem &problem, int year)
{
    switch (problem.kind) {
    case TaxProblem::RulesBefore2019:
        return QStringLiteral("%1年个税规则不同（2019年起才按累计预扣法），不计算").arg(year);
    case TaxProblem::BeforeEmployment:
        return QStringLiteral("%1月在个税设置的开始月份之前，没有工资").arg(problem.month);
    case TaxProblem::BeforeFirstRecord:
        return QStringLiteral("%1月在个税设置的首个记录月份之前，其个税计入此前已扣个税")
            .arg(problem.month);
    case TaxProblem::NoRecord:
        return QStringLiteral("个税未计算：%1年%2月没有记录文件").arg(year).arg(problem.month);
    case TaxProblem::Undecided:
        return QStringLiteral("个税未计算：%1年%2月有多个记录文件，未选定计入哪一个")
            .arg(year)
            .arg(problem.month);
    case TaxProblem::SettingsInvalid:
        return QStringLiteral("个税未计算：%1年的个税设置有误").arg(year);
    }
    return QString();
}

QString taxProblemEnglish(const TaxProblem &problem, int year)
{
    switch (problem.kind) {
    case TaxProblem::RulesBefore2019:
        return QStringLiteral("the tax of %1 is not computed: the cumulative withholding "
                              "rules apply from 2019")
            .arg(year);
    case TaxProblem::BeforeEmployment:
        return QStringLiteral("%1-%2 is before start_month")
            .arg(year)
            .arg(problem.month, 2, 10, QLatin1Char('0'));
    case TaxProblem::BeforeFirstRecord:
        return QStringLiteral("%1-%2 is before first_record_month: its tax is in prior_tax")
            .arg(year)
            .arg(problem.month, 2, 10, QLatin1Char('0'));
    case TaxProblem::NoRecord:
        return QStringLiteral("the tax of %1 is not computed from %1-%2 on: no record of that "
                              "month")
            .arg(year)
            .arg(problem.month, 2, 10, QLatin1Char('0'));
    case TaxProblem::Undecided:
        return QStringLiteral("the tax of %1 is not computed from %1-%2 on: several files hold "
                              "that month")
            .arg(year)
            .arg(problem.month, 2, 10, QLatin1Char('0'));
    case TaxProblem::SettingsInvalid:
        return QStringLiteral("the tax of %1 is not computed: its tax settings are not valid")
            .arg(year);
    }
    return QString();
}
