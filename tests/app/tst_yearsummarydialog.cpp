#include "charts.h"
#include "money.h"
#include "monthfields.h"
#include "recordcommand.h"
#include "recordfiles.h"
#include "windowtest.h"
#include "workbook.h"
#include "yearsummarydialog.h"

#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QFileDialog>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QTimer>

// The year dialog over a folder of record files: a year of months, a second
// file for March, a file that is no record and a file of another year, with
// December in a folder the user adds.
class TestYearSummaryDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void monthsInOrderWithTotals();
    void sharedMonthWaitsUntilOneIsPicked();
    void pickedFileIsKeptInTheFolder();
    void unreadableFileIsListedWithItsReason();
    void addedFolderJoinsTheYear();
    void otherYearShowsItsOwnFiles();
    void doubleClickedMonthOpensInTheWindow();
    void cancelledReadingKeepsNothing();
    void exportButtonsWriteTheTable_data();
    void exportButtonsWriteTheTable();
    void exportAsksBeforeReplacing_data();
    void exportAsksBeforeReplacing();
    void taxFollowsTheCountedMonths();
    void badTaxSettingsAreNamed();
    void namesAreShownAsTheyAre();
    void leaveHasColumnsTotalsAndANote();
    void leaveIsExported();
    void badPaySettingsAreNamed();
    void slipNetAndItsDifferenceAreColumns();
    void slipIsExported_data();
    void slipIsExported();
    void everyAmountIsShownOneWay();
    void enterInTheYearAppliesIt_data();
    void enterInTheYearAppliesIt();

private:
    YearSummaryDialog *openDialog();
    QString cell(int row, SummaryColumn column) const;
    QString mark(int row) const;
    int monthRows() const;
    QString totalsCell(SummaryColumn column) const;
    double sumOfCountedTotals() const;
    void answerFileDialog(const QString &path, bool folder = false);
    Cents enterSlips();

    std::unique_ptr<WorkingDirectory> m_directory;
    std::unique_ptr<WindowMain> m_window;
    YearSummaryDialog *m_dialog = nullptr;
};

namespace {

// A month of 2024 (or another year) with its own base salary, hours and days off.
MonthSample sampleMonth(int year, int month)
{
    MonthSample sample;
    sample.year = year;
    sample.month = month;
    sample.baseSalary = 4000 + 100 * month;
    sample.amounts = {100.0 * (month % 3), 0, 100, 50.0 * (month % 2), -300.0, -455.8,
                      -1.5 * month};
    sample.hours = {{2, 2.0 + month % 4}, {10, 1.5}, {15, 8.0}, {20, 0.5 * month}};
    sample.kinds = {{15, 3}};
    return sample;
}

const QString shownYear = QStringLiteral("2024");

// The cents of an amount as the dialog shows it, "4,100.00".
Cents shownCents(const QString &text)
{
    return centsOf(QString(text).remove(u',')).value_or(Cents(1) << 60);
}

double shownValue(const QString &text)
{
    return double(shownCents(text)) / 100;
}

bool isRed(const QColor &color)
{
    return color.red() >= 0xA0 && color.green() < 0x40 && color.blue() < 0x40;
}

// June of the folder with 8 h of 事假 on the 3rd, 4 h of 年假 on the 4th and 2 h
// of 调休 on the 5th: 4600 / 174 × 8 = 211.49 off its total.
MonthRecord juneWithLeave()
{
    MonthRecord record = monthRecord(sampleMonth(2024, 6));
    MonthLeave leave = noLeave(30);
    const std::array<std::pair<int, LeaveKind>, 3> days{
        {{3, LeaveKind::Personal}, {4, LeaveKind::Annual}, {5, LeaveKind::TimeOff}}};
    const std::array<double, 3> hours{8, 4, 2};
    for (std::size_t at = 0; at < days.size(); ++at) {
        leave.hours[days.at(at).first - 1] = hours.at(at);
        leave.kinds[days.at(at).first - 1] = qint64(days.at(at).second);
    }
    insertMonthExtras(&record, 0, leave);
    return record;
}

} // namespace

