/*
 * Builds month records in memory, prices them, puts them into a YearSummary and checks what comes
 * out: the order of rows, which rows count, the totals, leave, tax and slip figures, and the CSV
 * and xlsx texts. A few tests write real files into a temporary folder, to cover listing, reading
 * and saving. Rows are sorted by the summary, so countRow() and rows().at() take positions in that
 * order and not in the order the files were given. Pay and tax settings are set on a finished
 * summary, which then works its figures out anew. The tests share no state; each builds its own
 * summary from the helpers below.
 */
#include "atomicwrite.h"
#include "leaverecords.h"
#include "monthfields.h"
#include "recordcodec.h"
#include "recordfiles.h"
#include "recordfolderindex.h"
#include "workbook.h"
#include "yearexport.h"
#include "yearsummary.h"

#include <QTemporaryDir>
#include <QtTest>

// The months of record files side by side: order, marks for files of the
// same month, totals, files that cannot be read, and the CSV and xlsx exports.
Q_DECLARE_METATYPE(PricedFile)
Q_DECLARE_METATYPE(LeaveRules)
Q_DECLARE_METATYPE(MonthRecord)

class TestYearSummary : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared. A slot whose name ends in _data is not
    // a test itself: it fills the table for the slot of the same name without that ending, which
    // then runs once for each row.
    void rowsFollowTheMonths_data();
    void rowsFollowTheMonths();
    void sameMonthIsMarkedAndLeftOut();
    void totalsAddWhatIsShown_data();
    void totalsAddWhatIsShown();
    void unreadableFilesKeepTheirReason();
    void foldersGiveTheirRecordFiles();
    void progressCanStopTheWork();
    void csvOfTheCommand();
    void csvOfTheDialog();
    void csvQuotesFileNames();
    void xlsxHoldsNumbersAndFormulas();
    void xlsxFailureSaysWhy();
    void leaveIsPricedByTheYearsRules_data();
    void leaveIsPricedByTheYearsRules();
    void eachYearTakesItsOwnRules();
    void totalsAddTheLeave();
    void filesAreReadOnceAndPricedAgain();
    void annualLeaveIsANoteOfTheYear_data();
    void annualLeaveIsANoteOfTheYear();
    void unusableSettingsAreNamed();
    void slipStandsBesideTheTakeHome_data();
    void slipStandsBesideTheTakeHome();
    void slipTotalsAddTheCountedMonths();
    void exportsCarryTheSlip();
};

namespace {

// A month of 2024-style records: `hours` on the first days, the rest at 0.
MonthRecord month(int year, int month, int base, const QList<double> &hours,
                  const QList<double> &amounts = {0, 0, 0, 0, 0, 0, 0})
{
    // The order of the fields is year, month, base salary, then the seven amounts. The tests rely
    // on these positions: one of them turns a July record into August by writing index 1.
    NumberList fields{qint64(year), qint64(month), qint64(base)};
    // The first four amounts are stored as whole numbers, so a fraction given here would be cut
    // off. A caller that passes its own list must give seven amounts, as at() does not accept an
    // index past the end.
    for (int i = 0; i < 4; ++i)
        fields << qint64(amounts.at(i));
    // The last three amounts keep their decimals, such as the -150.5 and -320.25 of the first
    // worked month.
    for (int i = 4; i < 7; ++i)
        fields << amounts.at(i);
    NumberList hoursList;
    for (double value : hours)
        hoursList << value;
    // No kinds of day are given. The expected rows below show such hours paid at the single rate:
    // 0.1 and 0.2 on the first two days come out as 0.3 single hours.
    return MonthRecord({{fieldsKey, fields}, {hoursKey, hoursList}, {kindsKey, {}}});
}

// The record goes along with its price because setPaySettings() prices the month again from it.
// The third member, the failure, stays at its default for a file that could be read.
PricedFile priced(const QString &path, const MonthRecord &record)
{
    return {path, priceRecord(record), {}, record};
}

// The opposite of priced(): no pay and no record, but a failure whose text a test later compares
// word for word.
PricedFile unreadable(const QString &path)
{
    return {path,
            std::nullopt,
            {RecordFileFailure::NotRecordFile, path + " is not a record file", {}},
            std::nullopt};
}

// The two worked months of the window's pay, in January 2024 (the 1st is a
// Monday): 1286.25 and 5574.86.
MonthRecord firstExample(int monthNumber = 1)
{
    // Three weekdays add up to 7.5 hours of kind 1 and the Saturday has 8 of kind 2. On a base of
    // 1000 that is 1000 / 174 × 1.5 × 7.5 = 65 and 1000 / 174 × 2 × 8 = 92, each rounded to a
    // whole number. With 600 of bonuses and -470.75 of deductions the month comes to 1286.25.
    MonthRecord record = month(2024, monthNumber, 1000, {}, {100, 200, 300, 0, -150.5, -320.25, 0});
    // These inserts replace the empty lists that month() stored under the same keys. The two lists
    // run in parallel, one entry for each day from the 1st.
    record.insert(hoursKey, {2.0, 2.5, 3.0, 0.0, 0.0, 8.0});
    record.insert(kindsKey, {qint64(1), qint64(1), qint64(1), qint64(1), qint64(1), qint64(2)});
    return record;
}

// The second month also has a day of kind 3, so all three rates occur: 5.5, 18 and 4.5 hours on a
// base of 4500 give 213, 931 and 349. With 350 of bonuses and -768.14 of deductions the total is
// 5574.86.
MonthRecord secondExample(int monthNumber = 1)
{
    MonthRecord record =
        month(2024, monthNumber, 4500, {}, {200, 0, 100, 50, -300.0, -455.8, -12.34});
    record.insert(hoursKey, {3.5, 2.0, 4.5, 0.0, 0.0, 10.0, 8.0});
    record.insert(kindsKey,
                  {qint64(1), qint64(1), qint64(3), qint64(1), qint64(1), qint64(2), qint64(2)});
    return record;
}

// A month of July 2025 (no statutory holiday; the 5th and 6th are a weekend,
// 23 working days in all) with its days' default kinds, `worked` hours by
// day, the leave and an overtime base.
MonthRecord julyWith(int base, const QList<LeaveDay> &leave, const QMap<int, double> &worked = {},
                     int overtimeBase = 0, int year = 2025)
{
    // The defaults matter to the callers: an overtime base of 0 leaves the base salary to set the
    // rates, as the rows expecting 2175 in the overtime base column show.
    return monthWithLeave(year, 7, base, worked, leave, overtimeBase);
}

// Every year takes `rules`.
PaySettingsOfYear everyYear(const LeaveRules &rules)
{
    // The rules are captured by value, so the function stays valid after the caller's own
    // LeaveRules is gone. The year is ignored, and no problems are reported.
    return [rules](int) {
        YearPaySettings settings;
        settings.rules = rules;
        return settings;
    };
}

// The columns of a row from the base to the leave deduction, as the
// command's CSV has them.
QString rowFromBase(const SummaryRow &row)
{
    // The enum values serve as indexes into the row's texts. The slice stops just before the
    // slip's gross, which makes 19 columns, and an empty tax or net shows as two commas in a row.
    return summaryRowTexts(row)
        .mid(int(SummaryColumn::Base), int(SummaryColumn::SlipGross) - int(SummaryColumn::Base))
        .join(u',');
}

// The paths in row order, which lets a test compare the whole order of a summary at once.
QStringList paths(const YearSummary &summary)
{
    QStringList list;
    for (const SummaryRow &row : summary.rows())
        list << row.path;
    return list;
}

// Given out of order on purpose, with two files of March 2024, one file of another year and one
// that cannot be read. For 2024 the rows become January 1000, a/march 3500, b/march 3000 and
// December 2000, at indexes 0 to 3.
QVector<PricedFile> aYear()
{
    return {priced("b/march.gbd", month(2024, 3, 3000, {1.0})),
            priced("a/december.gbd", month(2024, 12, 2000, {2.0})),
            unreadable("notes.gbd"),
            priced("old.gbd", month(2023, 7, 2000, {1.0})),
            priced("a/march.gbd", month(2024, 3, 3500, {1.0})),
            priced("january.gbd", month(2024, 1, 1000, {}))};
}

// The published example of cumulative withholding, without special
// deductions: 30,000 a month less 4,500 of social insurance, whose tax by
// the default settings is 615.00, 965.00 and 2,050.00, leaving 24,885.00,
// 24,535.00 and 23,450.00 to take home.
MonthRecord publishedMonth(int monthNumber)
{
    // The insurance is the sixth amount, which counts as a deduction, so each month totals
    // 25,500.00 before tax.
    return month(2025, monthNumber, 30000, {}, {0, 0, 0, 0, 0, -4500, 0});
}

// The texts of the slip's columns, from slip_gross to net_difference.
QStringList slipTexts(const QStringList &texts)
{
    // The slip has four figures, gross, overtime, tax and net. The one added to the count takes in
    // the difference column that follows them.
    return texts.mid(int(SummaryColumn::SlipGross), slipFigureCount + 1);
}

} // namespace

