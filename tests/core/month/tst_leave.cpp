/*
 * Prices months that hold leave, time off or an overtime base of their own, and checks how these
 * extras are stored. Most cases are rows that build a record with monthWithLeave and run it
 * through priceRecord under given rules, comparing the deduction, the total and the double hours
 * left. The rest follow the result into the tax figures, settle a year's unused annual leave, and
 * look at the keys written and the values loaded back. Each test builds its own records, so none
 * depends on another.
 */
#include "incometax.h"
#include "leave.h"
#include "leaverecords.h"
#include "monthfields.h"
#include "pay.h"
#include "recordpricing.h"

#include <QTest>

// The leave of a month and the overtime base, priced without a window: the
// worked examples of the rules and their edges.
class TestLeave : public QObject
{
    Q_OBJECT

private slots:
    void pricing_data();
    void pricing();
    void taxCountsTheIncomeLessTheDeduction();
    void annualLeave_data();
    void annualLeave();
    void monthWithoutExtrasKeepsItsKeys();
    void extrasAreWrittenAfterTheMonth();
    void loadedLeaveKeepsHalfHours_data();
    void loadedLeaveKeepsHalfHours();
};

Q_DECLARE_METATYPE(LeaveRules)
Q_DECLARE_METATYPE(MonthRecord)

