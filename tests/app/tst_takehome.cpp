#include "atomicwrite.h"
#include "incometax.h"
#include "payslip.h"
#include "recordcodec.h"
#include "recordfilepricing.h"
#include "recordfiles.h"
#include "recordfolderindex.h"
#include "recordpricing.h"
#include "slipdifference.h"
#include "takehomeline.h"
#include "taxsettingsdialog.h"
#include "windowtest.h"
#include "yearsummarydialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextDocument>

// The line under the result: the shown month's income tax and take-home pay,
// current whenever the total is, from the earlier months in the data folder
// and the year's settings in its tax.ini.
class TestTakeHome : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadedMonthShowsItsTax_data();
    void loadedMonthShowsItsTax();
    void typedHourMovesTheLineWithTheTotal();
    void missingMonthIsNamed();
    void settingsDialogWritesTheYearAndTheLineFollows();
    void unwritableSettingsKeepTheDialog_data();
    void unwritableSettingsKeepTheDialog();
    void badSettingsAreNamed_data();
    void badSettingsAreNamed();
    void yearWithoutSectionPointsToTheSettings();
    void yearSummaryClosingReadsTheFolderAgain();
    void paySlipEndsWithTaxAndTakeHome();
    void changeFromOutsideRenewsTheLine_data();
    void changeFromOutsideRenewsTheLine();
    void openYearSummaryFollowsTheFolder();
    void saveReadsOnlyTheSavedFile();
    void changeBesideASaveComesWithTheWatcher();
    void dialogOffersTheYearsRules_data();
    void dialogOffersTheYearsRules();
    void dialogGivesBackWhatItShows();
    void toolTipShowsTheTaxWorking_data();
    void toolTipShowsTheTaxWorking();
    void slipNetStandsAfterTheLine_data();
    void slipNetStandsAfterTheLine();

private:
    QString writeMonth(int month, int base = 30000);
    void writeSettings(const QByteArray &text);
    QString line() const { return m_window->takeHomeLabel->text(); }

    std::unique_ptr<WorkingDirectory> m_directory;
    std::unique_ptr<WindowMain> m_window;
};

namespace {

// The published example: 30,000 a month with 4,500 of social insurance and
// 2,000 of special deductions withholds 555.00, 625.00 and 1,850.00.
MonthSample publishedMonth(int year, int month, int base)
{
    MonthSample sample;
    sample.year = year;
    sample.month = month;
    sample.baseSalary = base;
    sample.amounts = {0, 0, 0, 0, 0.0, -4500.0, 0.0};
    return sample;
}

const QByteArray publishedSettings = "[2025]\nspecial_deductions=2000\n";

} // namespace

