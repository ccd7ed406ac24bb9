#include "appsetup.h"
#include "leftoverworkdialog.h"
#include "monthfields.h"
#include "nativename.h"
#include "recordcodec.h"
#include "recordfiles.h"
#include "recoveryfile.h"
#include "recoverykeeper.h"
#include "terminationsignals.h"
#include "windowtest.h"
#include "yearsummarydialog.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

// Unsaved work survives a crash: the window keeps it in its recovery file
// within two seconds, removes it once the work is saved or given up, and a
// start offers back what a window no longer running left. config.txt
// follows the current record file at once, and the data folder is the
// user's choice.
class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void writtenOnceAfterTyping();
    void removedOnceSettled_data();
    void removedOnceSettled();
    void offeredWhenItsWindowIsGone_data();
    void offeredWhenItsWindowIsGone();
    void notOfferedWhileItsWindowRuns();
    void discardedGoesToTheTrash();
    void severalLeftOversToldApart_data();
    void severalLeftOversToldApart();
    void damagedIsReportedAndSetAside();
    void configFollowsTheCurrentFile_data();
    void configFollowsTheCurrentFile();
    void dataFolderChosen();
    void unwritableDataFolderRefused();
    void dataFolderOpened();
    void workingFolderNamedInGbk();
    void choicesTheSettingsCannotKeepAreSaid();
    void terminationSignalsReachTheEventLoop_data();
    void terminationSignalsReachTheEventLoop();

private:
    std::unique_ptr<WorkingDirectory> m_cwd;
    std::unique_ptr<WindowMain> m_window;
    // Owns the answers to questions asked while a window is being made.
    std::unique_ptr<QObject> m_answers;
    QString m_october;
};

// Catches the folder the window asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

namespace {

const QString askedToTakeBack =
    QStringLiteral("上次未保存的%1年%2月的数据（%3）可以恢复。是否恢复？");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList recoveryFilesIn(const QString &folder)
{
    return QDir(folder).entryList({".recovery-*.gbd"}, QDir::Files | QDir::Hidden);
}

// The keeper's timer run out at once, as it would two seconds later.
void keepNow(WindowMain &window)
{
    window.recoveryKeeper()->writeNow();
}

// Answers the list of several left-over files once it opens, also while a
// window is being made: `answer` gets the dialog, and `seen` its lines.
void answerLeftOverList(QObject *owner, QStringList *seen,
                        std::function<void(LeftOverWorkDialog *)> answer)
{
    auto *timer = new QTimer(owner);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto *dialog = qobject_cast<LeftOverWorkDialog *>(QApplication::activeModalWidget());
        if (!dialog && waited->elapsed() < 5000)
            return;
        timer->stop();
        if (!dialog)
            return;
        auto *list = dialog->findChild<QListWidget *>("workList");
        for (int row = 0; list && row < list->count(); ++row)
            *seen << list->item(row)->text();
        answer(dialog);
    });
    timer->start(10);
}

// Selects the line `row` of the list and presses `button`.
void pressFor(LeftOverWorkDialog *dialog, int row, const char *button)
{
    dialog->findChild<QListWidget *>("workList")->setCurrentRow(row);
    dialog->findChild<QPushButton *>(button)->click();
}

// Answers the next file dialog by typing `path` into its name field, or
// cancels it when `path` is empty; notes the folder it opened in.
void answerFileDialog(const QString &path, QString *folder = nullptr,
                      std::function<void()> then = nullptr)
{
    whenModalOpens([=](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        QVERIFY(dialog);
        if (folder)
            *folder = dialog->directory().absolutePath();
        if (then)
            then();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        auto *nameEdit = dialog->findChild<QLineEdit *>("fileNameEdit");
        QVERIFY(nameEdit);
        nameEdit->setText(path);
        QTest::keyClick(nameEdit, Qt::Key_Return);
    });
}

MonthRecord octoberRecord()
{
    MonthSample sample;
    sample.year = 2024;
    sample.month = 10;
    sample.hours = {{1, 9.5}};
    return monthRecord(sample);
}

MonthRecord month2024(int month, const QMap<int, double> &hours)
{
    MonthSample sample;
    sample.year = 2024;
    sample.month = month;
    sample.hours = hours;
    return monthRecord(sample);
}

} // namespace

