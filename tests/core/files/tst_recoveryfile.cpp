#include "datafolder.h"
#include "monthfields.h"
#include "nativename.h"
#include "recordcodec.h"
#include "recordfiles.h"
#include "recoveryfile.h"
#include "yearsummary.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(MonthRecord)

// The recovery file without a window: what it holds, which files a start
// offers, the trash; and the data folder setting.
class TestRecoveryFile : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void damaged_data();
    void damaged();
    void hiddenFromTheSummary();
    void leftOverOnlyWhenItsWindowIsGone();
    void staleLockOfAProcessThatIsGone();
    void leftOverDespiteALockNoWindowHolds_data();
    void leftOverDespiteALockNoWindowHolds();
    void slotWithLeftOverWorkIsNotTaken();
    void neverWrittenThroughALink();
    void folderNamedInGbk();
    void lastWrittenFirst();
    void workToldApart_data();
    void workToldApart();
    void runningWindowsWorkOnly();
    void trashIsDatedAndKeepsBoth();
    void purge_data();
    void purge();
    void dataFolderDefault();
    void dataFolderChosen();
    void dataFoldersNamedInGbk();
    void dataFolderRefused_data();
    void dataFolderRefused();
    void dataFolderMissingFallsBack();
    void conflictCopiesAreSameMonthFiles();
};

namespace {

const QDateTime writtenAt(QDate(2026, 12, 17), QTime(9, 41, 5));

RecoveredWork octoberWork(const QString &currentFile = QString())
{
    MonthSample sample;
    sample.year = 2024;
    sample.month = 10;
    sample.hours = {{1, 8.0}, {3, 2.5}, {31, 24.0}};
    sample.kinds = {{1, 3}, {2, 3}, {3, 3}};
    return {monthRecord(sample), currentFile, writtenAt};
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The PID of a process that has just ended.
qint64 goneProcessId()
{
    QProcess process;
    process.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    process.waitForStarted();
    const qint64 pid = process.processId();
    process.kill();
    process.waitForFinished();
    return pid;
}

} // namespace

void TestRecoveryFile::roundTrip_data()
{
    QTest::addColumn<QString>("currentFile");
    QTest::newRow("no current record file") << QString();
    QTest::newRow("a plain path") << "/home/li/data/2024-10.gbd";
    QTest::newRow("Chinese characters and a quote")
        << QStringLiteral("/home/李/工资 'new'/十月.gbd");
    QTest::newRow("a character beyond 16 bits") << QStringLiteral("/tmp/\U0001F4B0.gbd");
}

// A recovery file is a record file that the window and salary-record read,
// and gives back the month, the current record file and the time exactly.
void TestRecoveryFile::roundTrip()
{
    QFETCH(QString, currentFile);
    QTemporaryDir folder;
    RecoveryFile file(folder.path());
    const RecoveredWork work = octoberWork(currentFile);
    QVERIFY(file.write(work));
    QVERIFY(QFileInfo(file.filePath()).fileName().startsWith('.'));
    QCOMPARE(QFileInfo(file.filePath()).absolutePath(), QDir(folder.path()).absolutePath());

    const std::optional<MonthRecord> decoded = decodeRecordFile(readAll(file.filePath()));
    QVERIFY(decoded);
    QVERIFY(holdsMonth(*decoded));
    const std::optional<RecoveredWork> read = readRecoveryFile(file.filePath());
    QVERIFY(read);
    QVERIFY(identicalRecords(read->month, work.month));
    QCOMPARE(read->currentRecordFile, currentFile);
    QCOMPARE(read->written, writtenAt);

    file.remove();
    QVERIFY(!QFile::exists(file.filePath()));
}

void TestRecoveryFile::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const auto file = [](MonthRecord record) { return cryption::encryption(record); };
    const MonthRecord whole = recoveryRecord(octoberWork("/a.gbd"));
    const auto without = [&](const QString &key) {
        MonthRecord record;
        for (const auto &[name, values] : whole.entries()) {
            if (name != key)
                record.insert(name, values);
        }
        return record;
    };
    const auto with = [&](const QString &key, const NumberList &values) {
        MonthRecord record = whole;
        record.insert(key, values);
        return record;
    };

