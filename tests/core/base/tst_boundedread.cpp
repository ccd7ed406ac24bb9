#include "boundedread.h"
#include "countedfiles.h"
#include "holidaycalendar.h"
#include "recordfile.h"
#include "recordfiles.h"
#include "recordsession.h"
#include "taxsettings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// What each reader of the program's own files does with a path that names no
// plain file of a sane size. Guards against a start that blocks for ever on a
// FIFO named in config.txt, one that reads /dev/zero until memory runs out,
// and a junk file of gigabytes read whole before it is refused.
class TestBoundedRead : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readersRefuseWhatIsNoFile_data();
    void readersRefuseWhatIsNoFile();
    void limitIsTheLastByteRead_data();
    void limitIsTheLastByteRead();
    void standardInputStopsPastTheLimit_data();
    void standardInputStopsPastTheLimit();
    void reasonsNameWhatThePathIs_data();
    void reasonsNameWhatThePathIs();
    void dashIsStandardInputOnlyWhenGiven_data();
    void dashIsStandardInputOnlyWhenGiven();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

Q_DECLARE_METATYPE(ReadFailure::Kind)

namespace {

// A file's size that no record reaches, made sparse: nothing is allocated.
constexpr qint64 hugeSize = qint64(3) << 30;

enum class Target
{
    Fifo,
    Device,
    Huge,
    Folder
};

// Puts at `path` what `target` says; false when this machine cannot.
bool make(Target target, const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    switch (target) {
    case Target::Fifo:
        return ::mkfifo(native.constData(), 0600) == 0;
    case Target::Device:
        return QFileInfo::exists(QStringLiteral("/dev/zero")) &&
               ::symlink("/dev/zero", native.constData()) == 0;
    case Target::Huge: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(hugeSize);
    }
    case Target::Folder:
        return QDir().mkdir(path);
    }
    return false;
}

} // namespace

void TestBoundedRead::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestBoundedRead::readersRefuseWhatIsNoFile_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<int>("target");
    QTest::addColumn<ReadFailure::Kind>("kind");
    const struct
    {
        const char *name;
        Target target;
        ReadFailure::Kind kind;
    } targets[] = {{"a FIFO", Target::Fifo, ReadFailure::Fifo},
                   {"/dev/zero", Target::Device, ReadFailure::Device},
                   {"a sparse 3 GiB file", Target::Huge, ReadFailure::TooLarge},
                   {"a folder", Target::Folder, ReadFailure::Directory}};
    for (const char *reader :
         {"record file", "tax.ini", "config.txt", "counted.txt", "calendar file"}) {
        for (const auto &target : targets)
            QTest::addRow("%s is %s", reader, target.name)
                << QString::fromLatin1(reader) << int(target.target) << target.kind;
    }
}

// Each reader names why, as the window and salary-record then say it; a
// reader that blocked or read the whole file would not come back here.
void TestBoundedRead::readersRefuseWhatIsNoFile()
{
    QFETCH(QString, reader);
    QFETCH(int, target);
    QFETCH(ReadFailure::Kind, kind);
    const ReadFailure expected{kind, 0, kind == ReadFailure::TooLarge ? hugeSize : 0};

    if (reader == "record file") {
        if (!make(Target(target), path("2024-11.gbd")))
            QSKIP("this machine cannot make the file");
        RecordFileFailure failure;
        QVERIFY(!readRecordFile(path("2024-11.gbd"), RecordWanted::Month, &failure));
        QCOMPARE(failure.kind, RecordFileFailure::CannotRead);
        QCOMPARE(failure.systemReason, readFailureText(expected));
        QCOMPARE(failure.reason, QStringLiteral("cannot read ") + path("2024-11.gbd") +
                                     QStringLiteral(": ") + readFailureEnglish(expected));
    } else if (reader == "tax.ini") {
        if (!make(Target(target), path("tax.ini")))
            QSKIP("this machine cannot make the file");
        const YearTaxSettings settings = TaxSettingsFile::read(path("tax.ini")).year(2024);
        QCOMPARE(settings.problems.size(), 1);
        QCOMPARE(settings.problems.first().kind, TaxSettingProblem::CannotRead);
        QCOMPARE(settings.problems.first().value, readFailureEnglish(expected));
        // Nor does the dialog's write put defaults over what it could not read.
        QString error;
        QVERIFY(!writeTaxSettings(path("tax.ini"), 2024, TaxSettings(), &error));
        QCOMPARE(error, readFailureEnglish(expected));
    } else if (reader == "config.txt") {
        if (!make(Target(target), path("config.txt")))
            QSKIP("this machine cannot make the file");
        RecordFileSession session(path("config.txt"));
        ReadFailure failure;
        QVERIFY(!session.rememberedFile(&failure));
        QCOMPARE(failure.kind, expected.kind);
        QCOMPARE(failure.size, expected.size);
    } else if (reader == "calendar file") {
        // Read at every start: the shipped calendar stands, and the start goes on.
        if (!make(Target(target), path(userArrangementFileName)))
            QSKIP("this machine cannot make the file");
        QList<int> badLines{-1};
        QVERIFY(HolidayCalendar::withUserFile(m_dir->path(), &badLines));
        QVERIFY(badLines.isEmpty());
    } else {
        // A folder's choices that cannot be read are no choices: the month
        // stays uncounted rather than wait for the FIFO.
        QVERIFY(writeRecordFile(path("a.gbd"), monthRecord({})));
        QVERIFY(writeRecordFile(path("b.gbd"), monthRecord({})));
        if (!make(Target(target), path("counted.txt")))
            QSKIP("this machine cannot make the file");
        const YearSummary summary = countedYearSummary({m_dir->path()});
        QCOMPARE(summary.rows().size(), 2);
        QVERIFY(summary.countedRows().isEmpty());
    }
}

