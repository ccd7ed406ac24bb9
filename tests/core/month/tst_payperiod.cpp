#include "holidaycalendar.h"
#include "monthfields.h"
#include "monthgrid.h"
#include "payperiod.h"
#include "paysettings.h"
#include "recordcodec.h"
#include "recordpricing.h"

#include <QtTest>

Q_DECLARE_METATYPE(PayPeriod)

// The pay period as a value: which days a pay month counts, where they stand
// on the grid, how a record says its period, and that pricing over a period
// keeps the month's rules.
class TestPayPeriod : public QObject
{
    Q_OBJECT

private slots:
    void periods_data();
    void periods();
    void periodFromTheSettings();
    void yearsMeetWithoutGapOrOverlap_data();
    void yearsMeetWithoutGapOrOverlap();
    void octoberPlacementAndKinds();
    void recordRoundTrip_data();
    void recordRoundTrip();
    void recordKeepsItsOwnPeriod();
    void listLongerThanThePeriod();
    void workedExample();
    void texts();
};

namespace {

const QDate noDate;

// A record of `period` as a fresh grid gives it: no hours, the law's kinds,
// and its period said last.
MonthRecord periodRecord(const PayPeriod &period, int baseSalary)
{
    const HolidayCalendar law;
    NumberList hours;
    NumberList kinds;
    for (int index = 0; index < period.days(); ++index) {
        hours << 0.0;
        kinds << qint64(law.day(period.date(index)).kind);
    }
    MonthRecord record({{fieldsKey,
                         {qint64(period.year()), qint64(period.month()), qint64(baseSalary),
                          qint64(0), qint64(0), qint64(0), qint64(0), 0.0, 0.0, 0.0}},
                        {hoursKey, hours},
                        {kindsKey, kinds}});
    insertPeriodStart(&record, period);
    return record;
}

void setHours(MonthRecord *record, const PayPeriod &period, const QDate &date, double hours)
{
    NumberList list = *record->find(hoursKey);
    list[period.indexOf(date)] = hours;
    record->insert(hoursKey, list);
}

} // namespace

void TestPayPeriod::periods_data()
{
    QTest::addColumn<PayPeriod>("period");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("calendarMonth");

    QTest::newRow("26th, January of a leap year starts in December")
        << PayPeriod(2024, 1, 26) << QDate(2023, 12, 26) << QDate(2024, 1, 25) << 31 << false;
    QTest::newRow("26th, February of a leap year")
        << PayPeriod(2024, 2, 26) << QDate(2024, 1, 26) << QDate(2024, 2, 25) << 31 << false;
    QTest::newRow("26th, March of a leap year holds 29 February")
        << PayPeriod(2024, 3, 26) << QDate(2024, 2, 26) << QDate(2024, 3, 25) << 29 << false;
    QTest::newRow("26th, January of a common year")
        << PayPeriod(2025, 1, 26) << QDate(2024, 12, 26) << QDate(2025, 1, 25) << 31 << false;
    QTest::newRow("26th, February of a common year")
        << PayPeriod(2025, 2, 26) << QDate(2025, 1, 26) << QDate(2025, 2, 25) << 31 << false;
    QTest::newRow("26th, March of a common year has 28 days")
        << PayPeriod(2025, 3, 26) << QDate(2025, 2, 26) << QDate(2025, 3, 25) << 28 << false;
    QTest::newRow("26th, November 2025")
        << PayPeriod(2025, 11, 26) << QDate(2025, 10, 26) << QDate(2025, 11, 25) << 31 << false;
    QTest::newRow("21st, March of a leap year")
        << PayPeriod(2024, 3, 21) << QDate(2024, 2, 21) << QDate(2024, 3, 20) << 29 << false;
    QTest::newRow("16th, March of a common year")
        << PayPeriod(2025, 3, 16) << QDate(2025, 2, 16) << QDate(2025, 3, 15) << 28 << false;
    QTest::newRow("28th, the latest start day")
        << PayPeriod(2025, 3, 28) << QDate(2025, 2, 28) << QDate(2025, 3, 27) << 28 << false;
    QTest::newRow("1st is the calendar month")
        << PayPeriod(2024, 2, 1) << QDate(2024, 2, 1) << QDate(2024, 2, 29) << 29 << true;
    QTest::newRow("a day past 28 counts as 28")
        << PayPeriod(2025, 3, 31) << QDate(2025, 2, 28) << QDate(2025, 3, 27) << 28 << false;
    QTest::newRow("1st to 26th: January starts on the 1st, ends on the 25th")
        << PayPeriod(2025, 1, 26, 1) << QDate(2025, 1, 1) << QDate(2025, 1, 25) << 25 << false;
    QTest::newRow("26th to 1st: January holds December's last days")
        << PayPeriod(2025, 1, 1, 26) << QDate(2024, 12, 26) << QDate(2025, 1, 31) << 37 << false;
    QTest::newRow("21st to 26th: January is longer")
        << PayPeriod(2025, 1, 26, 21) << QDate(2024, 12, 21) << QDate(2025, 1, 25) << 36 << false;
    QTest::newRow("a change between years leaves February as it is")
        << PayPeriod(2025, 2, 26, 1) << QDate(2025, 1, 26) << QDate(2025, 2, 25) << 31 << false;
}