void TestYearSummaryDialog::init()
{
    m_directory = std::make_unique<WorkingDirectory>();
    QDir(m_directory->path()).mkpath("data");
    QDir(m_directory->path()).mkpath("elsewhere");
    for (int month = 1; month <= 11; ++month)
        QVERIFY(writeRecordFile(
            m_directory->filePath(QString("data/2024-%1.gbd").arg(month, 2, 10, QChar('0'))),
            monthRecord(sampleMonth(2024, month))));
    MonthSample secondMarch = sampleMonth(2024, 3);
    secondMarch.baseSalary = 9000;
    QVERIFY(writeRecordFile(m_directory->filePath("data/2024-03-corrected.gbd"),
                            monthRecord(secondMarch)));
    QVERIFY(writeRecordFile(m_directory->filePath("data/2023-12.gbd"),
                            monthRecord(sampleMonth(2023, 12))));
    QFile junk(m_directory->filePath("data/notes.gbd"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("shopping list: rice, tea\n");
    junk.close();
    QVERIFY(writeRecordFile(m_directory->filePath("elsewhere/december.gbd"),
                            monthRecord(sampleMonth(2024, 12))));

    m_window = std::make_unique<WindowMain>();
    m_window->yearSpinBox->setValue(2024);
}

void TestYearSummaryDialog::cleanup()
{
    delete m_dialog;
    m_dialog = nullptr;
    m_window.reset();
    m_directory.reset();
}

// Shown beside the window rather than run modally, so that the checks run in
// the test's own flow; the window opens it the same way.
YearSummaryDialog *TestYearSummaryDialog::openDialog()
{
    m_dialog = new YearSummaryDialog(m_window.get());
    m_dialog->setYear(2024);
    m_dialog->addFolder(m_window->dataDirectory);
    m_dialog->show();
    return m_dialog;
}

QString TestYearSummaryDialog::cell(int row, SummaryColumn column) const
{
    auto *table = m_dialog->findChild<QTableWidget *>("monthTable");
    const QTableWidgetItem *item = table->item(row, 1 + int(column));
    return item ? item->text() : QString();
}

QString TestYearSummaryDialog::mark(int row) const
{
    return m_dialog->findChild<QTableWidget *>("monthTable")->item(row, 0)->text();
}

int TestYearSummaryDialog::monthRows() const
{
    return m_dialog->findChild<QTableWidget *>("monthTable")->rowCount();
}

// The totals row, below the months.
QString TestYearSummaryDialog::totalsCell(SummaryColumn column) const
{
    const QTableWidgetItem *item =
        m_dialog->findChild<QTableWidget *>("totalsTable")->item(0, 1 + int(column));
    return item ? item->text() : QString();
}

double TestYearSummaryDialog::sumOfCountedTotals() const
{
    double sum = 0;
    for (int row = 0; row < monthRows(); ++row)
        if (!mark(row).contains("未计入"))
            sum += shownValue(cell(row, SummaryColumn::Total));
    return sum;
}

void TestYearSummaryDialog::answerFileDialog(const QString &path, bool folder)
{
    whenModalOpens([path, folder](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        QVERIFY(dialog);
        if (folder)
            dialog->setDirectory(path);
        else
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText(path);
        static_cast<QDialog *>(dialog)->accept();
    });
}

void TestYearSummaryDialog::monthsInOrderWithTotals()
{
    openDialog();
    // January to November, March twice; the file of 2023 is not this year's.
    QCOMPARE(monthRows(), 12);
    QStringList months;
    for (int row = 0; row < monthRows(); ++row) {
        months << cell(row, SummaryColumn::Month);
        QCOMPARE(cell(row, SummaryColumn::Year), shownYear);
    }
    QCOMPARE(months, QStringList({"1", "2", "3", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
    QCOMPARE(cell(0, SummaryColumn::File), QString("2024-01.gbd"));
    QCOMPARE(cell(0, SummaryColumn::Base), QString("4,100.00"));

    // Each row says what the window shows for its file.
    const int may = 5;
    m_window->loadRecordFile(m_directory->filePath("data/2024-05.gbd"));
    m_window->getResultButton->click();
    QCOMPARE(cell(may, SummaryColumn::Total), m_window->resultLabel->text());
    QCOMPARE(cell(may, SummaryColumn::TriplePay), m_window->threeSalaryLineEdit->text());
    QCOMPARE(cell(may, SummaryColumn::SingleHours), m_window->singleHoursLineEdit->text());

    QCOMPARE(m_dialog->findChild<QTableWidget *>("totalsTable")->item(0, 0)->text(),
             QString("合计"));
    QVERIFY(qAbs(shownValue(totalsCell(SummaryColumn::Total)) - sumOfCountedTotals()) < 0.005);
}

// Guards against a month counted twice, or once silently, in the year's total.
void TestYearSummaryDialog::sharedMonthWaitsUntilOneIsPicked()
{
    openDialog();
    auto *table = m_dialog->findChild<QTableWidget *>("monthTable");
    auto *count = m_dialog->findChild<QPushButton *>("countFileButton");
    const int first = 2;
    const int second = 3;
    QCOMPARE(cell(first, SummaryColumn::File), QString("2024-03-corrected.gbd"));
    QCOMPARE(cell(second, SummaryColumn::File), QString("2024-03.gbd"));
    for (int row : {first, second})
        QCOMPARE(mark(row), QString("同月多个文件 · 未计入"));
    QVERIFY(mark(1).isEmpty());
    QVERIFY(m_dialog->findChild<QLabel *>("noteLabel")->isVisible());
    auto *chart = m_dialog->findChild<QChartView *>("chartView")->chart();
    auto *line = qobject_cast<QLineSeries *>(chart->series().constLast());
    QVERIFY(line);
    QCOMPARE(line->count(), 10); // no March yet, no December

    const double before = shownValue(totalsCell(SummaryColumn::Total));
    QVERIFY(qAbs(before - sumOfCountedTotals()) < 0.005);

    table->setCurrentCell(1, 2);
    QVERIFY(!count->isEnabled());
    table->setCurrentCell(second, 2);
    QVERIFY(count->isEnabled());
    QTest::mouseClick(count, Qt::LeftButton);

    QCOMPARE(mark(second), QString("同月多个文件 · 已计入"));
    QCOMPARE(mark(first), QString("同月多个文件 · 未计入"));
    QVERIFY(!m_dialog->findChild<QLabel *>("noteLabel")->isVisible());
    const double after = shownValue(totalsCell(SummaryColumn::Total));
    QVERIFY(qAbs(after - before - shownValue(cell(second, SummaryColumn::Total))) < 0.005);
    line = qobject_cast<QLineSeries *>(
        m_dialog->findChild<QChartView *>("chartView")->chart()->series().constLast());
    QCOMPARE(line->count(), 11);
    QCOMPARE(line->at(2).x(), 2.0);
    QCOMPARE(line->at(2).y(), shownValue(cell(second, SummaryColumn::Total)));

    // The other file of March, picked in turn, takes its place.
    table->setCurrentCell(first, 2);
    QTest::mouseClick(count, Qt::LeftButton);
    QCOMPARE(mark(first), QString("同月多个文件 · 已计入"));
    QCOMPARE(mark(second), QString("同月多个文件 · 未计入"));
    QVERIFY(qAbs(shownValue(totalsCell(SummaryColumn::Total)) - sumOfCountedTotals()) < 0.005);
}

// The choice outlives the dialog: reopened, and salary-record over the same
// folder, count the same file of March.
void TestYearSummaryDialog::pickedFileIsKeptInTheFolder()
{
    openDialog();
    auto *table = m_dialog->findChild<QTableWidget *>("monthTable");
    const int march = 3;
    QCOMPARE(cell(march, SummaryColumn::File), QString("2024-03.gbd"));
    table->setCurrentCell(march, 2);
    QTest::mouseClick(m_dialog->findChild<QPushButton *>("countFileButton"), Qt::LeftButton);
    QCOMPARE(cell(march, SummaryColumn::Counted), QString("是"));
    const QString total = totalsCell(SummaryColumn::Total);
    QVERIFY(QFile::exists(m_directory->filePath("data/counted.txt")));
    delete m_dialog;
    m_dialog = nullptr;

    openDialog();
    QCOMPARE(mark(march), QString("同月多个文件 · 已计入"));
    QCOMPARE(mark(march - 1), QString("同月多个文件 · 未计入"));
    QCOMPARE(cell(march - 1, SummaryColumn::Counted), QString("否"));
    QCOMPARE(totalsCell(SummaryColumn::Total), total);
    QVERIFY(!m_dialog->findChild<QPushButton *>("countFileButton")->isEnabled());

    QBuffer in, out, err;
    for (QBuffer *stream : {&in, &out, &err})
        stream->open(QIODevice::ReadWrite);
    const QString data = m_directory->filePath("data");
    QCOMPARE(runRecordCommand({"summary", "--year", "2024", "--csv", "-", data}, {in, out, err}),
             int(RecordCommandFailed)); // notes.gbd is no record file
    const QString csv = QString::fromUtf8(out.data());
    // The counted mark, then the tax and the take-home pay, then the overtime
    // base and the leave of a month without any, and no slip.
    QVERIFY2(
        csv.contains(QRegularExpression("\n2024,3,[^\n]*/2024-03\\.gbd,[^\n]*,1,[^,\n]*,[^,\n]*,"
                                        "4300,0,0,0,0,0\\.00,,,,,,2024-03-01,2024-03-31\n")),
        qPrintable(csv));
    QVERIFY(csv.contains(QRegularExpression("\n2024,3,[^\n]*/2024-03-corrected\\.gbd,[^\n]*,0,,,"
                                            "9000,0,0,0,0,0\\.00,,,,,,2024-03-01,2024-03-31\n")));
    QVERIFY(out.seek(0));
    QCOMPARE(runRecordCommand({"summary", "--year", "2024", data}, {in, out, err}),
             int(RecordCommandFailed));
    const QStringList lines =
        QString::fromUtf8(out.data()).split('\n').filter(QRegularExpression("^total "));
    QCOMPARE(lines.size(), 1);
    const QString totalsLine = lines.constFirst().simplified();
    QVERIFY2(totalsLine.startsWith("total ") &&
                 totalsLine.contains(" " + centsText(shownCents(total)) + " "),
             qPrintable(totalsLine));
}

void TestYearSummaryDialog::unreadableFileIsListedWithItsReason()
{
    openDialog();
    auto *problems = m_dialog->findChild<QListWidget *>("problemList");
    QVERIFY(problems->isVisible());
    QCOMPARE(problems->count(), 1);
    QVERIFY(problems->item(0)->text().contains("notes.gbd"));
    QVERIFY(problems->item(0)->text().contains("不是工资记录文件"));
    for (int row = 0; row < monthRows(); ++row)
        QVERIFY(cell(row, SummaryColumn::File) != "notes.gbd");
}

void TestYearSummaryDialog::addedFolderJoinsTheYear()
{
    openDialog();
    answerFileDialog(m_directory->filePath("elsewhere"), true);
    QTest::mouseClick(m_dialog->findChild<QPushButton *>("addFolderButton"), Qt::LeftButton);
    QCOMPARE(m_dialog->folders().size(), 2);
    QCOMPARE(monthRows(), 13);
    QCOMPARE(cell(12, SummaryColumn::Month), QString("12"));
    QCOMPARE(cell(12, SummaryColumn::File), QString("december.gbd"));
}

void TestYearSummaryDialog::otherYearShowsItsOwnFiles()
{
    openDialog();
    m_dialog->findChild<QSpinBox *>("yearSpinBox")->setValue(2023);
    QCOMPARE(monthRows(), 1);
    QCOMPARE(cell(0, SummaryColumn::File), QString("2023-12.gbd"));
    QCOMPARE(totalsCell(SummaryColumn::Total), cell(0, SummaryColumn::Total));
    // The unreadable file belongs to no year: it stays listed.
    QCOMPARE(m_dialog->findChild<QListWidget *>("problemList")->count(), 1);

    // A year without files says which years have some.
    m_dialog->findChild<QSpinBox *>("yearSpinBox")->setValue(2026);
    QCOMPARE(monthRows(), 0);
    QCOMPARE(totalsCell(SummaryColumn::Total), QString("0.00"));
    QCOMPARE(m_dialog->findChild<QLabel *>("noteLabel")->text(),
             QString("2026年没有记录文件。有记录的年份：2023、2024"));
}

// Through the menu, as a user opens it: a double-click closes the dialog and
// the window loads that file as its load command does.
void TestYearSummaryDialog::doubleClickedMonthOpensInTheWindow()
{
    QString shownTotal;
    whenModalOpens([&](QWidget *widget) {
        m_dialog = nullptr;
        auto *dialog = qobject_cast<YearSummaryDialog *>(widget);
        QVERIFY(dialog);
        auto *table = dialog->findChild<QTableWidget *>("monthTable");
        const int july = 7; // January, February, March twice, April, May, June, July
        QCOMPARE(table->item(july, 1 + int(SummaryColumn::Month))->text(), QString("7"));
        shownTotal = table->item(july, 1 + int(SummaryColumn::Total))->text();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTableWidgetItem *file = table->item(july, 1 + int(SummaryColumn::File));
        table->scrollToItem(file);
        const QPoint place = table->visualItemRect(file).center();
        // A double-click is a click followed by a double-click event.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, place);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, place);
        if (dialog->isVisible()) {
            dialog->reject();
            QFAIL("the double-click did not close the dialog");
        }
    });
    m_window->monthSpinBox->setValue(1);
    m_window->yearSummaryAction->trigger();
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_window->dataFileName(), m_directory->filePath("data/2024-07.gbd"));
    QCOMPARE(m_window->monthSpinBox->value(), 7);
    QCOMPARE(m_window->baseSpinBox->value(), 4700);
    m_window->getResultButton->click();
    QCOMPARE(m_window->resultLabel->text(), shownTotal);
}

// A folder large enough to take more than half a second: the progress shows,
// and its 取消 leaves the folder out and the table as it was, never a year
// with some of its files missing.
void TestYearSummaryDialog::cancelledReadingKeepsNothing()
{
    const QString many = m_directory->filePath("many");
    QDir(m_directory->path()).mkpath("many");
    const QString original = m_directory->filePath("data/2024-05.gbd");
    for (int copy = 0; copy < 40000; ++copy)
        QVERIFY(QFile::link(original, QString("%1/%2.gbd").arg(many).arg(copy, 5, 10, QChar('0'))));
    openDialog();
    QCOMPARE(monthRows(), 12);

    bool cancelled = false;
    whenModalOpens([&](QWidget *widget) {
        auto *progress = qobject_cast<QProgressDialog *>(widget);
        QVERIFY(progress);
        QCOMPARE(progress->labelText(), QString("正在读取记录文件…"));
        cancelled = true;
        progress->cancel();
    });
    m_dialog->addFolder(many);
    if (!cancelled)
        QSKIP("this machine read the files before the progress was due");
    QCOMPARE(m_dialog->folders(), QStringList(m_window->dataDirectory));
    QCOMPARE(monthRows(), 12);
    QCOMPARE(m_dialog->findChild<QLabel *>("messageLabel")->text(), "已取消读取 " + many);
}

void TestYearSummaryDialog::exportAsksBeforeReplacing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("answer");
    for (const QString &answer : {QStringLiteral("替换"), QStringLiteral("取消")}) {
        QTest::newRow(qPrintable("CSV, " + answer)) << "exportCsvButton"
                                                    << "year.csv" << answer;
        QTest::newRow(qPrintable("xlsx, " + answer)) << "exportXlsxButton"
                                                     << "year.xlsx" << answer;
    }
}

// The dialog does not ask: the program does, once, and 取消 leaves the old
// file whole and brings the dialog back. Where the export went is said in
// the summary's own window.
void TestYearSummaryDialog::exportAsksBeforeReplacing()
{
    QFETCH(QString, button);
    QFETCH(QString, name);
    QFETCH(QString, answer);
    openDialog();
    const QString path = m_directory->filePath(name);
    const QByteArray old("last year's export\n");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), qint64(old.size()));
    }
    QStringList asked;
    int dialogs = 0;
    auto *timer = new QTimer(m_dialog);
    auto answered = std::make_shared<QPointer<QWidget>>();
    connect(timer, &QTimer::timeout, [&, answered] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == *answered)
            return;
        *answered = modal;
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            if (++dialogs > 1) {
                dialog->reject();
                return;
            }
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText(path);
            static_cast<QDialog *>(dialog)->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            asked << box->text();
            clickingText(answer)(box);
        }
    });
    timer->start(10);
    QTest::mouseClick(m_dialog->findChild<QPushButton *>(button), Qt::LeftButton);
    timer->stop();

    QCOMPARE(asked, QStringList{name + " 已存在。替换吗？"});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (answer == "替换") {
        QCOMPARE(dialogs, 1);
        QVERIFY(file.readAll() != old);
        QCOMPARE(m_dialog->findChild<QLabel *>("messageLabel")->text(), "已导出：" + path);
    } else {
        QCOMPARE(dialogs, 2);
        QCOMPARE(file.readAll(), old);
        QVERIFY(!m_dialog->findChild<QLabel *>("messageLabel")->text().startsWith("已导出"));
    }
}

