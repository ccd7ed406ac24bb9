#include "atomicwrite.h"
#include "monthfields.h"
#include "nativename.h"
#include "recordfile.h"
#include "recordfiles.h"
#include "recordsession.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

// The record files a window works with, without a window: which file is
// current, what it held when last read or written, config.txt, and the
// reasons a file cannot be read.
class TestRecordSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readFileBecomesCurrentOnlyWhenMade();
    void heldMonthIsTheMonthAWindowShows_data();
    void heldMonthIsTheMonthAWindowShows();
    void readFailuresSayWhy_data();
    void readFailuresSayWhy();
    void failedWriteOfTheCurrentFileLeavesNoCurrentFile();
    void differsFromTheFileAsTheDiskHoldsIt();
    void configNamesTheCurrentFile();
    void failedConfigWriteSaysWhyAndIsTriedAgain();
    void configIsReadAsEditorsWriteIt_data();
    void configIsReadAsEditorsWriteIt();
    void configKeepsANameThatIsNotUtf8();
    void resumeHoldsWhatTheFileHoldsNow();
    void outsideChangeFound_data();
    void outsideChangeFound();
    void ownWriteSettlesTheChange();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QByteArray config() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordFileSession> m_session;
};

Q_DECLARE_METATYPE(RecordNumber)
Q_DECLARE_METATYPE(ReadFailure::Kind)

namespace {

MonthRecord month(int year, int month, double firstHours = 0)
{
    MonthSample sample;
    sample.year = year;
    sample.month = month;
    sample.hours = {{1, firstHours}};
    return monthRecord(sample);
}

} // namespace

void TestRecordSession::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_session = std::make_unique<RecordFileSession>(path("config.txt"));
}

QByteArray TestRecordSession::config() const
{
    QFile file(path("config.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// A load reads before it shows; the file is the save command's only once the
// window took the month.
void TestRecordSession::readFileBecomesCurrentOnlyWhenMade()
{
    QVERIFY(writeRecordFile(path("2024-10.gbd"), month(2024, 10, 8)));
    QVERIFY(m_session->read(path("2024-10.gbd")));
    QVERIFY(m_session->dataFileName().isEmpty());
    QVERIFY(!m_session->heldRecord());
    QVERIFY(!m_session->currentFileHolds(2024, 10));
    QCOMPARE(config(), QByteArray("<none>"));

    m_session->makeCurrent(path("2024-10.gbd"));
    QCOMPARE(m_session->dataFileName(), path("2024-10.gbd"));
    QVERIFY(m_session->currentFileHolds(2024, 10));
    QVERIFY(!m_session->currentFileHolds(2024, 11));
    QVERIFY(
        equalLists(*m_session->heldRecord()->find(hoursKey), *month(2024, 10, 8).find(hoursKey)));
    QCOMPARE(config(), path("2024-10.gbd").toLocal8Bit());

    // Writing another file holds that one: the current file's month is no
    // longer known to be there.
    QVERIFY(m_session->write(path("other.gbd"), month(2024, 10)));
    QVERIFY(!m_session->heldRecord());
    QVERIFY(!m_session->currentFileHolds(2024, 10));
    QCOMPARE(numberValue(m_session->lastRecord().find(hoursKey)->first()), 0.0);
}

void TestRecordSession::heldMonthIsTheMonthAWindowShows_data()
{
    QTest::addColumn<RecordNumber>("storedYear");
    QTest::addColumn<RecordNumber>("storedMonth");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::newRow("as stored") << RecordNumber(qint64(2024)) << RecordNumber(qint64(10)) << 2024
                               << 10;
    QTest::newRow("month 13 shows December")
        << RecordNumber(qint64(2024)) << RecordNumber(qint64(13)) << 2024 << 12;
    QTest::newRow("year 1999 shows 2000")
        << RecordNumber(qint64(1999)) << RecordNumber(qint64(2)) << 2000 << 2;
    QTest::newRow("halves round to even") << RecordNumber(2024.5) << RecordNumber(2.5) << 2024 << 2;
}

// The month the fields show after the load, which is what the window
// compares with.
void TestRecordSession::heldMonthIsTheMonthAWindowShows()
{
    QFETCH(RecordNumber, storedYear);
    QFETCH(RecordNumber, storedMonth);
    QFETCH(int, year);
    QFETCH(int, month);
    MonthRecord record = ::month(2024, 1);
    record.insert(fieldsKey, NumberList{storedYear, storedMonth} + record.find(fieldsKey)->mid(2));
    QVERIFY(writeRecordFile(path("m.gbd"), record));
    QVERIFY(m_session->read(path("m.gbd")));
    m_session->makeCurrent(path("m.gbd"));
    QVERIFY(m_session->currentFileHolds(year, month));
}

void TestRecordSession::readFailuresSayWhy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing") << "missing.gbd" << int(RecordFileFailure::CannotRead)
                             << "cannot read %1: "
                             << "无法读取文件：";
    QTest::newRow("a folder") << "folder.gbd" << int(RecordFileFailure::CannotRead)
                              << "cannot read %1: "
                              << "无法读取文件：";
    QTest::newRow("notes") << "notes.gbd" << int(RecordFileFailure::NotRecordFile)
                           << "%1 is not a record file: "
                           << "不是工资记录文件";
    QTest::newRow("no hours") << "nohours.gbd" << int(RecordFileFailure::NoMonth)
                              << "%1 holds no month: it has no 'workingHoursList' list"
                              << "文件中没有可用的月份记录";
}

// A file that holds no month changes nothing: not the current file, not
// what the session holds.
void TestRecordSession::readFailuresSayWhy()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, reason);
    QFETCH(QString, text);
    QVERIFY(writeRecordFile(path("2024-10.gbd"), month(2024, 10, 8)));
    QVERIFY(m_session->read(path("2024-10.gbd")));
    m_session->makeCurrent(path("2024-10.gbd"));
    QVERIFY(QDir(m_dir->path()).mkdir("folder.gbd"));
    QFile notes(path("notes.gbd"));
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("my notes") > 0);
    notes.close();
    const MonthRecord november = month(2024, 11);
    const MonthRecord noHours{{fieldsKey, *november.find(fieldsKey)},
                              {kindsKey, *november.find(kindsKey)}};
    QVERIFY(writeRecordFile(path("nohours.gbd"), noHours));

    RecordFileFailure failure;
    QVERIFY(!m_session->read(path(name), &failure));
    QCOMPARE(int(failure.kind), kind);
    QVERIFY2(failure.reason.startsWith(reason.arg(path(name))), qPrintable(failure.reason));
    QVERIFY2(recordFileFailureText(failure).startsWith(text),
             qPrintable(recordFileFailureText(failure)));
    QCOMPARE(m_session->dataFileName(), path("2024-10.gbd"));
    QVERIFY(m_session->currentFileHolds(2024, 10));
}

