#include "monthgridwidget.h"
#include "payslip.h"
#include "recordfiles.h"
#include "recordpricing.h"
#include "slipfigures.h"
#include "windowtest.h"

#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

// The shown month as a one-page PDF pay slip, and the same through the print
// dialog. The PDF is read back by poppler's tools: its page count, its text,
// and a picture of the page.
class TestPaySlip : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportedSlipIsOnePageWithTheMonth();
    void slipIsRecomputedBeforeItIsMade();
    void cancelledExportWritesNothing();
    void unwritableFileSaysSo();
    void failedWriteKeepsTheOldSlip_data();
    void failedWriteKeepsTheOldSlip();
    void printDialogPrintsTheSlip();
    void leaveOnTheSlip_data();
    void leaveOnTheSlip();
    void sourceIsTheFileName();
    void statutoryDaysFramed_data();
    void statutoryDaysFramed();
    void frameDrawnDarkerThanTheShades();
    void closingSectionsPrinted();

private:
    void loadOctober();
    void exportThroughMenu(const QString &path);

    std::unique_ptr<WorkingDirectory> m_directory;
    std::unique_ptr<WindowMain> m_window;
};

namespace {

// The second worked example of the pay rules, in October 2024 (the 1st is a
// Tuesday): the total is 5574.86.
MonthSample october()
{
    MonthSample sample;
    sample.year = 2024;
    sample.month = 10;
    sample.hours = {{1, 4.5}, {5, 10.0}, {6, 8.0}, {8, 3.5}, {9, 2.0}};
    sample.kinds = {{1, 3}};
    return sample;
}

QString tool(const QString &name)
{
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        qFatal("%s is missing: install poppler-utils", qPrintable(name));
    return path;
}

QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(tool(program), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

int pageCount(const QString &pdf)
{
    for (const QByteArray &line : run("pdfinfo", {pdf}).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return 0;
}

QImage pagePicture(const QString &pdf)
{
    const QString stem = QFileInfo(pdf).absoluteDir().filePath("page");
    run("pdftoppm", {"-png", "-r", "50", "-singlefile", pdf, stem});
    return QImage(stem + ".png");
}

int countPixels(const QImage &image, const std::function<bool(QColor)> &test)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
           std::abs(a.blue() - b.blue()) < 8;
}

} // namespace

void TestPaySlip::init()
{
    m_directory = std::make_unique<WorkingDirectory>();
    m_window = std::make_unique<WindowMain>();
}

void TestPaySlip::cleanup()
{
    m_window.reset();
    m_directory.reset();
}

void TestPaySlip::loadOctober()
{
    const QString path = m_directory->filePath("data/2024-10.gbd");
    QVERIFY(writeRecordFile(path, monthRecord(october())));
    m_window->loadRecordFile(path);
    QCOMPARE(m_window->dataFileName(), path);
}

void TestPaySlip::exportThroughMenu(const QString &path)
{
    whenModalOpens([path](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        QVERIFY(dialog);
        QCOMPARE(dialog->defaultSuffix(), QString("pdf"));
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(path);
        static_cast<QDialog *>(dialog)->accept();
    });
    m_window->exportPaySlipAction->trigger();
}

// Guards against a slip that spreads over two pages, comes out blank, loses
// the day colours or says other amounts than the window.
void TestPaySlip::exportedSlipIsOnePageWithTheMonth()
{
    loadOctober();
    const QString pdf = m_directory->filePath("slip.pdf");
    exportThroughMenu(pdf);
    QCOMPARE(m_window->statusbar->currentMessage(), QString("工资单导出成功"));
    QCOMPARE(m_window->resultLabel->text(), QString("5,574.86"));

    QCOMPARE(pageCount(pdf), 1);
    const QString text = QString::fromUtf8(run("pdftotext", {"-layout", pdf, "-"}));
    for (const char *expected :
         {"2024年10月工资单", "5,574.86", "38.79", "51.72", "77.59", "4.5", "18.0", "213", "931",
          "349", "伙食费", "-455.80", "-12.34", "计算结果", "星期一",
          // Under the total, the tax, here why there is none: only October is in data/.
          "个税", "2024年1月没有记录文件"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);

    const QImage page = pagePicture(pdf);
    QVERIFY(!page.isNull());
    const int inked = countPixels(page, [](QColor c) { return c != Qt::white; });
    QVERIFY2(inked > page.width() * page.height() / 50, "the page is (nearly) blank");
    // A holiday, rest days and working days, each in the grid's own colour.
    for (const char *color : {"#FF6666", "#FF9999", "#FFCC99"})
        QVERIFY2(countPixels(page, [color](QColor c) { return near(c, QColor(color)); }) > 50,
                 color);
}

// The slip prices the hours with the rates it shows: a new base salary
// renews the total at once, and the slip carries that total.
void TestPaySlip::slipIsRecomputedBeforeItIsMade()
{
    loadOctober();
    m_window->baseSpinBox->setValue(9000);
    QVERIFY(m_window->resultLabel->text() != QString("5574.86"));
    const PaySlip slip = m_window->paySlip();
    QCOMPARE(slip.total.caption, QString("计算结果"));
    QCOMPARE(slip.total.value, m_window->resultLabel->text());
    m_window->getResultButton->click();
    QCOMPARE(slip.total.value, m_window->resultLabel->text());
    QCOMPARE(slip.leftSections.at(0).lines.at(0).value, QString("9,000.00"));
    QCOMPARE(slip.days.size(), 31);
    QCOMPARE(slip.days.at(0).color, QColor("#FF6666"));
    QCOMPARE(slip.days.at(0).hours, QString("4.5"));
    QVERIFY(slip.days.at(1).hours.isEmpty());
}

void TestPaySlip::cancelledExportWritesNothing()
{
    loadOctober();
    whenModalOpens([](QWidget *widget) { static_cast<QDialog *>(widget)->reject(); });
    m_window->statusbar->clearMessage();
    m_window->exportPaySlipAction->trigger();
    QVERIFY(m_window->statusbar->currentMessage().isEmpty());
    QCOMPARE(QDir(m_directory->path()).entryList({"*.pdf"}, QDir::Files), QStringList());
    QCOMPARE(QDir(m_directory->filePath("data")).entryList({"*.pdf"}, QDir::Files), QStringList());
}

void TestPaySlip::unwritableFileSaysSo()
{
    loadOctober();
    const QString missingFolder = m_directory->filePath("no/such/folder/slip.pdf");
    BoxSeen warning;
    answerBox(&warning, clicking(QMessageBox::Ok));
    exportThroughMenu(missingFolder);
    QCOMPARE(m_window->statusbar->currentMessage(), QString("工资单导出失败，文件无法写入！"));
    QTRY_VERIFY(warning.opened);
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QCOMPARE(warning.title, QString("工资计算"));
    QVERIFY2(warning.text.contains(QDir::toNativeSeparators(missingFolder)),
             qPrintable(warning.text));
    QVERIFY(!QFileInfo::exists(missingFolder));
}

namespace {

// Files of this process may grow to `bytes` and no further, while it lives;
// a write past it fails with EFBIG, as on a disk that is full at that size.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousSignal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    void (*m_previousSignal)(int) = SIG_DFL;
};

} // namespace

void TestPaySlip::failedWriteKeepsTheOldSlip_data()
{
    QTest::addColumn<bool>("sizeLimited");
    QTest::addColumn<QString>("reason");

    QTest::newRow("the disk fills half-way") << true << "File too large";
    QTest::newRow("the folder takes no new file") << false << "Permission denied";
}

// A slip cut short by a full disk must neither replace the good one before
// it nor be called exported: the new slip is made whole before it is written,
// and written beside the old one first.
void TestPaySlip::failedWriteKeepsTheOldSlip()
{
    QFETCH(bool, sizeLimited);
    QFETCH(QString, reason);
    if (!sizeLimited && geteuid() == 0)
        QSKIP("root writes into a read-only folder all the same");
    loadOctober();
    const QDir folder(m_directory->filePath("slips"));
    QVERIFY(folder.mkpath("."));
    const QString pdf = folder.filePath("slip.pdf");
    const QByteArray oldSlip("%PDF-1.4 the slip exported last month\n%%EOF\n");
    {
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(oldSlip), qint64(oldSlip.size()));
    }
    const QByteArray newSlip = *paySlipPdf(m_window->paySlip());
    QVERIFY2(newSlip.size() > 8192, "the slip is too small to be cut half-way");

