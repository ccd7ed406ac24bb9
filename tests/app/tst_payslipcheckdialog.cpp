#include "WindowMain.h"
#include "employerslip.h"
#include "monthfields.h"
#include "payslipcheckdialog.h"
#include "recordcodec.h"
#include "recordfiles.h"
#include "slipdifference.h"
#include "windowtest.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>

// The employer's slip beside the program's figures: typed in its dialog, the
// differences follow each key, and 确定 keeps the slip with the month.
class TestPaySlipCheckDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void differencesFollowTheTyping_data();
    void differencesFollowTheTyping();
    void onlyFiguresCanBeTyped_data();
    void onlyFiguresCanBeTyped();
    void taxWorkingOrItsReason_data();
    void taxWorkingOrItsReason();
    void shortcutAndMenuOpenTheDialog_data();
    void shortcutAndMenuOpenTheDialog();
    void okKeepsTheSlipWithTheMonth();
    void cancelChangesNothing();
    void anotherMonthStartsWithoutASlip();

private:
    // The month every case starts from: January 2025, 4,000 a month and ten
    // hours on a working day (345 of overtime pay, the pays being whole
    // yuan), no tax (it is under the basic deduction).
    QString writeMonth(int month = 1, int base = 4000);
    // Opens the dialog with Ctrl+K and gives it to `answer`.
    void withDialog(const std::function<void(PaySlipCheckDialog *)> &answer);

    std::unique_ptr<WorkingDirectory> m_directory;
    std::unique_ptr<WindowMain> m_window;
};

namespace {

QLineEdit *slipField(QDialog *dialog, const QString &name)
{
    auto *field = dialog->findChild<QLineEdit *>(name + "LineEdit");
    Q_ASSERT(field);
    return field;
}

QLabel *label(QDialog *dialog, const QString &name)
{
    auto *found = dialog->findChild<QLabel *>(name);
    Q_ASSERT(found);
    return found;
}

const QStringList figureNames = {"gross", "overtime", "tax", "net"};

// Whether a difference is drawn in the colour that marks one.
bool shownRed(QLabel *difference)
{
    difference->ensurePolished();
    return difference->palette().color(difference->foregroundRole()) == QColor(slipDifferenceColor);
}

void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

} // namespace

