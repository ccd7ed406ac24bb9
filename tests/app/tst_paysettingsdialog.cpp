#include "payrules.h"
#include "paysettings.h"
#include "paysettingsdialog.h"
#include "recordfolderwatcher.h"
#include "windowtest.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextDocument>

// 工具 → 请假与加班设置…: the shown year's section of pay.ini edited in its
// dialog, and the window telling while a year's leave is priced with the
// defaults because its section cannot be used.
class TestPaySettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dialogWritesTheShownYear();
    void cancelWritesNothing();
    void unwritableSettingsKeepTheDialog_data();
    void unwritableSettingsKeepTheDialog();
    void badYearIsPricedWithTheDefaultsAndSaysSo_data();
    void badYearIsPricedWithTheDefaultsAndSaysSo();
    void rulesFollowTheFileOnlyWhenItsBytesChange();
    void valueThatLooksLikeMarkupShowsAsText();

private:
    QString settingsPath() const
    {
        return QDir(m_window->dataDirectory).filePath(paySettingsFileName);
    }
    void writeSettings(const QByteArray &text);
    QByteArray settingsBytes() const;
    // Opens the dialog from the menu and hands it to `answer`.
    void openDialog(const std::function<void(PaySettingsDialog *)> &answer);

    std::unique_ptr<WorkingDirectory> m_directory;
    std::unique_ptr<WindowMain> m_window;
};

void TestPaySettingsDialog::init()
{
    m_directory = std::make_unique<WorkingDirectory>();
    m_window = std::make_unique<WindowMain>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->yearSpinBox->setValue(2025);
    m_window->monthSpinBox->setValue(7);
}

void TestPaySettingsDialog::cleanup()
{
    m_window.reset();
    m_directory.reset();
}

void TestPaySettingsDialog::writeSettings(const QByteArray &text)
{
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), qint64(text.size()));
}