void TestPayPeriod::periods()
{
    QFETCH(PayPeriod, period);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(int, days);
    QFETCH(bool, calendarMonth);

    QCOMPARE(period.first(), first);
    QCOMPARE(period.last(), last);
    QCOMPARE(period.days(), days);
    QCOMPARE(period.date(days - 1), last);
    QCOMPARE(period.indexOf(first), 0);
    QCOMPARE(period.indexOf(first.addDays(-1)), -1);
    QCOMPARE(period.indexOf(last.addDays(1)), -1);
    QCOMPARE(period.isCalendarMonth(), calendarMonth);
    QCOMPARE(defaultDayKinds(period).size(), days);
    QVERIFY(periodBands(period) <= gridRows / 2 || days > 31);
}

// The settings of the pay month's year set its start day, and those of the
// year before where January starts.
void TestPayPeriod::periodFromTheSettings()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(paySettingsFileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("[2025]\nperiod_start_day=26\n[2026]\nperiod_start_day=21\n"
                       "[2027]\nperiod_start_day=29\n") > 0);
    file.close();
    const PaySettingsFile settings = PaySettingsFile::read(path);

    QCOMPARE(settings.year(2025).rules.periodStartDay, 26);
    QCOMPARE(settingsPeriod(settings, 2025, 10).first(), QDate(2025, 9, 26));
    QCOMPARE(settingsPeriod(settings, 2025, 1).first(), QDate(2025, 1, 1)); // 2024 is calendar
    QCOMPARE(settingsPeriod(settings, 2026, 1).first(), QDate(2025, 12, 26));
    QCOMPARE(settingsPeriod(settings, 2026, 1).last(), QDate(2026, 1, 20));
    QVERIFY(settingsPeriod(settings, 2024, 6).isCalendarMonth());
    // A start day no month can have is a problem of the year, which then
    // counts calendar months.
    const YearPaySettings broken = settings.year(2027);
    QVERIFY(!broken.usable());
    QCOMPARE(broken.problems.first().kind, SettingProblem::NotAStartDay);
    QVERIFY(settingsPeriod(settings, 2027, 6).isCalendarMonth());
}

void TestPayPeriod::yearsMeetWithoutGapOrOverlap_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("calendar to 26th") << 1 << 26;
    QTest::newRow("26th to calendar") << 26 << 1;
    QTest::newRow("16th to 26th") << 16 << 26;
    QTest::newRow("28th to 2nd") << 28 << 2;
    QTest::newRow("the same day") << 21 << 21;
}