// Every case starts on October 2024 loaded from data/october.gbd (9.5 hours
// on day 1), with 7.5 hours typed on day 3 and not saved.
void TestRecovery::init()
{
    m_cwd = std::make_unique<WorkingDirectory>();
    m_answers = std::make_unique<QObject>();
    QVERIFY(QDir(m_cwd->path()).mkdir("data"));
    m_october = m_cwd->filePath("data/october.gbd");
    QVERIFY(writeRecordFile(m_october, octoberRecord()));
    m_window = std::make_unique<WindowMain>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->loadRecordFile(m_october);
    QCOMPARE(m_window->dataFileName(), m_october);
    hoursCell(*m_window, 3)->setValue(7.5);
    QVERIFY(m_window->holdsUnsavedWork());
}

void TestRecovery::cleanup()
{
    m_window.reset();
    m_answers.reset();
    m_cwd.reset();
}

// Typing only starts the timer; the file is written once when it runs out,
// holding every key typed before.
void TestRecovery::writtenOnceAfterTyping()
{
    QSignalSpy written(m_window->recoveryKeeper(), &RecoveryKeeper::written);
    QDoubleSpinBox *cell = hoursCell(*m_window, 4);
    cell->setFocus();
    QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(cell, "12.5");
    QCOMPARE(written.count(), 0);
    QVERIFY(recoveryFilesIn(m_cwd->filePath("data")).isEmpty());
    QVERIFY(m_window->findChild<QTimer *>("recoveryTimer")->isActive());

    QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, 10000);
    const QString path = m_window->recoveryKeeper()->filePath();
    QCOMPARE(recoveryFilesIn(m_cwd->filePath("data")), QStringList{QFileInfo(path).fileName()});
    const std::optional<RecoveredWork> work = readRecoveryFile(path);
    QVERIFY(work);
    QVERIFY(identicalRecords(work->month, m_window->saveData()));
    QCOMPARE(work->currentRecordFile, m_october);
    QCOMPARE(numberValue(work->month.find(hoursKey)->at(3)), 12.5);
    QVERIFY(!m_window->findChild<QTimer *>("recoveryTimer")->isActive());
}

void TestRecovery::removedOnceSettled_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("saved") << "save";
    QTest::newRow("不保存 at a month change") << "month";
    QTest::newRow("不保存 at the close prompt") << "close";
    QTest::newRow("a load that replaces it") << "load";
}

void TestRecovery::removedOnceSettled()
{
    QFETCH(QString, how);
    keepNow(*m_window);
    const QString path = m_window->recoveryKeeper()->filePath();
    QVERIFY(QFile::exists(path));

    if (how == "save") {
        QVERIFY(m_window->selectSaveDataFileName());
    } else if (how == "month") {
        BoxSeen question;
        answerBox(&question, clicking(QMessageBox::Discard));
        m_window->monthSpinBox->setFocus();
        QTest::keyClick(m_window->monthSpinBox, Qt::Key_Up);
        QVERIFY(question.opened);
        QCOMPARE(m_window->monthSpinBox->value(), 11);
    } else if (how == "close") {
        BoxSeen prompt;
        answerBox(&prompt, clicking(QMessageBox::No));
        QVERIFY(m_window->close());
        QVERIFY(prompt.opened);
    } else {
        const QString november = m_cwd->filePath("data/november.gbd");
        MonthSample sample;
        sample.month = 11;
        QVERIFY(writeRecordFile(november, monthRecord(sample)));
        BoxSeen question;
        answerBox(&question, [=](QMessageBox *box) {
            answerFileDialog(november);
            box->button(QMessageBox::Discard)->click();
        });
        m_window->selectLoadDataFileName();
        QVERIFY(question.opened);
        QCOMPARE(m_window->dataFileName(), november);
    }
    QVERIFY(!QFile::exists(path));
    QVERIFY(recoveryFilesIn(m_cwd->filePath("data")).isEmpty());
}

void TestRecovery::offeredWhenItsWindowIsGone_data()
{
    QTest::addColumn<bool>("staleLock");
    QTest::addColumn<bool>("leaveAndBase"); // the work is a day's leave and an overtime base
    QTest::addColumn<bool>("slip");         // and the employer's slip entered
    QTest::newRow("the window went without closing") << false << false << false;
    QTest::newRow("killed: its lock names a process that is gone") << true << false << false;
    QTest::newRow("a day's leave and an overtime base") << false << true << false;
    QTest::newRow("an employer's slip entered") << false << false << true;
}