void TestTakeHome::init()
{
    m_directory = std::make_unique<WorkingDirectory>();
    m_window = std::make_unique<WindowMain>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestTakeHome::cleanup()
{
    m_window.reset();
    m_directory.reset();
}

QString TestTakeHome::writeMonth(int month, int base)
{
    const QString path = QDir(m_window->dataDirectory)
                             .filePath(QString("2025-%1.gbd").arg(month, 2, 10, QChar('0')));
    if (!writeRecordFile(path, monthRecord(publishedMonth(2025, month, base))))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestTakeHome::writeSettings(const QByteArray &text)
{
    QFile file(QDir(m_window->dataDirectory).filePath("tax.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

void TestTakeHome::loadedMonthShowsItsTax_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("expected");
    QTest::newRow("January") << 1 << QString("个税 555.00　实发 24,945.00");
    QTest::newRow("February") << 2 << QString("个税 625.00　实发 24,875.00");
    QTest::newRow("March") << 3 << QString("个税 1,850.00　实发 23,650.00");
}

void TestTakeHome::loadedMonthShowsItsTax()
{
    QFETCH(int, month);
    QFETCH(QString, expected);
    writeSettings(publishedSettings);
    QString path;
    for (int m = 1; m <= 3; ++m) {
        const QString written = writeMonth(m);
        if (m == month)
            path = written;
    }
    m_window->loadRecordFile(path);
    QCOMPARE(m_window->resultLabel->text(), QString("25,500.00"));
    QCOMPARE(line(), expected);
}

// Each keystroke recomputes the total, and the line with it: the tax and the
// take-home always add up to the total shown.
void TestTakeHome::typedHourMovesTheLineWithTheTotal()
{
    writeSettings(publishedSettings);
    writeMonth(1);
    writeMonth(2);
    m_window->loadRecordFile(writeMonth(3));
    const QString before = line();

    // 3 March 2025 is a Monday, a working day.
    const GridCell cell = dayCell(2025, 3, 3);
    auto *hours = qobject_cast<QDoubleSpinBox *>(
        m_window->tableWidget->cellWidget(cell.row + 1, cell.column));
    QVERIFY(hours);
    hours->setFocus();
    hours->selectAll();
    QTest::keyClicks(hours, "8");
    QCOMPARE(m_window->singleHoursLineEdit->text(), QString("8.0"));
    QVERIFY(line() != before);

    const QStringList parts = line().split(QChar(0x3000));
    QCOMPARE(parts.size(), 2);
    const Cents tax = centsOf(parts.at(0).mid(3).remove(',')).value();
    const Cents net = centsOf(parts.at(1).mid(3).remove(',')).value();
    QCOMPARE(tax + net, centsOf(m_window->resultLabel->text().remove(',')).value());
    // 8 hours at 258.62 pay 2069 more, taxed at 10 %.
    QCOMPARE(tax, Cents(185000 + 20690));
}

void TestTakeHome::missingMonthIsNamed()
{
    writeSettings(publishedSettings);
    writeMonth(1);
    m_window->loadRecordFile(writeMonth(3));
    QCOMPARE(line(), QString("个税未计算：2025年2月没有记录文件"));

    // Before 2019 nothing is worked out. (Another deduction, so that the
    // load changes a value that works the total out again.)
    const QString old = QDir(m_window->dataDirectory).filePath("2018-05.gbd");
    MonthSample may2018 = publishedMonth(2018, 5, 30000);
    may2018.amounts[5] = -4000.0;
    QVERIFY(writeRecordFile(old, monthRecord(may2018)));
    m_window->loadRecordFile(old);
    QVERIFY2(line().startsWith("2018年个税规则不同"), qPrintable(line()));
}

// The dialog edits the shown year's section; accepted, it is written and the
// line is worked out again with it at once.
void TestTakeHome::settingsDialogWritesTheYearAndTheLineFollows()
{
    writeSettings("[2024]\nstart_month=7\n\n[2025]\n# as filed in the tax app\n"
                  "special_deductions=2000\n");
    writeMonth(1);
    writeMonth(2);
    m_window->loadRecordFile(writeMonth(3));
    QCOMPARE(line(), QString("个税 1,850.00　实发 23,650.00"));

    bool seen = false;
    whenModalOpens([&seen](QWidget *widget) {
        auto *dialog = qobject_cast<TaxSettingsDialog *>(widget);
        QVERIFY(dialog);
        seen = true;
        QCOMPARE(dialog->year(), 2025);
        auto *special = dialog->findChild<QDoubleSpinBox *>("specialDeductionsSpinBox");
        QCOMPARE(special->value(), 2000.0);
        special->setValue(0);
        // Not offered: the annual bonus rule is in force in 2025, the flags too.
        QVERIFY(dialog->findChild<QCheckBox *>("lowIncomeCheckBox")->isEnabled());
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    m_window->taxSettingsAction->trigger();
    QVERIFY(seen);
    QCOMPARE(m_window->statusbar->currentMessage(), QString("个税设置已保存"));
    QCOMPARE(line(), QString("个税 2,050.00　实发 23,450.00"));

    const YearTaxSettings written =
        readTaxSettings(QDir(m_window->dataDirectory).filePath("tax.ini"), 2025);
    QVERIFY(written.problems.isEmpty());
    QCOMPARE(written.settings.specialDeductions, Cents(0));
    QCOMPARE(readTaxSettings(QDir(m_window->dataDirectory).filePath("tax.ini"), 2024)
                 .settings.startMonth,
             7);
    // The user's comment in the section stays where it was.
    QFile file(QDir(m_window->dataDirectory).filePath("tax.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("[2025]\n# as filed in the tax app\nspecial_deductions=0\n"));
}

void TestTakeHome::unwritableSettingsKeepTheDialog_data()
{
    QTest::addColumn<QByteArray>("settings"); // empty: tax.ini is a folder
    QTest::addColumn<QString>("reason");      // in the warning box
    QTest::newRow("tax.ini is a folder") << QByteArray() << QString("tax.ini");
    QTest::newRow("tax.ini is no settings file")
        << QByteArray("[2025\nspecial_deductions=2000\n") << QString("第1行 [2025");
}

// A write that fails says why, naming the file, and leaves the dialog open
// with what was typed: once the cause is mended, 确定 writes it.
void TestTakeHome::unwritableSettingsKeepTheDialog()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, reason);
    const QString path = QDir(m_window->dataDirectory).filePath("tax.ini");
    if (settings.isEmpty())
        QVERIFY(QDir(m_window->dataDirectory).mkdir("tax.ini"));
    else
        writeSettings(settings);

    bool retried = false;
    BoxSeen box;
    whenModalOpens([&](QWidget *widget) {
        auto *dialog = qobject_cast<TaxSettingsDialog *>(widget);
        QVERIFY(dialog);
        auto *special = dialog->findChild<QDoubleSpinBox *>("specialDeductionsSpinBox");
        special->setValue(1234.5);
        QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        answerBox(&box, clicking(QMessageBox::Ok));
        ok->click();
        QVERIFY(box.opened);
        QVERIFY(dialog->isVisible());
        QCOMPARE(special->value(), 1234.5);
        QCOMPARE(m_window->statusbar->currentMessage(),
                 QString("个税设置保存失败，文件无法写入！"));

        if (settings.isEmpty())
            QVERIFY(QDir(m_window->dataDirectory).rmdir("tax.ini"));
        else
            QVERIFY(QFile::remove(path));
        retried = true;
        ok->click();
    });
    m_window->taxSettingsAction->trigger();
    QVERIFY(retried);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(path)), qPrintable(box.text));
    QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    QCOMPARE(m_window->statusbar->currentMessage(), QString("个税设置已保存"));
    QCOMPARE(readTaxSettings(path, m_window->yearSpinBox->value()).settings.specialDeductions,
             Cents(123450));
}

void TestTakeHome::badSettingsAreNamed_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("named"); // in the tooltip

    QTest::newRow("a bad value") << QByteArray("[2025]\nspecial_deductions=2,000\n")
                                 << QString("个税未计算：2025年的个税设置有误")
                                 << QString("special_deductions=2,000");
    QTest::newRow("a key given twice")
        << QByteArray("[2025]\nspecial_deductions=2000\nspecial_deductions=0\n")
        << QString("个税未计算：2025年的个税设置有误") << QString("第3行 special_deductions=0");
    QTest::newRow("a header without its bracket")
        << QByteArray("[2024]\nspecial_deductions=0\n[2025\nspecial_deductions=2000\n")
        << QString("个税未计算：tax.ini 第3行 [2025：节的标题缺少方括号，应如[2025]")
        << QString("第3行 [2025");
    QTest::newRow("a key above every section")
        << QByteArray("special_deductions=2000\n[2025]\n")
        << QString("个税未计算：tax.ini 第1行 "
                   "special_deductions=2000：不在任何年份的节（如[2025]）之内")
        << QString("第1行");
    QTest::newRow("bytes that are no text")
        << QByteArray("[2025]\nspecial_deductions=2000\n\xFF\xFE")
        << QString("个税未计算：tax.ini 不是文本文件（第3行有不是文本的字节）") << QString("第3行");
}

// Settings that cannot be used hold the tax back, and the line says why:
// never the defaults in their place.
void TestTakeHome::badSettingsAreNamed()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, line);
    QFETCH(QString, named);
    writeSettings(settings);
    m_window->loadRecordFile(writeMonth(1));
    const QString tip = m_window->takeHomeLabel->toolTip();
    QCOMPARE(tip.split('\n').first(), line);
    QVERIFY2(tip.contains(named), qPrintable(tip));
    // Cut to the label's room when it is long, never replaced.
    QVERIFY2(line.startsWith(this->line().remove(QChar(0x2026))), qPrintable(this->line()));
    QVERIFY(m_window->paySlip().takeHome.size() == 1);
}

// Without a section of the year the settings are the defaults (no special
// deductions): the line says where to give them.
void TestTakeHome::yearWithoutSectionPointsToTheSettings()
{
    writeSettings("[2024]\nspecial_deductions=2000\n");
    writeMonth(1);
    writeMonth(2);
    m_window->loadRecordFile(writeMonth(3));
    const QString whole = "个税 2,050.00　实发 23,450.00（本年未设置，见个税设置）";
    QCOMPARE(m_window->takeHomeLabel->toolTip().split('\n').first(), whole);
    QVERIFY2(whole.startsWith(line().remove(QChar(0x2026))), qPrintable(line()));
    QVERIFY(line().startsWith("个税 2,050.00"));
    // The slip takes the figures, not the hint.
    QCOMPARE(m_window->paySlip().takeHome.at(0).value, QString("2,050.00"));

    writeSettings(publishedSettings);
    m_window->loadRecordFile(writeMonth(3));
    QCOMPARE(line(), QString("个税 1,850.00　实发 23,650.00"));
    // With nothing to add to the line, the tooltip is the tax's working alone.
    QVERIFY2(m_window->takeHomeLabel->toolTip().startsWith("累计收入 90,000.00\n"),
             qPrintable(m_window->takeHomeLabel->toolTip()));
}

// The earlier months are kept between keystrokes; the year summary, which
// shows the folder as it is, makes the window read it again when it closes.
void TestTakeHome::yearSummaryClosingReadsTheFolderAgain()
{
    writeSettings(publishedSettings);
    writeMonth(1);
    const QString february = writeMonth(2);
    m_window->loadRecordFile(writeMonth(3));
    QCOMPARE(line(), QString("个税 1,850.00　实发 23,650.00"));

    QVERIFY(QFile::remove(february));
    m_window->getResultButton->click();
    QCOMPARE(line(), QString("个税 1,850.00　实发 23,650.00"));

    whenModalOpens([](QWidget *widget) {
        auto *dialog = qobject_cast<YearSummaryDialog *>(widget);
        QVERIFY(dialog);
        dialog->reject();
    });
    m_window->yearSummaryAction->trigger();
    QCOMPARE(line(), QString("个税未计算：2025年2月没有记录文件"));
}

void TestTakeHome::paySlipEndsWithTaxAndTakeHome()
{
    writeSettings(publishedSettings);
    writeMonth(1);
    m_window->loadRecordFile(writeMonth(2));
    PaySlip slip = m_window->paySlip();
    QCOMPARE(slip.takeHome.size(), 2);
    QCOMPARE(slip.takeHome.at(0).caption, QString("个税"));
    QCOMPARE(slip.takeHome.at(0).value, QString("625.00"));
    QCOMPARE(slip.takeHome.at(1).caption, QString("实发"));
    QCOMPARE(slip.takeHome.at(1).value, QString("24,875.00"));

    m_window->loadRecordFile(writeMonth(4));
    slip = m_window->paySlip();
    QCOMPARE(slip.takeHome.size(), 1);
    QCOMPARE(slip.takeHome.at(0).value, QString("个税未计算：2025年3月没有记录文件"));
}

void TestTakeHome::changeFromOutsideRenewsTheLine_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected");

    // February at 20,000 brings March into a lower bracket.
    QTest::newRow("an earlier month saved by another program")
        << "february" << QString("个税 1,220.00　实发 24,280.00");
    QTest::newRow("tax.ini edited") << "settings" << QString("个税 2,050.00　实发 23,450.00");
    QTest::newRow("an earlier month deleted")
        << "delete" << QString("个税未计算：2025年2月没有记录文件");
}

