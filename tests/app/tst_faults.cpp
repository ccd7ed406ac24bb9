#include "paysettingsdialog.h"
#include "recordcodec.h"
#include "recordfiles.h"
#include "recoveryfile.h"
#include "recoverykeeper.h"
#include "taxsettings.h"
#include "taxsettingsdialog.h"
#include "windowtest.h"
#include "yearsummarydialog.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The window's writers on a file system that fills up, run by faults.sh
// inside a tiny tmpfs of its own (SALARY_FAULT_DIR): each finds a good file
// in its place, fails for want of room, and must leave that file whole,
// leave nothing half-written beside it, and say what failed and why. Without
// SALARY_FAULT_DIR every case is skipped: on an ordinary disk there is no
// telling how much room is left.
//
// With SALARY_FAULT_FLUSH set, faults.sh runs the same cases on an ordinary
// folder under strace, which fails every flush to the disk (fsync) with the
// reason SALARY_FAULT_REASON names, as a failing disk, NFS or a thin volume
// does: the disk is not filled, and the write fails only at its flush.
//
// The start-up cases (SALARY_FAULT_START) open the window with config.txt
// naming a file that is no record file: a FIFO, a device, a huge file.
class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recordSaveOnAFullDisk();
    void recoveryOnAFullDisk();
    void paySlipOnANearlyFullDisk();
    void summaryExportOnAFullDisk_data();
    void summaryExportOnAFullDisk();
    void settingsOnAFullDisk_data();
    void settingsOnAFullDisk();
    void configOnAFullDisk();
    void leftOverWorkOnAFullDisk();
    void leftOverWorkOutOfReach();
    void startWithConfigNaming();
    void namesShowAsTheyAre();

private:
    QString filePath(const QString &name) const { return m_folder.filePath(name); }
    void placeFile(const QString &name, const QByteArray &bytes);
    QByteArray contentOf(const QString &name) const;
    // Fills the file system with a file of its own, then frees `room` bytes.
    void fillUp(qint64 room = 0);
    // What the folder holds besides the filler and the window's own folders.
    QStringList strayFiles(const QString &folder, const QStringList &expected) const;

    QDir m_folder;
    QString m_previous;
    std::unique_ptr<WindowMain> m_window;
};

namespace {

MonthSample october()
{
    MonthSample sample;
    sample.year = 2024;
    sample.month = 10;
    sample.hours = {{1, 4.5}, {5, 10.0}};
    return sample;
}

// The system's words for what fails the writes: no room, unless the flush
// is made to fail otherwise.
const QString noSpace = qEnvironmentVariableIsSet("SALARY_FAULT_REASON")
                            ? qEnvironmentVariable("SALARY_FAULT_REASON")
                            : QStringLiteral("No space left on device");

bool flushFails()
{
    return qEnvironmentVariableIsSet("SALARY_FAULT_FLUSH");
}

void answerFileDialog(const QString &path)
{
    whenModalOpens([path](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(path);
        static_cast<QDialog *>(dialog)->accept();
    });
}

// Answers the program's question before the export replaces an existing
// file, and then the warning that follows, when `warning` is given.
void answerOverwrite(BoxSeen *warning = nullptr)
{
    answerBox(nullptr, [warning](QMessageBox *box) {
        QVERIFY2(box->text().endsWith(QStringLiteral(" 已存在。替换吗？")),
                 qPrintable(box->text()));
        clickingText(QStringLiteral("替换"))(box);
        if (warning)
            answerBox(warning, clicking(QMessageBox::Ok));
    });
}

} // namespace

void TestFaults::init()
{
    const QByteArray folder = qgetenv("SALARY_FAULT_DIR");
    if (folder.isEmpty())
        QSKIP("SALARY_FAULT_DIR names no small file system to fill: faults.sh runs this suite");
    m_folder = QDir(QString::fromLocal8Bit(folder));
    m_previous = QDir::currentPath();
    QDir::setCurrent(m_folder.path());
    QVERIFY(m_folder.mkpath("data"));
}

void TestFaults::cleanup()
{
    m_window.reset();
    if (!m_previous.isEmpty())
        QDir::setCurrent(m_previous);
}

void TestFaults::placeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    QVERIFY(file.flush());
}

