/*
 * Checks what a HolidayCalendar says of single dates: the lunar date, the statutory holidays, the
 * kind, origin and name of the day, and the text built from them for a tooltip. Most tests are
 * tables, in which a _data function adds rows and its partner fetches one row at a time and
 * compares. These share one calendar, while the tests of the user's file write a temporary file
 * and build a calendar of their own from it. Two sweeps run the computed days against
 * Arrangement::shipped(), so that rules and data check each other.
 */
#include "holidaycalendar.h"

#include <QTemporaryDir>
#include <QtTest>

// The calendar of the law: statutory days by the regulations of each era,
// the year's arrangement from the shipped data and the user's file, and the
// day cells' tooltips.
class TestHolidayCalendar : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by name: X_data runs first and X then runs once for each
    // row it added. Renaming one without the other leaves QFETCH with no data to read.
    void qingmingFallsOnItsKnownDay_data();
    void qingmingFallsOnItsKnownDay();
    void qingmingMatchesTheArrangementsOfEveryYear();
    void lunarDates_data();
    void lunarDates();
    void lunarDaysRunWithoutAGap();
    void statutoryDays_data();
    void statutoryDays();
    void everyStatutoryDayIsADayOffInTheArrangement();
    void arrangedDays_data();
    void arrangedDays();
    void knownYears_data();
    void knownYears();
    void userFileOverridesAndExtends();
    void userFileBadLinesAreNamedAndSkipped();
    void missingUserFileLeavesTheShippedData();
    void covers_data();
    void covers();
    void toolTips_data();
    void toolTips();

private:
    // Shared by the table tests, which only query it. It is built without a user file, so the
    // expected values hold for the shipped data alone.
    HolidayCalendar m_calendar;
};

namespace {

// Takes an ISO date such as 2025-10-06. Qt answers text that is no real day with an invalid QDate
// and raises no error, so a mistyped row shows up only as a failed comparison.
QDate date(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

} // namespace

void TestHolidayCalendar::qingmingFallsOnItsKnownDay_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("day");
    // The first two rows lie within half an hour of midnight on either side, so an error of that
    // size in the sun's time moves the day by one and fails here. The later rows cover both the
    // 4th and the 5th.
    QTest::newRow("2005: half an hour after midnight") << 2005 << date("2005-04-05");
    QTest::newRow("2009: half an hour before midnight") << 2009 << date("2009-04-04");
    QTest::newRow("2022 on the 5th") << 2022 << date("2022-04-05");
    QTest::newRow("2024 on the 4th") << 2024 << date("2024-04-04");
    QTest::newRow("2025 on the 4th") << 2025 << date("2025-04-04");
    QTest::newRow("2026 on the 5th") << 2026 << date("2026-04-05");
}

void TestHolidayCalendar::qingmingFallsOnItsKnownDay()
{
    QFETCH(int, year);
    QFETCH(QDate, day);
    QCOMPARE(qingmingDay(year), day);
}

// The State Council gives Qingming off every year since 2008: the day the
// sun gives must be a day off named after it in the shipped data.
void TestHolidayCalendar::qingmingMatchesTheArrangementsOfEveryYear()
{
    const Arrangement arrangement = Arrangement::shipped();
    // The upper bound is the last year the shipped data knows, the same one that knownYears tests;
    // the two belong together when a year is added.
    for (int year = 2008; year <= 2026; ++year) {
        const QDate day = qingmingDay(year);
        // A date the arrangement does not list gives a null pointer, so the pointer is tested
        // before the fields. The name is compared as well, because a day off on that date could
        // belong to another holiday.
        const Arrangement::Day *arranged = arrangement.find(day);
        QVERIFY2(arranged && arranged->dayOff && arranged->name == QStringLiteral("清明节"),
                 qPrintable(day.toString(Qt::ISODate)));
    }
}

