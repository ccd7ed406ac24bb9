/*
 * Data-driven QtTest cases for reading and rewriting yearly leave settings kept as ini text. Each
 * table slot fills rows of input bytes and expected results, and its partner slot runs once per
 * row. The parsing cases work on bytes in memory through paySettingsOfYear and withPaySettings;
 * the file cases go through PaySettingsFile::read and writePaySettings in a temporary folder. Two
 * kinds of failure are kept apart: a bad line spoils just its own year, while a file that cannot
 * be understood or read spoils the years asked of it and blocks rewriting. The last cases check a
 * warning that compares an overtime base with the minimum wage.
 */
#include "paysettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// pay.ini: the leave settings of each year, read as tax.ini is read, every
// problem named with its line and reason, and rewritten a section at a time.

Q_DECLARE_METATYPE(LeaveRules)
Q_DECLARE_METATYPE(PaySettingProblem::Kind)

namespace {

// The three ints share a type, so swapped arguments still compile: the order is sick pay percent,
// minimum wage, annual leave days.
LeaveRules rulesOf(LeaveRules::PersonalLeave method, int sickPercent, int minimumWage,
                   int annualDays)
{
    // Starting from a default LeaveRules keeps any field not passed in at its default, so the
    // whole struct can be compared with a parsed one.
    LeaveRules rules;
    rules.personalLeave = method;
    rules.sickPayPercent = sickPercent;
    rules.minimumWage = minimumWage;
    rules.annualLeaveDays = annualDays;
    return rules;
}

// Opening WriteOnly truncates what was there. Both the byte count and the flush are checked,
// because QFile buffers writes and a failure may not show until the flush; the destructor then
// closes the file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// A file that cannot be opened gives the same empty array as an empty one, so callers compare the
// result with content that is not empty.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// QtTest finds the private slots by name through the meta-object and calls name_data() before
// name(), so a pair must be renamed together. QVERIFY and QCOMPARE return from the slot on
// failure, which lets later lines rely on the earlier checks.
class TestPaySettings : public QObject
{
    Q_OBJECT

private slots:
    void yearRead_data();
    void yearRead();
    void badSetting_data();
    void badSetting();
    void notASettingsFile_data();
    void notASettingsFile();
    void missingAndUnreadableFiles();
    void sectionRewritten_data();
    void sectionRewritten();
    void writtenAndReadBack();
    void writeFailureReported();
    void overtimeBaseWarning_data();
    void overtimeBaseWarning();
};

void TestPaySettings::yearRead_data()
{
    QTest::addColumn<QByteArray>("ini");
    // A custom type can be a column because Q_DECLARE_METATYPE above lets QVariant hold it; the
    // type given here must match the one in QFETCH.
    QTest::addColumn<LeaveRules>("rules");
    QTest::addColumn<bool>("sectionFound");

    using Method = LeaveRules::PersonalLeave;
    QTest::newRow("every key given")
        << QByteArray("[2025]\npersonal_leave=attendance\nsick_pay_percent=60\n"
                      "minimum_wage=2690\nannual_leave_days=10\n")
        << rulesOf(Method::Attendance, 60, 2690, 10) << true;
    // With one key given, the other three fall back to hours, a minimum wage of 0 and 5 days of
    // leave.
    QTest::newRow("missing keys take their defaults")
        << QByteArray("[2025]\nsick_pay_percent=80\n") << rulesOf(Method::Hours, 80, 0, 5) << true;
    // The rules alone cannot tell a missing section from one that spells out the defaults, so
    // sectionFound carries that difference.
    QTest::newRow("no section of the year: the defaults")
        << QByteArray("[2024]\nsick_pay_percent=70\n") << LeaveRules() << false;
    QTest::newRow("an empty file: the defaults") << QByteArray() << LeaveRules() << false;
    // The 2024 section would be rejected if 2024 were asked for. Here 2025 is read, so it has no
    // problem and its sick pay is the default 100.
    QTest::newRow("another year's bad value does not count")
        << QByteArray("[2024]\nsick_pay_percent=lots\n[2025]\nminimum_wage=2500\n")
        << rulesOf(Method::Hours, 100, 2500, 5) << true;
    // The byte order mark comes before a comment, and blanks surround the header name, the key and
    // the value. The expected sick pay of 0 differs from the default 100, so it also shows that a
    // given 0 is not taken for a missing key.
    QTest::newRow("spaces, comments, CRLF and a byte order mark")
        << QByteArray("\xEF\xBB\xBF; mine\r\n[ 2025 ]\r\n  personal_leave = hours \r\n"
                      "# sick leave\r\nsick_pay_percent=0\r\n")
        << rulesOf(Method::Hours, 0, 0, 5) << true;
    // Both ends of a range are accepted: 100 percent, a wage of 1000000 and 0 days. The wage of
    // 1000001 in badSetting_data is the first one refused.
    QTest::newRow("the edges of each range")
        << QByteArray("[2025]\nsick_pay_percent=100\nminimum_wage=1000000\nannual_leave_days=0\n")
        << rulesOf(Method::Hours, 100, 1000000, 0) << true;
    // An explicit 0 gives the same rules as leaving the key out; just sectionFound is different.
    QTest::newRow("minimum wage 0 is not set")
        << QByteArray("[2025]\nminimum_wage=0\n") << LeaveRules() << true;
}

void TestPaySettings::yearRead()
{
    QFETCH(QByteArray, ini);
    QFETCH(LeaveRules, rules);
    QFETCH(bool, sectionFound);

    const YearPaySettings read = paySettingsOfYear(ini, 2025);
    QStringList problems;
    // The problem texts are gathered first so that a failing row prints what the parser objected
    // to.
    for (const PaySettingProblem &problem : read.problems)
        problems << paySettingProblemText(problem);
    QVERIFY2(read.usable(), qPrintable(problems.join('\n')));
    QVERIFY(read.rules == rules);
    QCOMPARE(read.sectionFound, sectionFound);
    QVERIFY(unusablePaySettingsText(read.problems).isEmpty());
}

void TestPaySettings::badSetting_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<PaySettingProblem::Kind>("kind");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("setting"); // key=value as the text names it
    QTest::addColumn<QString>("reason");