void TestYearSummaryDialog::exportButtonsWriteTheTable_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("CSV with a byte order mark") << "exportCsvButton"
                                                << "year.csv";
    QTest::newRow("xlsx workbook") << "exportXlsxButton"
                                   << "year.xlsx";
}

void TestYearSummaryDialog::exportButtonsWriteTheTable()
{
    QFETCH(QString, button);
    QFETCH(QString, name);
    openDialog();
    const QString path = m_directory->filePath(name);
    answerFileDialog(path);
    QTest::mouseClick(m_dialog->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(m_dialog->findChild<QLabel *>("messageLabel")->text(), "已导出：" + path);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Paths from the data folder, never where this machine keeps it.
    QVERIFY(!bytes.contains(m_directory->path().toUtf8()));
    if (name.endsWith(".csv")) {
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + 12 + 1);
        QVERIFY(lines.at(0).startsWith("年份,月份,文件,底薪"));
        QVERIFY(lines.at(0).contains(",合计,计入,个税,实发,"));
        QVERIFY(lines.at(1).startsWith("2024,1,2024-01.gbd,"));
        // Both files of March say they are not counted, and the totals row
        // adds exactly the rows marked 是.
        const int countedColumn = int(SummaryColumn::Counted);
        QVERIFY(lines.at(3).startsWith("2024,3,2024-03-corrected.gbd,"));
        QCOMPARE(lines.at(3).split(',').at(countedColumn), QString("否"));
        QCOMPARE(lines.at(4).split(',').at(countedColumn), QString("否"));
        double counted = 0;
        for (int line = 1; line <= 12; ++line) {
            const QStringList fields = lines.at(line).split(',');
            // The slip's gross, overtime and tax are not the dialog's columns.
            QCOMPARE(fields.size(), summaryColumnCount - 3);
            if (fields.at(countedColumn) == "是")
                counted += fields.at(int(SummaryColumn::Total)).toDouble();
            else
                QCOMPARE(fields.at(countedColumn), QString("否"));
        }
        const QStringList totals = lines.constLast().split(',');
        QCOMPARE(totals.constFirst(), QString("合计"));
        // The file keeps plain numbers; the dialog shows the same amounts.
        QCOMPARE(shownAmount(totals.at(int(SummaryColumn::Total))),
                 totalsCell(SummaryColumn::Total));
        QVERIFY(qAbs(totals.at(int(SummaryColumn::Total)).toDouble() - counted) < 0.005);
        QCOMPARE(shownAmount(totals.at(int(SummaryColumn::Tax))), totalsCell(SummaryColumn::Tax));
        QCOMPARE(shownAmount(totals.at(int(SummaryColumn::Net))), totalsCell(SummaryColumn::Net));
    } else {
        // The dialog's own titles and totals label, and the totals as formulas.
        QVERIFY(bytes.startsWith("PK\x03\x04"));
        const QString strings = QString::fromUtf8(unzipped(path, "xl/sharedStrings.xml"));
        for (const char *text :
             {"年份", "底薪", "合计", "计入", "是", "否", "个税", "实发", "2024-03-corrected.gbd"})
            QVERIFY2(strings.contains(QString::fromUtf8(text)), text);
        QVERIFY(unzipped(path, "xl/worksheets/sheet1.xml").contains("<f>SUM("));
    }
}