QByteArray TestPaySettingsDialog::settingsBytes() const
{
    QFile file(settingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestPaySettingsDialog::openDialog(const std::function<void(PaySettingsDialog *)> &answer)
{
    bool opened = false;
    whenModalOpens([&](QWidget *widget) {
        auto *dialog = qobject_cast<PaySettingsDialog *>(widget);
        QVERIFY2(dialog, "the leave settings open in their dialog");
        opened = true;
        answer(dialog);
    });
    m_window->paySettingsAction->trigger();
    QVERIFY(opened);
}

// The dialog shows the year's section as the file has it and writes back the
// section alone: the other year and the user's comment stay.
void TestPaySettingsDialog::dialogWritesTheShownYear()
{
    writeSettings(
        "[2024]\nminimum_wage=2360\n\n[2025]\n# from the contract\nsick_pay_percent=70\n");
    openDialog([](PaySettingsDialog *dialog) {
        QCOMPARE(dialog->year(), 2025);
        QVERIFY(!dialog->findChild<QLabel *>("problemLabel")->isVisibleTo(dialog));
        auto *method = dialog->findChild<QComboBox *>("personalLeaveComboBox");
        auto *sick = dialog->findChild<QSpinBox *>("sickPayPercentSpinBox");
        auto *wage = dialog->findChild<QSpinBox *>("minimumWageSpinBox");
        auto *annual = dialog->findChild<QSpinBox *>("annualLeaveDaysSpinBox");
        QCOMPARE(method->currentText(), QString("按小时"));
        QCOMPARE(sick->value(), 70);
        QCOMPARE(wage->text(), QString("未设置"));
        QCOMPARE(annual->value(), 5);
        // The fields take what pay.ini can hold, and nothing it cannot.
        QCOMPARE(sick->maximum(), 100);
        QCOMPARE(wage->maximum(), maximumMinimumWage);
        QCOMPARE(annual->maximum(), maximumAnnualLeaveDays);
        QVERIFY(dialog->findChild<QLabel *>("personalLeaveNote")
                    ->text()
                    .contains("例如 2175 元请 8 小时扣 100.00"));

        method->setCurrentIndex(method->findText("按出勤天数"));
        wage->selectAll();
        QTest::keyClicks(wage, QString("2690"));
        annual->setValue(10);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(!dialog->isVisible());
    });
    QCOMPARE(m_window->statusbar->currentMessage(), QString("请假与加班设置已保存"));

    const PaySettingsFile file = PaySettingsFile::read(settingsPath());
    const YearPaySettings year = file.year(2025);
    QVERIFY(year.usable());
    QCOMPARE(year.rules.personalLeave, LeaveRules::PersonalLeave::Attendance);
    QCOMPARE(year.rules.sickPayPercent, 70);
    QCOMPARE(year.rules.minimumWage, 2690);
    QCOMPARE(year.rules.annualLeaveDays, 10);
    QCOMPARE(file.year(2024).rules.minimumWage, 2360);
    QVERIFY(settingsBytes().contains("[2025]\n# from the contract\nsick_pay_percent=70\n"));
}

void TestPaySettingsDialog::cancelWritesNothing()
{
    const QString message = m_window->statusbar->currentMessage();
    openDialog([](PaySettingsDialog *dialog) {
        dialog->findChild<QSpinBox *>("sickPayPercentSpinBox")->setValue(60);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    });
    QVERIFY(!QFileInfo::exists(settingsPath()));
    QCOMPARE(m_window->statusbar->currentMessage(), message);
}

void TestPaySettingsDialog::unwritableSettingsKeepTheDialog_data()
{
    QTest::addColumn<QByteArray>("settings"); // empty: pay.ini is a folder
    QTest::addColumn<QString>("reason");      // in the warning box
    QTest::addColumn<QString>("problem");     // in the dialog, before 确定

    QTest::newRow("pay.ini is a folder")
        << QByteArray() << QString("pay.ini") << QString("无法读取 pay.ini");
    QTest::newRow("pay.ini is no settings file")
        << QByteArray("[2025\nsick_pay_percent=60\n") << QString("第1行 [2025")
        << QString("pay.ini 不是请假与加班设置文件，不能在这里保存");
}

// A write that fails says why, naming the file, and leaves the dialog open
// with what was typed; a file that is no settings file is not rewritten.
// Once the cause is mended, 确定 writes it.
void TestPaySettingsDialog::unwritableSettingsKeepTheDialog()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, reason);
    QFETCH(QString, problem);
    if (settings.isEmpty())
        QVERIFY(QDir(m_window->dataDirectory).mkdir(paySettingsFileName));
    else
        writeSettings(settings);

    bool retried = false;
    BoxSeen box;
    openDialog([&](PaySettingsDialog *dialog) {
        auto *label = dialog->findChild<QLabel *>("problemLabel");
        QVERIFY(label->isVisibleTo(dialog));
        QVERIFY2(label->text().contains(problem), qPrintable(label->text()));
        auto *sick = dialog->findChild<QSpinBox *>("sickPayPercentSpinBox");
        sick->setValue(60);
        QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        answerBox(&box, clicking(QMessageBox::Ok));
        ok->click();
        QVERIFY(box.opened);
        QVERIFY(dialog->isVisible());
        QCOMPARE(sick->value(), 60);
        QCOMPARE(m_window->statusbar->currentMessage(),
                 QString("请假与加班设置保存失败，文件无法写入！"));
        if (settings.isEmpty()) {
            QVERIFY(QFileInfo(settingsPath()).isDir());
            QVERIFY(QDir(m_window->dataDirectory).rmdir(paySettingsFileName));
        } else {
            QCOMPARE(settingsBytes(), settings);
            QVERIFY(QFile::remove(settingsPath()));
        }
        retried = true;
        ok->click();
    });
    QVERIFY(retried);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(settingsPath())), qPrintable(box.text));
    QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    QCOMPARE(m_window->statusbar->currentMessage(), QString("请假与加班设置已保存"));
    QCOMPARE(PaySettingsFile::read(settingsPath()).year(2025).rules.sickPayPercent, 60);
}

void TestPaySettingsDialog::badYearIsPricedWithTheDefaultsAndSaysSo_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("said"); // on the total and in the status bar
    QTest::addColumn<bool>("otherYearUsable");

    QTest::newRow("a bad value")
        << QByteArray("[2025]\nsick_pay_percent=120\n")
        << QString("请假按默认设置计算：pay.ini 第2行 sick_pay_percent=120：应为0到100的整数")
        << true;
    QTest::newRow("a key given twice")
        << QByteArray("[2025]\nminimum_wage=2690\nminimum_wage=2500\n")
        << QString(
               "请假按默认设置计算：pay.ini 第3行 minimum_wage=2500：本年的节中这一项已经给出过")
        << true;
    QTest::newRow("no settings file")
        << QByteArray("minimum_wage=2690\n[2025]\n")
        << QString("请假按默认设置计算：pay.ini 第1行 "
                   "minimum_wage=2690：不在任何年份的节（如[2025]）之内")
        << false;
}