void TestPaySlipCheckDialog::init()
{
    m_directory = std::make_unique<WorkingDirectory>();
    m_window = std::make_unique<WindowMain>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestPaySlipCheckDialog::cleanup()
{
    m_window.reset();
    m_directory.reset();
}

QString TestPaySlipCheckDialog::writeMonth(int month, int base)
{
    MonthSample sample;
    sample.year = 2025;
    sample.month = month;
    sample.baseSalary = base;
    sample.amounts = {0, 0, 0, 0, 0.0, 0.0, 0.0};
    sample.hours = {{2, 10.0}}; // 2 January 2025, a Thursday
    const QString path = QDir(m_window->dataDirectory)
                             .filePath(QString("2025-%1.gbd").arg(month, 2, 10, QChar('0')));
    if (!writeRecordFile(path, monthRecord(sample)))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestPaySlipCheckDialog::withDialog(const std::function<void(PaySlipCheckDialog *)> &answer)
{
    // The shortcut goes to the active window, which a closed dialog or a
    // load's message may have left another.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    bool opened = false;
    whenModalOpens([&](QWidget *widget) {
        auto *dialog = qobject_cast<PaySlipCheckDialog *>(widget);
        QVERIFY(dialog);
        opened = true;
        answer(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    QTest::keyClick(m_window.get(), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(opened);
}

void TestPaySlipCheckDialog::differencesFollowTheTyping_data()
{
    // The slip's 应发工资, 加班费, 个税, 实发工资 as typed, the differences
    // shown, which of them are red, and the overtime base line.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("differences");
    QTest::addColumn<QList<bool>>("red");
    QTest::addColumn<QString>("baseLine");

    // The pays are whole yuan: the program's own 345 implies 4,002.
    const QString sameBase =
        "工资条的加班费相当于加班基数 4,002.00；本程序按加班基数 4,000.00 计算";
    QTest::newRow("all equal") << QStringList{"4345", "345.00", "0", "4,345.00"}
                               << QStringList{"0.00", "0.00", "0.00", "0.00"}
                               << QList<bool>{false, false, false, false} << sameBase;
    QTest::newRow("net off by a cent")
        << QStringList{"", "", "", "4344.99"} << QStringList{"", "", "", "-0.01"}
        << QList<bool>{false, false, false, true} << QString();
    QTest::newRow("overtime paid on a lower base")
        << QStringList{"", "301.72", "", ""} << QStringList{"", "-43.28", "", ""}
        << QList<bool>{false, true, false, false}
        << QString("工资条的加班费相当于加班基数 3,500.00；本程序按加班基数 4,000.00 计算");
    QTest::newRow("figures left empty")
        << QStringList{"4400", "", "", ""} << QStringList{"55.00", "", "", ""}
        << QList<bool>{true, false, false, false} << QString();
    QTest::newRow("grouped as the slip prints it")
        << QStringList{"4,400.5", "", "", "4,400"} << QStringList{"55.50", "", "", "55.00"}
        << QList<bool>{true, false, false, true} << QString();
}

// Each difference is slip − program, as the user types, red only when it is
// not 0.00, and none for a figure not entered.
void TestPaySlipCheckDialog::differencesFollowTheTyping()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, differences);
    QFETCH(QList<bool>, red);
    QFETCH(QString, baseLine);
    m_window->loadRecordFile(writeMonth());

    withDialog([&](PaySlipCheckDialog *dialog) {
        const QStringList program = {"4,345.00", "345.00", "0.00", "4,345.00"};
        for (int figure = 0; figure < 4; ++figure) {
            const QString name = figureNames.at(figure);
            QCOMPARE(label(dialog, name + "ProgramLabel")->text(), program.at(figure));
            QCOMPARE(label(dialog, name + "DifferenceLabel")->text(), QString());
        }
        for (int figure = 0; figure < 4; ++figure)
            typeInto(slipField(dialog, figureNames.at(figure)), typed.at(figure));
        for (int figure = 0; figure < 4; ++figure) {
            QLabel *difference = label(dialog, figureNames.at(figure) + "DifferenceLabel");
            QCOMPARE(difference->text(), differences.at(figure));
            QCOMPARE(shownRed(difference), red.at(figure));
        }
        QLabel *base = label(dialog, "overtimeBaseLabel");
        QCOMPARE(base->text(), baseLine);
        QCOMPARE(base->isVisible(), !baseLine.isEmpty());
        // The base's line, when it comes, takes no room from the tax's working.
        QLabel *working = label(dialog, "taxWorkingLabel");
        QTRY_VERIFY(working->height() >= working->sizeHint().height());

        // Taken back, a figure leaves no difference behind.
        typeInto(slipField(dialog, "net"), QString());
        QCOMPARE(label(dialog, "netDifferenceLabel")->text(), QString());
        QVERIFY(!shownRed(label(dialog, "netDifferenceLabel")));
        QVERIFY(!dialog->slip().figure(SlipFigure::Net));
    });
}

void TestPaySlipCheckDialog::onlyFiguresCanBeTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("letters") << "9a2b00"
                             << "9200";
    QTest::newRow("a third decimal") << "9200.555"
                                     << "9200.55";
    QTest::newRow("a minus sign") << "-5"
                                  << "5";
    QTest::newRow("beyond a hundred million yuan") << "123456789"
                                                   << "12345678";
    QTest::newRow("a hundred million yuan, the largest") << "100,000,000.00"
                                                         << "100,000,000.00";
    QTest::newRow("a point before any digit") << ".5"
                                              << "5";
}

// A field holds a figure or nothing, never a text that silently counts as
// no figure.
void TestPaySlipCheckDialog::onlyFiguresCanBeTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    withDialog([&](PaySlipCheckDialog *dialog) {
        QLineEdit *net = slipField(dialog, "net");
        typeInto(net, typed);
        QCOMPARE(net->text(), kept);
        QCOMPARE(dialog->slip().figure(SlipFigure::Net), centsOf(QString(kept).remove(',')));
    });
}

void TestPaySlipCheckDialog::taxWorkingOrItsReason_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("programTax");

    // The published example: 30,000 a month, 4,500 of social insurance and
    // 2,000 of special additional deductions, in March.
    QTest::newRow("the published example in March")
        << 3 << QStringList{"累计收入 90,000.00",         "累计减除费用 15,000.00",
                            "累计专项扣除 13,500.00",     "累计专项附加扣除及其他扣除 6,000.00",
                            "累计应纳税所得额 55,500.00", "税率 10 %",
                            "速算扣除数 2,520.00",        "累计应纳税额 3,030.00",
                            "已预缴税额 1,180.00",        "本月应预缴 1,850.00"}
        << "1,850.00";
    QTest::newRow("a month whose tax cannot be worked out")
        << 5 << QStringList{"个税未计算：2025年4月没有记录文件"} << "—";
}

// Under the figures stands the month's tax line by line, as the employer's
// withholding report gives it, or why there is none; with no tax the
// program has no 个税 or 实发工资 to set beside the slip's.
void TestPaySlipCheckDialog::taxWorkingOrItsReason()
{
    QFETCH(int, month);
    QFETCH(QStringList, shown);
    QFETCH(QString, programTax);
    QFile settings(QDir(m_window->dataDirectory).filePath("tax.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[2025]\nspecial_deductions=2000\n");
    settings.close();
    for (int earlier = 1; earlier < 4; ++earlier) {
        MonthSample sample;
        sample.year = 2025;
        sample.month = earlier;
        sample.baseSalary = 30000;
        sample.amounts = {0, 0, 0, 0, 0.0, -4500.0, 0.0};
        QVERIFY(writeRecordFile(
            QDir(m_window->dataDirectory).filePath(QString("2025-0%1.gbd").arg(earlier)),
            monthRecord(sample)));
    }
    m_window->loadRecordFile(
        QDir(m_window->dataDirectory).filePath(QString("2025-0%1.gbd").arg(std::min(month, 3))));
    if (month > 3)
        m_window->monthSpinBox->setValue(month);
    QCOMPARE(m_window->monthSpinBox->value(), month);

    withDialog([&](PaySlipCheckDialog *dialog) {
        QCOMPARE(label(dialog, "taxWorkingLabel")->text(), shown.join('\n'));
        QCOMPARE(label(dialog, "taxProgramLabel")->text(), programTax);
        QCOMPARE(label(dialog, "netProgramLabel")->text(),
                 programTax == "—" ? programTax : QString("23,650.00"));
        typeInto(slipField(dialog, "tax"), "1850");
        QCOMPARE(label(dialog, "taxDifferenceLabel")->text(),
                 programTax == "—" ? programTax : QString("0.00"));
        QVERIFY(!shownRed(label(dialog, "taxDifferenceLabel")));
        // The overtime base's line, which comes with a 加班费, takes no room
        // from the working: every line of it stays in sight.
        typeInto(slipField(dialog, "overtime"), "300");
        QLabel *working = label(dialog, "taxWorkingLabel");
        QTRY_VERIFY2(
            working->height() >= working->sizeHint().height(),
            qPrintable(
                QString("%1 < %2").arg(working->height()).arg(working->sizeHint().height())));
    });
}

void TestPaySlipCheckDialog::shortcutAndMenuOpenTheDialog_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("Ctrl+K") << false;
    QTest::newRow("工具 menu") << true;
}

void TestPaySlipCheckDialog::shortcutAndMenuOpenTheDialog()
{
    QFETCH(bool, fromMenu);
    QCOMPARE(m_window->paySlipCheckAction->text(), QString("工资条核对…"));
    QVERIFY(m_window->toolsMenu->actions().contains(m_window->paySlipCheckAction));
    QString month;
    whenModalOpens([&](QWidget *widget) {
        auto *dialog = qobject_cast<PaySlipCheckDialog *>(widget);
        QVERIFY(dialog);
        month = label(dialog, "monthLabel")->text();
        dialog->reject();
    });
    if (fromMenu) {
        chooseFromMenu({m_window->paySlipCheckAction->text()});
        QMenuBar *bar = m_window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(m_window->toolsMenu->menuAction()).center());
    } else {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTest::keyClick(m_window.get(), Qt::Key_K, Qt::ControlModifier);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!month.isEmpty(), 5000);
    QCOMPARE(month, QString("%1年%2月")
                        .arg(m_window->yearSpinBox->value())
                        .arg(m_window->monthSpinBox->value()));
}