    QTest::newRow("not a record file") << QByteArray("hello") << "不是工资记录文件";
    QTest::newRow("cut short") << file(whole).left(40) << "不是工资记录文件";
    QTest::newRow("no hours") << file(without(hoursKey)) << "没有完整的月份数据";
    QTest::newRow("a record file of a month, not a recovery file")
        << file(octoberWork().month) << "没有写入时间";
    QTest::newRow("no such day") << file(with(recoveryTimeKey, {qint64(2026), qint64(2), qint64(30),
                                                                qint64(9), qint64(0), qint64(0)}))
                                 << "没有写入时间";
    QTest::newRow("time as decimals")
        << file(with(recoveryTimeKey, {2026.0, 12.0, 17.0, 9.0, 41.0, 5.0})) << "没有写入时间";
    QTest::newRow("no current record file key")
        << file(without(recoveryFileKey)) << "没有当前记录文件的路径";
    QTest::newRow("a lone surrogate in the path")
        << file(with(recoveryFileKey, {qint64(47), qint64(0xD800)})) << "没有当前记录文件的路径";
    QTest::newRow("a code point beyond Unicode")
        << file(with(recoveryFileKey, {qint64(0x110000)})) << "没有当前记录文件的路径";
}

// A damaged file is refused whole, with the reason: never half a month.
void TestRecoveryFile::damaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString path = folder.filePath(".recovery-1.gbd");
    QVERIFY(writeBytes(path, bytes));
    QString why;
    QVERIFY(!readRecoveryFile(path, &why));
    QCOMPARE(why, reason);
}

// The year summary and salary-record summary list a folder's *.gbd files:
// the recovery file and the trash must not be among them.
void TestRecoveryFile::hiddenFromTheSummary()
{
    QTemporaryDir folder;
    QVERIFY(writeRecordFile(folder.filePath("2024-10.gbd"), octoberWork().month));
    RecoveryFile file(folder.path());
    QVERIFY(file.write(octoberWork()));
    QVERIFY(!moveToTrash(file.filePath(), folder.path(), writtenAt).isEmpty());
    QVERIFY(file.write(octoberWork()));
    QCOMPARE(recordFilesIn({folder.path()}), QStringList{folder.filePath("2024-10.gbd")});
}

// The file of a running window is never offered; once the window is gone
// without removing it, it is.
void TestRecoveryFile::leftOverOnlyWhenItsWindowIsGone()
{
    QTemporaryDir folder;
    QString path;
    {
        RecoveryFile running(folder.path());
        QVERIFY(running.write(octoberWork()));
        path = running.filePath();
        QVERIFY(findLeftOverWork(folder.path()).empty());
    }
    std::vector<LeftOverWork> found = findLeftOverWork(folder.path());
    QCOMPARE(found.size(), std::size_t(1));
    QCOMPARE(found.front().filePath(), path);
    // Held while it is being offered: a second start meanwhile does not see it.
    QVERIFY(findLeftOverWork(folder.path()).empty());
    QVERIFY(found.front().read());
    QVERIFY(found.front().remove());
    found.clear();
    QVERIFY(findLeftOverWork(folder.path()).empty());
}

// After a crash the lock file stays, naming a process that is gone.
void TestRecoveryFile::staleLockOfAProcessThatIsGone()
{
    QTemporaryDir folder;
    QVERIFY(writeRecordFile(folder.filePath(".recovery-1.gbd"), recoveryRecord(octoberWork())));
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const QByteArray lock = QByteArray::number(goneProcessId()) + QByteArray("\nsalary-calc\n") +
                            QByteArray(host) + QByteArray("\n");
    QVERIFY(writeBytes(folder.filePath(".recovery-1.lock"), lock));
    const std::vector<LeftOverWork> found = findLeftOverWork(folder.path());
    QCOMPARE(found.size(), std::size_t(1));
    QCOMPARE(found.front().filePath(), folder.filePath(".recovery-1.gbd"));
}

