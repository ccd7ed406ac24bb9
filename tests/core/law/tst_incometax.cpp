/*
 * Follows the monthly income tax from a month's record to the text on the screen. A table row
 * describes months as MonthSpec values; these become records, are priced and reduced to tax
 * figures, and yearTax works through the year with the settings given. Results are compared as
 * texts, so that one expected list can hold both taxes and the reasons for having none. The other
 * tests cover the settings text, which is parsed by year and rewritten in place, and the year
 * summary, where the choice between two files of a month decides which taxes appear. Amounts are
 * whole cents once they leave the record.
 */
#include "incometax.h"
#include "monthfields.h"
#include "taxsettings.h"
#include "yearsummary.h"

#include <QTemporaryDir>
#include <QtTest>

// The income tax withheld by the cumulative method, month by month, from
// months priced as the window shows them; and its settings file.

namespace {

// One month as the tax sees it: a record file's month, or its absence.
struct MonthSpec
{
    // The tables fill this struct by position, so the order of the fields is part of every row:
    // {1, 30000, 0, -1000, -4500, -500} is January with base 30,000, no other bonus, meal -1,000,
    // social -4,500 and other -500. Amounts are in yuan, and deductions are negative.
    int month;
    int base = 30000;
    int otherBonus = 0;
    double meal = 0;
    double social = -4500;
    double other = 0;
    // A month that is not Counted gets no figures, so its amounts do not matter; the tables write
    // zeros there.
    TaxMonthInput::State state = TaxMonthInput::Counted;
};

MonthRecord monthRecord(int year, const MonthSpec &spec)
{
    // The record is a plain list in which position gives the meaning: year, month, base, three
    // entries left at zero, other bonus, meal, social, other. Whole numbers go in as qint64 and
    // the last three as double. Hours and kinds stay empty, so the month's total comes from these
    // fields alone.
    const NumberList fields{qint64(year), qint64(spec.month), qint64(spec.base),       qint64(0),
                            qint64(0),    qint64(0),          qint64(spec.otherBonus), spec.meal,
                            spec.social,  spec.other};
    return MonthRecord({{fieldsKey, fields}, {hoursKey, {}}, {kindsKey, {}}});
}

TaxYearInput yearInput(int year, const QList<MonthSpec> &months)
{
    TaxYearInput input;
    for (const MonthSpec &spec : months) {
        // Months count from 1 and the array from 0. A month that no spec names keeps the state a
        // new TaxMonthInput has.
        TaxMonthInput &month = input.at(std::size_t(spec.month - 1));
        month.state = spec.state;
        // Goes through the same pricing a real file does, so the tax is tested on the totals the
        // program shows. Both results are unwrapped unchecked: a counted spec must be one that can
        // be priced.
        if (spec.state == TaxMonthInput::Counted)
            month.figures = taxFiguresOf(priceRecord(monthRecord(year, spec)).value()).value();
    }
    return input;
}

// Both ends are included, and each month has the default 30,000 and -4,500. A start after the end
// gives an empty list.
QList<MonthSpec> publishedMonths(int from, int to)
{
    QList<MonthSpec> months;
    for (int month = from; month <= to; ++month)
        months << MonthSpec{month};
    return months;
}

// A month's tax as a text: the tax, or the problem and its month.
QString taxText(const MonthTax &tax)
{
    if (!tax.problem)
        return centsText(tax.tax);
    // Indexed by the number of the problem's kind, so the texts must stand in the order of that
    // enum. A kind inserted in the middle needs its text at the same place, or the later ones are
    // misnamed.
    static const char *const kinds[] = {"before 2019", "before employment", "before first record",
                                        "no record",   "undecided",         "settings"};
    // The month is the one that causes the problem, not the one that was asked: March reads "no
    // record 2" when February is the gap.
    return QStringLiteral("%1 %2").arg(kinds[tax.problem->kind]).arg(tax.problem->month);
}

TaxSettings published()
{
    TaxSettings settings;
    // 2,000 yuan a month, held in cents. The other settings keep their defaults, under which
    // social insurance is the one charge taken off before tax.
    settings.specialDeductions = 2000 * 100;
    return settings;
}

} // namespace

// Lets the types travel through the QVariant-based columns of the test tables. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace, before its first
// use.
Q_DECLARE_METATYPE(MonthSpec)
Q_DECLARE_METATYPE(QList<MonthSpec>)
Q_DECLARE_METATYPE(TaxSettings)

class TestIncomeTax : public QObject
{
    Q_OBJECT

private slots:
    void cumulativeWithholding_data();
    void cumulativeWithholding();
    void takeHomeIsTotalLessTax();
    void taxWorking_data();
    void taxWorking();
    void annualBonusAlone_data();
    void annualBonusAlone();
    void roundingHalvesUp();
    void amountTexts_data();
    void amountTexts();
    void settingsFile_data();
    void settingsFile();
    void settingsWrittenAndReadBack();
    void notASettingsFile_data();
    void notASettingsFile();
    void sectionRewritten_data();
    void sectionRewritten();
    void summaryRowsCarryTheTax();
};

