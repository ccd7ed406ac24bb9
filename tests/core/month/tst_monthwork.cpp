/*
 * Table-driven Qt tests for three free functions that judge a MonthRecord: monthShapeFault,
 * unsavedWork and recordMonth. Each test slot has a partner ending in _data that fills a table,
 * and Qt Test then runs the slot once per row. The records are built in memory: october() gives a
 * complete month and withEntry() returns a copy with one number changed, so a row usually differs
 * from the baseline only in what it tests. No state passes between slots, and no record file is
 * read or written.
 */
#include "monthfields.h"
#include "monthgrid.h"

#include <QtTest>

// The test tables carry these types through QVariant, so the declarations stand before the first
// addColumn or QFETCH that uses them.
Q_DECLARE_METATYPE(MonthRecord)
Q_DECLARE_METATYPE(MonthShapeFault)
Q_DECLARE_METATYPE(RecordNumber)

// Which records the window can load, and what of a month no record file
// holds: the grid that a change of month would throw away, and the amounts.
class TestMonthWork : public QObject
{
    Q_OBJECT

private slots:
    void shapeFaults_data();
    void shapeFaults();
    void unsavedWork_data();
    void unsavedWork();
    void recordMonthAsTheFieldsTakeIt_data();
    void recordMonthAsTheFieldsTakeIt();
};

namespace {

// October 2024 as a fresh grid gives it: no hours, Saturdays and Sundays rest days.
MonthRecord october(double baseSalary = 1000)
{
    NumberList hours;
    NumberList kinds;
    for (int day = 1; day <= 31; ++day) {
        hours << 0.0;
        // The kind follows from the grid column the date falls in: 5 October, a Saturday, gets 2,
        // and 7 October, a Monday, gets 1.
        kinds << qint64(isRestDayColumn(dayCell(2024, 10, day).column) ? 2 : 1);
    }
    // The unsavedWork rows index these ten fields by position: 0 is the year, 1 the month, 2 the
    // base salary and 7 a deduction. The last three are doubles, the others integers.
    return MonthRecord({{"spinBox",
                         {qint64(2024), qint64(10), qint64(baseSalary), qint64(0), qint64(0),
                          qint64(0), qint64(0), 0.0, 0.0, 0.0}},
                        {"workingHoursList", hours},
                        {"holidayInfo", kinds}});
}

// The record comes by value, so the caller's record stays as it was and calls can be nested. The
// key must exist and the index must lie inside its list, because neither is checked here.
MonthRecord withEntry(MonthRecord record, const QString &key, int index, RecordNumber value)
{
    NumberList list = *record.find(key);
    list[index] = value;
    record.insert(key, list);
    return record;
}

} // namespace

void TestMonthWork::shapeFaults_data()
{
    QTest::addColumn<MonthRecord>("record");
    QTest::addColumn<MonthShapeFault>("fault");

    const MonthRecord month = october();
    QTest::newRow("a month of the window") << month << MonthShapeFault::None;
    QTest::newRow("empty record") << MonthRecord() << MonthShapeFault::NoFields;
    // Only the field count is wrong here, nine instead of ten. The other two keys are present, so
    // no other fault can explain the result.
    QTest::newRow("nine fields") << MonthRecord({{"spinBox", month.find("spinBox")->mid(0, 9)},
                                                 {"workingHoursList", {}},
                                                 {"holidayInfo", {}}})
                                 << MonthShapeFault::TooFewFields;
    QTest::newRow("no hours") << MonthRecord(
                                     {{"spinBox", *month.find("spinBox")}, {"holidayInfo", {}}})
                              << MonthShapeFault::NoHours;
    QTest::newRow("no kinds") << MonthRecord({{"spinBox", *month.find("spinBox")},
                                              {"workingHoursList", {}}})
                              << MonthShapeFault::NoKinds;
    // A list may be empty as long as its key is there, and an eleventh field or an unknown key
    // does not stop a load.
    QTest::newRow("empty lists and extra keys")
        << MonthRecord({{"note", {}},
                        {"spinBox", *month.find("spinBox") + NumberList{qint64(7)}},
                        {"workingHoursList", {}},
                        {"holidayInfo", {}}})
        << MonthShapeFault::None;
}