// 确定 keeps the slip with the month like any amount typed: the title's
// mark, the save, the load, and the dialog opened again.
void TestPaySlipCheckDialog::okKeepsTheSlipWithTheMonth()
{
    const QString path = writeMonth();
    m_window->loadRecordFile(path);
    QTRY_VERIFY(!m_window->isWindowModified());

    withDialog([](PaySlipCheckDialog *dialog) {
        typeInto(slipField(dialog, "net"), "4,300");
        typeInto(slipField(dialog, "overtime"), "300.5");
        dialog->accept();
    });
    QVERIFY(m_window->holdsUnsavedWork());
    QTRY_VERIFY(m_window->isWindowModified());
    QVERIFY(m_window->takeHomeLabel->text().contains("工资条实发 4,300.00"));

    QTest::mouseClick(m_window->saveDataButton, Qt::LeftButton);
    QTRY_VERIFY(!m_window->isWindowModified());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<MonthRecord> saved = cryption::decryption(file.readAll());
    QVERIFY(saved);
    QCOMPARE(*saved->find(paySlipKey), NumberList({RecordNumber(-1.0), RecordNumber(300.5),
                                                   RecordNumber(-1.0), RecordNumber(4300.0)}));

    m_window->monthSpinBox->setValue(2);
    m_window->loadRecordFile(path);
    withDialog([](PaySlipCheckDialog *dialog) {
        QCOMPARE(slipField(dialog, "gross")->text(), QString());
        QCOMPARE(slipField(dialog, "overtime")->text(), QString("300.50"));
        QCOMPARE(slipField(dialog, "net")->text(), QString("4,300.00"));
        QCOMPARE(label(dialog, "netDifferenceLabel")->text(), QString("-45.00"));
    });
}