void TestIncomeTax::cumulativeWithholding_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<TaxSettings>("settings");
    QTest::addColumn<QList<MonthSpec>>("months");
    QTest::addColumn<QStringList>("taxes"); // from January on

    const TaxSettings example = published();
    // January: 30,000 - 5,000 - 4,500 - 2,000 = 18,500, at 3 % 555. February: 37,000 in all passes
    // 36,000, so 10 % less 2,520 gives 1,180, of which 555 is already withheld, leaving 625.
    // March: 55,500 gives 3,030, less 1,180 is 1,850.
    QTest::newRow("published example: 30,000 a month, 4,500 social insurance, 2,000 special")
        << 2025 << example << publishedMonths(1, 3) << QStringList{"555.00", "625.00", "1850.00"};

    TaxSettings prior = example;
    prior.firstRecordMonth = 3;
    // The sums of two such months: 2 x 30,000 of income, 2 x 4,500 of social insurance and 555 +
    // 625 of tax. The 5,000 and the 2,000 a month are not entered, since they still run from the
    // start month.
    prior.priorIncome = 60000 * 100;
    prior.priorPretax = 9000 * 100;
    prior.priorTax = 1180 * 100;
    QTest::newRow("January and February as prior sums: March unchanged")
        << 2025 << prior << publishedMonths(3, 3)
        << QStringList{"before first record 1", "before first record 2", "1850.00"};

    // With the start in July, July is the first month for every monthly deduction, so the figures
    // of January to March return. Months before it report themselves and hold nothing back.
    TaxSettings july = example;
    july.startMonth = 7;
    july.firstRecordMonth = 7;
    QTest::newRow("a start in July counts months from July")
        << 2025 << july << publishedMonths(7, 9)
        << QStringList{"before employment 1",
                       "before employment 2",
                       "before employment 3",
                       "before employment 4",
                       "before employment 5",
                       "before employment 6",
                       "555.00",
                       "625.00",
                       "1850.00"};

    // The 5,000 now counts from January while the 2,000 still counts from July. July deducts
    // 35,000 and owes nothing; August has 60,000 - 40,000 - 9,000 - 4,000 = 7,000, at 3 % 210;
    // September has 25,500, at 3 % 765, less 210 is 555.
    TaxSettings firstIncome = july;
    firstIncome.firstIncome = true;
    QTest::newRow("first income of the year deducts 5,000 from January on")
        << 2025 << firstIncome << publishedMonths(7, 9)
        << QStringList{"before employment 1",
                       "before employment 2",
                       "before employment 3",
                       "before employment 4",
                       "before employment 5",
                       "before employment 6",
                       "0.00",
                       "210.00",
                       "555.00"};

    // The whole 60,000 is deducted from January on, so tax starts in March: 90,000 - 60,000 -
    // 13,500 - 6,000 = 10,500, at 3 % 315.
    TaxSettings lowIncome = example;
    lowIncome.lowIncome = true;
    QTest::newRow("low income last year deducts 60,000 at once")
        << 2025 << lowIncome << publishedMonths(1, 3) << QStringList{"0.00", "0.00", "315.00"};
    // The flag is still set in these settings; the year decides that it has no effect, so the
    // taxes equal those of the published example.
    QTest::newRow("low income before 2021 is the ordinary deduction")
        << 2020 << lowIncome << publishedMonths(1, 3) << QStringList{"555.00", "625.00", "1850.00"};

    // One month with all three charges. With none of them pretax the base is 30,000 - 5,000 -
    // 2,000 = 23,000 and the tax 690; each charge made pretax lowers that by 3 % of itself, such
    // as 30 for the meal's 1,000.
    const QList<MonthSpec> charges{{1, 30000, 0, -1000, -4500, -500}};
    const struct
    {
        const char *name;
        // The order is meal, social, other, the same as in TaxSettings, to which the array is
        // assigned whole.
        std::array<bool, 3> pretax;
        const char *tax;
    } choices[] = {
        {"pretax meal", {true, false, false}, "660.00"},
        {"pretax social", {false, true, false}, "555.00"},
        {"pretax other", {false, false, true}, "675.00"},
        {"pretax meal, social and other", {true, true, true}, "510.00"},
        {"pretax none", {false, false, false}, "690.00"},
    };
    for (const auto &choice : choices) {
        TaxSettings settings = example;
        settings.pretax = choice.pretax;
        QTest::newRow(choice.name) << 2025 << settings << charges << QStringList{choice.tax};
    }

    // March is counted and priced, but its tax rests on the sums up to February. It therefore
    // gives the problem of February and not a figure that leaves a month out.
    QTest::newRow("a month without a record stops the months after it")
        << 2025 << example
        << QList<MonthSpec>{{1}, {2, 0, 0, 0, 0, 0, TaxMonthInput::NoRecord}, {3}}
        << QStringList{"555.00", "no record 2", "no record 2"};
    QTest::newRow("two files of a month and none chosen stop the months after it")
        << 2025 << example
        << QList<MonthSpec>{{1}, {2, 0, 0, 0, 0, 0, TaxMonthInput::Undecided}, {3}}
        << QStringList{"555.00", "undecided 2", "undecided 2"};
    // February brings the year to 12,500 taxable and 375 due, below the 555 already withheld, so
    // it takes 0 and not -180. March then has 31,000 taxable and 930 due, and 930 - 555 = 375: the
    // amount withheld stayed at 555.
    QTest::newRow("withholding does not refund")
        << 2025 << example << QList<MonthSpec>{{1}, {2, 1000, 0, 0, 0}, {3}}
        << QStringList{"555.00", "0.00", "375.00"};

    // In the chosen month 其他奖 is taken out of wages and taxed by itself: 36,000 at 3 % is 1,080,
    // plus January's 555. February is unchanged, because the bonus never enters the cumulative
    // sums.
    TaxSettings bonus = example;
    bonus.annualBonusMonth = 1;
    QTest::newRow("annual bonus of 36,000 taxed apart")
        << 2025 << bonus << QList<MonthSpec>{{1, 30000, 36000}, {2}}
        << QStringList{"1635.00", "625.00"};
    // One yuan more puts the entire bonus in the 10 % band: 3,600.10 - 210 = 3,390.10, plus 555.
    // The pair of rows fixes which side of the limit 36,000 belongs to.
    QTest::newRow("annual bonus of 36,001 taxed apart")
        << 2025 << bonus << QList<MonthSpec>{{1, 30000, 36001}, {2}}
        << QStringList{"3945.10", "625.00"};
    // The same money as wages joins the cumulative base: 66,000 - 11,500 = 54,500, and 10 % less
    // 2,520 is 2,930.
    QTest::newRow("其他奖 without an annual bonus month is wages")
        << 2025 << example << QList<MonthSpec>{{1, 30000, 36000}} << QStringList{"2930.00"};

    // The year as a whole is refused, so the problem names month 0 and no real month.
    QTest::newRow("2018: the rules were different")
        << 2018 << example << publishedMonths(1, 2)
        << QStringList{"before 2019 0", "before 2019 0"};
}