// Another window, salary-record or a sync client changes the folder: the
// line and the next slip follow within a second, with no load or save here.
void TestTakeHome::changeFromOutsideRenewsTheLine()
{
    QFETCH(QString, change);
    QFETCH(QString, expected);
    writeSettings(publishedSettings);
    writeMonth(1);
    const QString february = writeMonth(2);
    m_window->loadRecordFile(writeMonth(3));
    QCOMPARE(line(), QString("个税 1,850.00　实发 23,650.00"));

    if (change == "february") {
        QVERIFY(writeFileAtomically(
            february, cryption::encryption(monthRecord(publishedMonth(2025, 2, 20000)))));
    } else if (change == "settings") {
        QFile settings(QDir(m_window->dataDirectory).filePath("tax.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("[2025]\nspecial_deductions=0\n");
    } else {
        QVERIFY(QFile::remove(february));
    }
    QTRY_COMPARE_WITH_TIMEOUT(line(), expected, 1000);
    const QString slipTax = m_window->paySlip().takeHome.constFirst().value;
    QVERIFY2(expected.contains(slipTax), qPrintable(slipTax));
    // What the shown month holds is the window's own and stays.
    QCOMPARE(m_window->resultLabel->text(), QString("25,500.00"));
}

// The line keeps the year's months: a save reads the one file it wrote, not
// the folder, and a change the watcher tells of reads what changed.
void TestTakeHome::saveReadsOnlyTheSavedFile()
{
    writeSettings(publishedSettings);
    const QString january = writeMonth(1);
    const QString february = writeMonth(2);
    const QString march = writeMonth(3);
    RecordFolderIndex index(m_window->dataDirectory);
    QLabel label;
    label.resize(600, 30);
    TakeHomeLine line(&label, &index, [](int) { return YearPaySettings(); });
    line.show(priceRecordFile(march).value());
    QCOMPARE(label.text(), QString("个税 1,850.00　实发 23,650.00"));
    QCOMPARE(index.reads(), 3);

    // Written within the same moment as before: only being told counts.
    QVERIFY(writeFileAtomically(february,
                                cryption::encryption(monthRecord(publishedMonth(2025, 2, 20000)))));
    line.fileWritten(february);
    line.refresh();
    QCOMPARE(label.text(), QString("个税 1,220.00　实发 24,280.00"));
    QCOMPARE(index.reads(), 4);
    QCOMPARE(line.shownTax()->tax, 122000);

    QVERIFY(QFile::remove(january));
    line.folderMayHaveChanged();
    line.refresh();
    QCOMPARE(label.text(), QString("个税未计算：2025年1月没有记录文件"));
    QCOMPARE(line.problem(), label.text());
    QCOMPARE(index.reads(), 4);
}

// A save reads its own file only; a month another program changed meanwhile
// is still taken, once the watcher tells of it.
void TestTakeHome::changeBesideASaveComesWithTheWatcher()
{
    writeSettings(publishedSettings);
    writeMonth(1);
    const QString february = writeMonth(2);
    m_window->loadRecordFile(writeMonth(3));
    QCOMPARE(line(), QString("个税 1,850.00　实发 23,650.00"));

    const QDateTime written = QFileInfo(february).lastModified();
    QVERIFY(writeFileAtomically(february,
                                cryption::encryption(monthRecord(publishedMonth(2025, 2, 20000)))));
    QFile touched(february);
    QVERIFY(touched.open(QIODevice::ReadWrite));
    QVERIFY(touched.setFileTime(written.addSecs(1), QFileDevice::FileModificationTime));
    touched.close();
    QVERIFY(m_window->selectSaveDataFileName());
    QTRY_COMPARE_WITH_TIMEOUT(line(), QString("个税 1,220.00　实发 24,280.00"), 1000);
    QCOMPARE(m_window->paySlip().takeHome.constFirst().value, QString("1,220.00"));
}

void TestTakeHome::openYearSummaryFollowsTheFolder()
{
    writeSettings(publishedSettings);
    m_window->loadRecordFile(writeMonth(1));
    int rowsBefore = -1;
    int rowsAfter = -1;
    whenModalOpens([&](QWidget *widget) {
        auto *dialog = qobject_cast<YearSummaryDialog *>(widget);
        QVERIFY(dialog);
        auto *table = dialog->findChild<QTableWidget *>("monthTable");
        rowsBefore = table->rowCount();
        writeMonth(2);
        QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() > rowsBefore, 1000);
        rowsAfter = table->rowCount();
        dialog->reject();
    });
    m_window->yearSummaryAction->trigger();
    QCOMPARE(rowsAfter, rowsBefore + 1);
}

void TestTakeHome::dialogOffersTheYearsRules_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("firstIncome");
    QTest::addColumn<bool>("lowIncome");
    QTest::addColumn<bool>("annualBonus");
    QTest::newRow("2019: neither flag yet") << 2019 << false << false << true;
    QTest::newRow("2020: first income only") << 2020 << true << false << true;
    QTest::newRow("2027: the bonus rule's last year") << 2027 << true << true << true;
    QTest::newRow("2028: the bonus is wages") << 2028 << true << true << false;
}