// The two files of March share a year and a month, so their order rests on the path alone:
// a/march.gbd comes before b/march.gbd although it was given later.
void TestYearSummary::rowsFollowTheMonths_data()
{
    QTest::addColumn<int>("year"); // 0 for every year
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("every year, by year and month, then by path")
        << 0
        << QStringList{"old.gbd", "january.gbd", "a/march.gbd", "b/march.gbd", "a/december.gbd"};
    QTest::newRow("one year leaves the others out")
        << 2024 << QStringList{"january.gbd", "a/march.gbd", "b/march.gbd", "a/december.gbd"};
    QTest::newRow("a year without files has no rows") << 2025 << QStringList{};
}

// The table's 0 becomes an empty optional, which asks for every year. The list of years is checked
// against the unfiltered files, so it is the same for each row of the table: each year once, in
// rising order, with the unreadable file adding none.
void TestYearSummary::rowsFollowTheMonths()
{
    QFETCH(int, year);
    QFETCH(QStringList, rows);
    const YearSummary summary(aYear(), year ? std::optional<int>(year) : std::nullopt);
    QCOMPARE(paths(summary), rows);
    QCOMPARE(yearsOf(aYear()), (QList<int>{2023, 2024}));
}

// A month held by several files starts with none of them counted, so that it cannot be added
// twice. countRow() then picks one and takes the mark off the other.
void TestYearSummary::sameMonthIsMarkedAndLeftOut()
{
    YearSummary summary(aYear(), 2024);
    // Each row gives S if it shares its month or - if not, then c if it counts. The lambda holds
    // the summary by reference, so every call shows the marks as they stand after the latest
    // countRow().
    const auto marks = [&summary] {
        QString text;
        for (const SummaryRow &row : summary.rows())
            text += QString(row.sharesMonth ? "S" : "-") + (row.counted ? "c " : "  ");
        return text.trimmed();
    };
    // January, the two Marches, December.
    QCOMPARE(marks(), QStringLiteral("-c S  S  -c"));
    // January's 1000 and December's 2000; neither March is in the sum until one is chosen.
    QCOMPARE(summary.totals().basePay, QStringLiteral("3000"));
    QCOMPARE(summary.totals().countedRows, 2);

    // Index 2 is b/march.gbd, whose 3000 brings the sum to 6000. Choosing index 1 afterwards swaps
    // it for the 3500 of a/march.gbd, which gives 6500 and not 9500.
    summary.countRow(2);
    QCOMPARE(marks(), QStringLiteral("-c S  Sc -c"));
    QCOMPARE(summary.totals().basePay, QStringLiteral("6000"));
    summary.countRow(1);
    QCOMPARE(marks(), QStringLiteral("-c Sc S  -c"));
    QCOMPARE(summary.totals().basePay, QStringLiteral("6500"));
    // A row out of range changes nothing.
    summary.countRow(4);
    QCOMPARE(marks(), QStringLiteral("-c Sc S  -c"));
}

// The totals are listed as base, three kinds of hours, three kinds of pay, bonuses, deductions,
// total and the number of rows counted, the order in which the test gathers them.
void TestYearSummary::totalsAddWhatIsShown_data()
{
    QTest::addColumn<QVector<PricedFile>>("files");
    QTest::addColumn<QStringList>("totals");

    // The sums are taken over the figures each month shows, after rounding: 65 + 213 = 278 of
    // single pay, and 1286.25 + 5574.86 = 6861.11 in total.
    QTest::newRow("the two worked months")
        << QVector<PricedFile>{priced("1.gbd", firstExample(1)), priced("2.gbd", secondExample(2))}
        << QStringList{"5500", "13.0",   "26.0",     "4.5",     "278", "1023",
                       "349",  "950.00", "-1238.89", "6861.11", "2"};
    // Each month shows its hours unrounded; the year shows their exact sum.
    QTest::newRow("hours of many months add to one decimal")
        << QVector<PricedFile>{priced("1.gbd", month(2024, 1, 1000, {0.1, 0.2})),
                               priced("2.gbd", month(2024, 2, 1000, {0.1, 0.2})),
                               priced("5.gbd", month(2024, 5, 1000, {0.1, 0.2}))}
        << QStringList{"3000", "0.9", "0.0", "0.0", "9", "0", "0", "0.00", "0.00", "3009.00", "3"};
    // A summary of nothing still gives zeros in the usual formats, with one decimal for hours and
    // two for money, rather than empty texts.
    QTest::newRow("no rows") << QVector<PricedFile>{}
                             << QStringList{"0", "0.0",  "0.0",  "0.0",  "0", "0",
                                            "0", "0.00", "0.00", "0.00", "0"};
}

