/*
 * Checks three functions that judge a month record: monthShapeFault, holdsGridWork and
 * holdsSameGrid. Each check is a pair: the function ending in _data fills a table of named rows,
 * and Qt Test then runs its partner once per row, fetching the columns by name. The rows mostly
 * start from one well-formed October 2024 record and change a single entry, so a failing row
 * points at the entry that was misjudged.
 */
#include "monthfields.h"
#include "monthgrid.h"

#include <QtTest>

// Qt needs these declarations to carry the two types through the QVariant-based test columns.
Q_DECLARE_METATYPE(MonthRecord)
Q_DECLARE_METATYPE(MonthShapeFault)

// Which records the window can load, and which part of a month a change of
// month would throw away.
class TestMonthWork : public QObject
{
    Q_OBJECT

private slots:
    void shapeFaults_data();
    void shapeFaults();
    void gridWork_data();
    void gridWork();
    void sameGrid_data();
    void sameGrid();
};

namespace {

// October 2024 as a fresh grid gives it: no hours, Saturdays and Sundays rest days.
MonthRecord october(double baseSalary = 1000)
{
    NumberList hours;
    NumberList kinds;
    for (int day = 1; day <= 31; ++day) {
        hours << 0.0;
        // Kinds are stored as integers, 2 for a rest day and 1 otherwise; "kinds as doubles"
        // relies on this.
        kinds << qint64(isRestDayColumn(dayCell(2024, 10, day).column) ? 2 : 1);
    }
    // Ten fields: seven integers, then three doubles. The cast drops any fraction of baseSalary.
    return MonthRecord({{"spinBox",
                         {qint64(2024), qint64(10), qint64(baseSalary), qint64(0), qint64(0),
                          qint64(0), qint64(0), 0.0, 0.0, 0.0}},
                        {"workingHoursList", hours},
                        {"holidayInfo", kinds}});
}

// Works on its own copy, so the caller's record stays as it was. The key must be present and the
// index within its list, since neither is checked. Indexes count from 0: day 31 is index 30.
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
    // Cuts the ten fields to nine while both lists are present, so only the field count can be at
    // fault.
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
    // An eleventh field, an unknown key and lists without a single day must all be accepted.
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

void TestMonthWork::gridWork_data()
{
    QTest::addColumn<MonthRecord>("shown");
    QTest::addColumn<bool>("work");

    // October 5 2024 is a Saturday, October 7 a Monday.
    QTest::newRow("fresh grid") << october() << false;
    QTest::newRow("another base salary only") << october(3000) << false;
    QTest::newRow("half an hour on day 31")
        << withEntry(october(), "workingHoursList", 30, 0.5) << true;
    QTest::newRow("a Monday made a holiday")
        << withEntry(october(), "holidayInfo", 6, qint64(3)) << true;
    QTest::newRow("a Saturday made a working day")
        << withEntry(october(), "holidayInfo", 4, qint64(1)) << true;
    // October 1 is a Tuesday with kind 1, so 0 must count as a change although it is no ordinary
    // kind.
    QTest::newRow("a kind no menu gives")
        << withEntry(october(), "holidayInfo", 0, qint64(0)) << true;
}

void TestMonthWork::gridWork()
{
    QFETCH(MonthRecord, shown);
    QFETCH(bool, work);
    QCOMPARE(holdsGridWork(shown), work);
}

void TestMonthWork::sameGrid_data()
{
    QTest::addColumn<MonthRecord>("saved");
    QTest::addColumn<bool>("same");

    const MonthRecord shown = withEntry(october(), "workingHoursList", 2, 7.5);
    QTest::newRow("the same record") << shown << true;
    QTest::newRow("other fields, same grid")
        << withEntry(shown, "spinBox", 2, qint64(5000)) << true;
    // The fresh entry is the integer 1; the double 1.0 must compare equal by value, not by type.
    QTest::newRow("kinds as doubles") << withEntry(shown, "holidayInfo", 0, 1.0) << true;
    QTest::newRow("other hours") << withEntry(shown, "workingHoursList", 2, 8.0) << false;
    QTest::newRow("other kinds") << withEntry(shown, "holidayInfo", 0, qint64(3)) << false;
    // December also has 31 days, so the list lengths match and only the month field tells the two
    // apart.
    QTest::newRow("another month, same lists")
        << withEntry(shown, "spinBox", 1, qint64(12)) << false;
    QTest::newRow("another year, same lists")
        << withEntry(shown, "spinBox", 0, qint64(2025)) << false;
    QTest::newRow("a file no window loads") << MonthRecord() << false;
}

void TestMonthWork::sameGrid()
{
    QFETCH(MonthRecord, saved);
    QFETCH(bool, same);
    // Must stay identical to the record built in sameGrid_data, or the rows would be compared with
    // a different month.
    const MonthRecord shown = withEntry(october(), "workingHoursList", 2, 7.5);
    QCOMPARE(holdsSameGrid(saved, shown), same);
}

QTEST_MAIN(TestMonthWork)
#include "tst_monthwork.moc"