void TestIncomeTax::cumulativeWithholding()
{
    QFETCH(int, year);
    QFETCH(TaxSettings, settings);
    QFETCH(QList<MonthSpec>, months);
    QFETCH(QStringList, taxes);

    const auto computed = yearTax(year, settings, yearInput(year, months));
    QStringList texts;
    // Compares as many months as the row expects, counted from January. Months past the end of the
    // list are not looked at.
    for (int month = 1; month <= taxes.size(); ++month)
        texts << taxText(computed.at(std::size_t(month - 1)));
    QCOMPARE(texts, taxes);
}

// The shown month's take-home is its total less its tax, the total as shown.
void TestIncomeTax::takeHomeIsTotalLessTax()
{
    const auto taxes = yearTax(2025, published(), yearInput(2025, publishedMonths(1, 3)));
    // 30,000 - 4,500 gives a total of 25,500; less 555 that is 24,945, and in March less 1,850 it
    // is 23,650.
    QCOMPARE(centsText(taxes[0].takeHome), QString("24945.00"));
    QCOMPARE(centsText(taxes[2].takeHome), QString("23650.00"));
    QCOMPARE(groupedCentsText(taxes[0].takeHome), QString("24,945.00"));
    // The grouped text keeps a zero before the point and two decimals, and the sign goes before
    // the first group. The last value, beyond 32 bits, makes sure nothing on the way narrows the
    // cents.
    QCOMPARE(groupedCentsText(5), QString("0.05"));
    QCOMPARE(groupedCentsText(-99999), QString("-999.99"));
    QCOMPARE(groupedCentsText(100000), QString("1,000.00"));
    QCOMPARE(groupedCentsText(-123456789012), QString("-1,234,567,890.12"));
}