void TestHolidayCalendar::lunarDates_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("dayOfMonth");
    QTest::addColumn<bool>("leap");
    // The twelfth lunar month has 29 or 30 days, so New Year's Eve has no fixed number. These two
    // rows hold one of each, and a rule that looked for 12/30 alone would miss the eve of 2025.
    QTest::newRow("2025 New Year's Eve is 12/29") << date("2025-01-28") << 12 << 29 << false;
    QTest::newRow("2024 New Year's Eve is 12/30") << date("2024-02-09") << 12 << 30 << false;
    QTest::newRow("lunar new year 2025") << date("2025-01-29") << 1 << 1 << false;
    QTest::newRow("Mid-Autumn 2025") << date("2025-10-06") << 8 << 15 << false;
    // A leap month repeats the number of the month before it. Month 6 alone would be ambiguous in
    // 2025, so the flag is part of the expected value.
    QTest::newRow("leap sixth month 2025") << date("2025-07-25") << 6 << 1 << true;
    // New moons within minutes of midnight in Beijing, where ICU's own moon
    // puts the first day of the month a day off.
    QTest::newRow("2027 new moon at 23:56 starts the year")
        << date("2027-02-06") << 1 << 1 << false;
    // The eve is checked beside the first day: a new moon put one day off would change both rows,
    // and also the length of the month that ends here.
    QTest::newRow("2027 New Year's Eve") << date("2027-02-05") << 12 << 29 << false;
    QTest::newRow("2030 new moon at 00:07 starts the year")
        << date("2030-02-03") << 1 << 1 << false;
    QTest::newRow("2030 New Year's Eve") << date("2030-02-02") << 12 << 30 << false;
    QTest::newRow("2018 tenth month starts at 00:02") << date("2018-11-08") << 10 << 1 << false;
}

void TestHolidayCalendar::lunarDates()
{
    QFETCH(QDate, day);
    QFETCH(int, month);
    QFETCH(int, dayOfMonth);
    QFETCH(bool, leap);
    const LunarDate lunar = m_calendar.lunarDate(day);
    QCOMPARE(lunar.month, month);
    QCOMPARE(lunar.day, dayOfMonth);
    QCOMPARE(lunar.leapMonth, leap);
}

// Every lunar month of the century runs from its 1st to its 29th or 30th,
// and the month changes only on a 1st.
void TestHolidayCalendar::lunarDaysRunWithoutAGap()
{
    // Starts one day before the loop, so the first day of 2000 already has a predecessor to be
    // compared with.
    LunarDate previous = m_calendar.lunarDate(QDate(1999, 12, 31));
    for (QDate day(2000, 1, 1); day.year() <= 2099; day = day.addDays(1)) {
        const LunarDate lunar = m_calendar.lunarDate(day);
        // Inside a month only the day number moves, by one; the month number and the leap flag
        // must stay.
        const bool next = lunar.day == previous.day + 1 && lunar.month == previous.month &&
                          lunar.leapMonth == previous.leapMonth;
        // A new month follows a 29th or a 30th. The remainder wraps the year, 12 % 12 + 1 = 1,
        // while 6 % 12 + 1 = 7. A leap month is the exception that keeps its number: 6 is followed
        // by leap 6, and leap 6 then by 7.
        const bool newMonth = lunar.day == 1 && (previous.day == 29 || previous.day == 30) &&
                              (lunar.month == previous.month % 12 + 1 ||
                               (lunar.leapMonth && lunar.month == previous.month));
        QVERIFY2(next || newMonth, qPrintable(day.toString(Qt::ISODate)));
        previous = lunar;
    }
}