void TestMonthWork::shapeFaults()
{
    QFETCH(MonthRecord, record);
    QFETCH(MonthShapeFault, fault);
    QCOMPARE(monthShapeFault(record), fault);
}

Q_DECLARE_METATYPE(std::optional<MonthRecord>)

void TestMonthWork::unsavedWork_data()
{
    QTest::addColumn<MonthRecord>("shown");
    QTest::addColumn<std::optional<MonthRecord>>("saved");
    QTest::addColumn<MonthRecord>("untouched");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<bool>("amounts");

    const std::optional<MonthRecord> none;
    const MonthRecord fresh = october();
    // October 2024 marked by the calendar: days 1 to 3 statutory, 4 and 7 off, 12 worked.
    MonthRecord marked = fresh;
    // Days count from 1 and list entries from 0, hence day - 1. Day 12 is a Saturday, so its kind
    // goes from 2 to 1; days 5 and 6 keep the 2 they have as a weekend.
    for (const auto &[day, kind] : {std::pair{1, 3}, {2, 3}, {3, 3}, {4, 2}, {7, 2}, {12, 1}})
        marked = withEntry(marked, "holidayInfo", day - 1, qint64(kind));
    const MonthRecord typed = withEntry(fresh, "workingHoursList", 2, 7.5);

    // October 5 2024 is a Saturday, October 7 a Monday.
    QTest::newRow("fresh grid, no file") << fresh << none << fresh << false << false;
    QTest::newRow("half an hour on day 31")
        << withEntry(fresh, "workingHoursList", 30, 0.5) << none << fresh << true << false;
    QTest::newRow("a Monday made a holiday")
        << withEntry(fresh, "holidayInfo", 6, qint64(3)) << none << fresh << true << false;
    QTest::newRow("a Saturday made a working day")
        << withEntry(fresh, "holidayInfo", 4, qint64(1)) << none << fresh << true << false;
    QTest::newRow("a kind no menu gives")
        << withEntry(fresh, "holidayInfo", 0, qint64(0)) << none << fresh << true << false;
    QTest::newRow("another base salary only") << october(3000) << none << fresh << false << true;
    QTest::newRow("a deduction typed")
        << withEntry(fresh, "spinBox", 7, -300.0) << none << fresh << false << true;
    // Fields 0 and 1 only say which month is shown, so moving them to November 2025 counts neither
    // as grid work nor as amounts.
    QTest::newRow("the month alone is no work")
        << withEntry(withEntry(fresh, "spinBox", 1, qint64(11)), "spinBox", 0, qint64(2025)) << none
        << fresh << false << false;
    QTest::newRow("a month marked by the calendar, auto-mark on")
        << marked << none << marked << false << false;
    // The same marked grid as in the row above is now work, because the untouched month it is
    // measured against has plain weekends only.
    QTest::newRow("a month marked by the calendar, auto-mark off")
        << marked << none << fresh << true << false;
    QTest::newRow("hours held by the file")
        << typed << std::optional(typed) << fresh << false << false;
    QTest::newRow("the file holds other hours")
        << typed << std::optional(withEntry(typed, "workingHoursList", 2, 8.0)) << fresh << true
        << false;
    QTest::newRow("the file holds other kinds")
        << typed << std::optional(withEntry(typed, "holidayInfo", 0, qint64(3))) << fresh << true
        << false;
    QTest::newRow("the file holds another base salary")
        << typed << std::optional(withEntry(typed, "spinBox", 2, qint64(5000))) << fresh << false
        << true;
    // Values are compared, not number types: a kind of 1.0 equals 1, and an amount of 0.0 equals
    // 0.
    QTest::newRow("kinds and hours as the file's other number types")
        << typed
        << std::optional(withEntry(withEntry(typed, "holidayInfo", 0, 1.0), "spinBox", 3, 0.0))
        << fresh << false << false;
    // The stored value is compared as a cell would show it, with one decimal. Otherwise merely
    // opening such a file would look like an edit.
    QTest::newRow("the file's 7.25 hours are the cell's 7.3")
        << withEntry(fresh, "workingHoursList", 2, 7.3)
        << std::optional(withEntry(fresh, "workingHoursList", 2, 7.25)) << fresh << false << false;
    QTest::newRow("the file's month 13 is December")
        << withEntry(fresh, "spinBox", 1, qint64(12))
        << std::optional(withEntry(fresh, "spinBox", 1, qint64(13))) << fresh << false << false;
    // The file has three days, and its day 3 holds the same 7.5 hours. Days 4 to 31 are measured
    // against the fresh month and match it too.
    QTest::newRow("a short file: the days it lacks count as untouched")
        << typed
        << std::optional(
               MonthRecord({{"spinBox", *typed.find("spinBox")},
                            {"workingHoursList", typed.find("workingHoursList")->mid(0, 3)},
                            {"holidayInfo", typed.find("holidayInfo")->mid(0, 3)}}))
        << fresh << false << false;
    // A file of September cannot vouch for October, so the 7.5 hours are measured against the
    // untouched month and count as work, although the file's lists are identical.
    QTest::newRow("the file holds another month, same lists")
        << typed << std::optional(withEntry(typed, "spinBox", 1, qint64(9))) << fresh << true
        << false;
    // The 4500 differs from the file's 1000 but equals the untouched month's 4500. With a file of
    // another year, the untouched month decides.
    QTest::newRow("the file holds another year; the amounts are the month's own")
        << withEntry(fresh, "spinBox", 2, qint64(4500))
        << std::optional(withEntry(fresh, "spinBox", 0, qint64(2023)))
        << withEntry(fresh, "spinBox", 2, qint64(4500)) << false << false;
    // An empty record has no fields to load, so it counts like no file at all and the typed hours
    // remain unsaved.
    QTest::newRow("a file no window loads")
        << typed << std::optional(MonthRecord()) << fresh << true << false;
}