    const QByteArray head = "# leave\n[2025]\nminimum_wage=2690\n";
    QTest::newRow("personal leave by the day")
        << head + "personal_leave=days\n"
        << PaySettingProblem::NotAMethod << 4 << "personal_leave=days"
        << QStringLiteral("应为hours（按小时）或attendance（按出勤天数）");
    // Method names are case-sensitive: "Hours" is refused although "hours" is valid.
    QTest::newRow("personal leave in capitals")
        << head + "personal_leave=Hours\n"
        << PaySettingProblem::NotAMethod << 4 << "personal_leave=Hours"
        << QStringLiteral("或attendance");
    QTest::newRow("sick pay above 100 %")
        << head + "sick_pay_percent=120\n"
        << PaySettingProblem::NotAPercent << 4 << "sick_pay_percent=120"
        << QStringLiteral("应为0到100的整数");
    QTest::newRow("sick pay below 0 %")
        << head + "sick_pay_percent=-10\n"
        << PaySettingProblem::NotAPercent << 4 << "sick_pay_percent=-10"
        << QStringLiteral("应为0到100的整数");
    QTest::newRow("sick pay with a decimal")
        << head + "sick_pay_percent=62.5\n"
        << PaySettingProblem::NotAPercent << 4 << "sick_pay_percent=62.5"
        << QStringLiteral("应为0到100的整数");
    QTest::newRow("sick pay with a percent sign")
        << head + "sick_pay_percent=60%\n"
        << PaySettingProblem::NotAPercent << 4 << "sick_pay_percent=60%"
        << QStringLiteral("应为0到100的整数");
    // An empty value is a problem of its own and does not fall back to the default as a missing
    // key does.
    QTest::newRow("sick pay left empty")
        << head + "sick_pay_percent=\n"
        << PaySettingProblem::NotAPercent << 4
        << "sick_pay_percent=" << QStringLiteral("应为0到100的整数");
    QTest::newRow("a negative minimum wage")
        << QByteArray("[2025]\nminimum_wage=-2690\n") << PaySettingProblem::NotAWage << 2
        << "minimum_wage=-2690" << QStringLiteral("0为未设置");
    QTest::newRow("a minimum wage with fen")
        << QByteArray("[2025]\nminimum_wage=2690.50\n") << PaySettingProblem::NotAWage << 2
        << "minimum_wage=2690.50" << QStringLiteral("的整数（元，0为未设置）");
    QTest::newRow("a minimum wage past every base salary")
        << QByteArray("[2025]\nminimum_wage=1000001\n") << PaySettingProblem::NotAWage << 2
        << "minimum_wage=1000001" << QStringLiteral("应为0到1000000");
    QTest::newRow("annual leave in words")
        << head + "annual_leave_days=five\n"
        << PaySettingProblem::NotADayCount << 4 << "annual_leave_days=five"
        << QStringLiteral("的整数（天）");
    QTest::newRow("a key no setting has")
        << head + "overtime_base=3000\n"
        << PaySettingProblem::UnknownKey << 4 << "overtime_base=3000"
        << QStringLiteral("没有这一项设置");
    // Repeating a key is an error even when both values agree, and the second occurrence is the
    // one reported.
    QTest::newRow("a key given twice, the same both times")
        << head + "minimum_wage=2690\n"
        << PaySettingProblem::DuplicateKey << 4 << "minimum_wage=2690"
        << QStringLiteral("已经给出过");
    QTest::newRow("a key in a second section of the year")
        << head + "[2026]\n[2025]\nminimum_wage=2500\n"
        << PaySettingProblem::DuplicateKey << 6 << "minimum_wage=2500"
        << QStringLiteral("已经给出过");
    // With no key to name, the expected setting text is the whole line.
    QTest::newRow("a line that is no key=value")
        << head + "sick leave at 60\n"
        << PaySettingProblem::NotKeyValue << 4 << "sick leave at 60"
        << QStringLiteral("不是“名称=值”");
    QTest::newRow("a value without its key")
        << head + "=60\n"
        << PaySettingProblem::NotKeyValue << 4 << "=60" << QStringLiteral("不是“名称=值”");
}

