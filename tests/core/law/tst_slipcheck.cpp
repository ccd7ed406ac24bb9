/*
 * Sets an employer's slip against a month priced by the program, and checks how a slip is stored.
 * Small builders make a July 2025 record, a slip and a tax result; priceRecord turns the record
 * into pay, and compareSlip takes the slip, that pay and an optional tax. The other tests read
 * slips from a record, write them with insertMonthExtras, or ask unsavedWork whether a slip counts
 * as a change. Pricing has to come first, since both the tax and the comparison are built on its
 * result.
 */
#include "employerslip.h"
#include "monthfields.h"
#include "recordcodec.h"
#include "recordpricing.h"
#include "slipcheck.h"

#include <QTest>
#include <cmath>
#include <limits>

// The employer's slip kept with a month and compared with the program's
// figures, without a window.
class TestSlipCheck : public QObject
{
    Q_OBJECT

private slots:
    void differences_data();
    void differences();
    void impliedBase_data();
    void impliedBase();
    void netLine_data();
    void netLine();
    void loadedFigures_data();
    void loadedFigures();
    void recordRoundTrip();
    void monthWithoutSlipKeepsItsKeys();
    void slipCountsAsWork();
};

Q_DECLARE_METATYPE(EmployerSlip)
Q_DECLARE_METATYPE(MonthRecord)
Q_DECLARE_METATYPE(NumberList)

namespace {

// A figure the slip does not give. It is not the same as 0, which is an entered figure.
constexpr std::optional<Cents> none;

// The order gross, overtime, tax, net must match SlipFigure, by which differences() picks both the
// line and the figure.
EmployerSlip slipOf(std::optional<Cents> gross, std::optional<Cents> overtime,
                    std::optional<Cents> tax, std::optional<Cents> net)
{
    EmployerSlip slip;
    slip.figures = {gross, overtime, tax, net};
    return slip;
}

// July 2025 at `base`, with `hours` on each of the first `days` working days
// and `rest` hours on the first Saturday.
MonthRecord month(int base, double hours, int days, double rest = 0)
{
    // Year, month and base salary lead the list and the other fields stay 0. The list can hold
    // integers and doubles, so the type of each number is spelled out.
    NumberList fields{qint64(2025), qint64(7), qint64(base), qint64(0), qint64(0),
                      qint64(0),    qint64(0), 0.0,          0.0,       0.0};
    NumberList dayHours;
    // Hours are filled from Tuesday the 1st without a look at weekdays, so `days` can be 4 at
    // most: the Saturday's hours below overwrite the 5th, and later days could fall on a weekend.
    for (int day = 1; day <= 31; ++day)
        dayHours << (day <= days ? hours : 0.0);
    dayHours[4] = rest; // the 5th is a Saturday
    return MonthRecord(
        {{fieldsKey, fields}, {hoursKey, dayHours}, {kindsKey, defaultDayKinds(2025, 7)}});
}

// A month's tax as the window has it: worked out, `tax` withheld.
MonthTax taxOf(const MonthPay &pay, Cents tax)
{
    // The tax is taken as given and set wholly as wage tax. Take-home pay follows from it: 434500
    // - 2000 = 432500 cents for the month used here.
    MonthTax monthTax;
    monthTax.tax = tax;
    monthTax.wageTax = tax;
    monthTax.takeHome = centsOf(pay.total).value() - tax;
    return monthTax;
}

// A missing amount becomes a dash, so that a row can tell it from 0.00.
QString cents(const std::optional<Cents> &amount)
{
    return amount ? centsText(*amount) : QStringLiteral("—");
}

} // namespace

// Base 4000 with 10 working-day hours: rate 34.48, pay 345, gross 4,345.00;
// the tax, when the window has one, is 20.00, so the net pay is 4,325.00.
void TestSlipCheck::differences_data()
{
    QTest::addColumn<EmployerSlip>("slip");
    QTest::addColumn<bool>("taxWorkedOut");
    QTest::addColumn<QStringList>("program");
    QTest::addColumn<QStringList>("differences");

    const QStringList program{"4345.00", "345.00", "20.00", "4325.00"};
    QTest::newRow("all equal") << slipOf(434500, 34500, 2000, 432500) << true << program
                               << QStringList{"0.00", "0.00", "0.00", "0.00"};
    // A difference is the slip less the program: 432499 - 432500 = -1 cent.
    QTest::newRow("net off by a cent") << slipOf(434500, 34500, 2000, 432499) << true << program
                                       << QStringList{"0.00", "0.00", "0.00", "-0.01"};
    // Overtime on a base of 3500 is 3500 / 174 × 1.5 × 10 = 301.72. That is 43.28 below the
    // program's 345.00, and gross and net fall short by the same sum while the tax agrees.
    QTest::newRow("overtime paid on a lower base")
        << slipOf(430172, 30172, 2000, 428172) << true << program
        << QStringList{"-43.28", "-43.28", "0.00", "-43.28"};
    // A figure not entered has no difference, though the program's side is still filled in. For
    // the net, 440000 - 432500 = 7500 cents.
    QTest::newRow("only the net entered") << slipOf(none, none, none, 440000) << true << program
                                          << QStringList{"—", "—", "—", "75.00"};
    QTest::newRow("no tax worked out: no tax or net to compare")
        << slipOf(434500, 34500, 2000, 432500) << false
        << QStringList{"4345.00", "345.00", "—", "—"} << QStringList{"0.00", "0.00", "—", "—"};
}