// A lock file is a running window's only while that window holds it: a sync
// client or a restored backup brings back lock files that nobody holds, and
// the work beside them must still be offered.
void TestRecoveryFile::leftOverDespiteALockNoWindowHolds_data()
{
    QTest::addColumn<QByteArray>("lock");
    QTest::addColumn<bool>("asLink");
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("empty") << QByteArray() << false << false;
    QTest::newRow("garbage") << QByteArray("\x01\xff garbage\n\n\n") << false << false;
    QTest::newRow("a live process of another machine")
        << QByteArray("1\nsalary-calc\nsomewhere-else\n") << false << false;
    QTest::newRow("unreadable") << QByteArray("1\nsalary-calc\n\n") << false << true;
    QTest::newRow("a link leading out of the folder") << QByteArray() << true << false;
}

void TestRecoveryFile::leftOverDespiteALockNoWindowHolds()
{
    QFETCH(QByteArray, lock);
    QFETCH(bool, asLink);
    QFETCH(bool, unreadable);
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString lockPath = folder.filePath(".recovery-1.lock");
    QVERIFY(writeRecordFile(folder.filePath(".recovery-1.gbd"), recoveryRecord(octoberWork())));
    if (asLink) {
        QVERIFY(writeBytes(elsewhere.filePath("theirs"), "kept"));
        QVERIFY(QFile::link(elsewhere.filePath("theirs"), lockPath));
    } else {
        QVERIFY(writeBytes(lockPath, lock));
    }
    if (unreadable)
        QVERIFY(QFile::setPermissions(lockPath, QFileDevice::Permissions()));

    QVERIFY(runningWindowsWork(folder.path(), QString()).empty());
    const std::vector<LeftOverWork> found = findLeftOverWork(folder.path());
    QCOMPARE(found.size(), std::size_t(1));
    QCOMPARE(found.front().read()->currentRecordFile, QString());
    if (asLink)
        QCOMPARE(readAll(elsewhere.filePath("theirs")), QByteArray("kept"));
}

// Two windows keep two files; a new window never writes over work left by
// another.
void TestRecoveryFile::slotWithLeftOverWorkIsNotTaken()
{
    QTemporaryDir folder;
    QString left;
    {
        RecoveryFile crashed(folder.path());
        QVERIFY(crashed.write(octoberWork("/left.gbd")));
        left = crashed.filePath();
    }
    RecoveryFile first(folder.path());
    RecoveryFile second(folder.path());
    QVERIFY(first.write(octoberWork("/first.gbd")));
    QVERIFY(second.write(octoberWork("/second.gbd")));
    const QStringList paths = {left, first.filePath(), second.filePath()};
    QCOMPARE(QSet<QString>(paths.begin(), paths.end()).size(), 3);
    QCOMPARE(readRecoveryFile(left)->currentRecordFile, "/left.gbd");
    QCOMPARE(readRecoveryFile(first.filePath())->currentRecordFile, "/first.gbd");
    QCOMPARE(readRecoveryFile(second.filePath())->currentRecordFile, "/second.gbd");
}

// A link named as a slot's recovery file, leading out of the data folder:
// the work must stay in the folder, where the next start looks for it.
void TestRecoveryFile::neverWrittenThroughALink()
{
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("outside.gbd");
    QVERIFY(QFile::link(outside, folder.filePath(".recovery-1.gbd")));
    {
        RecoveryFile running(folder.path());
        QVERIFY(running.write(octoberWork()));
        QCOMPARE(QFileInfo(running.filePath()).dir().absolutePath(),
                 QDir(folder.path()).absolutePath());
        QVERIFY(!QFileInfo(running.filePath()).isSymLink());
    }
    QVERIFY(!QFileInfo::exists(outside));
    QCOMPARE(findLeftOverWork(folder.path()).size(), std::size_t(1));
}