void TestYearSummary::totalsAddWhatIsShown()
{
    QFETCH(QVector<PricedFile>, files);
    QFETCH(QStringList, totals);
    // Built without a year and without settings, so every month given takes part and no tax is
    // worked out.
    const SummaryTotals sums = YearSummary(files).totals();
    const QStringList shown{sums.basePay,
                            sums.hours[0],
                            sums.hours[1],
                            sums.hours[2],
                            sums.pay[0],
                            sums.pay[1],
                            sums.pay[2],
                            sums.bonuses,
                            sums.deductions,
                            sums.total,
                            QString::number(sums.countedRows)};
    QCOMPARE(shown, totals);
}

// A file that cannot be read has no known month, so the filter on a year cannot drop it. It is
// reported beside the rows of 2023 and does not become a row itself.
void TestYearSummary::unreadableFilesKeepTheirReason()
{
    const YearSummary summary(aYear(), 2023);
    QCOMPARE(summary.unreadable().size(), 1);
    QCOMPARE(summary.unreadable().first().path, QStringLiteral("notes.gbd"));
    QCOMPARE(summary.unreadable().first().failure.reason,
             QStringLiteral("notes.gbd is not a record file"));
    QCOMPARE(paths(summary), QStringList{"old.gbd"});
}

// A folder gives the record files directly inside it, sorted by name. The subfolder is not
// entered, and a folder whose own name ends in .gbd is not taken for a file.
void TestYearSummary::foldersGiveTheirRecordFiles()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QDir dir(folder.path());
    for (const char *name : {"b.gbd", "a.gbd", "notes.txt"})
        QVERIFY(writeFileAtomically(dir.filePath(name), "x"));
    QVERIFY(dir.mkdir("inner"));
    QVERIFY(writeFileAtomically(dir.filePath("inner/c.gbd"), "x"));
    QVERIFY(dir.mkdir("folder.gbd"));

    // Paths that are not folders pass through as given, whatever their suffix and even when
    // nothing exists there. A missing file thus reaches the pricing step, where a reason can be
    // reported, instead of vanishing from the list.
    const QStringList files =
        recordFilesIn({folder.path(), "missing.gbd", dir.filePath("notes.txt")});
    QCOMPARE(files, (QStringList{dir.filePath("a.gbd"), dir.filePath("b.gbd"), "missing.gbd",
                                 dir.filePath("notes.txt")}));
}

// The progress function is both a report and a switch: returning false ends the work, and the
// caller then gets no result at all rather than part of one.
void TestYearSummary::progressCanStopTheWork()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList files;
    for (int i = 1; i <= 3; ++i) {
        files << QDir(folder.path()).filePath(QString::number(i) + ".gbd");
        QVERIFY(writeFileAtomically(files.last(), cryption::encryption(month(2024, i, 1000, {}))));
    }
    // Three files make four calls: one before each file, with the number done so far, and a last
    // one when all three are done.
    QList<QPair<int, int>> calls;
    const auto all = priceRecordFiles(files, [&calls](int done, int total) {
        calls << qMakePair(done, total);
        return true;
    });
    QVERIFY(all);
    QCOMPARE(all->size(), 3);
    QCOMPARE(all->at(2).pay->month, 3);
    QCOMPARE(calls, (QList<QPair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));

    // The call with 2 done returns false. That filesPriced still holds 2 afterwards shows that the
    // function was not called again after the refusal.
    int filesPriced = 0;
    const auto stopped = priceRecordFiles(files, [&filesPriced](int done, int) {
        filesPriced = done;
        return done < 2;
    });
    QVERIFY(!stopped);
    QCOMPARE(filesPriced, 2);
}

// The default export has English column names, no byte order mark and no totals row, and marks
// counted rows with 1 or 0. The files are given out of order, and both of February show 0 because
// nobody chose between them. Tax, net and slip columns stay empty, while the leave columns show
// zeros.
void TestYearSummary::csvOfTheCommand()
{
    const YearSummary summary({priced("2.gbd", secondExample(2)), priced("1.gbd", firstExample(1)),
                               priced("dup.gbd", secondExample(2))});
    QCOMPARE(summaryCsv(summary),
             QByteArray("year,month,file,base,single_hours,double_hours,triple_hours,"
                        "single_pay,double_pay,triple_pay,bonuses,deductions,total,counted,tax,net,"
                        "overtime_base,personal_leave_hours,sick_leave_hours,time_off_hours,"
                        "annual_leave_hours,leave_deduction,slip_gross,slip_overtime,slip_tax,"
                        "slip_net,net_difference,period_start,period_end\n"
                        "2024,1,1.gbd,1000,7.5,8.0,0,65,92,0,600.00,-470.75,1286.25,1,,,"
                        "1000,0,0,0,0,0.00,,,,,,2024-01-01,2024-01-31\n"
                        "2024,2,2.gbd,4500,5.5,18.0,4.5,213,931,349,350.00,-768.14,5574.86,0,,,"
                        "4500,0,0,0,0,0.00,,,,,,2024-02-01,2024-02-29\n"
                        "2024,2,dup.gbd,4500,5.5,18.0,4.5,213,931,349,350.00,-768.14,5574.86,0,,,"
                        "4500,0,0,0,0,0.00,,,,,,2024-02-01,2024-02-29\n"));
}