// A year whose section has a problem is unusable as a whole: its caller
// learns it from usable() and gets the defaults, never the values the rest
// of the section gave; the text names the line, the key, the value and why.
void TestPaySettings::badSetting()
{
    QFETCH(QByteArray, ini);
    QFETCH(PaySettingProblem::Kind, kind);
    QFETCH(int, line);
    QFETCH(QString, setting);
    QFETCH(QString, reason);

    const YearPaySettings read = paySettingsOfYear(ini, 2025);
    QVERIFY(!read.usable());
    // Exactly one problem is expected, so one bad line must not set off further reports; it also
    // guarantees that first() has an element.
    QCOMPARE(read.problems.size(), 1);
    const PaySettingProblem &problem = read.problems.first();
    QCOMPARE(problem.kind, kind);
    QCOMPARE(problem.line, line);
    // A bad setting belongs to its year, unlike the problems in notASettingsFile, which concern
    // the whole file.
    QVERIFY(!isPayFileProblem(problem));
    // In the rows built on the head, a parser that kept the good minimum_wage=2690 would fail
    // here, since the default is 0.
    QVERIFY2(read.rules == LeaveRules(), "a year with a problem is priced with nothing it gave");

    const QString text = paySettingProblemText(problem);
    const QString where = QStringLiteral("第") + QString::number(line) + QStringLiteral("行");
    QVERIFY2(text.contains(where + ' ' + setting), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    const QString english = paySettingProblemEnglish(problem);
    QVERIFY2(english.contains("line " + QString::number(line) + ": " + setting),
             qPrintable(english));
    const QString unusable = unusablePaySettingsText(read.problems);
    QVERIFY2(unusable.contains(paySettingsFileName + ' ' + text), qPrintable(unusable));

    // The other years of the file are not touched by it.
    QVERIFY(paySettingsOfYear(ini, 2024).usable());
}

void TestPaySettings::notASettingsFile_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<PaySettingProblem::Kind>("kind");
    QTest::addColumn<int>("line");

    QTest::newRow("binary bytes") << QByteArray("[2025]\nsick_pay_percent=60\n\x89PNG\r\n\x1a\n\0",
                                                34)
                                  << PaySettingProblem::NotText << 3;
    // A comment is checked for encoding too: 0xE9 followed by a newline is not valid UTF-8.
    QTest::newRow("a comment that is not UTF-8")
        << QByteArray("[2025]\n# caf\xE9\nminimum_wage=0\n") << PaySettingProblem::NotText << 2;
    QTest::newRow("a header without its closing bracket")
        << QByteArray("[2024]\nminimum_wage=2000\n[2025\nminimum_wage=2690\n")
        << PaySettingProblem::BrokenSection << 3;
    // A comment may stand above the first header, but a key there belongs to no year.
    QTest::newRow("a key above every section")
        << QByteArray("# mine\nsick_pay_percent=60\n[2025]\n") << PaySettingProblem::OutsideSection
        << 2;
    // The line also lacks an equals sign, but its place outside a section decides the kind, not
    // its form.
    QTest::newRow("tax.ini's first line pasted above")
        << QByteArray("start_month\n[2025]\n") << PaySettingProblem::OutsideSection << 1;
}