void TestPaySlipCheckDialog::cancelChangesNothing()
{
    m_window->loadRecordFile(writeMonth());
    const QString line = m_window->takeHomeLabel->text();
    withDialog([](PaySlipCheckDialog *dialog) {
        typeInto(slipField(dialog, "net"), "4300");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QVERIFY(!m_window->holdsUnsavedWork());
    QVERIFY(!m_window->saveData().find(paySlipKey));
    QCOMPARE(m_window->takeHomeLabel->text(), line);
    withDialog(
        [](PaySlipCheckDialog *dialog) { QCOMPARE(slipField(dialog, "net")->text(), QString()); });
}

// A slip is the month's own: another month, shown with or without a file,
// has none until its own is entered or loaded.
void TestPaySlipCheckDialog::anotherMonthStartsWithoutASlip()
{
    m_window->loadRecordFile(writeMonth());
    withDialog([](PaySlipCheckDialog *dialog) {
        typeInto(slipField(dialog, "net"), "4300");
        dialog->accept();
    });
    QVERIFY(m_window->saveData().find(paySlipKey));
    QTest::mouseClick(m_window->saveDataButton, Qt::LeftButton);
    QTRY_VERIFY(!m_window->isWindowModified());

    m_window->monthSpinBox->setValue(2);
    QCOMPARE(m_window->monthSpinBox->value(), 2);
    QVERIFY(!m_window->saveData().find(paySlipKey));
    QVERIFY(!m_window->takeHomeLabel->text().contains("工资条"));
    withDialog(
        [](PaySlipCheckDialog *dialog) { QCOMPARE(slipField(dialog, "net")->text(), QString()); });

    m_window->monthSpinBox->setValue(1);
    QCOMPARE(m_window->saveData().find(paySlipKey)->at(3), RecordNumber(4300.0));
}

QTEST_MAIN(TestPaySlipCheckDialog)
#include "tst_payslipcheckdialog.moc"