    std::unique_ptr<FileSizeLimit> limit;
    if (sizeLimited)
        limit = std::make_unique<FileSizeLimit>(rlim_t(newSlip.size() / 2));
    else
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    // The program asks before the export replaces a file; then comes the warning.
    BoxSeen overwrite;
    BoxSeen warning;
    answerBox(&overwrite, [&warning](QMessageBox *box) {
        clickingText("替换")(box);
        answerBox(&warning, clicking(QMessageBox::Ok));
    });
    exportThroughMenu(pdf);
    QTRY_VERIFY(warning.opened);
    QCOMPARE(overwrite.text, QString("slip.pdf 已存在。替换吗？"));
    limit.reset();
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(m_window->statusbar->currentMessage(), QString("工资单导出失败，文件无法写入！"));
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QVERIFY2(warning.text.contains(QDir::toNativeSeparators(pdf)), qPrintable(warning.text));
    QVERIFY2(warning.text.contains(reason), qPrintable(warning.text));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), oldSlip);
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList{"slip.pdf"});
}

void TestPaySlip::printDialogPrintsTheSlip()
{
    loadOctober();
    const QString pdf = m_directory->filePath("printed.pdf");
    bool asked = false;
    whenModalOpens([&](QWidget *widget) {
        auto *dialog = qobject_cast<QPrintDialog *>(widget);
        QVERIFY(dialog);
        asked = true;
        // The file printer, the last entry of the dialog's printers, as a
        // user without a real printer picks it.
        if (auto *printers = dialog->findChild<QComboBox *>("printers"))
            printers->setCurrentIndex(printers->count() - 1);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        if (auto *name = dialog->findChild<QLineEdit *>("filename"))
            name->setText(pdf);
        static_cast<QDialog *>(dialog)->accept();
    });
    m_window->printPaySlipAction->trigger();
    QVERIFY(asked);
    QCOMPARE(m_window->statusbar->currentMessage(), QString("工资单已送往打印机"));
    QCOMPARE(pageCount(pdf), 1);
    QVERIFY(QString::fromUtf8(run("pdftotext", {pdf, "-"})).contains("5,574.86"));
}