void TestMonthWork::unsavedWork()
{
    QFETCH(MonthRecord, shown);
    QFETCH(std::optional<MonthRecord>, saved);
    QFETCH(MonthRecord, untouched);
    QFETCH(bool, grid);
    QFETCH(bool, amounts);
    // The leading :: reaches the free function, which the slot of the same name would hide. A null
    // pointer stands for a month without a file.
    const UnsavedWork work = ::unsavedWork(shown, saved ? &*saved : nullptr, untouched);
    QCOMPARE(work.grid, grid);
    QCOMPARE(work.amounts, amounts);
    QCOMPARE(work.any(), grid || amounts);
}

// The macro needs only the class declaration, so it can stand before the last two slots are
// defined.
QTEST_MAIN(TestMonthWork)
void TestMonthWork::recordMonthAsTheFieldsTakeIt_data()
{
    QTest::addColumn<RecordNumber>("storedYear");
    QTest::addColumn<RecordNumber>("storedMonth");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("whole numbers")
        << RecordNumber(qint64(2024)) << RecordNumber(qint64(11)) << 2024 << 11 << "2024-11";
    QTest::newRow("January gets its zero")
        << RecordNumber(qint64(2025)) << RecordNumber(qint64(1)) << 2025 << 1 << "2025-01";
    // Both halves round to the even neighbour, 2024 and 2. Rounding halves up would give 2025-03
    // instead.
    QTest::newRow("tie goes to even")
        << RecordNumber(2024.5) << RecordNumber(2.5) << 2024 << 2 << "2024-02";
    // Values outside a field's range are pulled to its nearest bound: 1999 becomes 2000, and month
    // 0 becomes 1.
    QTest::newRow("below the year's range")
        << RecordNumber(qint64(1999)) << RecordNumber(qint64(0)) << 2000 << 1 << "2000-01";
    QTest::newRow("above the month's range")
        << RecordNumber(qint64(3001)) << RecordNumber(qint64(13)) << 3000 << 12 << "3000-12";
}

// The month a record file stands for is the one its load shows: a file
// named, indexed or counted under another month would be lost from it.
void TestMonthWork::recordMonthAsTheFieldsTakeIt()
{
    QFETCH(RecordNumber, storedYear);
    QFETCH(RecordNumber, storedMonth);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, fileName);
    const MonthRecord record =
        withEntry(withEntry(october(), "spinBox", 0, storedYear), "spinBox", 1, storedMonth);
    const YearMonth held = recordMonth(record);
    QCOMPARE(held.year, year);
    QCOMPARE(held.month, month);
    // The name is built from the month just read, not from the expected columns, so the whole way
    // from stored numbers to file name is covered.
    QCOMPARE(monthFileBaseName(held.year, held.month), fileName);
}

#include "tst_monthwork.moc"
