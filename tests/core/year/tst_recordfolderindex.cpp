#include "atomicwrite.h"
#include "countedfiles.h"
#include "recordcodec.h"
#include "recordfilepricing.h"
#include "recordfiles.h"
#include "recordfolderindex.h"
#include "recordfolderwatcher.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

// Which record files of a folder hold which month, without reading a file
// that did not change, and the watch that tells when the folder changed.
// Guards against a month shown from the wrong file, a folder read whole at
// every change of month, and a change from outside never noticed.
class TestRecordFolderIndex : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void monthFile_data();
    void monthFile();
    void unchangedFilesAreNotReadAgain();
    void replacedFileIsReadAgain();
    void removedFileIsForgotten();
    void yearSummaryIsTheFolders();
    void renewReadsTheOneFile_data();
    void renewReadsTheOneFile();
    void watcherTellsOfChanges_data();
    void watcherTellsOfChanges();
    void watcherIsArmedAgainAfterAReplace();
    void watcherFindsTheFolderMadeAgain();

private:
    QString path(const QString &name) const { return m_folder->filePath(name); }
    void writeMonth(const QString &name, int month, int baseSalary = 4500);

    std::unique_ptr<QTemporaryDir> m_folder;
};

namespace {

// Sets the file's modification time, so that a rewrite within the same
// millisecond still looks changed, as it does on a real disk a moment later.
void touch(const QString &path, const QDateTime &when)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

void TestRecordFolderIndex::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestRecordFolderIndex::cleanup()
{
    m_folder.reset();
}

void TestRecordFolderIndex::writeMonth(const QString &name, int month, int baseSalary)
{
    MonthSample sample;
    sample.month = month;
    sample.baseSalary = baseSalary;
    QVERIFY(writeRecordFile(path(name), monthRecord(sample)));
}

using MonthFiles = QMap<QString, int>; // file name -> month of 2024

void TestRecordFolderIndex::monthFile_data()
{
    QTest::addColumn<MonthFiles>("files");
    QTest::addColumn<QByteArray>("counted");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("candidates");

    QTest::newRow("one file of the month")
        << MonthFiles{{"nov.gbd", 11}, {"oct.gbd", 10}} << QByteArray() << QString() << "nov.gbd"
        << QStringList();
    QTest::newRow("the current file holds the month")
        << MonthFiles{{"2024-11.gbd", 11}, {"mine.gbd", 11}} << QByteArray("2024-11\t2024-11.gbd\n")
        << "mine.gbd"
        << "mine.gbd" << QStringList();
    QTest::newRow("the current file holds another month")
        << MonthFiles{{"nov.gbd", 11}, {"oct.gbd", 10}} << QByteArray() << "oct.gbd"
        << "nov.gbd" << QStringList();
    QTest::newRow("two files, one counted")
        << MonthFiles{{"a.gbd", 11}, {"b.gbd", 11}} << QByteArray("2024-11\tb.gbd\n") << QString()
        << "b.gbd" << QStringList();
    QTest::newRow("counted choice of another month")
        << MonthFiles{{"a.gbd", 11}, {"b.gbd", 11}} << QByteArray("2024-10\tb.gbd\n") << QString()
        << QString() << QStringList{"a.gbd", "b.gbd"};
    QTest::newRow("two files, one named for the month")
        << MonthFiles{{"2024-11.gbd", 11}, {"copy.gbd", 11}} << QByteArray() << QString()
        << "2024-11.gbd" << QStringList();
    QTest::newRow("two files and no rule")
        << MonthFiles{{"a.gbd", 11}, {"b.gbd", 11}} << QByteArray() << QString() << QString()
        << QStringList{"a.gbd", "b.gbd"};
    QTest::newRow("no file of the month")
        << MonthFiles{{"oct.gbd", 10}} << QByteArray() << QString() << QString() << QStringList();
    QTest::newRow("a file named for the month holding another")
        << MonthFiles{{"2024-11.gbd", 10}} << QByteArray() << QString() << QString()
        << QStringList();
    QTest::newRow("a file that is no record beside the month's")
        << MonthFiles{{"junk.gbd", 0}, {"nov.gbd", 11}} << QByteArray() << QString() << "nov.gbd"
        << QStringList();
}

void TestRecordFolderIndex::monthFile()
{
    QFETCH(MonthFiles, files);
    QFETCH(QByteArray, counted);
    QFETCH(QString, current);
    QFETCH(QString, expected);
    QFETCH(QStringList, candidates);

    for (auto file = files.begin(); file != files.end(); ++file) {
        if (file.value() == 0)
            QVERIFY(writeFileAtomically(path(file.key()), "no record"));
        else
            writeMonth(file.key(), file.value());
    }
    if (!counted.isEmpty())
        QVERIFY(writeFileAtomically(path(countedFilesName()), counted));

    RecordFolderIndex index(m_folder->path());
    index.update();
    const RecordFolderIndex::MonthFile found =
        index.monthFile(2024, 11, current.isEmpty() ? QString() : path(current));
    QCOMPARE(found.path, expected.isEmpty() ? QString() : path(expected));
    QStringList expectedCandidates;
    for (const QString &name : candidates)
        expectedCandidates << path(name);
    QCOMPARE(found.candidates, expectedCandidates);
}

void TestRecordFolderIndex::unchangedFilesAreNotReadAgain()
{
    writeMonth("a.gbd", 1);
    writeMonth("b.gbd", 2);
    writeMonth("c.gbd", 3);
    RecordFolderIndex index(m_folder->path());
    QVERIFY(index.update());
    QCOMPARE(index.reads(), 3);

    QVERIFY(!index.update());
    QCOMPARE(index.filesOf(2024, 2), QStringList{path("b.gbd")});
    QCOMPARE(index.monthFile(2024, 3, QString()).path, path("c.gbd"));
    QVERIFY(index.price({path("a.gbd"), path("b.gbd")}).has_value());
    index.yearSummary(2024);
    QCOMPARE(index.reads(), 3);

    // Another base salary, written a second later.
    MonthSample sample;
    sample.month = 2;
    sample.baseSalary = 45000;
    const QDateTime before = QFileInfo(path("b.gbd")).lastModified();
    QVERIFY(writeRecordFile(path("b.gbd"), monthRecord(sample)));
    touch(path("b.gbd"), before.addSecs(1));
    QVERIFY(index.update());
    QCOMPARE(index.reads(), 4);
    QVERIFY(!index.update());
    QCOMPARE(index.reads(), 4);
}

// A save replaces the file by a rename; another month of the same size is
// still another file.
void TestRecordFolderIndex::replacedFileIsReadAgain()
{
    writeMonth("a.gbd", 1);
    const QDateTime first = QFileInfo(path("a.gbd")).lastModified();
    RecordFolderIndex index(m_folder->path());
    index.update();
    QCOMPARE(index.filesOf(2024, 1), QStringList{path("a.gbd")});

    MonthSample sample;
    sample.month = 3; // as long a text as January's
    QVERIFY(writeFileAtomically(path("a.gbd"), cryption::encryption(monthRecord(sample))));
    touch(path("a.gbd"), first.addSecs(1));
    QVERIFY(index.update());
    QCOMPARE(index.filesOf(2024, 1), QStringList());
    QCOMPARE(index.filesOf(2024, 3), QStringList{path("a.gbd")});
}

void TestRecordFolderIndex::removedFileIsForgotten()
{
    writeMonth("a.gbd", 1);
    writeMonth("b.gbd", 1);
    RecordFolderIndex index(m_folder->path());
    index.update();
    QCOMPARE(index.monthFile(2024, 1, QString()).candidates.size(), 2);
    QVERIFY(QFile::remove(path("b.gbd")));
    QVERIFY(index.update());
    QCOMPARE(index.monthFile(2024, 1, QString()).path, path("a.gbd"));
    QCOMPARE(index.files(), QStringList{path("a.gbd")});
}

// The tax line and the year summary take the folder's year from here: it
// must be the summary salary-record gives of the folder.
void TestRecordFolderIndex::yearSummaryIsTheFolders()
{
    writeMonth("jan.gbd", 1, 5000);
    writeMonth("a.gbd", 3, 6000);
    writeMonth("b.gbd", 3, 7000);
    QVERIFY(writeFileAtomically(path(countedFilesName()), "2024-03\tb.gbd\n"));
    RecordFolderIndex index(m_folder->path());
    index.update();
    const YearSummary expected = countedYearSummary({m_folder->path()}, 2024);
    const YearSummary summary = index.yearSummary(2024);
    QCOMPARE(summary.rows().size(), expected.rows().size());
    for (int row = 0; row < summary.rows().size(); ++row) {
        QCOMPARE(summary.rows().at(row).path, expected.rows().at(row).path);
        QCOMPARE(summary.rows().at(row).counted, expected.rows().at(row).counted);
        QCOMPARE(summary.rows().at(row).pay.total, expected.rows().at(row).pay.total);
    }
    QCOMPARE(summary.totals().total, expected.totals().total);
}

void TestRecordFolderIndex::renewReadsTheOneFile_data()
{
    QTest::addColumn<QString>("change"); // what happens to `name` after the first listing
    QTest::addColumn<QString>("name");   // in the folder
    QTest::addColumn<bool>("listed");    // whether the folder's files then hold it
    QTest::addColumn<int>("aprilRows");  // April rows of the year's summary

    QTest::newRow("a listed file rewritten") << "rewrite"
                                             << "b.gbd" << true << 1;
    QTest::newRow("a new file of the folder") << "write"
                                              << "new.gbd" << true << 2;
    QTest::newRow("a new file with a capital suffix") << "write"
                                                      << "NEW.GBD" << true << 2;
    QTest::newRow("a listed file removed") << "remove"
                                           << "b.gbd" << false << 0;
    QTest::newRow("a file of a subfolder") << "write"
                                           << "sub/inner.gbd" << false << 1;
    QTest::newRow("a hidden file") << "write"
                                   << ".hidden.gbd" << false << 1;
    QTest::newRow("a file of another suffix") << "write"
                                              << "notes.txt" << false << 1;
}

// A save tells the index the one file it wrote: that file is read again,
// however alike its size and time, and the folder is not listed.
void TestRecordFolderIndex::renewReadsTheOneFile()
{
    QFETCH(QString, change);
    QFETCH(QString, name);
    QFETCH(bool, listed);
    QFETCH(int, aprilRows);

    writeMonth("a.gbd", 3);
    writeMonth("b.gbd", 4);
    RecordFolderIndex index(m_folder->path());
    index.update();
    const QStringList before = index.files();
    QCOMPARE(index.reads(), 2);

    const QString file = path(name);
    QVERIFY(QDir(m_folder->path()).mkpath(QFileInfo(file).path()));
    if (change == "remove") {
        QVERIFY(QFile::remove(file));
    } else {
        // The same month, another base salary, the same length of file.
        MonthSample sample;
        sample.month = 4;
        sample.baseSalary = 4600;
        QVERIFY(writeRecordFile(file, monthRecord(sample)));
    }
    // Named as a save dialog names it, not as the listing does.
    index.renew(QFileInfo(file).absoluteFilePath());

    QCOMPARE(index.reads(), change == "remove" ? 2 : 3);
    QStringList expected = before;
    if (listed && !before.contains(file)) {
        expected << file;
        std::sort(expected.begin(), expected.end());
    } else if (!listed) {
        expected.removeAll(file);
    }
    QCOMPARE(index.files(), expected);
    const YearSummary summary = index.yearSummary(2024);
    QCOMPARE(int(std::count_if(summary.rows().begin(), summary.rows().end(),
                               [](const SummaryRow &row) { return row.pay.month == 4; })),
             aprilRows);
    if (change == "rewrite")
        QCOMPARE(summary.rows().last().pay.total, priceRecordFile(file)->total);
    // What the index renewed is what a listing of the folder finds.
    QVERIFY(!index.update());
    QCOMPARE(index.files(), expected);
}

void TestRecordFolderIndex::watcherTellsOfChanges_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("replace"); // written by a rename, as a save does