// A file that is no settings file is no year's defaults, and is never
// rewritten: which section its lines meant cannot be known.
void TestPaySettings::notASettingsFile()
{
    QFETCH(QByteArray, ini);
    QFETCH(PaySettingProblem::Kind, kind);
    QFETCH(int, line);

    // Three years are asked for because the answer must not depend on whether a year has a
    // section: each gets the same single problem on the same line.
    for (const int year : {2024, 2025, 2026}) {
        const YearPaySettings read = paySettingsOfYear(ini, year);
        QCOMPARE(read.problems.size(), 1);
        QCOMPARE(read.problems.first().kind, kind);
        QCOMPARE(read.problems.first().line, line);
        QVERIFY(isPayFileProblem(read.problems.first()));
        QVERIFY2(paySettingProblemText(read.problems.first())
                     .contains(QStringLiteral("第") + QString::number(line) + QStringLiteral("行")),
                 qPrintable(paySettingProblemText(read.problems.first())));
        QVERIFY(unusablePaySettingsText(read.problems).contains(paySettingsFileName));
    }

    QTemporaryDir folder;
    const QString path = folder.filePath(paySettingsFileName);
    QVERIFY(writeFile(path, ini));
    QVERIFY(!PaySettingsFile::read(path).year(2025).usable());
    QString error;
    QVERIFY(!writePaySettings(path, 2025, LeaveRules(), &error));
    QVERIFY2(error.contains(QStringLiteral("第") + QString::number(line) + QStringLiteral("行")),
             qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("这不是请假与加班设置文件")), qPrintable(error));
    // A refused write must leave the file byte for byte as it was, so the check reads it back from
    // disk.
    QCOMPARE(fileBytes(path), ini);
}