// The next save asks for a file rather than fail the same way unasked.
void TestRecordSession::failedWriteOfTheCurrentFileLeavesNoCurrentFile()
{
    const QString inFolder = path("gone/2024-10.gbd");
    QVERIFY(QDir(m_dir->path()).mkdir("gone"));
    QVERIFY(m_session->write(inFolder, month(2024, 10)));
    m_session->makeCurrent(inFolder);
    QVERIFY(QDir(path("gone")).removeRecursively());

    QString reason;
    QVERIFY(!m_session->write(path("gone/elsewhere.gbd"), month(2024, 10), &reason));
    QCOMPARE(m_session->dataFileName(), inFolder);
    QVERIFY(!reason.isEmpty());
    QVERIFY(!m_session->write(inFolder, month(2024, 10), &reason));
    QVERIFY(m_session->dataFileName().isEmpty());
    QVERIFY(!m_session->currentFileHolds(2024, 10));
}

// Against the disk, not against what was written: the close prompt must
// not trust a file changed or deleted behind the window's back.
void TestRecordSession::differsFromTheFileAsTheDiskHoldsIt()
{
    const MonthRecord october = month(2024, 10, 8);
    QVERIFY(m_session->differsFromFile(october)); // no current file
    QVERIFY(m_session->write(path("2024-10.gbd"), october));
    m_session->makeCurrent(path("2024-10.gbd"));
    QVERIFY(!m_session->differsFromFile(october));
    QVERIFY(m_session->differsFromFile(month(2024, 10, 8.5)));

    MonthRecord withNote = october;
    withNote.insert("note", {qint64(1)});
    QVERIFY(writeRecordFile(path("2024-10.gbd"), withNote));
    QVERIFY2(!m_session->differsFromFile(october),
             "keys the window does not hold count for nothing");
    QVERIFY(writeRecordFile(path("2024-10.gbd"), month(2024, 10, 2)));
    QVERIFY(m_session->differsFromFile(october));
    QVERIFY(QFile::remove(path("2024-10.gbd")));
    QVERIFY(m_session->differsFromFile(october));
    QVERIFY(!m_session->currentRecord());
}