void TestSlipCheck::differences()
{
    QFETCH(EmployerSlip, slip);
    QFETCH(bool, taxWorkedOut);
    QFETCH(QStringList, program);
    QFETCH(QStringList, differences);

    // 34.48 × 10 gives 344.80, which is rounded to 345 yuan. The total is checked at once, so a
    // change in pricing shows up here and not as puzzling differences further down.
    const MonthPay pay = priceRecord(month(4000, 10, 1)).value();
    QCOMPARE(pay.total, QString("4345.00"));
    const MonthTax tax = taxOf(pay, 2000);
    // A null tax means that none was worked out; the tax and net lines then have no program
    // figure.
    const SlipComparison comparison = compareSlip(slip, pay, taxWorkedOut ? &tax : nullptr);
    QStringList programTexts;
    QStringList differenceTexts;
    for (int figure = 0; figure < slipFigureCount; ++figure) {
        const SlipLine &line = comparison.line(SlipFigure(figure));
        // The slip's own figure must come through unchanged even where the program has nothing to
        // set against it.
        QCOMPARE(line.slip, slip.figures.at(std::size_t(figure)));
        programTexts << cents(line.program);
        differenceTexts << cents(line.difference);
    }
    QCOMPARE(programTexts, program);
    QCOMPARE(differenceTexts, differences);
    // The record has no overtime base of its own, so the base salary counts as one.
    QCOMPARE(comparison.overtimeBase, 4000);
}

// overtime × 174 / (1.5 × single + 2 × double + 3 × triple), to the yuan.
void TestSlipCheck::impliedBase_data()
{
    QTest::addColumn<MonthRecord>("record");
    QTest::addColumn<Cents>("overtime");
    QTest::addColumn<qint64>("base"); // -1: none

    // Ten hours at 1.5 weigh 15: 301.72 × 174 / 15 = 3499.95, to the yuan 3500.
    QTest::newRow("10 working-day hours paid 301.72")
        << month(4000, 10, 1) << Cents(30172) << qint64(3500);
    // The program's own 345.00 gives 60030 / 15 = 4002 and not 4000, because the pay was rounded
    // up from 344.80. An implied base can therefore miss the real one by a few yuan.
    QTest::newRow("paid as the program prices them")
        << month(4000, 10, 1) << Cents(34500) << qint64(4002);
    // Six hours at 1.5 and eight at 2 weigh 25: 287.36 × 174 / 25 = 2000.03.
    QTest::newRow("working and rest-day hours")
        << month(3000, 2, 3, 8) << Cents(28736) << qint64(2000);
    // One Saturday hour weighs 2: 0.50 × 174 / 2 = 43.5, which becomes 44.
    QTest::newRow("half a yuan rounds up") << month(3000, 0, 0, 1) << Cents(50) << qint64(44);
    // The weight would be 0 and the division has no result, so there is no base, whatever was
    // paid.
    QTest::newRow("no hours: no base") << month(4000, 0, 0) << Cents(30172) << qint64(-1);
}

void TestSlipCheck::impliedBase()
{
    QFETCH(MonthRecord, record);
    QFETCH(Cents, overtime);
    QFETCH(qint64, base);

    const MonthPay pay = priceRecord(record).value();
    QCOMPARE(impliedOvertimeBase(overtime, pay).value_or(-1), base);
    // The comparison must carry the same base, and needs neither a tax nor the slip's other
    // figures for it.
    const SlipComparison comparison = compareSlip(slipOf(none, overtime, none, none), pay, nullptr);
    QCOMPARE(comparison.impliedOvertimeBase.value_or(-1), base);
}

void TestSlipCheck::netLine_data()
{
    QTest::addColumn<EmployerSlip>("slip");
    QTest::addColumn<bool>("taxWorkedOut");
    QTest::addColumn<QString>("line");

    QTest::newRow("net below the program's")
        << slipOf(none, none, none, 430000) << true << "工资条实发 4,300.00　差 -25.00";
    QTest::newRow("net equal") << slipOf(none, none, none, 432500) << true
                               << "工资条实发 4,325.00　差 0.00";
    QTest::newRow("no tax worked out: the slip alone")
        << slipOf(none, none, none, 432500) << false << "工资条实发 4,325.00";
    QTest::newRow("no net entered: nothing")
        << slipOf(434500, none, none, none) << true << QString();
}