// A rule that does not apply in the year is not offered, and says why; one
// the file holds for such a year is dropped, so that saving gives a section
// the year can use.
void TestTakeHome::dialogOffersTheYearsRules()
{
    QFETCH(int, year);
    QFETCH(bool, firstIncome);
    QFETCH(bool, lowIncome);
    QFETCH(bool, annualBonus);
    YearTaxSettings read;
    read.settings.firstIncome = true;
    read.settings.lowIncome = true;
    read.settings.annualBonusMonth = 12;
    TaxSettingsDialog dialog(year, read);
    QCOMPARE(dialog.findChild<QCheckBox *>("firstIncomeCheckBox")->isEnabled(), firstIncome);
    QCOMPARE(dialog.findChild<QCheckBox *>("lowIncomeCheckBox")->isEnabled(), lowIncome);
    QCOMPARE(dialog.findChild<QSpinBox *>("annualBonusMonthSpinBox")->isEnabled(), annualBonus);
    QVERIFY(yearRuleProblems(year, dialog.settings()).isEmpty());
    QCOMPARE(dialog.settings().annualBonusMonth, annualBonus ? 12 : 0);
    if (!annualBonus)
        QVERIFY(dialog.findChild<QLabel *>("annualBonusMonthNote")->text().contains("2028"));
}