void TestBoundedRead::limitIsTheLastByteRead_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("empty file") << 0 << true;
    QTest::newRow("one byte") << 1 << true;
    QTest::newRow("exactly the limit") << 100 << true;
    QTest::newRow("one byte past the limit") << 101 << false;
}

void TestBoundedRead::limitIsTheLastByteRead()
{
    QFETCH(int, size);
    QFETCH(bool, read);
    const QByteArray bytes(size, 'x');
    QFile file(path("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(size));
    file.close();

    ReadFailure failure;
    const std::optional<QByteArray> got = readBoundedFile(path("file"), &failure, 100);
    QCOMPARE(bool(got), read);
    if (read) {
        QCOMPARE(*got, bytes);
    } else {
        QCOMPARE(failure.kind, ReadFailure::TooLarge);
        QCOMPARE(failure.size, qint64(size));
    }
}

void TestBoundedRead::standardInputStopsPastTheLimit_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("nothing") << 0 << true;
    QTest::newRow("exactly the limit") << 100 << true;
    QTest::newRow("past the limit") << 5000 << false;
}

void TestBoundedRead::standardInputStopsPastTheLimit()
{
    QFETCH(int, size);
    QFETCH(bool, read);
    QByteArray bytes(size, 'y');
    QBuffer input(&bytes);
    QVERIFY(input.open(QIODevice::ReadOnly));
    ReadFailure failure;
    const std::optional<QByteArray> got = readBoundedDevice(input, &failure, 100);
    QCOMPARE(bool(got), read);
    if (read)
        QCOMPARE(*got, bytes);
    else
        QCOMPARE(failure.kind, ReadFailure::TooLarge);
    // No more than one byte past the limit was taken from the input.
    QVERIFY(input.pos() <= 101);
}

void TestBoundedRead::reasonsNameWhatThePathIs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ReadFailure::Kind>("kind");
    QTest::addColumn<int>("error");
    QTest::newRow("missing file") << "missing" << ReadFailure::System << ENOENT;
    QTest::newRow("empty path") << "" << ReadFailure::System << ENOENT;
    // "file" is there: the path must not be cut at the NUL and read it.
    QTest::newRow("a NUL cuts no path short")
        << QString::fromLatin1("file\0tail", 9) << ReadFailure::System << ENOENT;
    QTest::newRow("symbolic link loop") << "loop" << ReadFailure::System << ELOOP;
    QTest::newRow("no permission") << "locked" << ReadFailure::System << EACCES;
}

void TestBoundedRead::reasonsNameWhatThePathIs()
{
    QFETCH(QString, name);
    QFETCH(ReadFailure::Kind, kind);
    QFETCH(int, error);
    QFile file(path("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(::symlink("loop", QFile::encodeName(path("loop")).constData()) == 0);
    if (name == "locked") {
        QFile locked(path("locked"));
        QVERIFY(locked.open(QIODevice::WriteOnly));
        QVERIFY(locked.setPermissions({}));
        if (::geteuid() == 0)
            QSKIP("permissions do not hold back the superuser");
    }

    ReadFailure failure;
    QVERIFY(!readBoundedFile(name.isEmpty() ? name : path(name), &failure));
    QCOMPARE(failure.kind, kind);
    QCOMPARE(failure.error, error);
    QCOMPARE(readFailureEnglish(failure), qt_error_string(error));
    QCOMPARE(isMissingFile(failure), error == ENOENT);
}

void TestBoundedRead::dashIsStandardInputOnlyWhenGiven_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withInput");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("reason");
    QTest::newRow("dash with an input reads the input") << "-" << true << QByteArray("input") << "";
    QTest::newRow("dash without an input is a file") << "-" << false << QByteArray("file") << "";
    QTest::newRow("a name with an input is a file") << "named" << true << QByteArray("named") << "";
    QTest::newRow("a missing file names itself")
        << "missing" << true << QByteArray()
        << QStringLiteral("cannot read missing: ") + qt_error_string(ENOENT);
}

// salary-record and the record reader read "-" as standard input and say
// which they could not read; a file named "-" is read where no input is.
void TestBoundedRead::dashIsStandardInputOnlyWhenGiven()
{
    QFETCH(QString, name);
    QFETCH(bool, withInput);
    QFETCH(QByteArray, expected);
    QFETCH(QString, reason);
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    for (const auto &[file, bytes] : {std::pair{"-", "file"}, std::pair{"named", "named"}}) {
        QFile out(QString::fromLatin1(file));
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(out.write(bytes) > 0);
    }
    QByteArray inputBytes("input");
    QBuffer input(&inputBytes);
    QVERIFY(input.open(QIODevice::ReadOnly));

    QString said;
    ReadFailure failure;
    const std::optional<QByteArray> got =
        readBoundedInput(name, withInput ? &input : nullptr, &said, &failure);
    QVERIFY(QDir::setCurrent(working));
    QCOMPARE(got.value_or(QByteArray()), expected);
    QCOMPARE(said, reason);
    QCOMPARE(inputName(name, withInput ? &input : nullptr),
             name == "-" && withInput ? QStringLiteral("standard input") : name);
}

QTEST_GUILESS_MAIN(TestBoundedRead)
#include "tst_boundedread.moc"