void TestHolidayCalendar::statutoryDays_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("names");

    // The rows to 2007 pin the oldest rules: three days each at Spring Festival, in May and in
    // October, and none for the eve, Qingming or Mid-Autumn. Each edge is tested from both sides,
    // such as 3 May as a holiday and 4 May as none.
    QTest::newRow("2000: New Year's Day") << date("2000-01-01") << "元旦";
    QTest::newRow("2004: no New Year's Eve") << date("2004-01-21") << "";
    QTest::newRow("2004: lunar 1/1") << date("2004-01-22") << "春节";
    QTest::newRow("2004: lunar 1/3") << date("2004-01-24") << "春节";
    QTest::newRow("2004: lunar 1/4 is none") << date("2004-01-25") << "";
    QTest::newRow("2005: 3 May") << date("2005-05-03") << "劳动节";
    QTest::newRow("2005: 4 May is none") << date("2005-05-04") << "";
    QTest::newRow("2005: no Qingming yet") << date("2005-04-05") << "";
    QTest::newRow("2006: no Mid-Autumn yet") << date("2006-10-06") << "";
    QTest::newRow("2007: 3 October") << date("2007-10-03") << "国庆节";

    // From 2008 May keeps one day, and Qingming, Dragon Boat and Mid-Autumn are added. Spring
    // Festival runs from the eve to lunar 1/2 in the 2013 rows, but from lunar 1/1 to 1/3 in the
    // 2024 rows, so the eve is a holiday in one and not in the other.
    QTest::newRow("2008: 2 May is none") << date("2008-05-02") << "";
    QTest::newRow("2008: Qingming") << date("2008-04-04") << "清明节";
    // One date can carry two holidays. Both names are expected, Mid-Autumn first, in one string.
    QTest::newRow("2009: Mid-Autumn on 3 October") << date("2009-10-03") << "中秋节、国庆节";
    QTest::newRow("2012: Dragon Boat") << date("2012-06-23") << "端午节";
    QTest::newRow("2012: Mid-Autumn on 30 September") << date("2012-09-30") << "中秋节";
    QTest::newRow("2013: New Year's Eve on 12/29") << date("2013-02-09") << "春节";
    QTest::newRow("2013: lunar 1/2") << date("2013-02-11") << "春节";
    QTest::newRow("2013: lunar 1/3 is none") << date("2013-02-12") << "";

    QTest::newRow("2020: Mid-Autumn on 1 October is one day")
        << date("2020-10-01") << "中秋节、国庆节";
    QTest::newRow("2022: 1 October on a Saturday") << date("2022-10-01") << "国庆节";
    QTest::newRow("2023: Qingming on the 5th") << date("2023-04-05") << "清明节";
    QTest::newRow("2023: 4 April is none") << date("2023-04-04") << "";
    QTest::newRow("2024: New Year's Eve is none") << date("2024-02-09") << "";
    QTest::newRow("2024: lunar 1/3") << date("2024-02-12") << "春节";
    QTest::newRow("2024: Qingming on the 4th") << date("2024-04-04") << "清明节";

    // From 2025 the eve counts together with lunar 1/1 to 1/3, and 2 May joins 1 May. The lunar
    // 1/4 and 3 May rows check that the longer spans end there.
    QTest::newRow("2025: New Year's Eve on 12/29") << date("2025-01-28") << "春节";
    QTest::newRow("2025: lunar 1/3") << date("2025-01-31") << "春节";
    QTest::newRow("2025: lunar 1/4 is none") << date("2025-02-01") << "";
    QTest::newRow("2025: 2 May") << date("2025-05-02") << "劳动节";
    QTest::newRow("2025: 3 May is none") << date("2025-05-03") << "";
    QTest::newRow("2025: Dragon Boat") << date("2025-05-31") << "端午节";
    QTest::newRow("2025: Mid-Autumn on 6 October") << date("2025-10-06") << "中秋节";
    QTest::newRow("2025: 7 October is none") << date("2025-10-07") << "";
    QTest::newRow("2026: New Year's Eve") << date("2026-02-16") << "春节";
    // These depend on the new moons near midnight tested in lunarDates: lunar 1/1 of 2027 is 6
    // February, which makes 5 February the eve and 8 February lunar 1/3. A moon one day off would
    // shift the whole holiday.
    QTest::newRow("2027: New Year's Eve") << date("2027-02-05") << "春节";
    QTest::newRow("2027: lunar 1/3") << date("2027-02-08") << "春节";
    QTest::newRow("2027: lunar 1/4 is none") << date("2027-02-09") << "";
    QTest::newRow("2030: New Year's Eve on 12/30") << date("2030-02-02") << "春节";
    QTest::newRow("2030: lunar 1/4 is none") << date("2030-02-06") << "";
    QTest::newRow("2099: 3 October") << date("2099-10-03") << "国庆节";
    // 1 October needs no astronomy, yet past the covered years no holiday is given at all, not
    // even one on a fixed date.
    QTest::newRow("2100: beyond the calendar") << date("2100-10-01") << "";
}