// A month's tax needs every earlier month: until one file of March counts,
// the months from March on have none, and the note says why; the take-home
// is the total less the tax, in the table and as the chart's second line.
void TestYearSummaryDialog::taxFollowsTheCountedMonths()
{
    QFile settings(m_directory->filePath("data/tax.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[2024]\nspecial_deductions=0\npretax=meal,social,other\n");
    settings.close();
    openDialog();
    auto *note = m_dialog->findChild<QLabel *>("noteLabel");
    QVERIFY(note->text().contains("个税未计算：2024年3月有多个记录文件"));
    QVERIFY(!cell(0, SummaryColumn::Tax).isEmpty());
    for (int row = 2; row < monthRows(); ++row)
        QCOMPARE(cell(row, SummaryColumn::Tax), QString());

    auto *table = m_dialog->findChild<QTableWidget *>("monthTable");
    table->setCurrentCell(3, 2);
    QTest::mouseClick(m_dialog->findChild<QPushButton *>("countFileButton"), Qt::LeftButton);
    QVERIFY(!note->isVisible());
    QCOMPARE(cell(2, SummaryColumn::Tax), QString());
    double taxes = 0;
    for (int row : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
        const QString tax = cell(row, SummaryColumn::Tax);
        QVERIFY2(!tax.isEmpty(), qPrintable(QString::number(row)));
        QCOMPARE(shownCents(cell(row, SummaryColumn::Net)),
                 shownCents(cell(row, SummaryColumn::Total)) - shownCents(tax));
        taxes += shownValue(tax);
    }
    QVERIFY(taxes > 0);
    QVERIFY(qAbs(shownValue(totalsCell(SummaryColumn::Tax)) - taxes) < 0.005);

    const QList<QAbstractSeries *> series =
        m_dialog->findChild<QChartView *>("chartView")->chart()->series();
    auto *net = qobject_cast<QLineSeries *>(series.at(series.size() - 2));
    QVERIFY(net);
    QCOMPARE(net->name(), QString("实发"));
    QCOMPARE(net->count(), 11);
    QCOMPARE(net->at(2).y(), shownValue(cell(3, SummaryColumn::Net)));
}

void TestYearSummaryDialog::badTaxSettingsAreNamed()
{
    QFile settings(m_directory->filePath("data/tax.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[2024]\nspecial_deductions=lots\n");
    settings.close();
    openDialog();
    const QString note = m_dialog->findChild<QLabel *>("noteLabel")->text();
    QVERIFY2(note.contains("special_deductions=lots"), qPrintable(note));
    QCOMPARE(cell(0, SummaryColumn::Tax), QString());
    QCOMPARE(cell(monthRows(), SummaryColumn::Tax), QString());
}

// A folder's or a file's name is text, never markup: its tags, entities and
// "%2" show as they are in every label that names it.
void TestYearSummaryDialog::namesAreShownAsTheyAre()
{
    const QString name = QString::fromUtf8("我的 \"工资\" %2 <b>粗 &amp;");
    const QString folder = m_directory->filePath(name);
    QVERIFY(QDir(m_directory->path()).mkpath(name));
    QVERIFY(
        writeRecordFile(QDir(folder).filePath("2024-12.gbd"), monthRecord(sampleMonth(2024, 12))));
    m_dialog = new YearSummaryDialog(m_window.get());
    m_dialog->setYear(2024);
    m_dialog->addFolder(folder);
    m_dialog->show();

    for (const char *label : {"foldersLabel", "messageLabel", "noteLabel"})
        QCOMPARE(m_dialog->findChild<QLabel *>(label)->textFormat(), Qt::PlainText);
    QCOMPARE(m_dialog->findChild<QLabel *>("foldersLabel")->text(), folder);

    // The file dialog would take a quoted part of the folder's name for a
    // file of its own: the workbook goes beside the folder.
    const QString path = m_directory->filePath("<b>粗 &amp; %2.csv");
    answerFileDialog(path);
    QTest::mouseClick(m_dialog->findChild<QPushButton *>("exportCsvButton"), Qt::LeftButton);
    QCOMPARE(m_dialog->findChild<QLabel *>("messageLabel")->text(), "已导出：" + path);
    QVERIFY(QFileInfo::exists(path));
}

// The leave of a month in its own columns after the existing ones, added up
// in the totals row, drawn below the deductions, and the year's unused annual
// leave in a note under the table that no total takes in.
void TestYearSummaryDialog::leaveHasColumnsTotalsAndANote()
{
    QVERIFY(writeRecordFile(m_directory->filePath("data/2024-06.gbd"), juneWithLeave()));
    openDialog();
    auto *table = m_dialog->findChild<QTableWidget *>("monthTable");
    const auto title = [table](SummaryColumn column) {
        return table->horizontalHeaderItem(1 + int(column))->text();
    };
    // The columns of before keep their places.
    QCOMPARE(title(SummaryColumn::Total), QString("合计"));
    QCOMPARE(title(SummaryColumn::Net), QString("实发"));
    QCOMPARE(title(SummaryColumn::OvertimeBase), QString("加班基数"));
    QCOMPARE(title(SummaryColumn::PersonalLeaveHours), QString("事假时数"));
    QCOMPARE(title(SummaryColumn::AnnualLeaveHours), QString("年假时数"));
    QCOMPARE(title(SummaryColumn::LeaveDeduction), QString("请假扣款"));

    const int june = 6; // January, February, March twice, April, May, June
    QCOMPARE(cell(june, SummaryColumn::Month), QString("6"));
    QCOMPARE(cell(june, SummaryColumn::OvertimeBase), QString("4,600.00"));
    QCOMPARE(cell(june, SummaryColumn::PersonalLeaveHours), QString("8.0"));
    QCOMPARE(cell(june, SummaryColumn::SickLeaveHours), QString("0"));
    QCOMPARE(cell(june, SummaryColumn::TimeOffHours), QString("2.0"));
    QCOMPARE(cell(june, SummaryColumn::AnnualLeaveHours), QString("4.0"));
    QCOMPARE(cell(june, SummaryColumn::LeaveDeduction), QString("-211.49"));
    QCOMPARE(cell(0, SummaryColumn::LeaveDeduction), QString("0.00"));
    QCOMPARE(totalsCell(SummaryColumn::PersonalLeaveHours), QString("8.0"));
    QCOMPARE(totalsCell(SummaryColumn::AnnualLeaveHours), QString("4.0"));
    QCOMPARE(totalsCell(SummaryColumn::LeaveDeduction), QString("-211.49"));
    // The bases of the months are no amount to add.
    QCOMPARE(totalsCell(SummaryColumn::OvertimeBase), QString());
    QVERIFY(qAbs(shownValue(totalsCell(SummaryColumn::Total)) - sumOfCountedTotals()) < 0.005);

    const QList<QAbstractSeries *> series =
        m_dialog->findChild<QChartView *>("chartView")->chart()->series();
    auto *bars = qobject_cast<QStackedBarSeries *>(series.constFirst());
    QVERIFY(bars);
    const QBarSet *leave = bars->barSets().constLast();
    QCOMPARE(leave->label(), QString("请假扣款"));
    QCOMPARE(leave->at(5), -211.49);
    QCOMPARE(leave->at(4), 0.0);

    // Ten months count (neither March yet, December is elsewhere): 46300 of
    // base salary, 4630 on average; 4.5 days unused × 4630 / 21.75 × 2.
    auto *note = m_dialog->findChild<QLabel *>("annualLeaveLabel");
    QCOMPARE(note->textFormat(), Qt::PlainText);
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QString("2024年年假：已休 0.5 天（全年 5 天），未休 4.5 天；未休的天数按"
                                   "全年平均基本工资另付 200%，共 1,915.86 元（不计入合计）。"));
    // Another year has its own note.
    m_dialog->findChild<QSpinBox *>("yearSpinBox")->setValue(2023);
    QVERIFY(note->text().startsWith("2023年"));
    m_dialog->findChild<QSpinBox *>("yearSpinBox")->setValue(2026);
    QVERIFY(!note->isVisible());
}

void TestYearSummaryDialog::leaveIsExported()
{
    QVERIFY(writeRecordFile(m_directory->filePath("data/2024-06.gbd"), juneWithLeave()));
    openDialog();
    const QString path = m_directory->filePath("year.csv");
    answerFileDialog(path);
    QTest::mouseClick(m_dialog->findChild<QPushButton *>("exportCsvButton"), Qt::LeftButton);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll().mid(3)).split('\n');
    QVERIFY2(lines.at(0).contains(",实发,加班基数,事假时数,病假时数,调休时数,年假时数,请假扣款,"),
             qPrintable(lines.at(0)));
    QVERIFY2(lines.at(7).startsWith("2024,6,2024-06.gbd,4600,"), qPrintable(lines.at(7)));
    QVERIFY2(lines.at(7).contains(",4600,8.0,0,2.0,4.0,-211.49,"), qPrintable(lines.at(7)));
    QVERIFY2(lines.at(13).contains(",,8.0,0.0,2.0,4.0,-211.49,"), qPrintable(lines.at(13)));

    const QString workbook = m_directory->filePath("year.xlsx");
    answerFileDialog(workbook);
    QTest::mouseClick(m_dialog->findChild<QPushButton *>("exportXlsxButton"), Qt::LeftButton);
    QCOMPARE(m_dialog->findChild<QLabel *>("messageLabel")->text(), "已导出：" + workbook);
    const QByteArray sheet = unzipped(workbook, "xl/worksheets/sheet1.xml");
    // June is row 8; the deduction in V with two decimals, summed in the totals.
    QVERIFY2(sheet.contains("<c r=\"V8\" s=\"2\"><v>-211.49</v></c>"), sheet.constData());
    QVERIFY(sheet.contains("<c r=\"R8\"><v>8</v></c>"));
    QVERIFY(sheet.contains("</f><v>-211.49</v>"));
    QVERIFY(!sheet.contains("<f>SUM(Q"));
}