// A data folder copied from Windows with its GBK name: the work is kept and
// offered as in any other.
void TestRecoveryFile::folderNamedInGbk()
{
    QTemporaryDir parent;
    const QByteArray native = QFile::encodeName(parent.path()) + "/\xb9\xa4\xd7\xca";
    QVERIFY(::mkdir(native.constData(), 0700) == 0);
    const QString folder = pathFromNative(native);
    {
        RecoveryFile running(folder);
        QString reason;
        QVERIFY2(running.write(octoberWork("/a.gbd"), &reason), qPrintable(reason));
        QVERIFY(findLeftOverWork(folder).empty());
        QCOMPARE(int(runningWindowsWork(folder, QString()).size()), 1);
    }
    const std::vector<LeftOverWork> found = findLeftOverWork(folder);
    QCOMPARE(found.size(), std::size_t(1));
    QCOMPARE(found.front().read()->currentRecordFile, QStringLiteral("/a.gbd"));
}

void TestRecoveryFile::lastWrittenFirst()
{
    QTemporaryDir folder;
    const QDateTime now = QDateTime::currentDateTime();
    for (int slot : {1, 2, 3}) {
        const QString path = folder.filePath(QStringLiteral(".recovery-%1.gbd").arg(slot));
        QVERIFY(writeRecordFile(path, recoveryRecord(octoberWork())));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Slot 2 the latest, then 1, then 3.
        const int minutesAgo = slot == 2 ? 1 : slot == 1 ? 5 : 9;
        QVERIFY(file.setFileTime(now.addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime));
    }
    QStringList order;
    for (const LeftOverWork &work : findLeftOverWork(folder.path()))
        order << QFileInfo(work.filePath()).fileName();
    QCOMPARE(order, QStringList({".recovery-2.gbd", ".recovery-1.gbd", ".recovery-3.gbd"}));
}

void TestRecoveryFile::workToldApart_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<double>("hours");
    QTest::addColumn<QString>("currentFile");
    QTest::addColumn<QDateTime>("written");
    QTest::addColumn<QString>("line");
    const QDate today(2026, 12, 17);
    QTest::newRow("written today, with its file")
        << 11 << 8.0 << "/home/li/data/2024-11.gbd" << QDateTime(today, QTime(13, 5, 26))
        << QStringLiteral("2024年11月，13:05:26，2024-11.gbd，合计 4391.86");
    QTest::newRow("no hours, no file yet")
        << 10 << 0.0 << QString() << QDateTime(today, QTime(0, 0, 1))
        << QStringLiteral("2024年10月，00:00:01，（未保存），合计 4081.86");
    QTest::newRow("written another day names the day")
        << 11 << 8.0 << "2024-11.gbd" << QDateTime(today.addDays(-1), QTime(23, 59, 59))
        << QStringLiteral("2024年11月，2026-12-16 23:59:59，2024-11.gbd，合计 4391.86");
}

// Two left-over files of one month, written the same minute, are still told
// apart: the second, the file and the total differ.
void TestRecoveryFile::workToldApart()
{
    QFETCH(int, month);
    QFETCH(double, hours);
    QFETCH(QString, currentFile);
    QFETCH(QDateTime, written);
    QFETCH(QString, line);
    MonthSample sample;
    sample.year = 2024;
    sample.month = month;
    // 4 November and 1 October 2024 are working days: 8 h pay 310 at 38.79.
    sample.hours = {{month == 11 ? 4 : 1, hours}};
    const RecoveredWork work{monthRecord(sample), currentFile, written};
    QCOMPARE(recoveredWorkLine(work, QDate(2026, 12, 17)), line);
}

// A running window's work is found, never the asking window's own, nor work
// whose window is gone.
void TestRecoveryFile::runningWindowsWorkOnly()
{
    QTemporaryDir folder;
    {
        RecoveryFile gone(folder.path());
        QVERIFY(gone.write(octoberWork("/gone.gbd")));
    }
    RecoveryFile own(folder.path());
    QVERIFY(own.write(octoberWork("/own.gbd")));
    QVERIFY(runningWindowsWork(folder.path(), own.filePath()).empty());
    RecoveryFile other(folder.path());
    QVERIFY(other.write(octoberWork("/other.gbd")));
    const std::vector<RecoveredWork> found = runningWindowsWork(folder.path(), own.filePath());
    QCOMPARE(found.size(), std::size_t(1));
    QCOMPARE(found.front().currentRecordFile, "/other.gbd");
    // Looking took no lock: the left-over work is still offered.
    QCOMPARE(findLeftOverWork(folder.path()).size(), std::size_t(1));
}