// The working as an employer's withholding report gives it, for the month
// asked of each row.
void TestIncomeTax::taxWorking_data()
{
    QTest::addColumn<TaxSettings>("settings");
    QTest::addColumn<QList<MonthSpec>>("months");
    QTest::addColumn<QStringList>("lines"); // of the last month of `months`

    const TaxSettings example = published();
    // The sums of three months, in the order the lines are shown. 55,500 at 10 % less 2,520 is
    // 3,030, and less the 1,180 of the first two months it leaves 1,850.
    const QStringList march{"累计收入 90,000.00",         "累计减除费用 15,000.00",
                            "累计专项扣除 13,500.00",     "累计专项附加扣除及其他扣除 6,000.00",
                            "累计应纳税所得额 55,500.00", "税率 10 %",
                            "速算扣除数 2,520.00",        "累计应纳税额 3,030.00",
                            "已预缴税额 1,180.00",        "本月应预缴 1,850.00"};
    QTest::newRow("published example, March") << example << publishedMonths(1, 3) << march;

    // Expects the very lines of the example: sums typed in for the months before the first record
    // must not be told apart from months read from files.
    TaxSettings prior = example;
    prior.firstRecordMonth = 3;
    prior.priorIncome = 60000 * 100;
    prior.priorPretax = 9000 * 100;
    prior.priorTax = 1180 * 100;
    QTest::newRow("January and February as prior sums") << prior << publishedMonths(3, 3) << march;

    // The lines still show 375 due against 555 withheld, so the reader can see why the last one is
    // 0.00.
    QTest::newRow("a month below what was withheld withholds nothing")
        << example << QList<MonthSpec>{{1}, {2, 1000, 0, 0, 0}}
        << QStringList{"累计收入 31,000.00",
                       "累计减除费用 10,000.00",
                       "累计专项扣除 4,500.00",
                       "累计专项附加扣除及其他扣除 4,000.00",
                       "累计应纳税所得额 12,500.00",
                       "税率 3 %",
                       "速算扣除数 0.00",
                       "累计应纳税额 375.00",
                       "已预缴税额 555.00",
                       "本月应预缴 0.00"};

    // The wage lines leave the bonus out, with an income of 30,000 and not 66,001. The bonus gets
    // one line with its own rate, and the month's tax is the sum of both, 3,945.10.
    TaxSettings bonus = example;
    bonus.annualBonusMonth = 1;
    QTest::newRow("annual bonus taxed on its own line")
        << bonus << QList<MonthSpec>{{1, 30000, 36001}}
        << QStringList{
               "累计收入 30,000.00",
               "累计减除费用 5,000.00",
               "累计专项扣除 4,500.00",
               "累计专项附加扣除及其他扣除 2,000.00",
               "累计应纳税所得额 18,500.00",
               "税率 3 %",
               "速算扣除数 0.00",
               "累计应纳税额 555.00",
               "已预缴税额 0.00",
               "本月应预缴 555.00",
               "年终奖 36,001.00 单独计税：税率 10 %，速算扣除数 210.00，应纳税额 3,390.10"};

    // A month with a problem gives an empty list, not a set of lines filled with zeros.
    QTest::newRow("no working without a tax")
        << example << QList<MonthSpec>{{1, 0, 0, 0, 0, 0, TaxMonthInput::NoRecord}}
        << QStringList();
}

void TestIncomeTax::taxWorking()
{
    QFETCH(TaxSettings, settings);
    QFETCH(QList<MonthSpec>, months);
    QFETCH(QStringList, lines);

    const auto taxes = yearTax(2025, settings, yearInput(2025, months));
    // Asks for the last listed month, so a row needs at least one month and must list them in
    // order.
    QCOMPARE(taxWorkingLines(taxes.at(std::size_t(months.last().month - 1))), lines);
}

void TestIncomeTax::annualBonusAlone_data()
{
    QTest::addColumn<QString>("bonus");
    QTest::addColumn<QString>("tax");
    // The rate is chosen by the size of the bonus and applies to all of it, less one fixed amount.
    // That amount is the monthly one, 210 where the cumulative table takes 2,520, so the tax jumps
    // at each limit: from 14,190 to 27,390 for a single cent above 144,000.
    QTest::newRow("36,000 is 3 %") << "36000"
                                   << "1080.00";
    QTest::newRow("36,001 is 10 % less 210") << "36001"
                                             << "3390.10";
    QTest::newRow("nothing") << "0"
                             << "0.00";
    QTest::newRow("144,000 is the top of 10 %") << "144000"
                                                << "14190.00";
    QTest::newRow("a cent more is 20 % less 1,410") << "144000.01"
                                                    << "27390.00";
    QTest::newRow("above 960,000 is 45 % less 15,160") << "1000000"
                                                       << "434840.00";
}

void TestIncomeTax::annualBonusAlone()
{
    QFETCH(QString, bonus);
    QFETCH(QString, tax);
    QCOMPARE(centsText(annualBonusTax(centsOf(bonus).value())), tax);
}

// 1.50 of taxable income at 3 % is 4.5 cents: halves go up, not to the even cent.
void TestIncomeTax::roundingHalvesUp()
{
    // The argument is in cents, so 150 is 1.50 yuan.
    QCOMPARE(cumulativeTax(2025, 150), Cents(5));
    QCOMPARE(cumulativeTax(2025, 36000 * 100), Cents(1080 * 100));
    // One cent over the limit: 3,600.001 - 2,520 = 1,080.001, which rounds to the same 1,080.00.
    // The cumulative table has no jump at its limits, unlike the bonus taxed alone.
    QCOMPARE(cumulativeTax(2025, 36000 * 100 + 1), Cents(1080 * 100));
    // The top band: 45 % of 1,000,000 is 450,000, less 181,920.
    QCOMPARE(cumulativeTax(2025, 1000000 * 100), Cents(268080 * 100));
}