// Summing the exported totals of the rows marked 是 gives the totals row, and
// a file is named the same wherever the export is opened.
void TestYearSummary::csvOfTheDialog()
{
    YearSummary summary({priced("/home/u/data/2.gbd", secondExample(2)),
                         priced("/home/u/data/1.gbd", firstExample(1)),
                         priced("/home/u/elsewhere/dup.gbd", secondExample(2))});
    // Index 1 is 2.gbd of February, since the rows are sorted by month and then by path. It
    // becomes the counted one, and dup.gbd stays marked as left out.
    summary.countRow(1);
    SummaryExport format;
    // The header needs one name for each of the 29 columns, in the order of SummaryColumn.
    format.header = QStringList{"年份", "月份",       "文件",       "底薪",       "单倍", "双倍",
                                "三倍", "单倍加班费", "双倍加班费", "三倍加班费", "奖",   "减项",
                                "合计", "计入",       "个税",       "实发",       "基数", "事",
                                "病",   "休",         "年",         "请假",       "应发", "加班",
                                "税",   "工资条实发", "差额",       "起",         "止"};
    format.byteOrderMark = true;
    format.totalsLabel = QStringLiteral("合计");
    format.countedText = QStringLiteral("是");
    format.uncountedText = QStringLiteral("否");
    format.filesRelativeTo = QStringLiteral("/home/u/data");
    const QByteArray csv = summaryCsv(summary, format);
    // The mark is three bytes of UTF-8. They are cut off before the text is split, or the first
    // header name would not compare equal.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(u'\n');
    // One header, three months, one row of totals, and the empty piece that split() leaves after
    // the final line end.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.at(0), format.header.join(u','));
    QCOMPARE(lines.at(1), QStringLiteral("2024,1,1.gbd,1000,7.5,8.0,0,65,92,0,600.00,-470.75,"
                                         "1286.25,是,,,1000,0,0,0,0,0.00,,,,,,2024-01-01,"
                                         "2024-01-31"));
    QCOMPARE(lines.at(2), QStringLiteral("2024,2,2.gbd,4500,5.5,18.0,4.5,213,931,349,350.00,"
                                         "-768.14,5574.86,是,,,4500,0,0,0,0,0.00,,,,,,2024-02-01,"
                                         "2024-02-29"));
    QCOMPARE(lines.at(3), QStringLiteral("2024,2,../elsewhere/dup.gbd,4500,5.5,18.0,4.5,213,931,"
                                         "349,350.00,-768.14,5574.86,否,,,4500,0,0,0,0,0.00,,,,,,"
                                         "2024-02-01,2024-02-29"));
    // Without tax settings the summary has no tax, and its totals none
    // either; the overtime bases are no amount to add, and no month has a slip.
    QCOMPARE(lines.at(4), QStringLiteral("合计,,,5500,13.0,26.0,4.5,278,1023,349,950.00,-1238.89,"
                                         "6861.11,,,,,0.0,0.0,0.0,0.0,0.00,,,,,,,"));
    QCOMPARE(lines.at(5), QString());
}

// A comma or a quote in the name would otherwise shift the columns that follow. The field is put
// in quotes and each quote inside it is doubled.
void TestYearSummary::csvQuotesFileNames()
{
    const YearSummary summary({priced("pay, \"March\".gbd", month(2024, 3, 1000, {}))});
    const QByteArray csv = summaryCsv(summary);
    QVERIFY2(csv.contains("\n2024,3,\"pay, \"\"March\"\".gbd\",1000,"), csv.constData());
}

void TestYearSummary::xlsxHoldsNumbersAndFormulas()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = QDir(folder.path()).filePath("year.xlsx");
    // The sheet's row 1 is the header, so a summary row stands two lines further down than its
    // index: January in 2, the two files of February in 3 and 4, March in 5.
    YearSummary summary({priced("1.gbd", firstExample(1)), priced("2.gbd", secondExample(2)),
                         priced("dup.gbd", secondExample(2)), priced("3.gbd", firstExample(3))});
    SummaryExport format;
    // The header comes filled with default names, so one column can be renamed by its index while
    // the others keep theirs.
    format.header[int(SummaryColumn::Total)] = QStringLiteral("合计");
    format.totalsLabel = QStringLiteral("合计");
    QString error;
    QVERIFY2(writeSummaryXlsx(summary, path, format, &error), qPrintable(error));

    const QByteArray sheet = unzipped(path, "xl/worksheets/sheet1.xml");
    const QByteArray strings = unzipped(path, "xl/sharedStrings.xml");
    // A workbook keeps its texts in a separate table, and a cell marked t="s" holds just an index
    // into it. That is why names are looked for here and numbers in the sheet.
    QVERIFY2(strings.contains("<t>合计</t>") && strings.contains("<t>dup.gbd</t>"),
             strings.constData());
    // Numbers as numbers, the file as text.
    QVERIFY2(sheet.contains("<c r=\"A2\"><v>2024</v></c><c r=\"B2\"><v>1</v></c><c r=\"C2\" "
                            "t=\"s\">"),
             sheet.constData());
    QVERIFY(sheet.contains("<c r=\"L3\" s=\"2\"><v>-768.14</v></c>"));
    QVERIFY(sheet.contains("<c r=\"M2\" s=\"2\"><v>1286.25</v></c>"));
    // Counted is a number the sheet can filter on, and no sum of its own.
    QVERIFY(sheet.contains("<c r=\"N2\"><v>1</v></c>"));
    QVERIFY(sheet.contains("<c r=\"N3\"><v>0</v></c>"));
    QVERIFY(!sheet.contains("<f>SUM(N"));
    // The two files of February are left out of the totals' formulas.
    QVERIFY2(sheet.contains("<f>SUM(D2,D5)</f><v>2000</v>"), sheet.constData());
    // A formula cell carries its result as well, which a reader can show without calculating: 7.5
    // + 7.5 = 15 single hours of January and March.
    QVERIFY(sheet.contains("<f>SUM(E2,E5)</f><v>15</v>"));

    // Index 2 is dup.gbd in sheet row 4. Rows 4 and 5 now adjoin and are written as one range, and
    // the sum grows by 4500 to 6500. The second write also shows that an existing workbook is
    // replaced.
    summary.countRow(2);
    QVERIFY(writeSummaryXlsx(summary, path, format, &error));
    QVERIFY(unzipped(path, "xl/worksheets/sheet1.xml").contains("<f>SUM(D2,D4:D5)</f><v>6500</v>"));
}

void TestYearSummary::xlsxFailureSaysWhy()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // One valid month is enough, so the two failures below can come only from the path: first a
    // folder that does not exist, then a target that is itself a folder.
    const YearSummary summary({priced("1.gbd", firstExample())});
    QString error;
    QVERIFY(
        !writeSummaryXlsx(summary, QDir(folder.path()).filePath("missing/year.xlsx"), {}, &error));
    QVERIFY(!error.isEmpty());
    // A folder of that name stays a folder.
    QVERIFY(QDir(folder.path()).mkdir("year.xlsx"));
    // Emptied first, or the message of the first failure would satisfy the check on the second.
    error.clear();
    QVERIFY(!writeSummaryXlsx(summary, QDir(folder.path()).filePath("year.xlsx"), {}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(QDir(folder.path()).filePath("year.xlsx")).isDir());
}