// 恢复 shows the month as the unsaved work it was, over its record file;
// the save then writes that file without a dialog.
void TestRecovery::offeredWhenItsWindowIsGone()
{
    QFETCH(bool, staleLock);
    QFETCH(bool, leaveAndBase);
    QFETCH(bool, slip);
    if (leaveAndBase) {
        m_window->tableWidget->setDayLeave(9, {LeaveKind::Personal, 4});
        m_window->overtimeBaseSpinBox->setValue(2600);
    }
    if (slip)
        enterSlipNet(*m_window, "9,200.50");
    keepNow(*m_window);
    const QString left = m_window->recoveryKeeper()->filePath();
    const MonthRecord typed = m_window->saveData();
    const QDateTime written = readRecoveryFile(left)->written;
    m_window.reset();
    if (staleLock) {
        QFile lock(QString(left).replace(".gbd", ".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // A PID beyond the kernel's range is no process.
        lock.write("4194305\nsalary-calc\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }

    BoxSeen question;
    answerAnyBox(m_answers.get(), &question, "恢复");
    m_window = std::make_unique<WindowMain>();
    QVERIFY(question.opened);
    QCOMPARE(question.text,
             askedToTakeBack.arg(2024).arg(10).arg(written.toString("yyyy-MM-dd HH:mm")));
    QCOMPARE(question.title, "工资计算");

    QVERIFY(identicalRecords(m_window->saveData(), typed));
    QCOMPARE(m_window->dataFileName(), m_october);
    QVERIFY(m_window->holdsUnsavedWork());
    if (leaveAndBase) {
        QCOMPARE(m_window->tableWidget->dayLeave(9).kind, LeaveKind::Personal);
        QCOMPARE(m_window->overtimeBaseSpinBox->value(), 2600);
    }
    if (slip) {
        const MonthRecord shown = m_window->saveData();
        QVERIFY(shown.find(paySlipKey));
        QCOMPARE(shown.find(paySlipKey)->at(3), RecordNumber(9200.5));
    }
    QVERIFY(m_window->checkDataChanged());
    // The window keeps the work in a file of its own; the left one is gone.
    const QString own = m_window->recoveryKeeper()->filePath();
    QCOMPARE(recoveryFilesIn(m_cwd->filePath("data")), QStringList{QFileInfo(own).fileName()});
    QVERIFY(identicalRecords(readRecoveryFile(own)->month, typed));

    QVERIFY(m_window->selectSaveDataFileName());
    QVERIFY(identicalRecords(*cryption::decryption(readAll(m_october)), typed));
    QVERIFY(recoveryFilesIn(m_cwd->filePath("data")).isEmpty());
}

// Two windows on one folder: neither is offered the other's work. The
// second opens the month the first holds unsaved work of (config.txt names
// it) with a warning naming that work; another month opens without one.
void TestRecovery::notOfferedWhileItsWindowRuns()
{
    keepNow(*m_window);
    const QString first = m_window->recoveryKeeper()->filePath();
    const std::optional<RecoveredWork> firstWork = readRecoveryFile(first);
    QVERIFY(firstWork);
    BoxSeen warning;
    QTimer *guard = answerAnyBox(m_answers.get(), &warning, QString(), QMessageBox::Ok);
    WindowMain second;
    delete guard;
    QVERIFY(warning.opened);
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QVERIFY2(warning.text.contains(recoveredWorkLine(*firstWork, QDate::currentDate())),
             qPrintable(warning.text));
    QCOMPARE(second.dataFileName(), m_october);
    hoursCell(second, 5)->setValue(3);
    keepNow(second);
    QVERIFY(QFile::exists(first));
    QVERIFY(QFile::exists(second.recoveryKeeper()->filePath()));
    QVERIFY(second.recoveryKeeper()->filePath() != first);
    QCOMPARE(recoveryFilesIn(m_cwd->filePath("data")).size(), 2);

    const QString november = m_cwd->filePath("data/november.gbd");
    MonthSample sample;
    sample.month = 11;
    QVERIFY(writeRecordFile(november, monthRecord(sample)));
    BoxSeen another;
    guard = answerAnyBox(m_answers.get(), &another, QString(), QMessageBox::Ok);
    second.loadRecordFile(november);
    delete guard;
    QCOMPARE(second.dataFileName(), november);
    QVERIFY2(!another.opened, qPrintable(another.text));
}

// 丢弃 keeps the work 30 days in the trash, and the start goes on to the
// recent file.
void TestRecovery::discardedGoesToTheTrash()
{
    keepNow(*m_window);
    const MonthRecord typed = m_window->saveData();
    m_window.reset();

    BoxSeen question;
    answerAnyBox(m_answers.get(), &question, "丢弃");
    m_window = std::make_unique<WindowMain>();
    QVERIFY(question.opened);
    QVERIFY(recoveryFilesIn(m_cwd->filePath("data")).isEmpty());
    const QDir trash(m_cwd->filePath("data/.trash"));
    const QStringList trashed = trash.entryList({"recovery-*.gbd"}, QDir::Files);
    QCOMPARE(trashed.size(), 1);
    QVERIFY(identicalRecords(readRecoveryFile(trash.filePath(trashed.first()))->month, typed));

    QCOMPARE(m_window->dataFileName(), m_october);
    QVERIFY(identicalRecords(m_window->saveData(), octoberRecord()));
    QVERIFY(!m_window->holdsUnsavedWork());
}

// Never half a month: the file is named with the reason and set aside.
void TestRecovery::damagedIsReportedAndSetAside()
{
    m_window.reset();
    const QString damaged = m_cwd->filePath("data/.recovery-1.gbd");
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(cryption::encryption(octoberRecord()).left(50));
    file.close();

    BoxSeen warning;
    answerAnyBox(m_answers.get(), &warning, QString(), QMessageBox::Ok);
    m_window = std::make_unique<WindowMain>();
    QVERIFY(warning.opened);
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QVERIFY2(warning.text.contains(QDir::toNativeSeparators(damaged)), qPrintable(warning.text));
    QVERIFY(warning.text.contains("不是工资记录文件"));
    const QStringList trashed = QDir(m_cwd->filePath("data/.trash")).entryList(QDir::Files);
    QCOMPARE(trashed.size(), 1);
    QVERIFY(warning.text.contains(
        QDir::toNativeSeparators(m_cwd->filePath("data/.trash/" + trashed.first()))));
    QVERIFY(!QFile::exists(damaged));
    // The start went on to the recent file.
    QCOMPARE(m_window->dataFileName(), m_october);
    QVERIFY(identicalRecords(m_window->saveData(), octoberRecord()));
}

void TestRecovery::severalLeftOversToldApart_data()
{
    QTest::addColumn<QStringList>("presses"); // "丢弃 N", "恢复 N" or "以后再说"
    QTest::addColumn<int>("takenBack");       // the index of the work taken back, or -1
    QTest::addColumn<int>("trashed");
    QTest::addColumn<int>("stayed");
    QTest::newRow("恢复 the older one") << QStringList{"恢复 1"} << 1 << 0 << 1;
    QTest::newRow("丢弃 one, 恢复 the other") << QStringList{"丢弃 0", "恢复 0"} << 1 << 1 << 0;
    QTest::newRow("丢弃 both closes the list") << QStringList{"丢弃 1", "丢弃 0"} << -1 << 2 << 0;
    QTest::newRow("以后再说 keeps both") << QStringList{"以后再说"} << -1 << 0 << 2;
}

// Two windows killed: the next start lists both, each by its month, its
// time to the second, its file and its total, and takes back or gives up
// each by itself; the status bar says where the given-up work went.
void TestRecovery::severalLeftOversToldApart()
{
    QFETCH(QStringList, presses);
    QFETCH(int, takenBack);
    QFETCH(int, trashed);
    QFETCH(int, stayed);
    m_window.reset();
    const QString data = m_cwd->filePath("data");
    for (const QString &name : recoveryFilesIn(data))
        QVERIFY(QFile::remove(QDir(data).filePath(name)));

    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    // The newest first, as the list shows them.
    const std::vector<RecoveredWork> works = {
        {month2024(11, {{13, 4.0}}), QString(), now},
        {month2024(10, {{1, 9.5}, {3, 7.5}}), m_october, now.addSecs(-1)},
    };
    QStringList expected;
    for (std::size_t index = 0; index < works.size(); ++index) {
        const QString path = QDir(data).filePath(QStringLiteral(".recovery-%1.gbd").arg(index + 1));
        QVERIFY(writeRecordFile(path, recoveryRecord(works.at(index))));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(now.addSecs(-60 * int(index)), QFileDevice::FileModificationTime));
        expected << recoveredWorkLine(works.at(index), QDate::currentDate());
    }

    QStringList lines;
    answerLeftOverList(m_answers.get(), &lines, [=](LeftOverWorkDialog *dialog) {
        for (const QString &press : presses) {
            if (press == "以后再说") {
                dialog->findChild<QPushButton *>("laterButton")->click();
                continue;
            }
            const int row = press.split(' ').at(1).toInt();
            pressFor(dialog, row, press.startsWith("恢复") ? "takeBackButton" : "discardButton");
        }
    });
    m_window = std::make_unique<WindowMain>();
    QCOMPARE(lines, expected);
    QVERIFY(expected.at(0) != expected.at(1));

    const QStringList inTrash =
        QDir(QDir(data).filePath(".trash")).entryList({"recovery-*.gbd"}, QDir::Files);
    QCOMPARE(inTrash.size(), trashed);
    if (trashed > 0) {
        const QString message = m_window->statusbar->currentMessage();
        QVERIFY2(message.startsWith("未保存的数据已移到 "), qPrintable(message));
        for (const QString &name : inTrash)
            QVERIFY2(
                message.contains(QDir::toNativeSeparators(QDir(data).filePath(".trash/" + name))),
                qPrintable(message));
    }
    // The ones neither taken back nor given up are offered at the next start.
    QCOMPARE(int(findLeftOverWork(data).size()), stayed);
    if (takenBack < 0) {
        QCOMPARE(m_window->dataFileName(), m_october);
        QVERIFY(identicalRecords(m_window->saveData(), octoberRecord()));
        return;
    }
    QVERIFY(identicalRecords(m_window->saveData(), works.at(std::size_t(takenBack)).month));
    QCOMPARE(m_window->dataFileName(), works.at(std::size_t(takenBack)).currentRecordFile);
    QVERIFY(m_window->holdsUnsavedWork());
}

void TestRecovery::configFollowsTheCurrentFile_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("save as") << "save as";
    QTest::newRow("load") << "load";
}

// Written at once, not only at closing, so that a start after a crash
// reopens the file last used.
void TestRecovery::configFollowsTheCurrentFile()
{
    QFETCH(QString, command);
    const QString config = m_cwd->filePath("config.txt");
    QCOMPARE(readAll(config), m_october.toLocal8Bit());
    const QString other = m_cwd->filePath("data/other.gbd");
    if (command == "save as") {
        answerFileDialog(other);
        QVERIFY(m_window->selectSaveAsDataFileName());
    } else {
        MonthSample sample;
        QVERIFY(writeRecordFile(other, monthRecord(sample)));
        answerBox(nullptr, [=](QMessageBox *box) {
            answerFileDialog(other);
            box->button(QMessageBox::Discard)->click();
        });
        m_window->selectLoadDataFileName();
    }
    QCOMPARE(m_window->dataFileName(), other);
    QCOMPARE(readAll(config), other.toLocal8Bit());
}

// The chosen folder is remembered, and the dialogs and the recovery file
// follow it.
void TestRecovery::dataFolderChosen()
{
    QTemporaryDir synced;
    keepNow(*m_window);
    QCOMPARE(recoveryFilesIn(m_cwd->filePath("data")).size(), 1);
    answerFileDialog(synced.path());
    m_window->dataFolderAction->trigger();
    QCOMPARE(m_window->dataDirectory, synced.path());
    QVERIFY(
        m_window->statusbar->currentMessage().contains(QDir::toNativeSeparators(synced.path())));

    // The work moves with the folder at once.
    QCOMPARE(QFileInfo(m_window->recoveryKeeper()->filePath()).absolutePath(), synced.path());
    QCOMPARE(recoveryFilesIn(synced.path()).size(), 1);
    QVERIFY(recoveryFilesIn(m_cwd->filePath("data")).isEmpty());

    QString opened;
    answerFileDialog(QString(), &opened);
    QVERIFY(!m_window->selectSaveAsDataFileName());
    QCOMPARE(opened, synced.path());

    // The year summary reads the new folder, and the calendar takes the
    // arrangements written there.
    QStringList summaryFolders;
    whenModalOpens([&](QWidget *widget) {
        auto *dialog = qobject_cast<YearSummaryDialog *>(widget);
        QVERIFY(dialog);
        summaryFolders = dialog->folders();
        dialog->reject();
    });
    m_window->yearSummaryAction->trigger();
    QCOMPARE(summaryFolders, QStringList{synced.path()});
    QFile arrangements(QDir(synced.path()).filePath("arrangements.txt"));
    QVERIFY(arrangements.open(QIODevice::WriteOnly));
    arrangements.write("2024-10-12 休 在同步文件夹里\n");
    arrangements.close();
    m_window->markHolidaysAction->trigger();
    QCOMPARE(m_window->dayCellToolTip(12), "在同步文件夹里 · 休息日 · 2倍");

    QVERIFY(m_window->selectSaveDataFileName()); // october.gbd, where it is
    m_window.reset();
    WindowMain next;
    QCOMPARE(next.dataDirectory, synced.path());
}

void TestRecovery::unwritableDataFolderRefused()
{
    if (!QFileInfo("/proc").isDir())
        QSKIP("no /proc, the folder nobody can write in");
    const QString before = m_window->dataDirectory;
    BoxSeen warning;
    answerFileDialog("/proc", nullptr, [&] { answerBox(&warning, clicking(QMessageBox::Ok)); });
    m_window->dataFolderAction->trigger();
    QVERIFY(warning.opened);
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QVERIFY(warning.text.contains("/proc"));
    QCOMPARE(m_window->dataDirectory, before);
    QCOMPARE(m_window->statusbar->currentMessage(), "数据文件夹无法使用，仍使用原来的文件夹！");
    m_window.reset();
    WindowMain next;
    QCOMPARE(next.dataDirectory, before);
}

void TestRecovery::dataFolderOpened()
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    m_window->openDataFolderAction->trigger();
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(m_cwd->filePath("data"))});
}