void TestIncomeTax::amountTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("cents"); // -1: no amount
    QTest::newRow("whole") << "1629" << qint64(162900);
    QTest::newRow("two decimals") << "-455.80" << qint64(-45580);
    QTest::newRow("one decimal") << "1234.5" << qint64(123450);
    // In cents this needs more than 32 bits, so a reader that passed through int would fail here.
    QTest::newRow("largest deduction") << "-9999999999.00" << qint64(-999999999900);
    // A third decimal is refused and not rounded, because the amount would no longer be the one
    // that was typed.
    QTest::newRow("three decimals") << "1.005" << qint64(-1);
    QTest::newRow("letters") << "12a" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("point alone") << "." << qint64(-1);
}

void TestIncomeTax::amountTexts()
{
    QFETCH(QString, text);
    QFETCH(qint64, cents);
    const auto read = centsOf(text);
    QCOMPARE(read.value_or(-1), cents);
}

void TestIncomeTax::settingsFile_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("year");
    QTest::addColumn<TaxSettings>("settings");
    QTest::addColumn<QStringList>("problems"); // key=value of each

    const TaxSettings defaults;
    // A section for another year neither lends its values nor counts as a problem.
    QTest::newRow("no section: the defaults")
        << QByteArray("[2024]\nstart_month=3\n") << 2025 << defaults << QStringList();
    // first_record_month is absent and takes the value of start_month, not the default 1. The text
    // also tries a comment, spaces around the equals sign, a CRLF line end, a list with a space,
    // and 1500.5 yuan, which is 150050 cents.
    TaxSettings partial;
    partial.startMonth = 4;
    partial.firstRecordMonth = 4;
    partial.specialDeductions = 150050;
    partial.pretax = {true, true, false};
    QTest::newRow("partial section: first_record_month follows start_month")
        << QByteArray("; mine\n[2025]\nstart_month = 4\nspecial_deductions=1500.5\r\n"
                      "pretax=meal, social\n")
        << 2025 << partial << QStringList();
    // An empty pretax= is a choice, none of the three, and differs from leaving the key out. The
    // section of 2026 has a value that cannot be read, and it must not be reported when 2025 is
    // asked.
    TaxSettings full;
    full.startMonth = 2;
    full.firstRecordMonth = 10;
    full.priorIncome = 24000000;
    full.priorPretax = 3600000;
    full.priorTax = 123456;
    full.firstIncome = true;
    full.specialDeductions = 0;
    full.otherDeductions = 10000;
    full.pretax = {false, false, false};
    full.annualBonusMonth = 12;
    QTest::newRow("every key")
        << QByteArray("[2025]\nstart_month=2\nfirst_record_month=10\nprior_income=240000\n"
                      "prior_pretax=36000\nprior_tax=1234.56\nfirst_income=true\n"
                      "low_income=false\nspecial_deductions=0\nother_deductions=100\npretax=\n"
                      "annual_bonus_month=12\n[2026]\nstart_month=x\n")
        << 2025 << full << QStringList();

    // Each bad key keeps its default and is reported by itself, in the order of the file. The last
    // one is a key that does not exist, one letter short of a real one; it is named so that a
    // typing slip does not pass unseen.
    QTest::newRow("bad values are named by key")
        << QByteArray("[2025]\nspecial_deductions=abc\npretax=food\nstart_month=13\n"
                      "first_income=yes\nprior_tax=-5\nspecial_deduction=1000\n")
        << 2025 << defaults
        << QStringList{"special_deductions=abc", "pretax=food",  "start_month=13",
                       "first_income=yes",       "prior_tax=-5", "special_deduction=1000"};
    // Each value is valid alone but the pair is not. Unlike an unreadable value, it is reported
    // and yet stays in the settings.
    QTest::newRow("first_record_month before start_month")
        << QByteArray("[2025]\nstart_month=5\nfirst_record_month=2\n") << 2025 <<
        [] {
            TaxSettings s;
            s.startMonth = 5;
            s.firstRecordMonth = 2;
            return s;
        }()
        << QStringList{"first_record_month=2"};
    // Reported because the rule does not apply to 2020, but the value is kept, so the settings
    // still show what the file says.
    QTest::newRow("low_income before 2021") << QByteArray("[2020]\nlow_income=true\n") << 2020 <<
        [] {
            TaxSettings s;
            s.lowIncome = true;
            return s;
        }() << QStringList{"low_income=true"};
    // The first value counts, and the problem names the repeated one. start_month=2 also moves
    // first_record_month, as in any section without that key.
    QTest::newRow("a key given twice in the section")
        << QByteArray("[2025]\nspecial_deductions=1000\nstart_month=2\nspecial_deductions=0\n")
        << 2025 <<
        [] {
            TaxSettings s;
            s.specialDeductions = 100000;
            s.startMonth = 2;
            s.firstRecordMonth = 2;
            return s;
        }()
        << QStringList{"special_deductions=0"};
    // All sections of a year are read as one, so the key in the second counts as a repeat. The
    // same key under 2024 does not.
    QTest::newRow("a key given again in a second section of the year")
        << QByteArray("[2025]\npretax=meal\n[2024]\npretax=meal\n[2025]\npretax=other\n") << 2025 <<
        [] {
            TaxSettings s;
            s.pretax = {true, false, false};
            return s;
        }()
        << QStringList{"pretax=other"};
    QTest::newRow("a byte order mark and a key above a comment are text")
        << QByteArray("\xEF\xBB\xBF; mine\n[2025]\nother_deductions=1\n") << 2025 <<
        [] {
            TaxSettings s;
            s.otherDeductions = 100;
            return s;
        }()
        << QStringList();
    // As with low_income, a rule that does not reach the year is reported while the value is kept.
    QTest::newRow("the annual bonus rule ends with 2027")
        << QByteArray("[2028]\nannual_bonus_month=12\n") << 2028 <<
        [] {
            TaxSettings s;
            s.annualBonusMonth = 12;
            return s;
        }()
        << QStringList{"annual_bonus_month=12"};
}