QByteArray TestFaults::contentOf(const QString &name) const
{
    QFile file(filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void TestFaults::fillUp(qint64 room)
{
    if (flushFails())
        return;
    QFile filler(filePath("filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    // A last short piece, so that not even part of a block is left.
    while (filler.write(block.left(1)) == 1) {
    }
    filler.close();
    if (room > 0)
        QVERIFY(filler.resize(filler.size() - room));
}

QStringList TestFaults::strayFiles(const QString &folder, const QStringList &expected) const
{
    QStringList stray = QDir(filePath(folder)).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : expected + QStringList{"filler"})
        stray.removeAll(name);
    return stray;
}

// The save command over a good month on a full disk: the month stays in its
// file, the box names the file and the system's reason.
void TestFaults::recordSaveOnAFullDisk()
{
    const QByteArray old = cryption::encryption(monthRecord(october()));
    placeFile("data/2024-10.gbd", old);
    m_window = std::make_unique<WindowMain>();
    m_window->loadRecordFile(filePath("data/2024-10.gbd"));
    QCOMPARE(m_window->dataFileName(), filePath("data/2024-10.gbd"));
    m_window->baseSpinBox->setValue(9000);
    fillUp();

    BoxSeen warning;
    answerBox(&warning, clicking(QMessageBox::Ok));
    QTest::mouseClick(m_window->saveDataButton, Qt::LeftButton);
    QVERIFY2(warning.opened, "a failed save is said in a box");
    QVERIFY2(warning.text.contains(QDir::toNativeSeparators(filePath("data/2024-10.gbd"))) &&
                 warning.text.contains(noSpace),
             qPrintable(warning.text));
    QCOMPARE(m_window->statusbar->currentMessage(), QString("数据保存失败，文件无法写入！"));
    QCOMPARE(contentOf("data/2024-10.gbd"), old);
    QCOMPARE(strayFiles("data", {"2024-10.gbd"}), QStringList());
    QVERIFY(m_window->holdsUnsavedWork());
}

// The recovery file keeps the work last written when the next write finds
// no room, and the status bar says so.
void TestFaults::recoveryOnAFullDisk()
{
    m_window = std::make_unique<WindowMain>();
    m_window->yearSpinBox->setValue(2024);
    m_window->monthSpinBox->setValue(10);
    hoursCell(*m_window, 3)->setValue(2.5);
    m_window->recoveryKeeper()->writeNow();
    if (flushFails()) {
        // No write gets through, the first one neither: nothing is left
        // half-written in the data folder.
        const QString message = m_window->statusbar->currentMessage();
        QVERIFY2(message.startsWith("恢复文件无法写入：") && message.contains(noSpace),
                 qPrintable(message));
        QCOMPARE(strayFiles("data", {}).filter(".gbd"), QStringList());
        return;
    }
    const QString recovery = m_window->recoveryKeeper()->filePath();
    QVERIFY(QFileInfo::exists(recovery));
    const QString name = QFileInfo(recovery).fileName();
    const QString folder = QDir(filePath(".")).relativeFilePath(QFileInfo(recovery).path());
    const QByteArray kept = contentOf(folder + "/" + name);
    fillUp();

    hoursCell(*m_window, 4)->setValue(8.0);
    m_window->recoveryKeeper()->writeNow();
    const QString message = m_window->statusbar->currentMessage();
    QVERIFY2(message.startsWith("恢复文件无法写入：") && message.contains(noSpace),
             qPrintable(message));
    QCOMPARE(contentOf(folder + "/" + name), kept);
    QVERIFY(!QFileInfo(recovery).dir().entryList(QDir::Files | QDir::Hidden).isEmpty());
    QCOMPARE(strayFiles(folder, {name, "2024-10.gbd"}).filter(".gbd"), QStringList());
}

// The slip is made whole in memory: with room for half of it, the old slip
// stays and the export says it failed.
void TestFaults::paySlipOnANearlyFullDisk()
{
    placeFile("data/2024-10.gbd", cryption::encryption(monthRecord(october())));
    const QByteArray old("%PDF-1.4 last month's slip\n%%EOF\n");
    placeFile("slip.pdf", old);
    m_window = std::make_unique<WindowMain>();
    m_window->loadRecordFile(filePath("data/2024-10.gbd"));
    fillUp(16 * 1024);

    BoxSeen warning;
    answerOverwrite(&warning);
    answerFileDialog(filePath("slip.pdf"));
    m_window->exportPaySlipAction->trigger();
    QTRY_VERIFY(warning.opened);
    QVERIFY2(warning.text.contains(QDir::toNativeSeparators(filePath("slip.pdf"))) &&
                 warning.text.contains(noSpace),
             qPrintable(warning.text));
    QCOMPARE(m_window->statusbar->currentMessage(), QString("工资单导出失败，文件无法写入！"));
    QCOMPARE(contentOf("slip.pdf"), old);
    QCOMPARE(strayFiles(".", {"slip.pdf", "config.txt"}), QStringList());
}

void TestFaults::summaryExportOnAFullDisk_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("CSV") << "exportCsvButton"
                         << "year.csv";
    QTest::newRow("xlsx") << "exportXlsxButton"
                          << "year.xlsx";
}

// The year summary's exports over last year's files: the line under the
// table names the file and the reason, and the old file stays.
void TestFaults::summaryExportOnAFullDisk()
{
    QFETCH(QString, button);
    QFETCH(QString, name);
    placeFile("data/2024-10.gbd", cryption::encryption(monthRecord(october())));
    const QByteArray old("last year's export\n");
    placeFile(name, old);
    m_window = std::make_unique<WindowMain>();
    auto *dialog = new YearSummaryDialog(m_window.get());
    dialog->setYear(2024);
    dialog->addFolder(m_window->dataDirectory);
    dialog->show();
    fillUp();

    answerOverwrite();
    answerFileDialog(filePath(name));
    QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
    const QString message = dialog->findChild<QLabel *>("messageLabel")->text();
    QVERIFY2(message.startsWith("导出失败：" + filePath(name)) && message.contains(noSpace),
             qPrintable(message));
    QCOMPARE(contentOf(name), old);
    QCOMPARE(strayFiles(".", {name, "config.txt"}), QStringList());
}

void TestFaults::settingsOnAFullDisk_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("dialog");

    // Each holds 2024, the year the dialog writes, and 2025 beside it.
    const QByteArray taxIni("[2024]\nstart_month=7\n\n[2025]\nspecial_deductions=2000\n");
    const QByteArray payIni("[2024]\nminimum_wage=2360\n\n[2025]\nsick_pay_percent=70\n");
    QTest::newRow("tax.ini") << "tax.ini" << taxIni << "taxSettingsAction"
                             << QByteArray(TaxSettingsDialog::staticMetaObject.className());
    QTest::newRow("pay.ini") << "pay.ini" << payIni << "paySettingsAction"
                             << QByteArray(PaySettingsDialog::staticMetaObject.className());
}

// A settings file keeps every year it held when the new year cannot be
// written.
void TestFaults::settingsOnAFullDisk()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, old);
    QFETCH(QString, action);
    QFETCH(QByteArray, dialog);
    placeFile("data/" + file, old);
    m_window = std::make_unique<WindowMain>();
    m_window->yearSpinBox->setValue(2024);
    auto *settingsAction = m_window->findChild<QAction *>(action);
    QVERIFY(settingsAction);
    fillUp();

    BoxSeen warning;
    whenModalOpens([&warning, dialog](QWidget *widget) {
        QVERIFY2(widget->inherits(dialog.constData()), widget->metaObject()->className());
        // The warning comes while the settings are given back; whether the
        // dialog stays open after it, the case closes it once it is answered.
        answerBox(&warning, [](QMessageBox *box) {
            box->button(QMessageBox::Ok)->click();
            QTimer::singleShot(0, [] {
                if (auto *still = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    still->reject();
            });
        });
        static_cast<QDialog *>(widget)->accept();
    });
    settingsAction->trigger();
    QTRY_VERIFY(warning.opened);
    QVERIFY2(warning.text.contains(QDir::toNativeSeparators(filePath("data/" + file))) &&
                 warning.text.contains(noSpace),
             qPrintable(warning.text));
    QCOMPARE(contentOf("data/" + file), old);
    QCOMPARE(strayFiles("data", {file}), QStringList());
}