void TestHolidayCalendar::statutoryDays()
{
    QFETCH(QDate, day);
    QFETCH(QString, names);
    QCOMPARE(m_calendar.statutoryHolidays(day).join(QStringLiteral("、")), names);
    const CalendarDay calendarDay = m_calendar.day(day);
    // Holds in both directions: a day with a statutory name is Triple, and a day without one must
    // not be.
    QCOMPARE(calendarDay.kind == DayKind::Triple, !names.isEmpty());
    // The name is compared for statutory days only, since other days may have a name from the
    // arrangement. 7 October 2025 has no statutory holiday but is still called 国庆节 as a bridge
    // day.
    if (!names.isEmpty())
        QCOMPARE(calendarDay.name, names);
}

// The rules and the State Council's data are independent: every statutory
// day the rules give must be a day off in the shipped arrangement.
void TestHolidayCalendar::everyStatutoryDayIsADayOffInTheArrangement()
{
    const Arrangement arrangement = Arrangement::shipped();
    int statutory = 0;
    for (QDate day(2004, 1, 1); day.year() <= 2026; day = day.addDays(1)) {
        if (m_calendar.statutoryHolidays(day).isEmpty())
            continue;
        // Counts dates, not names, so a day with two holidays adds one. That is why the expected
        // sum takes two off.
        ++statutory;
        const Arrangement::Day *arranged = arrangement.find(day);
        QVERIFY2(arranged && arranged->dayOff, qPrintable(day.toString(Qt::ISODate)));
    }
    // 10 days a year to 2007, 11 from 2008 and 13 from 2025, less Mid-Autumn
    // on 3 October 2009 and on 1 October 2020: a rule that loses or adds a
    // day changes the count.
    QCOMPARE(statutory, 4 * 10 + 17 * 11 + 2 * 13 - 2);
}

void TestHolidayCalendar::arrangedDays_data()
{
    QTest::addColumn<QDate>("day");
    // Holds the number of a DayKind: 1 is Single and 2 is Double. Statutory days, which are
    // Triple, have their own table above.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("origin");
    QTest::addColumn<QString>("name");
    const int weekday = int(DayOrigin::Weekday);
    const int weekend = int(DayOrigin::Weekend);
    const int dayOff = int(DayOrigin::ArrangedDayOff);
    const int workday = int(DayOrigin::ArrangedWorkday);

    QTest::newRow("bridge day off after National Day")
        << date("2025-10-07") << 2 << dayOff << "国庆节";
    // Origin and name are independent. This Saturday takes the holiday's name from the arrangement
    // but stays a Weekend, while the Tuesday in the row above is a day off only because it was
    // arranged.
    QTest::newRow("Saturday inside National Day") << date("2025-10-04") << 2 << weekend << "国庆节";
    // A weekend day that is worked turns Single and is named 调休上班, not after the holiday it makes
    // up for.
    QTest::newRow("Saturday made a working day")
        << date("2025-10-11") << 1 << workday << "调休上班";
    QTest::newRow("Sunday made a working day") << date("2025-09-28") << 1 << workday << "调休上班";
    QTest::newRow("ordinary Thursday") << date("2025-10-09") << 1 << weekday << "";
    QTest::newRow("ordinary Sunday") << date("2025-10-12") << 2 << weekend << "";
    QTest::newRow("2024 New Year's Eve, a working Friday")
        << date("2024-02-09") << 1 << weekday << "";
    QTest::newRow("2024 Sunday made a working day")
        << date("2024-02-18") << 1 << workday << "调休上班";
    QTest::newRow("2010 Sunday before Mid-Autumn worked")
        << date("2010-09-19") << 1 << workday << "调休上班";
    QTest::newRow("2015 commemoration day off")
        << date("2015-09-04") << 2 << dayOff << "抗战胜利70周年纪念日";
    QTest::newRow("2004 Spring Festival bridge day") << date("2004-01-27") << 2 << dayOff << "春节";
}