void TestYearSummary::leaveIsPricedByTheYearsRules_data()
{
    QTest::addColumn<MonthRecord>("record");
    QTest::addColumn<LeaveRules>("rules");
    // From the base on: base, hours, pay, bonuses, deductions, total, counted,
    // tax, net, overtime base, leave hours by kind, leave deduction.
    QTest::addColumn<QString>("row");

    // Eight hours on 1 July 2025, a Tuesday. The hour of a 2175 salary is 2175 / 174 = 12.50, so
    // the results can be checked by hand.
    const LeaveDay personalDay{1, LeaveKind::Personal, 8};
    QTest::newRow("事假 by the hour: 2175 / 174 × 8")
        << julyWith(2175, {personalDay}) << LeaveRules()
        << "2175,0.0,0.0,0,0,0,0,0.00,0.00,2075.00,1,,,2175,8.0,0,0,0,-100.00";
    // The divisor is the month's own working time, 8 × 23 = 184 hours, instead of a fixed 174:
    // 17400 / 184 = 94.57.
    QTest::newRow("事假 by attendance: 2175 × 8 / (8 × 23)")
        << julyWith(2175, {personalDay}) << byAttendance()
        << "2175,0.0,0.0,0,0,0,0,0.00,0.00,2080.43,1,,,2175,8.0,0,0,0,-94.57";
    QTest::newRow("half a day of 事假 on a rest day still counts")
        << julyWith(2175, {{5, LeaveKind::Personal, 4}}) << LeaveRules()
        << "2175,0.0,0.0,0,0,0,0,0.00,0.00,2125.00,1,,,2175,4.0,0,0,0,-50.00";
    // Forty hours of 6000 / 174 are worth 1379.31, and the 30 % not paid makes 413.79.
    QTest::newRow("病假 at 70 %: 40 h of 6000")
        << julyWith(6000, {{1, LeaveKind::Sick, 8},
                           {2, LeaveKind::Sick, 8},
                           {3, LeaveKind::Sick, 8},
                           {4, LeaveKind::Sick, 8},
                           {7, LeaveKind::Sick, 8}})
        << sickPay(70) << "6000,0.0,0.0,0,0,0,0,0.00,0.00,5586.21,1,,,6000,0,40.0,0,0,-413.79";
    // For these eight hours 60 % of the salary would pay 82.76, but 80 % of 2690 is 2152, which
    // pays 98.94. The higher amount wins, so 137.93 - 98.94 = 38.99 is deducted instead of 55.17.
    QTest::newRow("病假 floored by 80 % of the minimum wage")
        << julyWith(3000, {{1, LeaveKind::Sick, 8}}) << sickPay(60, 2690)
        << "3000,0.0,0.0,0,0,0,0,0.00,0.00,2961.01,1,,,3000,0,8.0,0,0,-38.99";
    QTest::newRow("病假 at the default 100 % deducts nothing")
        << julyWith(3000, {{1, LeaveKind::Sick, 8}}) << LeaveRules()
        << "3000,0.0,0.0,0,0,0,0,0.00,0.00,3000.00,1,,,3000,0,8.0,0,0,0.00";
    // Sixteen hours were worked on the weekend and eight taken back, so eight are paid: 12.50 × 2
    // × 8 = 200. The hours column shows what is paid, not what was worked.
    QTest::newRow("调休 takes its hours off the rest-day hours paid")
        << julyWith(2175, {{7, LeaveKind::TimeOff, 8}}, {{5, 8.0}, {6, 8.0}}) << LeaveRules()
        << "2175,0.0,8.0,0,0,200,0,0.00,0.00,2375.00,1,,,2175,0,0,8.0,0,0.00";
    // Sixteen hours taken against eight worked leave zero paid hours, not minus eight, and the
    // surplus is not deducted from the salary. The leave column still shows 16.0.
    QTest::newRow("调休 beyond the rest-day hours is counted all the same")
        << julyWith(2175, {{7, LeaveKind::TimeOff, 8}, {8, LeaveKind::TimeOff, 8}}, {{5, 8.0}})
        << LeaveRules() << "2175,0.0,0.0,0,0,0,0,0.00,0.00,2175.00,1,,,2175,0,0,16.0,0,0.00";
    QTest::newRow("年假 deducts nothing")
        << julyWith(2175, {{1, LeaveKind::Annual, 8}}) << LeaveRules()
        << "2175,0.0,0.0,0,0,0,0,0.00,0.00,2175.00,1,,,2175,0,0,0,8.0,0.00";
    // Overtime is 3480 / 174 × 1.5 × 2 = 60, while the leave is still 2175 / 174 × 8 = 100. Mixing
    // up the two bases would change both figures.
    QTest::newRow("the overtime base sets the rates, the base salary the deduction")
        << julyWith(2175, {personalDay}, {{2, 2.0}}, 3480) << LeaveRules()
        << "2175,2.0,0.0,0,60,0,0,0.00,0.00,2135.00,1,,,3480,8.0,0,0,0,-100.00";
    // Eight days of 24 hours are 192 hours, more than the 174 an hour's pay is based on. They
    // would cost 1103.45, so the limit is what keeps the total at 0.00 instead of below it.
    QTest::newRow("the deduction stops at the base salary")
        << julyWith(1000, {{1, LeaveKind::Personal, 24},
                           {2, LeaveKind::Personal, 24},
                           {3, LeaveKind::Personal, 24},
                           {4, LeaveKind::Personal, 24},
                           {7, LeaveKind::Personal, 24},
                           {8, LeaveKind::Personal, 24},
                           {9, LeaveKind::Personal, 24},
                           {10, LeaveKind::Personal, 24}})
        << LeaveRules() << "1000,0.0,0.0,0,0,0,0,0.00,0.00,0.00,1,,,1000,192.0,0,0,0,-1000.00";
    // Here 12.50 × 1.5 × 2 = 37.50 is rounded up to 38. The attendance method changes nothing, as
    // it bears on leave alone.
    QTest::newRow("a month without leave is priced as before")
        << month(2025, 7, 2175, {2.0}) << byAttendance()
        << "2175,2.0,0.0,0,38,0,0,0.00,0.00,2213.00,1,,,2175,0,0,0,0,0.00";
}

void TestYearSummary::leaveIsPricedByTheYearsRules()
{
    QFETCH(MonthRecord, record);
    QFETCH(LeaveRules, rules);
    QFETCH(QString, row);
    // The summary is first priced by default rules and only then given the row's own, so each row
    // of the table also checks that a month is priced again.
    YearSummary summary({priced("july.gbd", record)});
    summary.setPaySettings(everyYear(rules));
    QCOMPARE(rowFromBase(summary.rows().at(0)), row);
    QVERIFY(summary.payNotes().isEmpty());
}

void TestYearSummary::eachYearTakesItsOwnRules()
{
    const LeaveDay personalDay{1, LeaveKind::Personal, 8};
    YearSummary summary({priced("2025.gbd", julyWith(2175, {personalDay})),
                         priced("2024.gbd", julyWith(2175, {personalDay}, {}, 0, 2024))});
    // The function is asked by year. 2024 keeps the default rules, by the hour, and 2025 is priced
    // by attendance, so the same leave costs 100.00 in one and 94.57 in the other.
    summary.setPaySettings([](int year) {
        YearPaySettings settings;
        if (year == 2025)
            settings.rules = byAttendance();
        return settings;
    });
    // The files were given with 2025 first; index 0 is 2024 after sorting.
    QCOMPARE(summary.rows().at(0).pay.year, 2024);
    QCOMPARE(summary.rows().at(0).pay.leaveDeduction, QStringLiteral("-100.00"));
    // July 2025 has 23 working days, July 2024 (starting on a Monday) 23 as
    // well: only the method differs.
    QCOMPARE(summary.rows().at(1).pay.leaveDeduction, QStringLiteral("-94.57"));
    QCOMPARE(summary.rows().at(1).pay.total, QStringLiteral("2080.43"));

    // Settings given again replace the earlier ones.
    summary.setPaySettings(everyYear(LeaveRules()));
    QCOMPARE(summary.rows().at(1).pay.leaveDeduction, QStringLiteral("-100.00"));
}