// No pay.ini is every year's defaults; one that cannot be read is no year's.
void TestPaySettings::missingAndUnreadableFiles()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(paySettingsFileName);
    // This read has to come before the mkdir below, while nothing exists at the path.
    const YearPaySettings missing = PaySettingsFile::read(path).year(2025);
    QVERIFY(missing.usable());
    QVERIFY(!missing.sectionFound);
    QVERIFY(missing.rules == LeaveRules());

    // A folder where the file should be cannot be read as one.
    QVERIFY(QDir(folder.path()).mkdir(paySettingsFileName));
    const YearPaySettings unreadable = PaySettingsFile::read(path).year(2025);
    QCOMPARE(unreadable.problems.size(), 1);
    // A path that exists but cannot be read is a problem, where a missing one gave usable
    // defaults; mixing them up would hide real settings.
    QCOMPARE(unreadable.problems.first().kind, PaySettingProblem::CannotRead);
    QVERIFY(isPayFileProblem(unreadable.problems.first()));
    const QString text = unusablePaySettingsText(unreadable.problems);
    QVERIFY2(text.contains(QStringLiteral("无法读取 ") + paySettingsFileName), qPrintable(text));
}

void TestPaySettings::sectionRewritten_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QByteArray>("written");

    // The rules written: by attendance, the rest the defaults.
    const QByteArray method = "personal_leave=attendance\n";
    // Keys missing from a section are added in a fixed order: personal_leave first, then these.
    // The writer spells out defaults too, so a written section lists all five keys.
    const QByteArray rest =
        "sick_pay_percent=100\nminimum_wage=0\nannual_leave_days=5\nperiod_start_day=1\n";
    QTest::newRow("no file") << QByteArray() << "[2025]\n" + method + rest;
    // The existing sick_pay_percent line is replaced where it stands, from 70 to 100, and the four
    // missing keys follow it. They go in before the blank line, so the "# next year" comment stays
    // with the 2026 header.
    QTest::newRow("comments and the other years stay where they are")
        << QByteArray("# Shenzhen, 2025\n[2024]\nminimum_wage=2360\n\n[2025]\n"
                      "; from the contract\nsick_pay_percent=70\n\n# next year\n[2026]\n"
                      "sick_pay_percent=80\n")
        << "# Shenzhen, 2025\n[2024]\nminimum_wage=2360\n\n[2025]\n; from the contract\n"
           "sick_pay_percent=100\n" +
               method +
               "minimum_wage=0\nannual_leave_days=5\nperiod_start_day=1\n\n# next year\n[2026]\n"
               "sick_pay_percent=80\n";
    // A new section goes at the end, set off from the earlier text by a blank line.
    QTest::newRow("the section added after the others")
        << QByteArray("[2024]\nannual_leave_days=10\n")
        << "[2024]\nannual_leave_days=10\n\n[2025]\n" + method + rest;
    // Lines that would make the year unusable are turned into comments, so the user's text
    // survives. A known key with a bad value is overwritten instead, and its CRLF ending becomes a
    // plain newline.
    QTest::newRow("a bad line kept as a comment, a bad value replaced")
        << QByteArray("[2025]\nhousing_fund=300\nsick leave\nsick_pay_percent=lots\r\n")
        << "[2025]\n# housing_fund=300\n# sick leave\nsick_pay_percent=100\n" + method +
               "minimum_wage=0\nannual_leave_days=5\nperiod_start_day=1\n";
    // The first occurrence takes the new value and the second is dropped, since two would be read
    // back as a duplicate.
    QTest::newRow("a key given twice is written once")
        << QByteArray("[2025]\nminimum_wage=1\nminimum_wage=2\n")
        << "[2025]\nminimum_wage=0\n" + method +
               "sick_pay_percent=100\nannual_leave_days=5\nperiod_start_day=1\n";
    // A bad setting in 2024 does not stop 2025 from being written, in contrast to the file-level
    // problems in notASettingsFile_data.
    QTest::newRow("a bad section of another year is kept as it is")
        << QByteArray("[2024]\nbogus\nsick_pay_percent=x\n")
        << "[2024]\nbogus\nsick_pay_percent=x\n\n[2025]\n" + method + rest;
}