void TestPaySlip::leaveOnTheSlip_data()
{
    QTest::addColumn<int>("overtimeBase");
    QTest::addColumn<QList<int>>("leaveDays"); // kinds of leave, each on its own day from the 1st
    QTest::addColumn<QStringList>("leave");    // what the slip lists
    QTest::addColumn<QString>("baseLine");     // the 加班基数 line's value, empty for none
    QTest::addColumn<QString>("deduction");
    QTest::addColumn<QString>("firstMark"); // the mark in the grid's 1st
    QTest::newRow("a month without either")
        << 0 << QList<int>() << QStringList() << QString() << "0.00" << QString();
    QTest::newRow("a day of 事假 at 2,175 and an overtime base")
        << 3000 << QList<int>{int(LeaveKind::Personal)} << QStringList{"7月1日 事假 8 小时"}
        << "3,000.00"
        << "-100.00"
        << "事8";
    QTest::newRow("time off beyond the rest-day work is noted")
        << 0 << QList<int>{int(LeaveKind::TimeOff), int(LeaveKind::Annual)}
        << QStringList{"7月1日 调休 8 小时", "7月2日 年假 8 小时",
                       "调休超出双倍加班 8.0 小时，不影响工资"}
        << QString() << "0.00"
        << "休8";
}

// The slip lists each day's leave and the note of time off beyond the
// rest-day hours, carries 请假扣款 among the deductions, and names the
// overtime base only when it is not the base salary; the PDF says the same.
void TestPaySlip::leaveOnTheSlip()
{
    QFETCH(int, overtimeBase);
    QFETCH(QList<int>, leaveDays);
    QFETCH(QStringList, leave);
    QFETCH(QString, baseLine);
    QFETCH(QString, deduction);
    QFETCH(QString, firstMark);
    m_window->yearSpinBox->setValue(2025);
    m_window->monthSpinBox->setValue(7);
    m_window->baseSpinBox->setValue(2175);
    m_window->overtimeBaseSpinBox->setValue(overtimeBase);
    for (int day = 1; day <= leaveDays.size(); ++day)
        m_window->tableWidget->setDayLeave(day, {LeaveKind(leaveDays.at(day - 1)), 8});

    const PaySlip slip = m_window->paySlip();
    QCOMPARE(slip.leave, leave);
    QString shownBase;
    for (const PaySlipLine &line : slip.leftSections.at(0).lines) {
        if (line.caption == "加班基数")
            shownBase = line.value;
    }
    QCOMPARE(shownBase, baseLine);
    const PaySlipLine last = slip.rightSections.at(1).lines.constLast();
    QCOMPARE(last.caption, QString("请假扣款"));
    QCOMPARE(last.value, deduction);
    QCOMPARE(slip.days.at(0).leave, firstMark);

    const QString pdf = m_directory->filePath("slip.pdf");
    exportThroughMenu(pdf);
    const QString text = QString::fromUtf8(run("pdftotext", {"-layout", pdf, "-"}));
    QVERIFY(text.contains("请假扣款"));
    QVERIFY(text.contains(deduction));
    for (const QString &line : leave)
        QVERIFY2(text.contains(line), qPrintable(line));
}