void TestYearSummary::totalsAddTheLeave()
{
    YearSummary summary(
        {priced("7.gbd", julyWith(2175, {{1, LeaveKind::Personal, 8},
                                         {2, LeaveKind::Sick, 4},
                                         {3, LeaveKind::Annual, 8}})),
         priced("8.gbd",
                [] {
                    MonthRecord august =
                        julyWith(2175, {{1, LeaveKind::Personal, 4.5}, {4, LeaveKind::TimeOff, 2}});
                    // The leave is kept by day of the month and both months have 31 days, so
                    // changing the month field alone turns the July record into a valid August
                    // one.
                    NumberList fields = *august.find(fieldsKey);
                    fields[1] = qint64(8);
                    august.insert(fieldsKey, fields);
                    return august;
                }()),
         // Of the same month as 7.gbd, and so out of the totals.
         priced("7b.gbd", julyWith(2175, {{1, LeaveKind::Personal, 8}}))});
    summary.setPaySettings(everyYear(sickPay(50)));
    // The rows are 7.gbd, 7b.gbd and 8.gbd. Without this choice neither file of July would count,
    // and the totals would hold August alone.
    summary.countRow(0);
    // July: 100.00 of 事假 and half of 4 h, 25.00, of 病假; August 56.25.
    QCOMPARE(summary.rows().at(0).pay.leaveDeduction, QStringLiteral("-125.00"));
    QCOMPARE(summary.rows().at(2).pay.leaveDeduction, QStringLiteral("-56.25"));
    const SummaryTotals totals = summary.totals();
    // The hours are in the order personal, sick, time off, annual. The first is 8 + 4.5 = 12.5,
    // without the eight hours of 7b.gbd.
    QCOMPARE(totals.leaveHours, (std::array<QString, 4>{"12.5", "4.0", "2.0", "8.0"}));
    QCOMPARE(totals.leaveDeduction, QStringLiteral("-181.25"));
    // The totals are after the deduction, as each month's is.
    QCOMPARE(totals.total, QStringLiteral("4168.75"));
    // The slice opens with an empty text: overtime bases are not added up, though their column
    // keeps its place in the totals row.
    QCOMPARE(summaryTotalsTexts(totals, "total")
                 .mid(int(SummaryColumn::OvertimeBase),
                      int(SummaryColumn::SlipGross) - int(SummaryColumn::OvertimeBase)),
             (QStringList{"", "12.5", "4.0", "2.0", "8.0", "-181.25"}));
}

// The files are read once; settings read later price their months again,
// whether the files came through the year summary or the folder's index.
void TestYearSummary::filesAreReadOnceAndPricedAgain()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = QDir(folder.path()).filePath("2025-07.gbd");
    QVERIFY(writeFileAtomically(
        file, cryption::encryption(julyWith(2175, {{1, LeaveKind::Personal, 8}}))));

    // Without a progress function the work runs to its end. The result is still optional, so it is
    // checked before use.
    const auto read = priceRecordFiles({file});
    QVERIFY(read);
    RecordFolderIndex index(folder.path());
    index.update();
    const auto indexed = index.price({file});
    QVERIFY(indexed);
    // Both ways must hand over the month's record with its price. With the price alone, the later
    // change from 100.00 to 94.57 could not be worked out.
    for (const QVector<PricedFile> &files : {*read, *indexed}) {
        YearSummary summary(files);
        QCOMPARE(summary.rows().at(0).pay.leaveDeduction, QStringLiteral("-100.00"));
        summary.setPaySettings(everyYear(byAttendance()));
        QCOMPARE(summary.rows().at(0).pay.leaveDeduction, QStringLiteral("-94.57"));
    }
}

void TestYearSummary::annualLeaveIsANoteOfTheYear_data()
{
    QTest::addColumn<QVector<PricedFile>>("files");
    QTest::addColumn<int>("entitledDays");
    QTest::addColumn<double>("daysTaken");
    QTest::addColumn<double>("daysUnused");
    QTest::addColumn<qint64>("owedCents");

    // A day is worth 2175 / 21.75 = 100, paid at 200 % for five days: 1000.00, held as 100000
    // cents.
    QTest::newRow("none taken: five days of 2175 / 21.75 at 200 %")
        << QVector<PricedFile>{priced("7.gbd", julyWith(2175, {}))} << 5 << 0.0 << 5.0
        << qint64(100000);
    // The average of 2175 and 4350 is 3262.50, which makes 150 a day; 8.5 days at 200 % are
    // 2550.00. Eight hours in July and four in June are the day and a half taken.
    QTest::newRow("a day and a half taken of ten, at the average base salary")
        << QVector<PricedFile>{priced("7.gbd", julyWith(2175, {{1, LeaveKind::Annual, 8}})),
                               priced("6.gbd",
                                      [] {
                                          MonthRecord june = month(2025, 6, 4350, {});
                                          // June has 30 days, so its leave lists are made for 30.
                                          // Index 1 is the 2nd of the month.
                                          MonthLeave leave = noLeave(30);
                                          leave.hours[1] = 4;
                                          leave.kinds[1] = qint64(LeaveKind::Annual);
                                          insertMonthExtras(&june, 0, leave);
                                          return june;
                                      }())}
        << 10 << 1.5 << 8.5 << qint64(255000);
    // Forty-eight hours are six days against five due. The days unused stop at zero, so the
    // surplus day gives no negative amount.
    QTest::newRow("more taken than due: nothing owed")
        << QVector<PricedFile>{priced(
               "7.gbd", julyWith(2175, {{1, LeaveKind::Annual, 24}, {2, LeaveKind::Annual, 24}}))}
        << 5 << 6.0 << 0.0 << qint64(0);
    // Neither July file is chosen, so August alone counts. Its 4350 makes 200 a day, and five days
    // at 200 % are 2000.00; the day taken in 7b.gbd is ignored along with its salary.
    QTest::newRow("a file left out of the totals is left out here")
        << QVector<PricedFile>{priced("7.gbd", julyWith(2175, {})),
                               priced("7b.gbd", julyWith(2175, {{1, LeaveKind::Annual, 8}})),
                               priced("8.gbd",
                                      [] {
                                          MonthRecord august = month(2025, 8, 4350, {});
                                          return august;
                                      }())}
        << 5 << 0.0 << 5.0 << qint64(200000);
}