void TestSlipCheck::netLine()
{
    QFETCH(EmployerSlip, slip);
    QFETCH(bool, taxWorkedOut);
    QFETCH(QString, line);

    const MonthPay pay = priceRecord(month(4000, 10, 1)).value();
    const MonthTax tax = taxOf(pay, 2000);
    QCOMPARE(slipNetText(compareSlip(slip, pay, taxWorkedOut ? &tax : nullptr)), line);
}

// What a file holds under 'paySlip', as the window takes it.
void TestSlipCheck::loadedFigures_data()
{
    QTest::addColumn<NumberList>("numbers");
    QTest::addColumn<EmployerSlip>("slip");

    // Figures are stored in yuan and loaded as cents, 9322.5 as 932250. The tax of 0.0 counts as
    // entered.
    QTest::newRow("four figures") << NumberList{9322.5, 301.72, 0.0, 9200.0}
                                  << slipOf(932250, 30172, 0, 920000);
    QTest::newRow("-1 is not entered")
        << NumberList{-1.0, -1.0, -1.0, 9200.0} << slipOf(none, none, none, 920000);
    QTest::newRow("whole numbers as integers")
        << NumberList{qint64(9200), qint64(-1)} << slipOf(920000, none, none, none);
    QTest::newRow("a short list leaves the rest out")
        << NumberList{100.0} << slipOf(10000, none, none, none);
    // 1e300 and infinity do not fit a whole number of cents and must be refused, not converted.
    // 1e9 is refused too, so the limit lies no higher than that.
    QTest::newRow("other negatives and the absurd are not entered")
        << NumberList{-0.5, 1e300, std::numeric_limits<double>::infinity(), 1e9}
        << slipOf(none, none, none, none);
    // 1.006 becomes 101 cents, while 0.005 becomes 0 and not 1. The fifth number is ignored, as a
    // slip has four figures.
    QTest::newRow("more than two decimals to the cent")
        << NumberList{0.005, 1.006, 2.0, 3.0, 4.0} << slipOf(0, 101, 200, 300);
}

void TestSlipCheck::loadedFigures()
{
    QFETCH(NumberList, numbers);
    QFETCH(EmployerSlip, slip);

    // The month's fields are left empty, as reading the slip does not depend on them.
    const MonthRecord record({{fieldsKey, {}}, {paySlipKey, numbers}});
    QCOMPARE(loadedEmployerSlip(record), slip);
}

// A slip entered is written after the month's other keys and reads back the
// same through the record file.
void TestSlipCheck::recordRoundTrip()
{
    MonthRecord record = month(4000, 10, 1);
    MonthLeave leave = noLeave(31);
    leave.hours[1] = 8.0;
    leave.kinds[1] = qint64(1);
    const EmployerSlip slip = slipOf(none, 30172, 0, 920000);
    // An overtime base and leave go in along with the slip, so that its place at the end is tested
    // against the other extras.
    insertMonthExtras(&record, 3500, leave, slip);
    QCOMPARE(record.entries().last().first, paySlipKey);
    // The gross not entered is written as -1.0 and the tax of nothing as 0.0, which keeps the two
    // apart in the file.
    QVERIFY(recordLiteral(record).endsWith("'paySlip': [-1.0, 301.72, 0.0, 9200.0]}"));

    const std::optional<MonthRecord> read = decodeRecordFile(encodeRecordFile(record).value());
    QVERIFY(read);
    QVERIFY(identicalRecords(*read, record));
    QCOMPARE(loadedEmployerSlip(*read), slip);
}

void TestSlipCheck::monthWithoutSlipKeepsItsKeys()
{
    MonthRecord record = month(4000, 10, 1);
    const MonthRecord before = record;
    // A base of 0, no leave and an empty slip add no key at all, so the month stays identical to
    // one that never had extras.
    insertMonthExtras(&record, 0, noLeave(31), EmployerSlip());
    QVERIFY(identicalRecords(record, before));
    QVERIFY(!record.find(paySlipKey));
}

// A slip belongs to its month like its hours: the question before another
// month is shown, the modified mark, the close prompt and recovery count it.
void TestSlipCheck::slipCountsAsWork()
{
    const MonthRecord saved = month(4000, 10, 1);
    MonthRecord shown = saved;
    QVERIFY(!unsavedWork(shown, &saved, saved).any());
    insertMonthExtras(&shown, 0, noLeave(31), slipOf(none, none, none, 920000));
    const UnsavedWork work = unsavedWork(shown, &saved, saved);
    QVERIFY(work.grid);
    QVERIFY(!work.amounts);
    // With the slip in the saved record too, no work is left, though the last argument still lacks
    // it.
    QVERIFY(!unsavedWork(shown, &shown, saved).any());
}

QTEST_GUILESS_MAIN(TestSlipCheck)
#include "tst_slipcheck.moc"