void TestTakeHome::dialogGivesBackWhatItShows()
{
    const QByteArray ini = "[2025]\nstart_month=3\nfirst_record_month=5\nprior_income=12345.67\n"
                           "prior_pretax=100\nprior_tax=0.5\nfirst_income=true\n"
                           "special_deductions=1500\nother_deductions=99.99\n"
                           "pretax=meal,other\nannual_bonus_month=12\n";
    const YearTaxSettings read = taxSettingsOfYear(ini, 2025);
    QVERIFY(read.problems.isEmpty());
    TaxSettingsDialog dialog(2025, read);
    QVERIFY(dialog.settings() == read.settings);
    // The first record month cannot go before the start.
    auto *start = dialog.findChild<QSpinBox *>("startMonthSpinBox");
    auto *first = dialog.findChild<QSpinBox *>("firstRecordMonthSpinBox");
    start->setValue(7);
    QCOMPARE(first->value(), 7);
    first->setValue(1);
    QCOMPARE(first->value(), 7);

    // What the file holds wrongly is listed, with its key.
    TaxSettingsDialog wrong(2025, taxSettingsOfYear("[2025]\npretax=food\n", 2025));
    auto *problems = wrong.findChild<QLabel *>("problemLabel");
    QVERIFY(!problems->isHidden());
    QVERIFY(problems->text().contains("pretax=food"));
}