void TestHolidayCalendar::arrangedDays()
{
    QFETCH(QDate, day);
    QFETCH(int, kind);
    QFETCH(int, origin);
    QFETCH(QString, name);
    const CalendarDay calendarDay = m_calendar.day(day);
    QCOMPARE(int(calendarDay.kind), kind);
    QCOMPARE(int(calendarDay.origin), origin);
    QCOMPARE(calendarDay.name, name);
}

void TestHolidayCalendar::knownYears_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("known");
    // The rows stand on both sides of each end of the shipped data. Adding the arrangement of 2027
    // turns the last row's answer to true and calls for a new row for the year after.
    QTest::newRow("2003 is before the data") << 2003 << false;
    QTest::newRow("2004, the first year") << 2004 << true;
    QTest::newRow("2015") << 2015 << true;
    QTest::newRow("2026, the last year") << 2026 << true;
    QTest::newRow("2027 is not yet announced") << 2027 << false;
}

void TestHolidayCalendar::knownYears()
{
    QFETCH(int, year);
    QFETCH(bool, known);
    QCOMPARE(m_calendar.knowsArrangement(year), known);
}

void TestHolidayCalendar::userFileOverridesAndExtends()
{
    QTemporaryDir data;
    QFile file(data.filePath(userArrangementFileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF" // a byte order mark, as Windows editors write
               "2027-10-08 休 国庆节\n"
               "# next year's arrangement\n"
               "2027-10-07 休 国庆节\n"
               "2027-10-09 班   国庆节  # a Saturday\n"
               "\n"
               "2025-10-11 休 国庆节\n"); // the shipped file makes it a working day
    // Closing flushes the buffered text; the calendar opens the file by its path and would
    // otherwise miss what is still in memory.
    file.close();

    QList<int> badLines;
    // Takes the folder, not the file; the name inside it is userArrangementFileName, under which
    // the test wrote it.
    const auto calendar = HolidayCalendar::withUserFile(data.path(), &badLines);
    QVERIFY(badLines.isEmpty());
    // The shipped data does not know 2027. Naming some of its days in the user's file is enough to
    // make the year known.
    QVERIFY(calendar->knowsArrangement(2027));
    QVERIFY(calendar->knowsArrangement(2025));

    QCOMPARE(calendar->day(date("2027-10-08")).kind, DayKind::Double);
    const CalendarDay thursday = calendar->day(date("2027-10-07"));
    QCOMPARE(thursday.kind, DayKind::Double);
    QCOMPARE(thursday.name, QStringLiteral("国庆节"));
    QCOMPARE(calendar->day(date("2027-10-09")).kind, DayKind::Single);
    // The line in the file says 国庆节, but a worked day is shown as 调休上班 whatever holiday is written
    // beside its tag.
    QCOMPARE(calendar->day(date("2027-10-09")).name, QStringLiteral("调休上班"));
    QCOMPARE(calendar->day(date("2025-10-11")).kind, DayKind::Double);
    // The shipped days the user's file does not name stay.
    QCOMPARE(calendar->day(date("2025-09-28")).kind, DayKind::Single);
    QCOMPARE(calendar->day(date("2025-10-08")).kind, DayKind::Double);
}

void TestHolidayCalendar::userFileBadLinesAreNamedAndSkipped()
{
    QTemporaryDir data;
    QFile file(data.filePath(userArrangementFileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("2027-02-30 休 春节\n" // no such day
               "2027-10-08 休 国庆节\n"
               "2027-10-09 上 国庆节\n" // no such tag
               "2027/10/10 班\n"
               "2027-10-11\n");
    file.close();

    QList<int> badLines;
    const auto calendar = HolidayCalendar::withUserFile(data.path(), &badLines);
    QCOMPARE(badLines, QList<int>({1, 3, 4, 5}));
    QCOMPARE(calendar->day(date("2027-10-08")).kind, DayKind::Double);
    QCOMPARE(calendar->day(date("2027-10-09")).kind, DayKind::Double); // a Saturday still
}

void TestHolidayCalendar::missingUserFileLeavesTheShippedData()
{
    QTemporaryDir data;
    // Starts with an entry so that the check below proves the list is emptied, not merely left
    // alone.
    QList<int> badLines{7};
    // Names a folder that does not exist. That is the ordinary case of a user without a file, so
    // it gives a calendar and reports no bad line.
    const auto calendar = HolidayCalendar::withUserFile(data.filePath("none"), &badLines);
    QVERIFY(badLines.isEmpty());
    QVERIFY(calendar->knowsArrangement(2026));
    QCOMPARE(calendar->day(date("2025-10-11")).kind, DayKind::Single);
}

void TestHolidayCalendar::covers_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("covered");
    QTest::newRow("1999, before the regulations' rules") << 1999 << false;
    QTest::newRow("2000") << 2000 << true;
    QTest::newRow("2099") << 2099 << true;
    QTest::newRow("2100, beyond the checked astronomy") << 2100 << false;
}

void TestHolidayCalendar::covers()
{
    QFETCH(int, year);
    QFETCH(bool, covered);
    QCOMPARE(calendarCovers(year), covered);
}

void TestHolidayCalendar::toolTips_data()
{
    QTest::addColumn<QDate>("day");
    // The kind the cell shows, which may differ from the one the calendar gives. The text must
    // follow the shown kind: 1 reads 1.5倍, 2 reads 2倍 and 3 reads 3倍.
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("statutory day") << date("2025-10-01") << 3 << "国庆节 · 法定假日 · 3倍";
    QTest::newRow("bridge day off") << date("2025-10-07") << 2 << "国庆节 · 调休 · 2倍";
    QTest::newRow("made-up working day") << date("2025-10-11") << 1 << "调休上班 · 1.5倍";
    QTest::newRow("weekend inside a holiday") << date("2025-10-04") << 2 << "国庆节 · 休息日 · 2倍";
    QTest::newRow("ordinary working day") << date("2025-10-09") << 1 << "工作日 · 1.5倍";
    QTest::newRow("ordinary weekend") << date("2025-10-12") << 2 << "休息日 · 2倍";
    QTest::newRow("two holidays on one day")
        << date("2020-10-01") << 3 << "中秋节、国庆节 · 法定假日 · 3倍";

    // Kinds the user gave against the calendar.
    QTest::newRow("statutory day left a working day")
        << date("2025-10-01") << 1 << "国庆节，按工作日计 · 1.5倍";
    QTest::newRow("statutory day on a weekend left a rest day")
        << date("2020-10-03") << 2 << "国庆节，按休息日计 · 2倍";
    // Raising the day to 3 replaces 调休 by 法定假日. The holiday's name stays, since it is true of the
    // date under any kind.
    QTest::newRow("bridge day made statutory")
        << date("2025-10-07") << 3 << "国庆节 · 法定假日 · 3倍";
    QTest::newRow("bridge day worked") << date("2025-10-07") << 1 << "国庆节 · 工作日 · 1.5倍";
    // 调休上班 describes a worked day, so it disappears once the day is shown as 2 or 3. No holiday
    // name takes its place.
    QTest::newRow("made-up working day left a rest day")
        << date("2025-10-11") << 2 << "休息日 · 2倍";
    QTest::newRow("made-up working day made statutory")
        << date("2025-10-11") << 3 << "法定假日 · 3倍";
    QTest::newRow("ordinary day made statutory") << date("2025-10-09") << 3 << "法定假日 · 3倍";
    // Without a holiday to name, the text comes from the shown kind alone.
    QTest::newRow("beyond the calendar") << date("2100-10-01") << 2 << "休息日 · 2倍";
}

void TestHolidayCalendar::toolTips()
{
    QFETCH(QDate, day);
    QFETCH(int, shown);
    QFETCH(QString, toolTip);
    QCOMPARE(dayToolTip(m_calendar.day(day), DayKind(shown)), toolTip);
}

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHolidayCalendar)
#include "tst_holidaycalendar.moc"
