/*
 * Checks the Chinese wording shown before a record file is replaced, and the choice of a free name
 * next to an existing one. Data functions supply rows, and Qt Test runs the matching test once for
 * each. The two question tests write real files with a set modification time, have describeFile
 * read them back and compare the whole text. A fixed moment stands in for the clock, so the
 * expected dates hold on whatever day the tests run.
 */
#include "filequestions.h"
#include "recordfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Lets a MonthRecord travel in a QVariant, which the test table's "shown" column needs.
Q_DECLARE_METATYPE(MonthRecord)

// What the questions before a file is replaced say of it: the month a record
// file holds, its total as the window shows it, when it was written, and,
// for the current file another program wrote, what differs from the window.
class TestFileQuestions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data, so both must be renamed
    // together.
    void writtenIsToldAsShortAsNowAllows_data();
    void writtenIsToldAsShortAsNowAllows();
    void replaceQuestionNamesWhatTheFileHolds_data();
    void replaceQuestionNamesWhatTheFileHolds();
    void outsideChangeNamesTheDifferingKinds_data();
    void outsideChangeNamesTheDifferingKinds();
    void freeNameIsBesideTheFile_data();
    void freeNameIsBesideTheFile();

private:
    // Returns the full path, or an empty string if a step fails; callers check for that before
    // using it.
    QString writeFile(const QString &name, const QByteArray &bytes, const QDateTime &written);
    // Shared by the rows of both question tests and deleted with the test object. A row reusing a
    // name overwrites the earlier file.
    QTemporaryDir m_dir;
};

namespace {

// Expected texts depend on this date: rows dated 18 December 2025 count as today. Moving it means
// rewriting them.
const QDateTime now(QDate(2025, 12, 18), QTime(9, 5, 12));

// 1740 a month and no amounts: the single rate is 15.00, the double 20.00,
// the triple 30.00, so each total is told at a glance.
MonthSample sample(int year, int month, QMap<int, double> hours)
{
    MonthSample sample;
    sample.year = year;
    sample.month = month;
    sample.baseSalary = 1740;
    sample.amounts = {0, 0, 0, 0, 0.0, 0.0, 0.0};
    sample.hours = std::move(hours);
    return sample;
}

QByteArray recordBytes(const MonthSample &month)
{
    // Gives the bytes in the form a saved record has on disk, so describeFile can recognise them
    // as a record.
    return cryption::encryption(monthRecord(month));
}

} // namespace

QString TestFileQuestions::writeFile(const QString &name, const QByteArray &bytes,
                                     const QDateTime &written)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    // Closing flushes the buffered bytes first. A write after the time was set could move it to
    // the present. The file is then reopened because setFileTime needs an open file, and ReadWrite
    // keeps the contents where WriteOnly would truncate them.
    file.close();
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(written, QFileDevice::FileModificationTime))
        return QString();
    return path;
}

void TestFileQuestions::writtenIsToldAsShortAsNowAllows_data()
{
    QTest::addColumn<QDateTime>("written");
    QTest::addColumn<QString>("text");
    // The 59 seconds are dropped, not rounded up to 03:32.
    QTest::newRow("today: the time alone")
        << QDateTime(QDate(2025, 12, 18), QTime(3, 31, 59)) << "03:31";
    // Only about ten hours before now, so the calendar day decides, not a span of 24 hours.
    QTest::newRow("yesterday: the day as well")
        << QDateTime(QDate(2025, 12, 17), QTime(23, 2)) << "12月17日 23:02";
    // Same day and month as now, so without the year it would read as today's date.
    QTest::newRow("last year: the year as well")
        << QDateTime(QDate(2024, 12, 18), QTime(3, 31)) << "2024年12月18日 03:31";
}

void TestFileQuestions::writtenIsToldAsShortAsNowAllows()
{
    QFETCH(QDateTime, written);
    QFETCH(QString, text);
    QCOMPARE(writtenText(written, now), text);
}

void TestFileQuestions::replaceQuestionNamesWhatTheFileHolds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QDateTime>("written");
    QTest::addColumn<QString>("question");

    const QDateTime early(QDate(2025, 12, 18), QTime(3, 29, 40));
    // 3 November is a Monday and the 8th a Saturday: 1740 + 2.0 × 15 + 1.5 × 20 = 1,800.00.
    QTest::newRow("another month's record, saved today: its day all the same")
        << "2025-11.gbd" << recordBytes(sample(2025, 11, {{3, 2.0}, {8, 1.5}})) << early
        << "2025-11.gbd 已存在，其中是2025年11月的记录（合计 1,800.00，保存于 12月18日 "
           "03:29）。替换吗？";
    QTest::newRow("a record saved last year")
        << "old.gbd" << recordBytes(sample(2024, 2, {}))
        << QDateTime(QDate(2024, 3, 1), QTime(8, 0))
        << "old.gbd 已存在，其中是2024年2月的记录（合计 1,740.00，保存于 2024年3月1日 "
           "08:00）。替换吗？";
    QTest::newRow("a file that is no record")
        << "notes.gbd" << QByteArray("shopping: rice, eggs\n") << early
        << "notes.gbd 已存在，不是本程序能读的记录文件。替换吗？";
    QTest::newRow("an empty file") << "empty.gbd" << QByteArray() << early
                                   << "empty.gbd 已存在，不是本程序能读的记录文件。替换吗？";
    // If the name were filled in first and other values by later arg() calls, its own %1 and %2
    // would be replaced too.
    QTest::newRow("a name with a place marker stays as it is")
        << "%2 %1.gbd" << recordBytes(sample(2025, 10, {})) << early
        << "%2 %1.gbd 已存在，其中是2025年10月的记录（合计 1,740.00，保存于 12月18日 "
           "03:29）。替换吗？";
}