// Written at once when the current file changes, and always at the close.
void TestRecordSession::configNamesTheCurrentFile()
{
    QFile note(path("config.txt"));
    QVERIFY(note.open(QIODevice::WriteOnly) && note.write(path("a.gbd").toLocal8Bit()) > 0);
    note.close();
    QCOMPARE(m_session->rememberedFile(), path("a.gbd"));

    QVERIFY(QFile::remove(path("config.txt")));
    m_session->makeCurrent(path("a.gbd"));
    QCOMPARE(config(), QByteArray("<none>")); // config.txt named it already
    m_session->rememberCurrentFile();
    QCOMPARE(config(), path("a.gbd").toLocal8Bit());
    m_session->makeCurrent(path("b.gbd"));
    QCOMPARE(config(), path("b.gbd").toLocal8Bit());

    QVERIFY(note.open(QIODevice::WriteOnly));
    note.close();
    QVERIFY(!m_session->rememberedFile()); // an empty config.txt names nothing
}

// A config.txt that cannot be written is said, and never taken for written:
// the next make-current writes it again.
void TestRecordSession::failedConfigWriteSaysWhyAndIsTriedAgain()
{
    QVERIFY(QDir(m_dir->path()).mkdir("config.txt"));
    QString problem;
    QVERIFY(!m_session->makeCurrent(path("a.gbd"), &problem));
    QVERIFY(!problem.isEmpty());
    QCOMPARE(m_session->dataFileName(), path("a.gbd"));
    problem.clear();
    QVERIFY(!m_session->rememberCurrentFile(&problem));
    QVERIFY(!problem.isEmpty());

    QVERIFY(QDir(path("config.txt")).removeRecursively());
    QVERIFY(m_session->makeCurrent(path("a.gbd"), &problem));
    QCOMPARE(config(), path("a.gbd").toLocal8Bit());
}

void TestRecordSession::configIsReadAsEditorsWriteIt_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("namesTheFile");
    QTest::newRow("as written by the program") << QByteArray() << QByteArray() << true;
    QTest::newRow("line feed at the end") << QByteArray() << QByteArray("\n") << true;
    QTest::newRow("CRLF at the end") << QByteArray() << QByteArray("\r\n") << true;
    QTest::newRow("spaces around") << QByteArray("  ") << QByteArray(" \t") << true;
    QTest::newRow("spaces and CRLF") << QByteArray(" ") << QByteArray("  \r\n") << true;
    // Only the one line break an editor adds; more is not the note of a path.
    QTest::newRow("two line breaks") << QByteArray() << QByteArray("\n\n") << false;
    QTest::newRow("line break before the path") << QByteArray("\n") << QByteArray() << false;
}

void TestRecordSession::configIsReadAsEditorsWriteIt()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(bool, namesTheFile);
    QVERIFY(writeRecordFile(path("2024-10.gbd"), month(2024, 10, 8)));
    QFile note(path("config.txt"));
    QVERIFY(note.open(QIODevice::WriteOnly));
    QVERIFY(note.write(before + path("2024-10.gbd").toLocal8Bit() + after) > 0);
    note.close();

    ReadFailure failure;
    const std::optional<QString> remembered = m_session->rememberedFile(&failure);
    QCOMPARE(failure.kind, ReadFailure::None);
    QVERIFY(remembered);
    QCOMPARE(*remembered == path("2024-10.gbd"), namesTheFile);
    QCOMPARE(bool(m_session->read(*remembered)), namesTheFile);
}

// A name copied from Windows in GBK is noted as its bytes and read back as
// the same file.
void TestRecordSession::configKeepsANameThatIsNotUtf8()
{
    const QString gbkPath = pathFromNative(QFile::encodeName(m_dir->path()) + "/\xb9\xa4.gbd");
    // Removed by its bytes: QTemporaryDir, through the toolkit, cannot.
    const auto removeGbk = qScopeGuard([&gbkPath] { ::unlink(nativePath(gbkPath).constData()); });
    QVERIFY(writeFileAtomically(gbkPath, cryption::encryption(month(2024, 10, 8))));
    QVERIFY(m_session->read(gbkPath));
    m_session->makeCurrent(gbkPath);
    QCOMPARE(config(), nativePath(gbkPath));

    RecordFileSession next(path("config.txt"));
    QCOMPARE(next.rememberedFile(), gbkPath);
    QVERIFY(next.read(gbkPath));
}

// After a crash the file is current again, holding what the disk holds now.
void TestRecordSession::resumeHoldsWhatTheFileHoldsNow()
{
    QVERIFY(writeRecordFile(path("2024-10.gbd"), month(2024, 11)));
    m_session->resume(path("2024-10.gbd"));
    QCOMPARE(m_session->dataFileName(), path("2024-10.gbd"));
    QVERIFY(m_session->currentFileHolds(2024, 11));
    QCOMPARE(config(), path("2024-10.gbd").toLocal8Bit());

    m_session->resume(path("gone.gbd"));
    QCOMPARE(m_session->dataFileName(), path("gone.gbd"));
    QVERIFY(!m_session->heldRecord());
    QVERIFY(!m_session->currentFileHolds(2024, 11));
}