// Settings of pay.ini that cannot be used are named under the table, with
// the line, and no annual leave is worked out from them.
void TestYearSummaryDialog::badPaySettingsAreNamed()
{
    QFile settings(m_directory->filePath("data/pay.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[2024]\nsick_pay_percent=plenty\n");
    settings.close();
    openDialog();
    const QString note = m_dialog->findChild<QLabel *>("noteLabel")->text();
    QVERIFY2(note.contains("pay.ini") && note.contains("2024") && note.contains("plenty"),
             qPrintable(note));
    QVERIFY(!m_dialog->findChild<QLabel *>("annualLeaveLabel")->isVisible());
}

// The slips of January (78.33 short of the program's net) and February (as
// the program's), written into the folder the open dialog reads again;
// January's slip net.
Cents TestYearSummaryDialog::enterSlips()
{
    const Cents january = shownCents(cell(0, SummaryColumn::Net));
    const Cents february = shownCents(cell(1, SummaryColumn::Net));
    if (january <= 7833 || february <= 0)
        return 0;
    const Cents slip = january - 7833;
    if (!writeRecordFile(
            m_directory->filePath("data/2024-01.gbd"),
            withSlip(monthRecord(sampleMonth(2024, 1)), {-1, -1, -1, double(slip) / 100})) ||
        !writeRecordFile(
            m_directory->filePath("data/2024-02.gbd"),
            withSlip(monthRecord(sampleMonth(2024, 2)), {5000, 100, -1, double(february) / 100})))
        return 0;
    m_dialog->readFoldersAgain();
    return slip;
}

// The slip's net and its difference from the take-home pay close the row,
// the difference red when there is one, and add up in the totals; the
// slip's other figures are no column of the year.
void TestYearSummaryDialog::slipNetAndItsDifferenceAreColumns()
{
    openDialog();
    const Cents february = shownCents(cell(1, SummaryColumn::Net));
    const Cents slip = enterSlips();
    QVERIFY(slip > 0);
    auto *table = m_dialog->findChild<QTableWidget *>("monthTable");
    auto *totals = m_dialog->findChild<QTableWidget *>("totalsTable");
    const auto column = [](SummaryColumn summaryColumn) { return 1 + int(summaryColumn); };
    QCOMPARE(table->horizontalHeaderItem(column(SummaryColumn::SlipNet))->text(),
             QString("工资条实发"));
    QCOMPARE(table->horizontalHeaderItem(column(SummaryColumn::NetDifference))->text(),
             QString("差额"));
    QCOMPARE(table->horizontalHeaderItem(column(SummaryColumn::PeriodEnd))->text(),
             QString("时段结束"));
    QCOMPARE(table->columnCount(), column(SummaryColumn::PeriodEnd) + 1);
    for (SummaryColumn hidden :
         {SummaryColumn::SlipGross, SummaryColumn::SlipOvertime, SummaryColumn::SlipTax}) {
        QVERIFY(table->isColumnHidden(column(hidden)));
        QVERIFY(totals->isColumnHidden(column(hidden)));
    }
    for (SummaryColumn shown : {SummaryColumn::SlipNet, SummaryColumn::NetDifference}) {
        QVERIFY(!table->isColumnHidden(column(shown)));
        QVERIFY(!totals->isColumnHidden(column(shown)));
    }

    QCOMPARE(cell(0, SummaryColumn::SlipNet), groupedCentsText(slip));
    QCOMPARE(cell(0, SummaryColumn::NetDifference), QString("-78.33"));
    QVERIFY(isRed(table->item(0, column(SummaryColumn::NetDifference))->foreground().color()));
    QCOMPARE(cell(1, SummaryColumn::SlipNet), groupedCentsText(february));
    QCOMPARE(cell(1, SummaryColumn::NetDifference), QString("0.00"));
    QVERIFY(!isRed(table->item(1, column(SummaryColumn::NetDifference))->foreground().color()));
    QVERIFY(!isRed(table->item(0, column(SummaryColumn::Net))->foreground().color()));
    // A month without a slip leaves both empty.
    QCOMPARE(cell(4, SummaryColumn::Month), QString("4"));
    QCOMPARE(cell(4, SummaryColumn::SlipNet), QString());
    QCOMPARE(cell(4, SummaryColumn::NetDifference), QString());

    QCOMPARE(totalsCell(SummaryColumn::SlipNet), groupedCentsText(slip + february));
    QCOMPARE(totalsCell(SummaryColumn::NetDifference), QString("-78.33"));
    QVERIFY(isRed(totals->item(0, column(SummaryColumn::NetDifference))->foreground().color()));
}

void TestYearSummaryDialog::slipIsExported_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("CSV") << "exportCsvButton"
                         << "year.csv";
    QTest::newRow("xlsx") << "exportXlsxButton"
                          << "year.xlsx";
}