// The dialog's write changes the year's settings and nothing the user wrote
// around them; the section it writes is one the year can use.
void TestPaySettings::sectionRewritten()
{
    QFETCH(QByteArray, ini);
    QFETCH(QByteArray, written);
    LeaveRules rules;
    rules.personalLeave = LeaveRules::PersonalLeave::Attendance;
    const QByteArray text = withPaySettings(ini, 2025, rules);
    QCOMPARE(text, written);
    // Reading the result back ties writer and parser together: a key that one knows and the other
    // does not would fail here.
    const YearPaySettings back = paySettingsOfYear(text, 2025);
    QVERIFY(back.usable());
    QVERIFY(back.sectionFound);
    QVERIFY(back.rules == rules);
}

void TestPaySettings::writtenAndReadBack()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(paySettingsFileName);
    QVERIFY(writeFile(path, "# mine\n[2024]\nminimum_wage=2360\n"));
    // The four values all differ from the defaults, so a setting lost on the way to disk or back
    // would show.
    const LeaveRules rules = rulesOf(LeaveRules::PersonalLeave::Attendance, 60, 2690, 15);
    QString error;
    QVERIFY2(writePaySettings(path, 2025, rules, &error), qPrintable(error));
    const PaySettingsFile file = PaySettingsFile::read(path);
    QVERIFY(file.year(2025).usable());
    QVERIFY(file.year(2025).rules == rules);
    QCOMPARE(file.year(2024).rules.minimumWage, 2360);
    // The old text must remain as an exact prefix, followed by the separating blank line and the
    // new header.
    QVERIFY(fileBytes(path).startsWith("# mine\n[2024]\nminimum_wage=2360\n\n[2025]\n"));
}

void TestPaySettings::writeFailureReported()
{
    QTemporaryDir folder;
    QString error;
    // The parent folder does not exist, and the write is expected to fail with a message, not to
    // create it.
    QVERIFY(!writePaySettings(folder.filePath("missing/pay.ini"), 2025, LeaveRules(), &error));
    QVERIFY(!error.isEmpty());

    // A file that cannot be read is not replaced by the year's section alone.
    const QString path = folder.filePath(paySettingsFileName);
    QVERIFY(QDir(folder.path()).mkdir(paySettingsFileName));
    // Cleared so that the message left by the first failure cannot satisfy the next check.
    error.clear();
    QVERIFY(!writePaySettings(path, 2025, LeaveRules(), &error));
    QVERIFY(!error.isEmpty());
    // The directory must still be there, which shows that the failed write did not put a file in
    // its place.
    QVERIFY(QFileInfo(path).isDir());
}

void TestPaySettings::overtimeBaseWarning_data()
{
    QTest::addColumn<int>("baseUsed");
    QTest::addColumn<int>("minimumWage");
    QTest::addColumn<QString>("warning");

    QTest::newRow("below the minimum wage")
        << 2000 << 2690 << QStringLiteral("加班基数 2,000.00 低于当地最低工资 2,690.00");
    // Base and minimum are whole yuan, while the warning shows them with a thousands separator and
    // two decimals. The comparison is strict: 2689 against 2690 warns, 2690 against 2690 does not.
    QTest::newRow("one yuan below")
        << 2689 << 2690 << QStringLiteral("加班基数 2,689.00 低于当地最低工资 2,690.00");
    QTest::newRow("at the minimum wage") << 2690 << 2690 << QString();
    QTest::newRow("above it") << 3000 << 2690 << QString();
    // A minimum wage of 0 means none is set, so even a low base gives an empty string, which
    // stands for no warning.
    QTest::newRow("no minimum wage set") << 1000 << 0 << QString();
}

void TestPaySettings::overtimeBaseWarning()
{
    QFETCH(int, baseUsed);
    QFETCH(int, minimumWage);
    QFETCH(QString, warning);
    LeaveRules rules;
    rules.minimumWage = minimumWage;
    // The leading :: is required: inside this slot the plain name finds the member function, which
    // takes no arguments and hides the free one.
    QCOMPARE(::overtimeBaseWarning(baseUsed, rules), warning);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPaySettings)
#include "tst_paysettings.moc"