void TestYearSummary::annualLeaveIsANoteOfTheYear()
{
    QFETCH(QVector<PricedFile>, files);
    QFETCH(int, entitledDays);
    QFETCH(double, daysTaken);
    QFETCH(double, daysUnused);
    QFETCH(qint64, owedCents);
    YearSummary summary(files);
    LeaveRules rules;
    rules.annualLeaveDays = entitledDays;
    summary.setPaySettings(everyYear(rules));
    // Taken once the settings are in place, so the comparison at the end concerns only the asking
    // for annual leave.
    const QString totalBefore = summary.totals().total;
    const QList<YearAnnualLeave> years = summary.annualLeave();
    QCOMPARE(years.size(), 1);
    QCOMPARE(years.at(0).year, 2025);
    QCOMPARE(years.at(0).entitledDays, entitledDays);
    QCOMPARE(years.at(0).balance.daysTaken, daysTaken);
    QCOMPARE(years.at(0).balance.daysUnused, daysUnused);
    QCOMPARE(years.at(0).balance.owedCents, owedCents);
    // What is owed is in no total.
    QCOMPARE(summary.totals().total, totalBefore);
}

// A year whose pay.ini section cannot be used keeps its problems, with their
// lines, for the caller to name, and gets no annual leave worked out from
// settings it did not give; the other years are not held back.
void TestYearSummary::unusableSettingsAreNamed()
{
    YearSummary summary({priced("2024.gbd", julyWith(2175, {}, {}, 0, 2024)),
                         priced("2025.gbd", julyWith(2175, {{1, LeaveKind::Personal, 8}}))});
    // A problem holds its kind, the key, the text that was found and the line it was on. The line
    // must reach payNotes() unchanged, so that a message can point to it.
    const PaySettingProblem problem{PaySettingProblem::NotAPercent, PayKey::sickPayPercent,
                                    QStringLiteral("七十"), 3};
    summary.setPaySettings([&problem](int year) {
        YearPaySettings settings;
        if (year == 2025)
            settings.problems << problem;
        return settings;
    });
    // Only the year with a problem gets a note, and it is the one year absent from the annual
    // leave. Its row stays in the summary.
    QCOMPARE(summary.payNotes().size(), 1);
    QCOMPARE(summary.payNotes().at(0).year, 2025);
    QCOMPARE(summary.payNotes().at(0).problems.size(), 1);
    QCOMPARE(summary.payNotes().at(0).problems.at(0).line, 3);
    QCOMPARE(summary.annualLeave().size(), 1);
    QCOMPARE(summary.annualLeave().at(0).year, 2024);

    // Settings that can be used again clear the note.
    summary.setPaySettings(everyYear(LeaveRules()));
    QVERIFY(summary.payNotes().isEmpty());
    QCOMPARE(summary.annualLeave().size(), 2);
}

void TestYearSummary::slipStandsBesideTheTakeHome_data()
{
    // The four figures are gross, overtime, tax and net. A -1 stands for a figure not entered and
    // shows as an empty text, which is different from an entered 0.
    QTest::addColumn<QList<double>>("slip"); // of March; empty for none
    QTest::addColumn<bool>("taxed");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("no slip") << QList<double>() << true << QStringList{"", "", "", "", ""};
    QTest::newRow("net as the program's")
        << QList<double>{-1, -1, -1, 23450} << true << QStringList{"", "", "", "23450.00", "0.00"};
    QTest::newRow("net a cent short") << QList<double>{-1, -1, -1, 23449.99} << true
                                      << QStringList{"", "", "", "23449.99", "-0.01"};
    // The difference is 23400 - 23450 = -50.00. The other three figures are shown but do not enter
    // into it.
    QTest::newRow("every figure, net 50 short")
        << QList<double>{30000, 120.5, 2050, 23400} << true
        << QStringList{"30000.00", "120.50", "2050.00", "23400.00", "-50.00"};
    QTest::newRow("net more than the program's") << QList<double>{-1, -1, -1, 23528.33} << true
                                                 << QStringList{"", "", "", "23528.33", "78.33"};
    QTest::newRow("no tax worked out: no difference")
        << QList<double>{-1, -1, 2050, 23400} << false
        << QStringList{"", "", "2050.00", "23400.00", ""};
    QTest::newRow("a net not entered: no difference")
        << QList<double>{30000, -1, -1, -1} << true << QStringList{"30000.00", "", "", "", ""};
}

// The slip's figures follow the leave, and the net's difference is slip −
// take-home; with March the only month of a slip, the totals are its own.
void TestYearSummary::slipStandsBesideTheTakeHome()
{
    QFETCH(QList<double>, slip);
    QFETCH(bool, taxed);
    QFETCH(QStringList, texts);
    const MonthRecord march =
        slip.isEmpty() ? publishedMonth(3) : withSlip(publishedMonth(3), slip);
    // January and February are needed for March's tax: the withholding is cumulative, so the
    // 2,050.00 follows from what the earlier months earned and paid.
    YearSummary summary({priced("1.gbd", publishedMonth(1)), priced("2.gbd", publishedMonth(2)),
                         priced("3.gbd", march)});
    if (taxed)
        summary.setTaxSettings(TaxSettingsFile());
    const QStringList row = summaryRowTexts(summary.rows().at(2));
    QCOMPARE(row.size(), summaryColumnCount);
    // Checked first, since this take-home is the figure the slip's net is compared with.
    QCOMPARE(row.at(int(SummaryColumn::Net)), taxed ? QString("23450.00") : QString());
    QCOMPARE(slipTexts(row), texts);
    for (int month : {0, 1})
        QCOMPARE(slipTexts(summaryRowTexts(summary.rows().at(month))),
                 QStringList({"", "", "", "", ""}));
    QCOMPARE(slipTexts(summaryTotalsTexts(summary.totals(), "total")), texts);
    // Priced again with the year's leave settings, the slip stays.
    summary.setPaySettings(everyYear(LeaveRules()));
    // The difference is among these texts, so the tax must survive the new pricing as well as the
    // slip.
    QCOMPARE(slipTexts(summaryRowTexts(summary.rows().at(2))), texts);
}