// Every day from February of one year to the next December lies in exactly
// one period, whatever the start days of the two years.
void TestPayPeriod::yearsMeetWithoutGapOrOverlap()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QDate expected = PayPeriod(2024, 2, before).first();
    for (int month = 2; month <= 24; ++month) {
        const int year = month <= 12 ? 2024 : 2025;
        const int payMonth = (month - 1) % 12 + 1;
        const PayPeriod period(year, payMonth, year == 2024 ? before : after, before);
        QCOMPARE(period.first(), expected);
        QVERIFY(period.days() >= 1);
        expected = period.last().addDays(1);
    }
}

// 26 September to 25 October 2025: the first day a Friday, National Day and
// the Mid-Autumn Festival inside, and the working days the arrangement moves.
void TestPayPeriod::octoberPlacementAndKinds()
{
    const PayPeriod october(2025, 10, 26);
    QCOMPARE(october.days(), 30);
    const GridCell first = periodDayCell(october, 0);
    QCOMPARE(first.row, 0);
    QCOMPARE(first.column, 4); // Friday
    const GridCell national = periodDayCell(october, october.indexOf(QDate(2025, 10, 1)));
    QCOMPARE(national.row, 2);
    QCOMPARE(national.column, 2); // Wednesday of the second week
    QCOMPARE(periodBands(october), 5);
    const PayPeriod november(2025, 11, 26);
    QCOMPARE(periodDayCell(november, 0).column, 6); // 26 October, a Sunday
    QCOMPARE(periodBands(november), 6);

    const HolidayCalendar law;
    const auto kindOn = [&](int month, int day) { return law.day(QDate(2025, month, day)).kind; };
    for (int day : {1, 2, 3, 6})
        QCOMPARE(kindOn(10, day), DayKind::Triple);
    for (int day : {4, 5, 7, 8})
        QCOMPARE(kindOn(10, day), DayKind::Double);
    QCOMPARE(kindOn(9, 28), DayKind::Single);
    QCOMPARE(kindOn(10, 11), DayKind::Single);
    // The grid's own defaults know only the weekends, by real date.
    const NumberList defaults = defaultDayKinds(october);
    QCOMPARE(std::get<qint64>(defaults.at(0)), qint64(DayKind::Single));  // Friday 26 September
    QCOMPARE(std::get<qint64>(defaults.at(1)), qint64(DayKind::Double));  // Saturday 27 September
    QCOMPARE(std::get<qint64>(defaults.at(29)), qint64(DayKind::Double)); // Saturday 25 October
}

void TestPayPeriod::recordRoundTrip_data()
{
    QTest::addColumn<PayPeriod>("period");
    QTest::addColumn<QString>("key"); // the record literal's tail
    QTest::newRow("calendar month, no key") << PayPeriod(2025, 10) << QString("]}");
    QTest::newRow("26th") << PayPeriod(2025, 10, 26) << QString("'periodStart': [26]}");
    QTest::newRow("January after a change")
        << PayPeriod(2025, 1, 1, 26) << QString("'periodStart': [1, 26]}");
}

// A period record says its period after every other key, and reads back as
// the same period; a calendar month is written byte for byte as it was
// before periods existed.
void TestPayPeriod::recordRoundTrip()
{
    QFETCH(PayPeriod, period);
    QFETCH(QString, key);

    MonthRecord record = periodRecord(period, 5000);
    record.insert(overtimeBaseKey, {qint64(6000)}); // a key from before periods, added late
    MonthRecord withoutKey;
    for (const auto &entry : record.entries()) {
        if (entry.first != periodStartKey)
            withoutKey.insert(entry.first, entry.second);
    }
    record = withoutKey;
    insertPeriodStart(&record, period);
    QVERIFY(recordLiteral(record).endsWith(key));
    QCOMPARE(record.entries().constLast().first,
             period.isCalendarMonth() ? overtimeBaseKey : periodStartKey);

    const std::optional<QByteArray> bytes = encodeRecordFile(record);
    QVERIFY(bytes);
    if (period.isCalendarMonth())
        QCOMPARE(*bytes, *encodeRecordFile(withoutKey));
    const std::optional<MonthRecord> read = decodeRecordFile(*bytes);
    QVERIFY(read);
    QVERIFY(identicalRecords(*read, record));
    QCOMPARE(recordPeriod(*read), period);
    QCOMPARE(hoursBeyondMonth(*read), 0);
}