// A year whose section cannot be used is priced with the default rules, and
// the window says so while it stands, naming the file, the line and the
// reason: the figures follow an edit of pay.ini that the folder's watch
// tells of, and the dialog that mends the section.
void TestPaySettingsDialog::badYearIsPricedWithTheDefaultsAndSaysSo()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, said);
    QFETCH(bool, otherYearUsable);
    QVERIFY(m_window->resultLabel->toolTip().isEmpty());

    // A pay.ini already there, edited where it stands, tells only its own
    // watch, not the folder's.
    auto *watcher = m_window->findChild<RecordFolderWatcher *>();
    QVERIFY(watcher);
    QSignalSpy told(watcher, &RecordFolderWatcher::folderChanged);
    writeSettings("[2025]\nsick_pay_percent=100\n");
    QTRY_VERIFY(!told.isEmpty());
    QVERIFY(m_window->resultLabel->toolTip().isEmpty());
    writeSettings(settings);
    QTRY_COMPARE(m_window->resultLabel->toolTip(), said);
    QCOMPARE(m_window->statusbar->currentMessage(), said);

    m_window->yearSpinBox->setValue(2024);
    QTRY_COMPARE(m_window->resultLabel->toolTip().isEmpty(), otherYearUsable);
    m_window->yearSpinBox->setValue(2025);
    QTRY_COMPARE(m_window->resultLabel->toolTip(), said);
    if (!otherYearUsable)
        return;

    openDialog([](PaySettingsDialog *dialog) {
        QVERIFY(dialog->findChild<QLabel *>("problemLabel")->isVisibleTo(dialog));
        // The defaults the year is priced with meanwhile.
        QVERIFY(dialog->rules() == LeaveRules());
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    QVERIFY(m_window->resultLabel->toolTip().isEmpty());
    QVERIFY(PaySettingsFile::read(settingsPath()).year(2025).usable());
}

// The window prices the month again only when pay.ini's bytes changed, and
// then with what they say now; another folder's file counts at once.
void TestPaySettingsDialog::rulesFollowTheFileOnlyWhenItsBytesChange()
{
    const auto write = [](const QString &folder, const QByteArray &bytes) {
        QFile file(QDir(folder).filePath(paySettingsFileName));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    };
    QTemporaryDir first;
    QTemporaryDir second;
    PayRules rules(first.path());
    QVERIFY(rules.rules(2025) == LeaveRules());
    QVERIFY(!rules.readAgain());

    QVERIFY(write(first.path(), "[2025]\nminimum_wage=2690\n"));
    QVERIFY(rules.readAgain());
    QCOMPARE(rules.rules(2025).minimumWage, 2690);
    QVERIFY(!rules.readAgain());

    // The same bytes in another folder change nothing; other bytes do.
    QVERIFY(write(second.path(), "[2025]\nminimum_wage=2690\n"));
    QVERIFY(!rules.setFolder(second.path()));
    QCOMPARE(rules.settingsPath(), QDir(second.path()).filePath(paySettingsFileName));
    QVERIFY(write(second.path(), "[2025]\nminimum_wage=2690 yuan\n"));
    QVERIFY(rules.readAgain());
    QVERIFY(rules.rules(2025) == LeaveRules());
    QCOMPARE(rules.problem(2025), QString("请假按默认设置计算：pay.ini 第2行 minimum_wage=2690 "
                                          "yuan：应为0到1000000的整数（元，0为未设置）"));
    QVERIFY(rules.problem(2024).isEmpty());

    QVERIFY(rules.setFolder(first.path()));
    QVERIFY(rules.problem(2025).isEmpty());
    QCOMPARE(rules.rules(2025).minimumWage, 2690);
}

// A value of pay.ini is text from a file: the total's tooltip shows it as it
// is, never as large red type or a picture.
void TestPaySettingsDialog::valueThatLooksLikeMarkupShowsAsText()
{
    const QString value = QStringLiteral("<h1 style='color:red'>120</h1><img src='x.png'>");
    writeSettings("[2025]\nsick_pay_percent=" + value.toUtf8() + "\n");
    QTRY_VERIFY(!m_window->resultLabel->toolTip().isEmpty());
    const QString tip = m_window->resultLabel->toolTip();
    QVERIFY(Qt::mightBeRichText(tip));
    QTextDocument shown;
    shown.setHtml(tip);
    QVERIFY2(shown.toPlainText().contains("sick_pay_percent=" + value), qPrintable(tip));
}

QTEST_MAIN(TestPaySettingsDialog)
#include "tst_paysettingsdialog.moc"