void TestRecordSession::outsideChangeFound_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("replaced");
    // -1: no month to compare with; -2: whatever the changed bytes decode to
    QTest::addColumn<double>("comparedHours");
    QTest::newRow("nothing happened") << "none" << false << false << 8.0;
    QTest::newRow("the same bytes written again") << "same" << false << false << 8.0;
    QTest::newRow("another window saved other hours") << "other" << true << true << 4.0;
    QTest::newRow("one byte changed, same size") << "byte" << true << true << -2.0;
    QTest::newRow("removed") << "removed" << true << false << -1.0;
    // Whatever takes the file's place is another program's: the save asks.
    QTest::newRow("a folder put in its place") << "folder" << true << true << -1.0;
    QTest::newRow("a FIFO put in its place") << "fifo" << true << true << -1.0;
}

// What another program did to the current file is found on the disk: the
// bytes count, not the time, and the window then compares with the disk.
void TestRecordSession::outsideChangeFound()
{
    QFETCH(QString, change);
    QFETCH(bool, changed);
    QFETCH(bool, replaced);
    QFETCH(double, comparedHours);
    const QString file = path("2024-11.gbd");
    QVERIFY(writeRecordFile(file, month(2024, 11, 8)));
    QVERIFY(m_session->read(file));
    m_session->makeCurrent(file);
    QVERIFY(!m_session->checkCurrentFile());

    if (change == "same") {
        QVERIFY(writeRecordFile(file, month(2024, 11, 8)));
    } else if (change == "other") {
        QVERIFY(writeRecordFile(file, month(2024, 11, 4)));
    } else if (change == "byte") {
        QFile bytes(file);
        QVERIFY(bytes.open(QIODevice::ReadWrite));
        QByteArray all = bytes.readAll();
        all[0] = all[0] == 'A' ? 'B' : 'A';
        QVERIFY(bytes.seek(0) && bytes.write(all) == all.size());
    } else if (change == "removed") {
        QVERIFY(QFile::remove(file));
    } else if (change == "folder") {
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir(m_dir->path()).mkdir("2024-11.gbd"));
    } else if (change == "fifo") {
        QVERIFY(QFile::remove(file));
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
    }

    QCOMPARE(m_session->checkCurrentFile(), changed);
    QCOMPARE(m_session->currentFileChanged(), changed);
    QCOMPARE(m_session->currentFileReplaced(), replaced);
    // A change seen twice is the same change.
    QCOMPARE(m_session->checkCurrentFile(), changed);
    const MonthRecord *compared = m_session->comparedRecord();
    if (comparedHours == -1) {
        QVERIFY(!compared || !holdsMonth(*compared));
    } else if (comparedHours >= 0) {
        QVERIFY(compared);
        QCOMPARE(numberValue(compared->find(hoursKey)->first()), comparedHours);
    }
    // What the session read or wrote itself is still the held record, and
    // the save still writes the file without a dialog, after the question.
    QCOMPARE(numberValue(m_session->heldRecord()->find(hoursKey)->first()), 8.0);
    QVERIFY(m_session->currentFileHolds(2024, 11));
}

// A write or a read of the current file, and another current file, settle
// what a check found; a failed write forgets it with the file.
void TestRecordSession::ownWriteSettlesTheChange()
{
    const QString file = path("2024-11.gbd");
    QVERIFY(m_session->write(file, month(2024, 11, 8)));
    m_session->makeCurrent(file);
    QVERIFY(writeRecordFile(file, month(2024, 11, 4)));
    QVERIFY(m_session->checkCurrentFile());
    QVERIFY(m_session->write(file, month(2024, 11, 6)));
    QVERIFY(!m_session->currentFileChanged());
    QVERIFY(!m_session->checkCurrentFile());
    QCOMPARE(numberValue(m_session->comparedRecord()->find(hoursKey)->first()), 6.0);

    QVERIFY(writeRecordFile(file, month(2024, 11, 4)));
    QVERIFY(m_session->checkCurrentFile());
    QVERIFY(m_session->read(file));
    QVERIFY(!m_session->currentFileChanged());
    QVERIFY(!m_session->checkCurrentFile());

    QVERIFY(writeRecordFile(file, month(2024, 11, 2)));
    QVERIFY(m_session->checkCurrentFile());
    QVERIFY(m_session->write(path("2024-12.gbd"), month(2024, 12)));
    m_session->makeCurrent(path("2024-12.gbd"));
    QVERIFY(!m_session->currentFileChanged());
    QVERIFY(!m_session->checkCurrentFile());
}

QTEST_GUILESS_MAIN(TestRecordSession)
#include "tst_recordsession.moc"