// config.txt names the file the next start reopens; a load that cannot note
// it says so, and the note of the month before stays whole.
void TestFaults::configOnAFullDisk()
{
    placeFile("data/2024-09.gbd", cryption::encryption(monthRecord(october())));
    placeFile("data/2024-10.gbd", cryption::encryption(monthRecord(october())));
    placeFile("config.txt", filePath("data/2024-09.gbd").toLocal8Bit());
    m_window = std::make_unique<WindowMain>();
    QCOMPARE(m_window->dataFileName(), filePath("data/2024-09.gbd"));
    fillUp();

    m_window->loadRecordFile(filePath("data/2024-10.gbd"));
    QCOMPARE(m_window->dataFileName(), filePath("data/2024-10.gbd"));
    const QString message = m_window->statusbar->currentMessage();
    QVERIFY2(message.contains("config.txt") && message.contains(noSpace), qPrintable(message));
    QCOMPARE(contentOf("config.txt"), filePath("data/2024-09.gbd").toLocal8Bit());
    QCOMPARE(strayFiles(".", {"config.txt"}), QStringList());
}

namespace {

// A window that stopped without saving October left its recovery file in
// data/ (with a lock that a sync client brought back empty).
QByteArray leftOverOctober()
{
    const RecoveredWork work{monthRecord(october()), QString(),
                             QDateTime(QDate(2024, 10, 31), QTime(17, 30))};
    return encodeRecordFile(recoveryRecord(work)).value_or(QByteArray());
}

} // namespace