void TestLeave::pricing_data()
{
    QTest::addColumn<MonthRecord>("record");
    QTest::addColumn<LeaveRules>("rules");
    QTest::addColumn<QString>("deduction");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("doubleHours");

    // July 2025 has 23 weekdays; the 1st is a Tuesday, the 5th a Saturday.
    const auto personal = [](double hours, int day = 1) {
        // One day of personal leave, on Tuesday the 1st unless a row names another day.
        return QList<LeaveDay>{{day, LeaveKind::Personal, hours}};
    };
    // The base of 2175 keeps the sums short: 2175 / 21.75 = 100.00 a day, or 12.50 an hour.
    QTest::newRow("personal by the hour")
        << monthWithLeave(2025, 7, 2175, {}, personal(8)) << LeaveRules() << "-100.00"
        << "2075.00"
        << "0.0";
    // Attendance divides by the month's own 23 weekdays instead of 21.75: 2175 / 23 = 94.57.
    QTest::newRow("personal by attendance")
        << monthWithLeave(2025, 7, 2175, {}, personal(8)) << byAttendance() << "-94.57"
        << "2080.43"
        << "0.0";
    QTest::newRow("half a day") << monthWithLeave(2025, 7, 2175, {}, personal(4)) << LeaveRules()
                                << "-50.00"
                                << "2125.00"
                                << "0.0";
    // Hours are not cut to a working day: 12 × 12.50 = 150.00.
    QTest::newRow("more than a day's 8 hours")
        << monthWithLeave(2025, 7, 2175, {}, personal(12)) << LeaveRules() << "-150.00"
        << "2025.00"
        << "0.0";
    // Leave is deducted even on a Saturday, and does not cancel that day's overtime. Four hours at
    // 25.00 add 100.00 and the leave takes 100.00, so the total is the base again.
    QTest::newRow("on a rest day, with overtime the same day")
        << monthWithLeave(2025, 7, 2175, {{5, 4}}, personal(8, 5)) << LeaveRules() << "-100.00"
        << "2175.00"
        << "4.0";
    QList<LeaveDay> everyDay;
    for (int day = 1; day <= 31; ++day)
        everyDay << LeaveDay{day, LeaveKind::Personal, 24};
    // 31 days of 24 hours are 744 hours, worth 1000 / 174 × 744 = 4275.86. The deduction stops at
    // the base of 1000, so the pay cannot fall below zero.
    QTest::newRow("at most the base salary")
        << monthWithLeave(2025, 7, 1000, {}, everyDay) << LeaveRules() << "-1000.00"
        << "0.00"
        << "0.0";
    // Statutory days count as paid days, so all 28 days of February divide the salary: 2175 / 28 =
    // 77.68. The double hours read "0" here, not "0.0", and the texts are compared exactly.
    QTest::newRow("attendance in a month of statutory days")
        << monthWithLeave(2026, 2, 2175, {}, personal(8), 0, DayKind::Triple) << byAttendance()
        << "-77.68"
        << "2097.32"
        << "0";
    // With rest days alone there is no paid day to divide by. The deduction must then be 0.00, not
    // a division by zero.
    QTest::newRow("attendance in a month without a paid day")
        << monthWithLeave(2026, 2, 2175, {}, personal(8), 0, DayKind::Double) << byAttendance()
        << "0.00"
        << "2175.00"
        << "0.0";
    const QList<LeaveDay> sickWeek{{1, LeaveKind::Sick, 8},
                                   {2, LeaveKind::Sick, 8},
                                   {3, LeaveKind::Sick, 8},
                                   {4, LeaveKind::Sick, 8},
                                   {7, LeaveKind::Sick, 8}};
    // Five days lose the 30 % that is not paid: 6000 / 21.75 × 5 × 0.3 = 413.79.
    QTest::newRow("sick at 70 %") << monthWithLeave(2025, 7, 6000, {}, sickWeek) << sickPay(70)
                                  << "-413.79"
                                  << "5586.21"
                                  << "0.0";
    const QList<LeaveDay> sickDay{{1, LeaveKind::Sick, 8}};
    // A day is worth 137.93, and 60 % of it is 82.76. The floor, 80 % of the minimum wage, is
    // higher at 2690 × 0.8 / 21.75 = 98.94, so only 137.93 - 98.94 = 38.99 is deducted.
    QTest::newRow("sick pay floored by the minimum wage")
        << monthWithLeave(2025, 7, 3000, {}, sickDay) << sickPay(60, 2690) << "-38.99"
        << "2961.01"
        << "0.0";
    // The floor is 1000 × 0.8 / 21.75 = 36.78, below the 82.76 of sick pay, so the plain 40 % is
    // lost: 55.17.
    QTest::newRow("sick at 60 % above the floor")
        << monthWithLeave(2025, 7, 3000, {}, sickDay) << sickPay(60, 1000) << "-55.17"
        << "2944.83"
        << "0.0";
    // Default rules pay sick leave in full, so rows that expect a sick deduction have to pass
    // sickPay().
    QTest::newRow("sick at full pay")
        << monthWithLeave(2025, 7, 3000, {}, sickDay) << LeaveRules() << "0.00"
        << "3000.00"
        << "0.0";
    // Each half hour costs 2.8736. Rounded apart they would make 2.87 + 2.87 = 5.74; added first
    // they make 5.747, hence 5.75.
    QTest::newRow("personal and sick rounded once")
        << monthWithLeave(2025, 7, 1000, {},
                          {{1, LeaveKind::Personal, 0.5}, {2, LeaveKind::Sick, 0.5}})
        << sickPay(0) << "-5.75"
        << "994.25"
        << "0.0";
    // 16 hours on two Saturdays at 2175 / 174 × 2 = 25.00 an hour.
    QTest::newRow("time off repays double hours")
        << monthWithLeave(2025, 7, 2175, {{5, 8}, {12, 8}}, {{7, LeaveKind::TimeOff, 8}})
        << LeaveRules() << "0.00"
        << "2375.00"
        << "8.0";
    // Twelve hours off against eight worked leave 0 double hours, never a negative number, and the
    // four hours over are not deducted from the salary.
    QTest::newRow("time off beyond the double hours")
        << monthWithLeave(2025, 7, 2175, {{5, 8}},
                          {{7, LeaveKind::TimeOff, 8}, {8, LeaveKind::TimeOff, 4}})
        << LeaveRules() << "0.00"
        << "2175.00"
        << "0.0";
    QTest::newRow("annual leave deducts nothing")
        << monthWithLeave(2025, 7, 2175, {}, {{1, LeaveKind::Annual, 8}}) << LeaveRules() << "0.00"
        << "2175.00"
        << "0.0";
    // 3480 / 174 × 2 = 40.00 an hour.
    QTest::newRow("the overtime base prices the hours")
        << monthWithLeave(2025, 7, 2175, {{5, 8}}, {}, 3480) << LeaveRules() << "0.00"
        << "2495.00"
        << "8.0";
}

void TestLeave::pricing()
{
    QFETCH(MonthRecord, record);
    QFETCH(LeaveRules, rules);
    QFETCH(QString, deduction);

    const std::optional<MonthPay> pay = priceRecord(record, rules);
    QVERIFY(pay);
    QCOMPARE(pay->leaveDeduction, deduction);
    QTEST(pay->total, "total");
    // Index 1 holds the hours paid double, after time off has been taken from them.
    QTEST(pay->hours.at(1), "doubleHours");
}