void TestIncomeTax::settingsFile()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, year);
    QFETCH(TaxSettings, settings);
    QFETCH(QStringList, problems);

    const YearTaxSettings read = taxSettingsOfYear(ini, year);
    QStringList found;
    for (const TaxSettingProblem &problem : read.problems) {
        found << problem.key + '=' + problem.value;
        // Both wordings must contain the key, since that is how the user finds the line to
        // correct.
        QVERIFY(taxSettingProblemText(problem).contains(problem.key));
        QVERIFY(taxSettingProblemEnglish(problem).contains(problem.key));
    }
    QCOMPARE(found, problems);
    QVERIFY(read.settings == settings);
}

// A section written and read back gives the same settings; the other years
// and the user's comments stay; a missing file reads as the defaults.
void TestIncomeTax::settingsWrittenAndReadBack()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(taxSettingsFileName);
    // No file is a normal state: no problem is reported, and the settings are the defaults.
    QVERIFY(readTaxSettings(path, 2025).problems.isEmpty());
    QVERIFY(readTaxSettings(path, 2025).settings == TaxSettings());

    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The section of 2025 stands between two others and holds a line that is no setting, so the
    // write has to replace the middle of the file without touching either neighbour.
    file.write("# my settings\n[2024]\nstart_month=3\n\n[2025]\nspecial_deductions=1\n"
               "bogus\n[2026]\npretax=meal\n");
    file.close();
    TaxSettings settings;
    settings.startMonth = 2;
    settings.firstRecordMonth = 3;
    settings.priorIncome = 1234567;
    settings.lowIncome = true;
    settings.pretax = {true, false, true};
    settings.annualBonusMonth = 12;
    QString error;
    QVERIFY2(writeTaxSettings(path, 2025, settings, &error), qPrintable(error));

    const YearTaxSettings back = readTaxSettings(path, 2025);
    // The line "bogus" would be a problem if it were still read. The writer has turned it into a
    // comment, so the section it leaves can be used at once.
    QVERIFY(back.problems.isEmpty());
    QVERIFY(back.settings == settings);
    QCOMPARE(readTaxSettings(path, 2024).settings.startMonth, 3);
    // The parentheses around the array keep the preprocessor from taking its commas as further
    // arguments of the macro.
    QCOMPARE(readTaxSettings(path, 2026).settings.pretax,
             (std::array<bool, 3>{true, false, false}));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.startsWith("# my settings\n"));
    QVERIFY(text.contains("prior_income=12345.67\n"));
    QVERIFY(text.contains("pretax=meal,other\n"));
    QVERIFY(text.contains("\n# bogus\n"));
    // The section was rewritten where it stood, not added a second time at the end.
    QCOMPARE(text.count("[2025]"), 1);

    // A folder that cannot be written keeps the file as it was.
    QVERIFY(!writeTaxSettings(folder.filePath("missing/tax.ini"), 2025, settings, &error));
    // A failed write must also give the reason, which is the one thing the caller has to show.
    QVERIFY(!error.isEmpty());
}

// Needed for the column of kinds in the table below, and placed ahead of it for that reason.
Q_DECLARE_METATYPE(TaxSettingProblem::Kind)