    QTest::newRow("a record file saved") << "2024-01.gbd" << true;
    QTest::newRow("a record file written in place") << "2024-01.gbd" << false;
    QTest::newRow("a new record file") << "new.gbd" << true;
    QTest::newRow("tax.ini edited in place") << "tax.ini" << false;
    QTest::newRow("counted.txt replaced") << "counted.txt" << true;
}

void TestRecordFolderIndex::watcherTellsOfChanges()
{
    QFETCH(QString, name);
    QFETCH(bool, replace);
    writeMonth("2024-01.gbd", 1);
    QVERIFY(writeFileAtomically(path("tax.ini"), "[2024]\n"));
    QVERIFY(writeFileAtomically(path("counted.txt"), "# none\n"));

    RecordFolderWatcher watcher;
    watcher.setFolder(m_folder->path());
    QSignalSpy changed(&watcher, &RecordFolderWatcher::folderChanged);
    const QByteArray bytes = cryption::encryption(monthRecord(MonthSample{}));
    if (replace) {
        QVERIFY(writeFileAtomically(path(name), bytes));
    } else {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
        QVERIFY(file.write("\n") == 1);
    }
    QVERIFY(changed.wait(1000));
    // A burst is told once.
    QTest::qWait(2 * RecordFolderWatcher::settleTime);
    QCOMPARE(changed.size(), 1);
}