void TestTakeHome::toolTipShowsTheTaxWorking_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("bonus");
    QTest::addColumn<QString>("tip");

    QTest::newRow("the published example in March")
        << publishedSettings << 3 << 0
        << QString("累计收入 90,000.00\n累计减除费用 15,000.00\n累计专项扣除 13,500.00\n"
                   "累计专项附加扣除及其他扣除 6,000.00\n累计应纳税所得额 55,500.00\n税率 10 %\n"
                   "速算扣除数 2,520.00\n累计应纳税额 3,030.00\n已预缴税额 1,180.00\n"
                   "本月应预缴 1,850.00");
    // The bonus's share, which the tooltip told before, stays above the working.
    QTest::newRow("the annual bonus taxed apart in January")
        << QByteArray("[2025]\nspecial_deductions=2000\nannual_bonus_month=1\n") << 1 << 36000
        << QString("个税 1,635.00　实发 59,865.00\n其中工资个税 555.00，年终奖单独计税 1,080.00\n"
                   "累计收入 30,000.00\n累计减除费用 5,000.00\n累计专项扣除 4,500.00\n"
                   "累计专项附加扣除及其他扣除 2,000.00\n累计应纳税所得额 18,500.00\n税率 3 %\n"
                   "速算扣除数 0.00\n累计应纳税额 555.00\n已预缴税额 0.00\n本月应预缴 555.00\n"
                   "年终奖 36,000.00 单独计税：税率 3 %，速算扣除数 0.00，应纳税额 1,080.00");
}