void TestIncomeTax::notASettingsFile_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<TaxSettingProblem::Kind>("kind");
    QTest::addColumn<int>("line");

    QTest::newRow("binary bytes") << QByteArray(
                                         "[2025]\nspecial_deductions=0\n\x89PNG\r\n\x1a\n\0\0", 38)
                                  << TaxSettingProblem::NotText << 3;
    // A single 0xE9 followed by a line end is not UTF-8. It counts even inside a comment, because
    // the whole file has to be readable text.
    QTest::newRow("a comment that is not UTF-8")
        << QByteArray("[2025]\n# caf\xE9\nspecial_deductions=0\n") << TaxSettingProblem::NotText
        << 2;
    // Without a valid header it is uncertain which year the next key belongs to; read on, it would
    // land in 2024. The file is refused instead of guessed at.
    QTest::newRow("a header without its closing bracket")
        << QByteArray("[2024]\nspecial_deductions=1000\n[2025\nspecial_deductions=0\n")
        << TaxSettingProblem::BrokenSection << 3;
    QTest::newRow("a header without its opening bracket")
        << QByteArray("[2024]\nstart_month=1\n2025]\nspecial_deductions=0\n")
        << TaxSettingProblem::BrokenSection << 3;
    // Comments above the first section are allowed, keys are not. The comment still counts as a
    // line, so the number is 2.
    QTest::newRow("a key above every section")
        << QByteArray("# mine\nspecial_deductions=0\n[2025]\nstart_month=1\n")
        << TaxSettingProblem::OutsideSection << 2;
    QTest::newRow("a word above every section")
        << QByteArray("settings\n[2025]\n") << TaxSettingProblem::OutsideSection << 1;
}

// A file that is no settings file is no year's defaults: every year's tax is
// held back, the line is named, and the dialog's write leaves it untouched.
void TestIncomeTax::notASettingsFile()
{
    QFETCH(QByteArray, ini);
    QFETCH(TaxSettingProblem::Kind, kind);
    QFETCH(int, line);

    // Covers years with and without a section in these texts: the answer has to be the same for
    // each, since a broken file says nothing certain about any year.
    for (const int year : {2024, 2025, 2026}) {
        const YearTaxSettings read = taxSettingsOfYear(ini, year);
        // One problem stands for the file. Problems of single keys are not listed beside it.
        QCOMPARE(read.problems.size(), 1);
        const TaxSettingProblem &problem = read.problems.first();
        QCOMPARE(problem.kind, kind);
        QCOMPARE(problem.line, line);
        QVERIFY(isTaxFileProblem(problem));
        const QString number = QString::number(line);
        QVERIFY2(taxSettingProblemText(problem).contains(QStringLiteral("第") + number + "行"),
                 qPrintable(taxSettingProblemText(problem)));
        QVERIFY2(taxSettingProblemEnglish(problem).contains("line " + number),
                 qPrintable(taxSettingProblemEnglish(problem)));
    }

    QTemporaryDir folder;
    const QString path = folder.filePath(taxSettingsFileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini);
    file.close();
    QVERIFY(!TaxSettingsFile::read(path).year(2025).problems.isEmpty());
    QString error;
    // Writing would mean rearranging a file that could not be understood, so it is refused, with
    // the line named in the error.
    QVERIFY(!writeTaxSettings(path, 2025, TaxSettings(), &error));
    QVERIFY2(error.contains(QStringLiteral("第") + QString::number(line) + "行"),
             qPrintable(error));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compares the bytes, zero bytes and line ends included, with what was put there.
    QCOMPARE(file.readAll(), ini);
}

void TestIncomeTax::sectionRewritten_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QByteArray>("written");

    // The defaults, but special deductions of 1,000.
    const QByteArray keys = "start_month=1\nfirst_record_month=1\nprior_income=0\n"
                            "prior_pretax=0\nprior_tax=0\nfirst_income=false\nlow_income=false\n";
    // Kept apart from the other keys so that a row can place it where the user's file had it. Keys
    // already in the section are updated in their place, and the others follow in this fixed
    // order.
    const QByteArray special = "special_deductions=1000\n";
    const QByteArray rest = "other_deductions=0\npretax=social\nannual_bonus_month=0\n";
    QTest::newRow("no file") << QByteArray() << "[2025]\n" + keys + special + rest;
    // The added keys go to the end of the section but before the empty line, so the comment about
    // the next year stays next to its header.
    QTest::newRow("comments in the section stay where they are")
        << QByteArray("# mine\n[2025]\n; set in March\nspecial_deductions=0 \n\n"
                      "# the next year\n[2026]\nspecial_deductions=7\n")
        << "# mine\n[2025]\n; set in March\n" + special + keys + rest +
               "\n# the next year\n[2026]\nspecial_deductions=7\n";
    // Unknown lines are commented out, which keeps the text and lets the section be read without a
    // problem. The amount with a comma is replaced in its place, and its CRLF becomes a plain line
    // end.
    QTest::newRow("an unknown line is kept as a comment")
        << QByteArray("[2025]\nhousing_fund=300\nbogus\nspecial_deductions=2,000\r\n")
        << "[2025]\n# housing_fund=300\n# bogus\n" + special + keys + rest;
    // The first pretax line is updated and the later one dropped. The tail is spelled out here
    // because rest contains a pretax line, which in this case already stands at the top.
    QTest::newRow("a key given twice is written once")
        << QByteArray("[2025]\npretax=social\nspecial_deductions=0\npretax=meal\n")
        << "[2025]\npretax=social\n" + special + keys +
               "other_deductions=0\n"
               "annual_bonus_month=0\n";
    // Every key goes to the first section. The second loses its key but keeps its header and
    // comment.
    QTest::newRow("a second section of the year keeps its comments")
        << QByteArray("[2025]\nstart_month=1\n[2025]\n# again\nstart_month=2\n")
        << "[2025]\nstart_month=1\nfirst_record_month=1\nprior_income=0\nprior_pretax=0\n"
           "prior_tax=0\nfirst_income=false\nlow_income=false\n" +
               special + rest + "[2025]\n# again\n";
    // Lines that cannot be read in another year's section are left exactly as they are, not
    // commented out. The new section follows after one empty line.
    QTest::newRow("another year's section is kept as it is")
        << QByteArray("[2024]\nbogus\nstart_month=x\n")
        << "[2024]\nbogus\nstart_month=x\n\n[2025]\n" + keys + special + rest;
}