// The exports hold the columns the dialog shows, in plain numbers.
void TestYearSummaryDialog::slipIsExported()
{
    QFETCH(QString, button);
    QFETCH(QString, name);
    openDialog();
    const Cents slip = enterSlips();
    QVERIFY(slip > 0);
    const QString path = m_directory->filePath(name);
    answerFileDialog(path);
    QTest::mouseClick(m_dialog->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(m_dialog->findChild<QLabel *>("messageLabel")->text(), "已导出：" + path);
    if (name.endsWith(".csv")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll().mid(3)).split('\n');
        QVERIFY2(lines.at(0).endsWith(",请假扣款,工资条实发,差额,时段开始,时段结束"),
                 qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).contains(",0.00," + centsText(slip) + ",-78.33,"),
                 qPrintable(lines.at(1)));
        QVERIFY2(lines.at(3).contains(",0.00,,,"), qPrintable(lines.at(3)));
        QVERIFY2(lines.at(5).contains(",0.00,,,"), qPrintable(lines.at(5)));
        QVERIFY2(lines.at(13).startsWith("合计,") && lines.at(13).endsWith(",-78.33,,"),
                 qPrintable(lines.at(13)));
    } else {
        const QString strings = QString::fromUtf8(unzipped(path, "xl/sharedStrings.xml"));
        QVERIFY(strings.contains("<t>工资条实发</t>") && strings.contains("<t>差额</t>"));
        QVERIFY(!strings.contains("工资条个税"));
        // January is row 2: its difference in X, after the slip's net in W.
        const QByteArray sheet = unzipped(path, "xl/worksheets/sheet1.xml");
        QVERIFY2(sheet.contains("<c r=\"X2\" s=\"2\"><v>-78.33</v></c>"), sheet.constData());
        QVERIFY(sheet.contains("<c r=\"X3\" s=\"2\"><v>0</v></c>"));
        QVERIFY(sheet.contains("</f><v>-78.33</v>"));
    }
}