void TestRecordFolderIndex::watcherIsArmedAgainAfterAReplace()
{
    writeMonth("2024-01.gbd", 1);
    RecordFolderWatcher watcher;
    watcher.setFolder(m_folder->path());
    QSignalSpy changed(&watcher, &RecordFolderWatcher::folderChanged);
    QVERIFY(writeFileAtomically(path("2024-01.gbd"), "first"));
    QVERIFY(changed.wait(1000));
    // Written in place now: only the file's own watch, armed again, sees it.
    QFile file(path("2024-01.gbd"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
    QVERIFY(file.write("second") == 6);
    file.close();
    QVERIFY(changed.wait(1000));
    QCOMPARE(changed.size(), 2);
}

// A sync client removes the data folder and makes it anew: the figures
// follow the folder as it is again, within a second.
void TestRecordFolderIndex::watcherFindsTheFolderMadeAgain()
{
    writeMonth("2024-01.gbd", 1);
    RecordFolderWatcher watcher;
    watcher.setFolder(m_folder->path());
    QSignalSpy changed(&watcher, &RecordFolderWatcher::folderChanged);
    QVERIFY(QDir(m_folder->path()).removeRecursively());
    QVERIFY(changed.wait(1000));
    QVERIFY(QDir().mkpath(m_folder->path()));
    QVERIFY(changed.wait(1000));
    // Watched again: a month saved there now is told too.
    const int told = int(changed.size());
    writeMonth("2024-02.gbd", 2);
    QVERIFY(changed.wait(1000));
    QCOMPARE(int(changed.size()), told + 1);
}

QTEST_GUILESS_MAIN(TestRecordFolderIndex)
#include "tst_recordfolderindex.moc"