// Started in a folder copied from Windows with its GBK name: the work is
// kept in its data folder, and the desktop is asked to open that folder.
void TestRecovery::workingFolderNamedInGbk()
{
    m_window.reset();
    const QByteArray working = QFile::encodeName(m_cwd->path()) + "/\xb9\xa4\xd7\xca";
    QVERIFY(::mkdir(working.constData(), 0700) == 0);
    QVERIFY(::chdir(working.constData()) == 0);
    m_window = std::make_unique<WindowMain>();
    QCOMPARE(nativePath(m_window->dataDirectory), working + "/data");
    hoursCell(*m_window, 3)->setValue(7.5);
    keepNow(*m_window);
    const QString status = m_window->statusbar->currentMessage();
    QVERIFY2(!status.contains("恢复文件无法写入"), qPrintable(status));
    QVERIFY(::access((working + "/data/.recovery-1.gbd").constData(), F_OK) == 0);

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    m_window->openDataFolderAction->trigger();
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(catcher.urls.size(), 1);
    QCOMPARE(
        QByteArray::fromPercentEncoding(catcher.urls.first().path(QUrl::FullyEncoded).toLatin1()),
        working + "/data");
    m_window.reset();
    QVERIFY(::chdir(QFile::encodeName(m_cwd->path()).constData()) == 0);
}