// Money is written one way wherever the dialog shows it: two decimals, the
// thousands grouped; hours, months and marks are no money.
void TestYearSummaryDialog::everyAmountIsShownOneWay()
{
    QVERIFY(writeRecordFile(m_directory->filePath("data/2024-06.gbd"), juneWithLeave()));
    openDialog();
    QVERIFY(enterSlips() > 0);
    const QRegularExpression amount("^-?\\d{1,3}(,\\d{3})*\\.\\d\\d$");
    const auto check = [&amount](const QString &text, int column) {
        if (text.isEmpty())
            return true;
        if (isAmountColumn(column))
            return amount.match(text).hasMatch();
        return column == int(SummaryColumn::File) || !text.contains(u',');
    };
    int grouped = 0;
    for (int row = 0; row < monthRows(); ++row) {
        for (int column = 0; column < summaryColumnCount; ++column) {
            const QString text = cell(row, SummaryColumn(column));
            const QString where = QString("row %1, column %2: %3").arg(row).arg(column).arg(text);
            QVERIFY2(check(text, column), qPrintable(where));
            grouped += text.contains(u',') ? 1 : 0;
        }
    }
    for (int column = 1; column < summaryColumnCount; ++column) {
        const QString text = totalsCell(SummaryColumn(column));
        QVERIFY2(check(text, column), qPrintable(text));
    }
    QVERIFY(grouped > 0);
    QCOMPARE(cell(0, SummaryColumn::SingleHours), QString("4.5"));
    QVERIFY2(m_dialog->findChild<QLabel *>("annualLeaveLabel")->text().contains("共 1,"),
             qPrintable(m_dialog->findChild<QLabel *>("annualLeaveLabel")->text()));
}

