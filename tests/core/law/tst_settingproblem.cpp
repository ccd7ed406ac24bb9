/*
 * Pins down the exact Chinese and English wording of settings-file problems. Qt Test runs the data
 * slot first, which builds a table of sample problems with their expected texts and two flags, and
 * then runs the check once for a row. A run hands the same problem to four functions: the two that
 * word it, the one that tells whether the whole file is at fault, and the one that puts a file
 * name in front. Rows share no state, so their order does not matter.
 */
#include "settingproblem.h"

#include <QtTest>

// The texts of the settings files' problems, in the window's Chinese and in
// salary-record's English, as their one table gives them; and which of them
// are problems of the whole file.

Q_DECLARE_METATYPE(SettingProblem)

class TestSettingProblem : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with texts() by the _data suffix alone, so renaming one without the
    // other leaves the check without its table.
    void texts_data();
    void texts();
};

void TestSettingProblem::texts_data()
{
    // A row streams its values in the order of these columns, and QFETCH finds them by name and
    // type. A mismatch shows when the test runs, not when it compiles.
    QTest::addColumn<SettingProblem>("problem");
    QTest::addColumn<bool>("wholeFile");
    QTest::addColumn<bool>("namesFile"); // the text names the file itself
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");

    QTest::newRow("the file cannot be read")
        << SettingProblem{SettingProblem::CannotRead, "tax.ini", "is a directory", 0} << true
        << true << QStringLiteral("无法读取 tax.ini：is a directory")
        << QStringLiteral("cannot read tax.ini: is a directory");
    // A text led by the file's name gives the line in brackets after it, not in front as the later
    // rows have it.
    QTest::newRow("bytes that are no text")
        << SettingProblem{SettingProblem::NotText, "pay.ini", "", 3} << true << true
        << QStringLiteral("pay.ini 不是文本文件（第3行有不是文本的字节）")
        << QStringLiteral("pay.ini is not a text file (line 3 holds bytes that are no text)");
    // The header is shown as found, without its bracket, beside a correct example. The problem
    // concerns the whole file, yet its text does not name the file, which is why the two flags are
    // separate columns.
    QTest::newRow("a header without its closing bracket")
        << SettingProblem{SettingProblem::BrokenSection, "[2025", "", 3} << true << false
        << QStringLiteral("第3行 [2025：节的标题缺少方括号，应如[2025]")
        << QStringLiteral("line 3: [2025: a section header lacks a bracket (as in [2025])");
    QTest::newRow("a key=value above every section")
        << SettingProblem{SettingProblem::OutsideSection, "sick_pay_percent", "60", 2} << true
        << false << QStringLiteral("第2行 sick_pay_percent=60：不在任何年份的节（如[2025]）之内")
        << QStringLiteral(
               "line 2: sick_pay_percent=60: outside any year's section (such as [2025])");
    // An empty value takes the equals sign with it: the text has "settings", not "settings=".
    QTest::newRow("a word alone above every section")
        << SettingProblem{SettingProblem::OutsideSection, "settings", "", 1} << true << false
        << QStringLiteral("第1行 settings：不在任何年份的节（如[2025]）之内")
        << QStringLiteral("line 1: settings: outside any year's section (such as [2025])");
    QTest::newRow("a key given twice")
        << SettingProblem{SettingProblem::DuplicateKey, "minimum_wage", "2690", 4} << false << false
        << QStringLiteral("第4行 minimum_wage=2690：本年的节中这一项已经给出过")
        << QStringLiteral("line 4: minimum_wage=2690: given twice in the year's section");
    // With no equals sign to split at, the whole line stands in the key's place and the value is
    // empty.
    QTest::newRow("a line that is no key=value")
        << SettingProblem{SettingProblem::NotKeyValue, "sick leave at 60", "", 4} << false << false
        << QStringLiteral("第4行 sick leave at 60 不是“名称=值”")
        << QStringLiteral("line 4: sick leave at 60 is no key=value");
    QTest::newRow("a key no setting has")
        << SettingProblem{SettingProblem::UnknownKey, "overtime_base", "3000", 4} << false << false
        << QStringLiteral("第4行 overtime_base=3000：没有这一项设置")
        << QStringLiteral("line 4: overtime_base=3000: there is no such setting");
    QTest::newRow("a month past December")
        << SettingProblem{SettingProblem::NotAMonth, "start_month", "13", 3} << false << false
        << QStringLiteral("第3行 start_month=13：应为1到12的月份")
        << QStringLiteral("line 3: start_month=13: a month from 1 to 12 is wanted");
    // The value 13 fails here as it does for start_month, but the kind is its own because 0 is
    // allowed and means no bonus.
    QTest::newRow("a bonus month past December")
        << SettingProblem{SettingProblem::NotABonusMonth, "annual_bonus_month", "13", 2} << false
        << false << QStringLiteral("第2行 annual_bonus_month=13：应为0到12（0为无）")
        << QStringLiteral("line 2: annual_bonus_month=13: 0 (none) to 12 is wanted");
    QTest::newRow("a negative amount")
        << SettingProblem{SettingProblem::NotAnAmount, "prior_tax", "-5", 6} << false << false
        << QStringLiteral("第6行 prior_tax=-5：应为不小于0、至多两位小数的金额")
        << QStringLiteral(
               "line 6: prior_tax=-5: an amount of 0 or more, at most two decimals, is wanted");
    QTest::newRow("a flag that is neither true nor false")
        << SettingProblem{SettingProblem::NotAFlag, "first_income", "yes", 5} << false << false
        << QStringLiteral("第5行 first_income=yes：应为true或false")
        << QStringLiteral("line 5: first_income=yes: true or false is wanted");
    QTest::newRow("a deduction no month has")
        << SettingProblem{SettingProblem::NotAPretaxList, "pretax", "food", 3} << false << false
        << QStringLiteral("第3行 pretax=food：应为meal、social、other中的若干项，以逗号分隔")
        << QStringLiteral("line 3: pretax=food: a comma list of meal, social and other is wanted");
    QTest::newRow("the first record before the start, no line")
        << SettingProblem{SettingProblem::FirstRecordBeforeStart, "first_record_month", "2", 0}
        << false << false << QStringLiteral("first_record_month=2：不能早于开始月份start_month")
        << QStringLiteral("first_record_month=2: it cannot be before start_month");
    // One kind serves two flags and the key picks the year: 2020 for first_income, 2021 for
    // low_income in the next row. Both rows are needed to catch a year fixed for the kind.
    QTest::newRow("first_income before 2020")
        << SettingProblem{SettingProblem::FlagBeforeItsYear, "first_income", "true", 0} << false
        << false << QStringLiteral("first_income=true：这项规定2020年起才适用")
        << QStringLiteral("first_income=true: this rule applies from 2020");
    QTest::newRow("low_income before 2021")
        << SettingProblem{SettingProblem::FlagBeforeItsYear, "low_income", "true", 0} << false
        << false << QStringLiteral("low_income=true：这项规定2021年起才适用")
        << QStringLiteral("low_income=true: this rule applies from 2021");
    QTest::newRow("the annual bonus after 2027")
        << SettingProblem{SettingProblem::AnnualBonusEnded, "annual_bonus_month", "12", 0} << false
        << false << QStringLiteral("annual_bonus_month=12：全年一次性奖金单独计税只执行到2027年底")
        << QStringLiteral(
               "annual_bonus_month=12: the annual bonus is taxed apart only up to the end of 2027");
    QTest::newRow("personal leave by the day")
        << SettingProblem{SettingProblem::NotAMethod, "personal_leave", "days", 4} << false << false
        << QStringLiteral(
               "第4行 personal_leave=days：应为hours（按小时）或attendance（按出勤天数）")
        << QStringLiteral("line 4: personal_leave=days: hours or attendance is wanted");
    QTest::newRow("sick pay above 100 %")
        << SettingProblem{SettingProblem::NotAPercent, "sick_pay_percent", "120", 4} << false
        << false << QStringLiteral("第4行 sick_pay_percent=120：应为0到100的整数")
        << QStringLiteral("line 4: sick_pay_percent=120: a whole number from 0 to 100 is wanted");
    // 2690.50 lies inside the range and fails only for its decimals, so the text must ask for a
    // whole number as well as give the limits.
    QTest::newRow("a minimum wage with fen")
        << SettingProblem{SettingProblem::NotAWage, "minimum_wage", "2690.50", 2} << false << false
        << QStringLiteral("第2行 minimum_wage=2690.50：应为0到1000000的整数（元，0为未设置）")
        << QStringLiteral("line 2: minimum_wage=2690.50: a whole number of yuan from 0 (not set) "
                          "to 1000000 is wanted");
    QTest::newRow("annual leave in words")
        << SettingProblem{SettingProblem::NotADayCount, "annual_leave_days", "five", 4} << false
        << false << QStringLiteral("第4行 annual_leave_days=five：应为0到366的整数（天）")
        << QStringLiteral(
               "line 4: annual_leave_days=five: a whole number of days from 0 to 366 is wanted");
    // Two placeholder styles come in as file content. Chained arg() calls on "%1=%2" would go
    // wrong here: the key brings in a new %1, which the value then fills, giving
    // "{value}%2{key}=%2".
    QTest::newRow("braces and %1 from the file shown as they are")
        << SettingProblem{SettingProblem::UnknownKey, "%1{key}", "{value}%2", 7} << false << false
        << QStringLiteral("第7行 %1{key}={value}%2：没有这一项设置")
        << QStringLiteral("line 7: %1{key}={value}%2: there is no such setting");
}

// Each kind says what is wrong in both languages, with the line, the key and
// the value it names; what the file gives is shown as it is, never taken for
// a placeholder; and a text led by the file's name names it once.
void TestSettingProblem::texts()
{
    QFETCH(SettingProblem, problem);
    QFETCH(bool, wholeFile);
    QFETCH(bool, namesFile);
    QFETCH(QString, chinese);
    QFETCH(QString, english);

    QCOMPARE(settingProblemText(problem), chinese);
    QCOMPARE(settingProblemEnglish(problem), english);
    QCOMPARE(isWholeFileProblem(problem), wholeFile);
    // The name passed in is pay.ini for every row. The unreadable tax.ini must still give its
    // plain text, so such a text keeps the name held in the problem. The others get the name and a
    // space in front, as in "pay.ini 第3行 …".
    QCOMPARE(settingProblemInFile("pay.ini", problem), namesFile ? chinese : "pay.ini " + chinese);
}

// The test needs only a core application, no display. The moc output is included below because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestSettingProblem)
#include "tst_settingproblem.moc"