void TestRecoveryFile::trashIsDatedAndKeepsBoth()
{
    QTemporaryDir folder;
    QStringList trashed;
    for (int copy = 0; copy < 2; ++copy) {
        const QString path = folder.filePath(".recovery-1.gbd");
        QVERIFY(writeRecordFile(path, recoveryRecord(octoberWork())));
        trashed << moveToTrash(path, folder.path(), writtenAt);
        QVERIFY(!QFile::exists(path));
    }
    QCOMPARE(trashed, QStringList({folder.filePath(".trash/recovery-2026-12-17-094105.gbd"),
                                   folder.filePath(".trash/recovery-2026-12-17-094105-2.gbd")}));
    for (const QString &path : trashed)
        QVERIFY(readRecoveryFile(path));
}

void TestRecoveryFile::purge_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("kept");
    // Purged on 2026-12-17.
    QTest::newRow("given up today") << "recovery-2026-12-17-094105.gbd" << true;
    QTest::newRow("30 days ago") << "recovery-2026-11-17-235959.gbd" << true;
    QTest::newRow("31 days ago") << "recovery-2026-11-16-000000.gbd" << false;
    QTest::newRow("a second copy, a year ago") << "recovery-2025-12-17-094105-2.gbd" << false;
    QTest::newRow("a file of the user's") << "2024-10.gbd" << true;
    QTest::newRow("a name like ours, but no date") << "recovery-notes.gbd" << true;
}

void TestRecoveryFile::purge()
{
    QFETCH(QString, name);
    QFETCH(bool, kept);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(trashFolderName));
    const QString path = folder.filePath(trashFolderName + u'/' + name);
    QVERIFY(writeBytes(path, "x"));
    purgeTrash(folder.path(), writtenAt);
    QCOMPARE(QFile::exists(path), kept);
}

void TestRecoveryFile::dataFolderDefault()
{
    QTemporaryDir settingsFolder;
    QSettings settings(settingsFolder.filePath("s.ini"), QSettings::IniFormat);
    const DataFolder folder(settings);
    QCOMPARE(folder.path(), QDir::current().filePath("data"));
    QVERIFY(folder.missingChoice().isEmpty());
}