// The settings' file cannot be written (its folder full, or, here, a folder
// in its place): a choice of the menus is said to be lost at the next start,
// not forgotten without a word.
void TestRecovery::choicesTheSettingsCannotKeepAreSaid()
{
    const QString file = windowSettings().fileName();
    QFile::remove(file);
    QVERIFY(QDir().mkpath(file));
    QTemporaryDir synced;

    BoxSeen warning;
    answerFileDialog(synced.path(), nullptr,
                     [&] { answerBox(&warning, clicking(QMessageBox::Ok)); });
    m_window->dataFolderAction->trigger();
    QCOMPARE(m_window->dataDirectory, synced.path());
    QVERIFY2(warning.opened && warning.text.contains(QDir::toNativeSeparators(file)),
             qPrintable(warning.text));
    QVERIFY(m_window->statusbar->currentMessage().contains("下次启动时不会保留"));

    BoxSeen autoMark;
    answerBox(&autoMark, clicking(QMessageBox::Ok));
    m_window->autoMarkAction->toggle();
    QVERIFY2(autoMark.opened && autoMark.text.contains("自动标记"), qPrintable(autoMark.text));
    QVERIFY(QDir(file).removeRecursively());
}

void TestRecovery::terminationSignalsReachTheEventLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM, a shutdown") << int(SIGTERM);
    QTest::newRow("SIGHUP, a log-out") << int(SIGHUP);
}

// The signal arrives as a Qt signal in the event loop, where the window may
// write its work; without the object it would end this test at once.
// (tests/recovery-e2e.sh sends SIGTERM to the real program.)
void TestRecovery::terminationSignalsReachTheEventLoop()
{
    QFETCH(int, signalNumber);
    TerminationSignals termination;
    QSignalSpy received(&termination, &TerminationSignals::received);
    QCOMPARE(termination.receivedSignal(), 0);
    QVERIFY(::raise(signalNumber) == 0);
    QVERIFY(received.wait(5000));
    QCOMPARE(received.first().first().toInt(), signalNumber);
    QCOMPARE(termination.receivedSignal(), signalNumber);
}

QTEST_MAIN(TestRecovery)
#include "tst_recoverywindow.moc"