// The tax line's tooltip works the month's tax out as the employer's
// withholding report does, so that a difference in 个税 can be traced.
void TestTakeHome::toolTipShowsTheTaxWorking()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, month);
    QFETCH(int, bonus);
    QFETCH(QString, tip);
    writeSettings(settings);
    QString path;
    for (int m = 1; m <= month; ++m) {
        MonthSample sample = publishedMonth(2025, m, 30000);
        sample.amounts[3] = bonus;
        path = QDir(m_window->dataDirectory).filePath(QString("2025-0%1.gbd").arg(m));
        QVERIFY(writeRecordFile(path, monthRecord(sample)));
    }
    m_window->loadRecordFile(path);
    QCOMPARE(m_window->takeHomeLabel->toolTip(), tip);
}

void TestTakeHome::slipNetStandsAfterTheLine_data()
{
    QTest::addColumn<QString>("slipNet"); // as typed, empty for none
    QTest::addColumn<bool>("withFebruary");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("red");

    const QString line = "个税 1,850.00　实发 23,650.00";
    QTest::newRow("net as the program's")
        << "23650" << true << 600 << line + "　工资条实发 23,650.00　差 0.00" << false;
    QTest::newRow("net short by 78.33")
        << "23571.67" << true << 600 << line + "　工资条实发 23,571.67　差 -78.33" << true;
    QTest::newRow("no net on the slip") << "" << true << 600 << line << false;
    QTest::newRow("no tax to compare with")
        << "9200" << false << 600 << "个税未计算：2025年2月没有记录文件　工资条实发 9,200.00"
        << false;
}

// With the slip's net pay entered the line ends with it and its difference,
// red when not zero; a line too long for the label gives way to the slip's
// part, which is never cut.
void TestTakeHome::slipNetStandsAfterTheLine()
{
    QFETCH(QString, slipNet);
    QFETCH(bool, withFebruary);
    QFETCH(int, width);
    QFETCH(QString, shown);
    QFETCH(bool, red);
    writeSettings(publishedSettings);
    writeMonth(1);
    if (withFebruary)
        writeMonth(2);
    const QString march = writeMonth(3);
    RecordFolderIndex index(m_window->dataDirectory);
    QLabel label;
    label.resize(width, 30);
    TakeHomeLine line(&label, &index, [](int) { return YearPaySettings(); });
    EmployerSlip slip;
    slip.figures[std::size_t(SlipFigure::Gross)] = 100; // beside the net, changes nothing here
    slip.figures[std::size_t(SlipFigure::Net)] = centsOf(slipNet);
    line.show(priceRecordFile(march).value(), slip);

    QTextDocument rendered;
    rendered.setHtml(label.text());
    const QString text = label.textFormat() == Qt::RichText ? rendered.toPlainText() : label.text();
    QCOMPARE(text, shown);
    QCOMPARE(label.text().contains(QString("color:") + slipDifferenceColor), red);
    QVERIFY(label.fontMetrics().horizontalAdvance(text) <= label.contentsRect().width());
    // The tax's own figures stay the line's.
    QCOMPARE(line.problem().isEmpty(), withFebruary);

    // Narrowed, the tax's part is cut and the slip's stays whole.
    if (slipNet.isEmpty())
        return;
    label.resize(
        label.fontMetrics().horizontalAdvance(shown.mid(shown.indexOf("工资条")) + "个税…"), 30);
    line.show(priceRecordFile(march).value(), EmployerSlip());
    line.show(priceRecordFile(march).value(), slip);
    rendered.setHtml(label.text());
    const QString cut = rendered.toPlainText();
    QVERIFY2(cut.endsWith(shown.mid(shown.indexOf("工资条"))), qPrintable(cut));
    QVERIFY2(cut.contains(QChar(0x2026)), qPrintable(cut));
}

QTEST_MAIN(TestTakeHome)
#include "tst_takehome.moc"