void TestRecoveryFile::dataFolderChosen()
{
    QTemporaryDir settingsFolder;
    QTemporaryDir synced;
    QSettings settings(settingsFolder.filePath("s.ini"), QSettings::IniFormat);
    DataFolder folder(settings);
    QString reason;
    QVERIFY2(folder.choose(synced.path(), settings, &reason), qPrintable(reason));
    QCOMPARE(folder.path(), synced.path());
    QCOMPARE(DataFolder(settings).path(), synced.path());
    // The probe leaves nothing behind.
    QCOMPARE(QDir(synced.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// A working folder and a chosen folder copied from Windows with GBK names:
// the data folder is the one the system holds, remembered as it is.
void TestRecoveryFile::dataFoldersNamedInGbk()
{
    QTemporaryDir parent;
    const QByteArray working = QFile::encodeName(parent.path()) + "/\xb9\xa4";
    const QByteArray chosen = QFile::encodeName(parent.path()) + "/\xd7\xca";
    QVERIFY(::mkdir(working.constData(), 0700) == 0 && ::mkdir(chosen.constData(), 0700) == 0);
    const QString previous = QDir::currentPath();
    QVERIFY(::chdir(working.constData()) == 0);
    QSettings settings(parent.filePath("s.ini"), QSettings::IniFormat);
    const QString defaultPath = DataFolder(settings).path();
    QVERIFY(::chdir(QFile::encodeName(previous).constData()) == 0);
    QCOMPARE(nativePath(defaultPath), working + "/data");

    DataFolder folder(settings);
    QString reason;
    QVERIFY2(folder.choose(pathFromNative(chosen), settings, &reason), qPrintable(reason));
    settings.sync();
    QSettings again(parent.filePath("s.ini"), QSettings::IniFormat);
    QCOMPARE(nativePath(DataFolder(again).path()), chosen);
}

void TestRecoveryFile::dataFolderRefused_data()
{
    QTest::addColumn<QString>("folder"); // relative to a scratch folder, or absolute
    QTest::addColumn<QString>("reason"); // the start of the reason
    QTest::newRow("a plain file") << "plain"
                                  << "不是文件夹";
    QTest::newRow("a folder that is not there") << "gone"
                                                << "文件夹不存在";
    // Nobody, root included, makes a file there.
    if (QFileInfo(QStringLiteral("/proc")).isDir())
        QTest::newRow("a folder nothing can be written in") << "/proc"
                                                            << "";
    if (geteuid() != 0)
        QTest::newRow("a read-only folder") << "readonly"
                                            << "";
}

// The old folder stays, in use and in the settings.
void TestRecoveryFile::dataFolderRefused()
{
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    QTemporaryDir scratch;
    QTemporaryDir settingsFolder;
    QTemporaryDir old;
    QVERIFY(writeBytes(scratch.filePath("plain"), "x"));
    QVERIFY(QDir(scratch.path()).mkdir("readonly"));
    QFile::setPermissions(scratch.filePath("readonly"), QFile::ReadOwner | QFile::ExeOwner);
    QSettings settings(settingsFolder.filePath("s.ini"), QSettings::IniFormat);
    DataFolder dataFolder(settings);
    QVERIFY(dataFolder.choose(old.path(), settings));

    QString why;
    QVERIFY(!dataFolder.choose(QDir(scratch.path()).filePath(folder), settings, &why));
    QVERIFY2(!why.isEmpty() && why.startsWith(reason), qPrintable(why));
    QCOMPARE(dataFolder.path(), old.path());
    QCOMPARE(DataFolder(settings).path(), old.path());
    QFile::setPermissions(scratch.filePath("readonly"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// An unplugged disk or a removed sync folder: the window still starts, on
// data/, and the choice is kept for when the folder is back.
void TestRecoveryFile::dataFolderMissingFallsBack()
{
    QTemporaryDir settingsFolder;
    QSettings settings(settingsFolder.filePath("s.ini"), QSettings::IniFormat);
    QString chosen;
    {
        QTemporaryDir synced;
        chosen = synced.path();
        DataFolder folder(settings);
        QVERIFY(folder.choose(chosen, settings));
    }
    const DataFolder folder(settings);
    QCOMPARE(folder.path(), DataFolder::defaultPath());
    QCOMPARE(folder.missingChoice(), chosen);
    QCOMPARE(settings.value(DataFolder::settingsKey).toString(), chosen);
    QVERIFY(QDir().mkpath(chosen));
    QCOMPARE(DataFolder(settings).path(), chosen);
    QDir(chosen).removeRecursively();
}

// A sync client that finds a month changed on two machines keeps both files;
// the year summary shows them as two files of one month and counts neither,
// while the recovery file and the trash beside them stay out.
void TestRecoveryFile::conflictCopiesAreSameMonthFiles()
{
    QTemporaryDir folder;
    const QStringList names = {"2024-10.gbd", "2024-10.sync-conflict-20261217-094100-ABCDEFG.gbd",
                               "2024-10 (conflicted copy 2026-12-17).gbd"};
    for (const QString &name : names)
        QVERIFY(writeRecordFile(folder.filePath(name), octoberWork().month));
    RecoveryFile recovery(folder.path());
    QVERIFY(recovery.write(octoberWork()));
    QVERIFY(!moveToTrash(recovery.filePath(), folder.path(), writtenAt).isEmpty());
    QVERIFY(recovery.write(octoberWork()));

    const QStringList files = recordFilesIn({folder.path()});
    QCOMPARE(files.size(), names.size());
    const YearSummary summary(*priceRecordFiles(files), 2024);
    QCOMPARE(summary.rows().size(), names.size());
    for (const SummaryRow &row : summary.rows()) {
        QVERIFY(row.sharesMonth);
        QVERIFY(!row.counted);
    }
    QCOMPARE(summary.totals().countedRows, 0);
}

QTEST_GUILESS_MAIN(TestRecoveryFile)
#include "tst_recoveryfile.moc"