void TestYearSummaryDialog::enterInTheYearAppliesIt_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("rows");
    QTest::newRow("another year, Return") << "2023" << int(Qt::Key_Return) << 2023 << 1;
    QTest::newRow("another year, keypad Enter") << "2023" << int(Qt::Key_Enter) << 2023 << 1;
    QTest::newRow("the same year") << "2024" << int(Qt::Key_Return) << 2024 << 12;
    QTest::newRow("a year without files") << "2026" << int(Qt::Key_Return) << 2026 << 0;
    QTest::newRow("half a year goes back") << "20" << int(Qt::Key_Return) << 2024 << 12;
}

// Enter in 年份 is the end of typing a year: it shows that year, and never
// asks for a folder (添加文件夹… is the dialog's default button).
void TestYearSummaryDialog::enterInTheYearAppliesIt()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, year);
    QFETCH(int, rows);
    openDialog();
    m_dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
    auto *yearBox = m_dialog->findChild<QSpinBox *>("yearSpinBox");
    yearBox->setFocus();
    yearBox->selectAll();
    QTest::keyClicks(yearBox, typed);

    // A folder picker that opens is the fault: closed at once, and noted.
    bool pickerOpened = false;
    QTimer guard;
    connect(&guard, &QTimer::timeout, [&pickerOpened] {
        if (auto *picker = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            pickerOpened = true;
            picker->reject();
        }
    });
    guard.start(10);
    QTest::keyClick(yearBox, Qt::Key(key));
    guard.stop();
    QVERIFY(!pickerOpened);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(yearBox->value(), year);
    QCOMPARE(yearBox->text(), QString::number(year));
    QCOMPARE(monthRows(), rows);
    QCOMPARE(m_dialog->folders(), QStringList(m_window->dataDirectory));
    QVERIFY(m_dialog->findChild<QChartView *>("chartView")
                ->chart()
                ->title()
                .startsWith(QString::number(year)));
}

QTEST_MAIN(TestYearSummaryDialog)
#include "tst_yearsummarydialog.moc"