void TestLeave::taxCountsTheIncomeLessTheDeduction()
{
    const std::optional<MonthPay> pay =
        priceRecord(monthWithLeave(2025, 7, 2175, {}, {{1, LeaveKind::Personal, 8}}));
    QVERIFY(pay);
    // The 100.00 of leave comes off before tax: 2175.00 - 100.00 = 2075.00, in cents, for the
    // income and the total alike.
    QCOMPARE(taxFiguresOf(*pay)->income, Cents(207500));
    QCOMPARE(taxFiguresOf(*pay)->total, Cents(207500));
}

void TestLeave::annualLeave_data()
{
    QTest::addColumn<double>("hoursTaken");
    QTest::addColumn<int>("entitled");
    QTest::addColumn<double>("unused");
    QTest::addColumn<qint64>("owedCents");

    // 2175 / 21.75 × 200 % = 200.00 a day.
    QTest::newRow("two days taken of five") << 16.0 << 5 << 3.0 << qint64(60000);
    QTest::newRow("half a day taken") << 4.0 << 5 << 4.5 << qint64(90000);
    QTest::newRow("all taken") << 40.0 << 5 << 0.0 << qint64(0);
    // Six days taken of five leave nothing unused and nothing owed. The balance stops at 0 and
    // does not turn into a debt.
    QTest::newRow("more than the entitlement") << 48.0 << 5 << 0.0 << qint64(0);
}

void TestLeave::annualLeave()
{
    QFETCH(double, hoursTaken);
    QFETCH(int, entitled);

    // The year's wages and the number of months go in separately: 26100 / 12 gives the monthly
    // 2175 behind the daily 200.00.
    const AnnualLeaveBalance balance = annualLeaveBalance(hoursTaken, entitled, 2175 * 12, 12);
    QCOMPARE(balance.daysTaken, hoursTaken / 8);
    QTEST(balance.daysUnused, "unused");
    QTEST(balance.owedCents, "owedCents");
}

void TestLeave::monthWithoutExtrasKeepsItsKeys()
{
    const MonthRecord plain = monthWithLeave(2025, 7, 2175, {{5, 8}}, {});
    // The three keys are the fields, the hours and the day kinds. An absent overtime base or leave
    // leaves no key, and pricing falls back to the base salary, 2175 / 174 × 2 = 25.00.
    QCOMPARE(plain.size(), 3);
    QCOMPARE(priceRecord(plain)->rates.at(1), QStringLiteral("25.00"));
    QCOMPARE(priceRecord(plain)->overtimeBase, 2175);
}

void TestLeave::extrasAreWrittenAfterTheMonth()
{
    const MonthRecord record = monthWithLeave(2025, 7, 2175, {}, {{3, LeaveKind::Sick, 4}}, 3000);
    QStringList keys;
    for (const auto &entry : record.entries())
        keys << entry.first;
    // The order of the keys is part of the check: the month's own come first, then the overtime
    // base, then the leave hours and their kinds.
    QCOMPARE(keys, QStringList({fieldsKey, hoursKey, kindsKey, overtimeBaseKey, leaveHoursKey,
                                leaveKindsKey}));
    const MonthLeave leave = loadedLeave(record, 31);
    // Days count from 1 but the lists from 0, so the 3rd is at index 2.
    QCOMPARE(leave.hours.at(2), 4.0);
    QCOMPARE(leaveKindOf(leave.kinds.at(2)), LeaveKind::Sick);
    QCOMPARE(loadedOvertimeBase(record), 3000);
}

void TestLeave::loadedLeaveKeepsHalfHours_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("kept");

    QTest::newRow("a half") << 0.5 << 0.5;
    // Hours are rounded to halves, ties to the even count: 0.25 is half a step and goes to 0,
    // while 0.75 is one and a half steps and goes to two, 1.0.
    QTest::newRow("a quarter, to even") << 0.25 << 0.0;
    QTest::newRow("three quarters") << 0.75 << 1.0;
    // Stored hours outside a day are pulled to its nearest end, 24 or 0, rather than refused.
    QTest::newRow("beyond a day") << 30.0 << 24.0;
    QTest::newRow("negative") << -8.0 << 0.0;
}

void TestLeave::loadedLeaveKeepsHalfHours()
{
    QFETCH(double, stored);
    QTEST(loadedLeaveHours(stored), "kept");
}

QTEST_GUILESS_MAIN(TestLeave)
#include "tst_leave.moc"