// The dialog's write changes the year's settings and nothing the user wrote
// around them; the section it writes is one the year can use.
void TestIncomeTax::sectionRewritten()
{
    QFETCH(QByteArray, ini);
    QFETCH(QByteArray, written);
    TaxSettings settings;
    settings.specialDeductions = 100000;
    const QByteArray text = withTaxSettings(ini, 2025, settings);
    QCOMPARE(text, written);
    const YearTaxSettings back = taxSettingsOfYear(text, 2025);
    QVERIFY(back.problems.isEmpty());
    // Settings equal to the expected ones are not enough: the year must have been read from a
    // section of its own.
    QVERIFY(back.sectionFound);
    QVERIFY(back.settings == settings);
}

// The year summary's counted rows take their tax from the counted rows of
// their year; two files of a month hold back the months after it until one
// is counted.
void TestIncomeTax::summaryRowsCarryTheTax()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(taxSettingsFileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[2025]\nspecial_deductions=2000\n");
    file.close();

    QVector<PricedFile> files;
    for (int month = 1; month <= 3; ++month)
        files << PricedFile{QString("%1.gbd").arg(month),
                            priceRecord(monthRecord(2025, MonthSpec{month})),
                            {},
                            std::nullopt};
    // A second file for February with a base of 1,000, added last. Counting the wrong one of the
    // two would change February's tax and every one after it.
    files << PricedFile{
        "2-copy.gbd", priceRecord(monthRecord(2025, MonthSpec{2, 1000})), {}, std::nullopt};
    YearSummary summary(files, 2025);
    summary.setTaxSettings(TaxSettingsFile::read(path));

    // Reads the summary by reference, so the same call gives the new text after countRow has
    // changed the choice.
    const auto taxOf = [&](int row) {
        return summaryRowTexts(summary.rows().at(row)).at(int(SummaryColumn::Tax));
    };
    // Fixes the order the row numbers below rely on: January is row 0, the copy row 1, the first
    // February file row 2 and March row 3.
    QCOMPARE(summary.rows().at(1).path, QString("2-copy.gbd"));
    QCOMPARE(taxOf(0), QString("555.00"));
    QCOMPARE(taxOf(3), QString());
    // March is held back by February, but there is one note for the cause and none for each month
    // affected.
    QCOMPARE(summary.taxNotes().size(), 1);
    QCOMPARE(summary.taxNotes().first().problem->kind, TaxProblem::Undecided);
    QCOMPARE(summary.taxNotes().first().problem->month, 2);

    // Chooses the February file with base 30,000. The taxes of February and March are worked out
    // again at once, and the copy left uncounted shows an empty tax.
    summary.countRow(2);
    QCOMPARE(taxOf(2), QString("625.00"));
    QCOMPARE(taxOf(1), QString());
    QCOMPARE(taxOf(3), QString("1850.00"));
    QCOMPARE(summaryRowTexts(summary.rows().at(3)).at(int(SummaryColumn::Net)),
             QString("23650.00"));
    QVERIFY(summary.taxNotes().isEmpty());
    const SummaryTotals totals = summary.totals();
    // 555 + 625 + 1,850 = 3,030, and the net is 3 x 25,500 - 3,030 = 73,470. The copy adds to
    // neither sum.
    QCOMPARE(totals.tax, QString("3030.00"));
    QCOMPARE(totals.net, QString("73470.00"));
}

QTEST_GUILESS_MAIN(TestIncomeTax)
#include "tst_incometax.moc"