// A file says its period whatever the settings say now: a 26th record read
// where the year counts calendar months is still priced over its period.
void TestPayPeriod::recordKeepsItsOwnPeriod()
{
    const PayPeriod saved(2025, 10, 26);
    MonthRecord record = periodRecord(saved, 5000);
    setHours(&record, saved, QDate(2025, 9, 26), 3);
    const std::optional<MonthPay> pay = priceRecord(record, LeaveRules()); // periodStartDay 1
    QVERIFY(pay);
    QCOMPARE(pay->periodFirst, QDate(2025, 9, 26));
    QCOMPARE(pay->periodLast, QDate(2025, 10, 25));
    QCOMPARE(pay->hours[0], QStringLiteral("3.0"));

    // Without the key the same lists are a calendar month.
    MonthRecord calendar = record;
    MonthRecord stripped;
    for (const auto &entry : calendar.entries()) {
        if (entry.first != periodStartKey)
            stripped.insert(entry.first, entry.second);
    }
    QCOMPARE(recordPeriod(stripped), PayPeriod(2025, 10));
    QCOMPARE(priceRecord(stripped)->periodFirst, QDate(2025, 10, 1));
}

// A record whose lists do not fit its period: what fits is kept and the
// rest is counted as hours past the month.
void TestPayPeriod::listLongerThanThePeriod()
{
    const PayPeriod march(2025, 3, 26); // 28 days
    MonthRecord record = periodRecord(march, 5000);
    NumberList hours = *record.find(hoursKey);
    hours << 1.0 << 2.0 << 3.0;
    record.insert(hoursKey, hours);
    QCOMPARE(hoursBeyondMonth(record), 3);
    const std::optional<MonthPay> pay = priceRecord(record);
    QVERIFY(pay);
    QCOMPARE(pay->total, QStringLiteral("5000.00"));
}

// 基本工资 5,000, October 2025 counted from 26 September: the hourly wage
// stays base / 174 though the period has 30 days, and each day is priced by
// its own date's kind.
void TestPayPeriod::workedExample()
{
    const PayPeriod october(2025, 10, 26);
    MonthRecord record = periodRecord(october, 5000);
    setHours(&record, october, QDate(2025, 9, 26), 3); // Friday
    setHours(&record, october, QDate(2025, 9, 28), 2); // Sunday, a working day by arrangement
    setHours(&record, october, QDate(2025, 10, 1), 8); // National Day
    setHours(&record, october, QDate(2025, 10, 4), 8); // Saturday, a rest day
    // Hours of 26 October onwards belong to November's pay, and are not here.
    const std::optional<MonthPay> pay = priceRecord(record);
    QVERIFY(pay);
    QCOMPARE(pay->hours, (std::array<QString, 3>{"5.0", "8.0", "8.0"}));
    QCOMPARE(pay->rates, (std::array<QString, 3>{"43.10", "57.47", "86.21"}));
    QCOMPARE(pay->pay, (std::array<QString, 3>{"216", "460", "690"}));
    QCOMPARE(pay->total, QStringLiteral("6366.00"));
}

void TestPayPeriod::texts()
{
    const PayPeriod october(2025, 10, 26);
    QCOMPARE(periodIsoText(october), QStringLiteral("2025-09-26 to 2025-10-25"));
    QCOMPARE(payMonthPeriodLine(october), QStringLiteral("2025年10月工资：9月26日至10月25日"));
    QCOMPARE(periodText(PayPeriod(2025, 1, 26)), QStringLiteral("2024年12月26日至1月25日"));
    QVERIFY(payMonthPeriodLine(PayPeriod(2025, 10)).isEmpty());
}

QTEST_GUILESS_MAIN(TestPayPeriod)
#include "tst_payperiod.moc"