void TestFileQuestions::replaceQuestionNamesWhatTheFileHolds()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QDateTime, written);
    QFETCH(QString, question);
    const QString path = writeFile(name, bytes, written);
    QVERIFY(!path.isEmpty());
    QCOMPARE(replaceRecordQuestion(describeFile(path), now), question);
}

void TestFileQuestions::outsideChangeNamesTheDifferingKinds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<MonthRecord>("shown");
    QTest::addColumn<QString>("question");

    // The window's side in the rows below: 1740 + 2.0 × 15 + 1.0 × 20 = 1,790.00.
    const MonthRecord shown = monthRecord(sample(2025, 10, {{20, 2.0}, {18, 1.0}}));
    // 20 October 2025 is a Monday, the 18th a Saturday.
    QTest::newRow("the working days' hours differ")
        << recordBytes(sample(2025, 10, {{20, 4.0}, {18, 1.0}})) << shown
        << "2025-10.gbd 已被其他程序修改（03:31）：单倍 4.0 小时，合计 1,820.00；本窗口：单倍 2.0 "
           "小时，合计 1,790.00";
    // Tuesday the 21st and Sunday the 19th: 1740 + 1.0 × 15 + 2.5 × 20 = 1,805.00.
    QTest::newRow("two kinds differ")
        << recordBytes(sample(2025, 10, {{21, 1.0}, {19, 2.5}})) << shown
        << "2025-10.gbd 已被其他程序修改（03:31）：单倍 1.0 小时，双倍 2.5 小时，合计 1,805.00；"
           "本窗口：单倍 2.0 小时，双倍 1.0 小时，合计 1,790.00";
    // A Tuesday and a Saturday again, so hours of each kind and the totals match although the
    // records differ.
    QTest::newRow("the same hours on other days: the totals alone")
        << recordBytes(sample(2025, 10, {{21, 2.0}, {25, 1.0}})) << shown
        << "2025-10.gbd 已被其他程序修改（03:31）：合计 1,790.00；本窗口：合计 1,790.00";
    // 20 September 2025 is a Saturday.
    QTest::newRow("another month in the file")
        << recordBytes(sample(2025, 9, {{20, 2.0}})) << shown
        << "2025-10.gbd 已被其他程序修改（03:31）：2025年9月，单倍 0.0 小时，双倍 2.0 小时，合计 "
           "1,780.00；本窗口：2025年10月，单倍 2.0 小时，双倍 1.0 小时，合计 1,790.00";
    QTest::newRow("no record any more")
        << QByteArray("not a month") << shown
        << "2025-10.gbd 已被其他程序修改（03:31），不是本程序能读的记录文件";
}

void TestFileQuestions::outsideChangeNamesTheDifferingKinds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(MonthRecord, shown);
    QFETCH(QString, question);
    const QString path =
        writeFile("2025-10.gbd", bytes, QDateTime(QDate(2025, 12, 18), QTime(3, 31, 5)));
    QVERIFY(!path.isEmpty());
    // The question takes a priced month, so the record is priced here and checked before it is
    // dereferenced.
    const std::optional<MonthPay> shownPay = priceRecord(shown);
    QVERIFY(shownPay);
    QCOMPARE(outsideChangeQuestion(describeFile(path), *shownPay, now), question);
}

void TestFileQuestions::freeNameIsBesideTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("free");
    QTest::newRow("the first free number is 2")
        << "2025-10.gbd" << QStringList{"2025-10.gbd"} << "2025-10 (2).gbd";
    // The search starts at 2 and goes up past names that exist: 2 and 3 are taken, so 4 is given.
    QTest::newRow("taken numbers are passed")
        << "2025-10.gbd" << QStringList{"2025-10.gbd", "2025-10 (2).gbd", "2025-10 (3).gbd"}
        << "2025-10 (4).gbd";
    QTest::newRow("a name without a suffix") << "month" << QStringList{"month"} << "month (2)";
    QTest::newRow("only the last suffix moves")
        << "a.b.gbd" << QStringList{"a.b.gbd"} << "a.b (2).gbd";
}

void TestFileQuestions::freeNameIsBesideTheFile()
{
    QFETCH(QString, name);
    QFETCH(QStringList, taken);
    QFETCH(QString, free);
    // A fresh directory for each row, since a file left by another row would count as taken and
    // shift the number.
    QTemporaryDir dir;
    // Opening for writing is enough to create an empty file; the temporary QFile closes at the end
    // of the statement.
    for (const QString &file : taken)
        QVERIFY(QFile(dir.filePath(file)).open(QIODevice::WriteOnly));
    QCOMPARE(freeNameBeside(dir.filePath(name)), dir.filePath(free));
}

QTEST_GUILESS_MAIN(TestFileQuestions)
#include "tst_filequestions.moc"