// Each figure adds up where it is entered; a file left out of the totals
// has no tax, so no difference, and none of its figures counts.
void TestYearSummary::slipTotalsAddTheCountedMonths()
{
    // The slip of the copy holds a 1 in each figure, so if it slipped into the totals each sum
    // would be off by one.
    YearSummary summary({priced("1.gbd", withSlip(publishedMonth(1), {-1, -1, 615, 24885})),
                         priced("2.gbd", withSlip(publishedMonth(2), {30000, -1, -1, 24500})),
                         priced("2-copy.gbd", withSlip(publishedMonth(2), {1, 1, 1, 1})),
                         priced("3.gbd", withSlip(publishedMonth(3), {30000, 0, 2050, 23449.99}))});
    // The rows are 1.gbd, 2-copy.gbd, 2.gbd and 3.gbd, as the hyphen sorts before the dot. Index 2
    // is therefore 2.gbd, and the choice comes before the tax settings, as a file left out gets no
    // tax.
    summary.countRow(2);
    summary.setTaxSettings(TaxSettingsFile());
    QCOMPARE(summary.rows().at(1).path, QString("2-copy.gbd"));
    QCOMPARE(slipTexts(summaryRowTexts(summary.rows().at(1))),
             QStringList({"1.00", "1.00", "1.00", "1.00", ""}));
    // The slip's 24500 against a take-home of 24535.00.
    QCOMPARE(slipTexts(summaryRowTexts(summary.rows().at(2))),
             QStringList({"30000.00", "", "", "24500.00", "-35.00"}));
    const SummaryTotals totals = summary.totals();
    // The gross adds February and March, the tax January and March, the net all three counted
    // months. The overtime is 0.00 and not empty because March entered a 0.
    QCOMPARE(totals.slip,
             (std::array<QString, slipFigureCount>{"60000.00", "0.00", "2665.00", "72834.99"}));
    // 0.00, -35.00 and -0.01.
    QCOMPARE(totals.netDifference, QString("-35.01"));

    // Without any slip, the totals of the slip are empty, as the tax's are
    // without a tax.
    YearSummary plain({priced("1.gbd", publishedMonth(1))});
    plain.setTaxSettings(TaxSettingsFile());
    QCOMPARE(slipTexts(summaryTotalsTexts(plain.totals(), "total")),
             QStringList({"", "", "", "", ""}));
}

// The dialog leaves the slip's gross, overtime and tax out of its exports:
// the CSV and the workbook hold the columns that are left, the workbook's
// sums over their own letters.
void TestYearSummary::exportsCarryTheSlip()
{
    YearSummary summary({priced("1.gbd", publishedMonth(1)),
                         priced("2.gbd", withSlip(publishedMonth(2), {-1, -1, -1, 24535})),
                         priced("3.gbd", withSlip(publishedMonth(3), {30000, -1, 2050, 23400}))});
    summary.setTaxSettings(TaxSettingsFile());
    // In the full export the slip's figures stand between the leave deduction and the period, and
    // the overtime that was not entered leaves an empty field rather than a zero.
    QVERIFY2(summaryCsv(summary).endsWith(
                 "2025,3,3.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,2050.00,23450.00,"
                 "30000,0,0,0,0,0.00,30000.00,,2050.00,23400.00,-50.00,2025-03-01,2025-03-31\n"),
             summaryCsv(summary).constData());

    SummaryExport format;
    // Constructed in place: GCC under the sanitizers takes a move into the
    // empty optional for a read of uninitialised memory.
    format.totalsLabel.emplace(QStringLiteral("total"));
    format.leftOut = {SummaryColumn::SlipGross, SummaryColumn::SlipOvertime,
                      SummaryColumn::SlipTax};
    const QStringList lines = QString::fromUtf8(summaryCsv(summary, format)).split(u'\n');
    QCOMPARE(lines.size(), 6);
    QVERIFY2(
        lines.at(0).endsWith(",leave_deduction,slip_net,net_difference,period_start,period_end"),
        qPrintable(lines.at(0)));
    // A month without a slip keeps two empty fields for net and difference, so the period stays in
    // its own columns.
    QVERIFY(lines.at(1).endsWith(",0.00,,,2025-01-01,2025-01-31"));
    QVERIFY(lines.at(2).endsWith(",0.00,24535.00,0.00,2025-02-01,2025-02-28"));
    QVERIFY(lines.at(3).endsWith(",0.00,23400.00,-50.00,2025-03-01,2025-03-31"));
    // The net adds up the two slips entered, 24535 + 23400, and the period has no total.
    QVERIFY2(lines.at(4).endsWith(",0.00,47935.00,-50.00,,"), qPrintable(lines.at(4)));
    // Commas are one fewer than columns: 29 less the three left out are 26 columns and 25 commas.
    // The same count in the header, the months and the totals shows that no line has shifted.
    for (int line = 0; line < 5; ++line)
        QCOMPARE(int(lines.at(line).count(u',')), summaryColumnCount - 3 - 1);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = QDir(folder.path()).filePath("year.xlsx");
    QString error;
    QVERIFY2(writeSummaryXlsx(summary, path, format, &error), qPrintable(error));
    QByteArray sheet = unzipped(path, "xl/worksheets/sheet1.xml");
    // The slip's net in W and its difference in X, as numbers of two
    // decimals; a month without a slip leaves its cells out. The periods
    // follow in Y and Z.
    QVERIFY2(sheet.contains("<dimension ref=\"A1:Z5\"/>"), sheet.constData());
    QVERIFY(sheet.contains("<c r=\"W4\" s=\"2\"><v>23400</v></c>"
                           "<c r=\"X4\" s=\"2\"><v>-50</v></c>"));
    // January's cell is missing from the sheet altogether and holds no zero. The formula below
    // still spans W2 to W4, since a sum passes over an empty cell.
    QVERIFY(!sheet.contains("<c r=\"W2\""));
    QVERIFY(sheet.contains("<f>SUM(W2:W4)</f><v>47935</v>"));
    QVERIFY(sheet.contains("<f>SUM(X2:X4)</f><v>-50</v>"));

    // Every column: the slip's in W to AA, the periods in AB and AC.
    format.leftOut.clear();
    QVERIFY2(writeSummaryXlsx(summary, path, format, &error), qPrintable(error));
    sheet = unzipped(path, "xl/worksheets/sheet1.xml");
    QVERIFY2(sheet.contains("<dimension ref=\"A1:AC5\"/>"), sheet.constData());
    const QByteArray strings = unzipped(path, "xl/sharedStrings.xml");
    // The dates are stored as text, so they are found in the table of strings and not in the
    // sheet.
    QVERIFY(strings.contains("<t>2025-03-01</t>") && strings.contains("<t>2025-03-31</t>"));
    QVERIFY(sheet.contains("<c r=\"W4\" s=\"2\"><v>30000</v></c>"));
    QVERIFY(sheet.contains("<c r=\"AA4\" s=\"2\"><v>-50</v></c>"));
    QVERIFY(sheet.contains("<f>SUM(AA2:AA4)</f><v>-50</v>"));
}

// Runs the tests without a graphical application, so no display is needed. As the class with
// Q_OBJECT is declared in a source file and not in a header, its generated moc code has to be
// included after it.
QTEST_GUILESS_MAIN(TestYearSummary)
#include "tst_yearsummary.moc"