// A start on a full disk still offers the work left over, and keeps its
// file when the window cannot write its own copy.
void TestFaults::leftOverWorkOnAFullDisk()
{
    const QByteArray left = leftOverOctober();
    placeFile("data/.recovery-1.gbd", left);
    placeFile("data/.recovery-1.lock", QByteArray());
    fillUp();

    BoxSeen question;
    QObject answers;
    answerAnyBox(&answers, &question, "恢复");
    m_window = std::make_unique<WindowMain>();
    QVERIFY2(question.opened, "the left-over work is offered");
    QCOMPARE(m_window->monthSpinBox->value(), 10);
    QCOMPARE(hoursCell(*m_window, 5)->value(), 10.0);
    QCOMPARE(contentOf("data/.recovery-1.gbd"), left);
}

// Left-over work whose lock cannot be made (faults.sh fails its creation
// with strace, as a full disk does, SALARY_FAULT_LOCK naming it): the work
// cannot be offered, and a box and the status bar say where it stays.
void TestFaults::leftOverWorkOutOfReach()
{
    if (!qEnvironmentVariableIsSet("SALARY_FAULT_LOCK"))
        QSKIP("SALARY_FAULT_LOCK is not set: faults.sh fails the lock's creation");
    const QByteArray left = leftOverOctober();
    placeFile("data/.recovery-1.gbd", left);

    BoxSeen warning;
    QObject answers;
    answerAnyBox(&answers, &warning, QString(), QMessageBox::Ok);
    m_window = std::make_unique<WindowMain>();
    const QString where = QDir::toNativeSeparators(filePath("data/.recovery-1.gbd"));
    QVERIFY2(warning.opened && warning.text.contains(where) && warning.text.contains(noSpace),
             qPrintable(warning.text));
    const QString message = m_window->statusbar->currentMessage();
    QVERIFY2(message.contains(where), qPrintable(message));
    QCOMPARE(contentOf("data/.recovery-1.gbd"), left);
}

// A start whose config.txt names something no record file can be: the
// window comes up at once, reopens nothing, and the status bar names the
// file. SALARY_FAULT_START is that path; faults.sh runs the case under a
// time limit.
void TestFaults::startWithConfigNaming()
{
    const QString target = qEnvironmentVariable("SALARY_FAULT_START");
    if (target.isEmpty())
        QSKIP("SALARY_FAULT_START names no file for config.txt");
    placeFile("config.txt", target.toLocal8Bit());
    m_window = std::make_unique<WindowMain>();
    QVERIFY(m_window->dataFileName().isEmpty());
    const QString message = m_window->statusbar->currentMessage();
    QVERIFY2(message.contains(QDir::toNativeSeparators(target)), qPrintable(message));
}

// A data folder and a file whose names look like markup and Qt's
// placeholders: every label shows them as they are. SALARY_FAULT_NAME is
// the folder's name.
void TestFaults::namesShowAsTheyAre()
{
    const QString name = qEnvironmentVariable("SALARY_FAULT_NAME");
    if (name.isEmpty())
        QSKIP("SALARY_FAULT_NAME gives no name");
    QVERIFY(m_folder.mkpath(name));
    const QString file = filePath(name + "/a[*]b.gbd");
    QVERIFY(writeRecordFile(file, monthRecord(october())));
    m_window = std::make_unique<WindowMain>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->loadRecordFile(file);
    QCOMPARE(m_window->dataFileName(), file);
    // The title follows once the load's events are handled.
    QTRY_VERIFY2(m_window->windowHandle()->title().startsWith("a[*]b.gbd"),
                 qPrintable(m_window->windowHandle()->title()));

    YearSummaryDialog dialog(m_window.get());
    dialog.setYear(2024);
    dialog.addFolder(filePath(name));
    dialog.show();
    int shown = 0;
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        if (!label->text().contains(name))
            continue;
        ++shown;
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
    }
    QVERIFY2(shown > 0, "no label shows the folder's name as it is");
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