// The slip names its record by the file's name: the folder, cut short in the
// middle on the page, told the reader nothing and showed where the user keeps
// his files.
void TestPaySlip::sourceIsTheFileName()
{
    loadOctober();
    const PaySlip slip = m_window->paySlip();
    QCOMPARE(slip.source, QString("记录文件：2024-10.gbd"));

    const QString pdf = m_directory->filePath("slip.pdf");
    exportThroughMenu(pdf);
    const QString text = QString::fromUtf8(run("pdftotext", {"-layout", pdf, "-"}));
    QVERIFY2(text.contains("记录文件：2024-10.gbd"), qPrintable(text));
    QVERIFY2(!text.contains(m_directory->path()), qPrintable(text));
}

void TestPaySlip::statutoryDaysFramed_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("framed");
    QTest::newRow("the marked statutory holiday") << 1 << true;
    QTest::newRow("a working day") << 2 << false;
    QTest::newRow("a Saturday, a rest day") << 5 << false;
    QTest::newRow("a Sunday, a rest day") << 6 << false;
}

// On a black-and-white print the shades of a statutory holiday and a rest
// day come out alike: only the frame, the grid's own, tells them apart.
void TestPaySlip::statutoryDaysFramed()
{
    QFETCH(int, day);
    QFETCH(bool, framed);
    loadOctober();
    const PaySlip slip = m_window->paySlip();
    const QPen frame = slip.days.at(day - 1).frame;
    if (framed) {
        QCOMPARE(frame, MonthGridWidget::frameOf(DayKind::Triple));
        QVERIFY(frame.style() != Qt::NoPen);
    } else {
        QCOMPARE(frame.style(), Qt::NoPen);
    }
    // The legend's 三倍 carries the frame too, as the window's caption does.
    QCOMPARE(slip.legend.at(2).frame, MonthGridWidget::frameOf(DayKind::Triple));
    QCOMPARE(slip.legend.at(1).frame.style(), Qt::NoPen);
}

// The frame is drawn, and drawn dark: the pixels it changes are darker than
// every shade of the grid, so that grey print keeps it.
void TestPaySlip::frameDrawnDarkerThanTheShades()
{
    loadOctober();
    const PaySlip framed = m_window->paySlip();
    PaySlip unframed = framed;
    unframed.days[0].frame = QPen(Qt::NoPen);
    const auto picture = [](const PaySlip &slip) {
        QImage image(1000, 1414, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        drawPaySlip(painter, image.rect(), slip);
        return image;
    };
    const QImage withFrame = picture(framed);
    const QImage withoutFrame = picture(unframed);
    int changed = 0;
    int darker = 0;
    const int darkestShade = qGray(MonthGridWidget::colorOf(DayKind::Triple).rgb());
    for (int y = 0; y < withFrame.height(); ++y) {
        for (int x = 0; x < withFrame.width(); ++x) {
            if (withFrame.pixel(x, y) == withoutFrame.pixel(x, y))
                continue;
            ++changed;
            darker += qGray(withFrame.pixel(x, y)) < darkestShade - 40 ? 1 : 0;
        }
    }
    QVERIFY2(changed > 200, qPrintable(QString::number(changed)));
    QVERIFY2(darker > changed / 2, qPrintable(QString::number(darker)));
}

// The closing sections fit the one page with everything above them, and
// read back from it, the long line of the annual bonus whole.
void TestPaySlip::closingSectionsPrinted()
{
    loadOctober();
    PaySlipFacts facts;
    facts.pay = tenHoursInJanuary();
    facts.tax = publishedMarch(true);
    facts.employerSlip = slipOf({488800, 30172, 293000, 195799});
    PaySlip slip = m_window->paySlip();
    slip.closingSections = paySlipClosingSections(facts);
    const std::optional<QByteArray> pdf = paySlipPdf(slip);
    QVERIFY(pdf);
    const QString path = m_directory->filePath("closing.pdf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(*pdf), qint64(pdf->size()));
    file.close();

    QCOMPARE(pageCount(path), 1);
    const QString text = QString::fromUtf8(run("pdftotext", {path, "-"})).remove('\n');
    for (const QString &line : taxWorkingLines(*facts.tax))
        for (const QString &part : line.split(' '))
            QVERIFY2(text.contains(part), qPrintable(part));
    for (const char *expected :
         {"个税计算", "工资条核对", "工资条", "本程序", "差额", "301.72", "-86.28", "3,500.00",
          "-0.01", "推算加班基数", "5,574.86", "2024年10月工资单"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
}

QTEST_MAIN(TestPaySlip)
#include "tst_payslip.moc"
