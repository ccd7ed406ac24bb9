/*
 * Runs the salary-record command as a child process and checks its exit code, its two output
 * streams and the files it writes, for decode, encode, pay, calendar and summary. Tests build
 * record files in memory with the codec linked into this program, put them in a temporary
 * directory, run the command there, and compare the result with texts worked out by hand or with
 * the codec's own answer. The directory is new for each test function and each data row, so no
 * test depends on files of another. In these checks exit code 0 is success, 1 a run that met an
 * error and 2 a mistake on the command line. The expected wages follow from an hourly wage of base
 * / 174, so a change of that rule touches literals throughout.
 */
#include "holidaycalendar.h"
#include "monthfields.h"
#include "paysettings.h"
#include "recordcodec.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What one run left behind. The -1 survives when the process did not start, crashed or ran past
// the time limit; tests that compare the exit code expect 0, 1 or 2, so such a run fails there
// without a check of its own.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// A record with the three lists the tests treat as a loadable month: ten fields, and one number of
// hours and one kind for each day. It is built the same way on each call, so a test can call it
// again for the expected value instead of keeping a copy.
MonthRecord windowRecord()
{
    NumberList hours;
    NumberList kinds;
    // February 2024 has 29 days, so both lists get 29 entries. Day 3 carries the 7.5 hours and day
    // 1 the kind 3; the other days hold 0.0 and 1.
    for (int day = 1; day <= 29; ++day) {
        hours << (day == 3 ? 7.5 : 0.0);
        kinds << qint64(day == 1 ? 3 : 1);
    }
    // Seven integers, then three doubles. The number type matters because the literal tells 0 from
    // 0.0: an integer written where a double stands would change the expected text and bytes.
    return MonthRecord({{"spinBox",
                         {qint64(2024), qint64(2), qint64(1000), qint64(0), qint64(0), qint64(0),
                          qint64(0), -150.5, 0.0, 0.0}},
                        {"workingHoursList", hours},
                        {"holidayInfo", kinds}});
}

// These two characters take three bytes each in UTF-8 and two each in GBK, so a step that skips
// the conversion between the two encodings gives different bytes.
const QString nonAsciiKey = QStringLiteral("工资");

} // namespace

// QtTest calls the private slots without parameters in the order of their declaration, and takes a
// slot named like another plus _data as the source of its rows. The helpers stand outside the
// slots section so that they are not taken for tests.
class TestSalaryRecord : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void decodePrintsTheRecordLiteral();
    void encodeWritesTheFileDecodeRead_data();
    void encodeWritesTheFileDecodeRead();
    void decodeThenEncodeGivesTheSameBytes_data();
    void decodeThenEncodeGivesTheSameBytes();
    void nonAsciiKeyRoundTripsInUtf8();
    void nulInAKeyRoundTrips();
    void encodeWarnsWhenTheWindowWillRefuse_data();
    void encodeWarnsWhenTheWindowWillRefuse();
    void failures_data();
    void failures();
    void failedEncodeLeavesOutAsItWas();
    void fullStandardOutputFails_data();
    void fullStandardOutputFails();
    void usage_data();
    void usage();
    void payShowsWhatTheWindowShows();
    void paySumsAYear();
    void payGoesOnPastABadFile();
    void payReadsStandardInput();
    void payKeepsAPercentOfThePath();
    void calendarPrintsTheMonth();
    void calendarPrintsTheYear();
    void calendarNotesAnUnknownArrangement();
    void calendarReadsTheUserFile();
    void calendarRefuses_data();
    void calendarRefuses();
    void summaryPrintsTheYear();
    void summaryWritesTheCsv_data();
    void summaryWritesTheCsv();
    void summaryWritesTheXlsx();
    void summaryCountsTheKeptChoice();
    void summaryTaxesTheYear_data();
    void summaryTaxesTheYear();
    void summaryExportNamesTheUntaxedMonth_data();
    void summaryExportNamesTheUntaxedMonth();
    void summaryListsEveryFileOfTheFolder_data();
    void summaryListsEveryFileOfTheFolder();
    void payShowsTheLeaveAndTheOvertimeBase_data();
    void payShowsTheLeaveAndTheOvertimeBase();
    void paySettingsComeFromTheFolderOrTheOption_data();
    void paySettingsComeFromTheFolderOrTheOption();
    void badPaySettingsAreNamed_data();
    void badPaySettingsAreNamed();
    void summaryCsvCarriesTheLeave();
    void summaryCsvCarriesTheSlip_data();
    void summaryCsvCarriesTheSlip();
    void payShowsTheSlip_data();
    void payShowsTheSlip();
    void payShowsTheOvertimeBaseASlipImplies();
    void payCountsThePeriodTheRecordWasSavedWith();
    void summaryCsvNamesEachPeriod();

private:
    // An empty `outputFile` keeps standard output in Run::out. With a file name the output goes
    // there instead and Run::out stays empty.
    Run run(const QStringList &arguments, const QByteArray &input = QByteArray(),
            const QString &outputFile = QString());
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Returns void because QVERIFY and QCOMPARE leave the enclosing function with a plain return.
    // A failure here marks the test as failed but ends this helper alone; the calling test goes on
    // to its next line.
    void writeFile(const QString &name, const QByteArray &bytes);
    QByteArray readFile(const QString &name);

    // Held by pointer so that init() can replace it. Dropping the old object removes the old
    // directory with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Starts the command, feeds it `input`, and waits for its end. Nothing in here fails the test: a
// run that goes wrong returns a default Run, whose exit code -1 shows up in the caller's
// comparison.
Run TestSalaryRecord::run(const QStringList &arguments, const QByteArray &input,
                          const QString &outputFile)
{
    QProcess process;
    // The tests pass relative names such as "data/01.gbd", which resolve against this directory.
    // The command repeats those names in its messages and rows, so the expected texts need not
    // know the temporary path.
    process.setWorkingDirectory(m_dir->path());
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    // The program's path comes from the macro SALARY_RECORD, a string literal set outside this
    // source. The arguments go over as a list, with no shell between, so names with "%" or spaces
    // arrive unchanged.
    process.start(QStringLiteral(SALARY_RECORD), arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    // Ends the child's standard input. A command that reads its input to the end would otherwise
    // wait until the time limit; this also holds when `input` is empty.
    process.closeWriteChannel();
    // Thirty seconds bound a command that hangs, for example on a FIFO without a writer. QProcess
    // kills a child that is still running when the object goes out of scope, so a hung run leaves
    // no process behind.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Writes `bytes` as they are, without text mode, since record files, GBK and broken settings must
// reach the disk byte for byte. A name with a folder, such as "data/01.gbd", needs that folder
// made first: opening the file does not create it.
void TestSalaryRecord::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Returns the marker "<missing>" when the file cannot be opened, so a comparison tells an absent
// file from an empty one and prints the difference.
QByteArray TestSalaryRecord::readFile(const QString &name)
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// QtTest runs this before each test function and before each data row. That is why a test can
// demand that mkdir("data") succeeds, which it would not on a directory left from the row before.
void TestSalaryRecord::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The file is written by the linked codec and read by the command, so the two must agree on the
// format. The expected output is the codec's literal in UTF-8 with one newline added.
void TestSalaryRecord::decodePrintsTheRecordLiteral()
{
    writeFile("month.gbd", cryption::encryption(windowRecord()));
    const Run result = run({"decode", "month.gbd"});
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, recordLiteral(windowRecord()).toUtf8() + '\n');
}

// The rows differ in where the text comes from and where the record goes. Without IN, or with "-",
// the text is standard input; without -o the record goes to standard output. The row with -o first
// shows that options and IN may change places.
void TestSalaryRecord::encodeWritesTheFileDecodeRead_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("toStandardOutput");

    QTest::newRow("file to file") << QStringList{"encode", "month.txt", "-o", "out.gbd"} << false;
    QTest::newRow("-o before IN") << QStringList{"encode", "-o", "out.gbd", "month.txt"} << false;
    QTest::newRow("standard input to file") << QStringList{"encode", "-o", "out.gbd"} << false;
    QTest::newRow("- to standard output") << QStringList{"encode", "-"} << true;
    QTest::newRow("file to standard output") << QStringList{"encode", "month.txt"} << true;
}

// Takes a file through decode and back through encode, and wants the very bytes it began with.
// `decoded.out` serves twice: as month.txt for the rows that name it, and as standard input for
// those that do not.
void TestSalaryRecord::encodeWritesTheFileDecodeRead()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, toStandardOutput);
    const QByteArray file = cryption::encryption(windowRecord());
    writeFile("month.gbd", file);
    const Run decoded = run({"decode", "month.gbd"});
    QCOMPARE(decoded.exitCode, 0);
    writeFile("month.txt", decoded.out);

    const Run encoded = run(arguments, decoded.out);
    QCOMPARE(encoded.err, QByteArray());
    QCOMPARE(encoded.exitCode, 0);
    if (toStandardOutput) {
        QCOMPARE(encoded.out, file);
    } else {
        // With -o nothing may appear on standard output as well, or a caller piping the command
        // would receive a stray record.
        QCOMPARE(encoded.out, QByteArray());
        QCOMPARE(readFile("out.gbd"), file);
    }
}

// Chooses content where a round trip can lose something: number forms, an empty list, a key
// outside ASCII and a layout this writer does not produce.
void TestSalaryRecord::decodeThenEncodeGivesTheSameBytes_data()
{
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("a month of the window") << cryption::encryption(windowRecord());
    // Each number guards a different loss: -0.0 its sign, 0.1 + 0.2 its last digits
    // (0.30000000000000004), 1e-05 its exponent form, and the two 64-bit limits their exactness,
    // since a double holds integers exactly only up to 2^53.
    QTest::newRow("numbers of every kind") << cryption::encryption(
        MonthRecord({{"n",
                      {-0.0, 0.1 + 0.2, 1e-05, std::numeric_limits<qint64>::min(),
                       std::numeric_limits<qint64>::max()}},
                     {"empty", {}}}));
    QTest::newRow("key beyond ASCII")
        << cryption::encryption(MonthRecord({{nonAsciiKey, {qint64(1), 2.5}}}));
    // A file another writer laid out differently reads the same and comes
    // back in this writer's form.
    QTest::newRow("lines and spaces in the literal")
        << wrapRecordText("{\n 'a' : [1,2.5],\n 'b': []\n}\n");
}

// Compares with a fresh encryption of the parsed record rather than with `file` itself. For files
// this writer made the two are the same; for the row with spaces and line breaks the bytes change
// once and must be stable from then on.
void TestSalaryRecord::decodeThenEncodeGivesTheSameBytes()
{
    QFETCH(QByteArray, file);
    writeFile("in.gbd", file);
    const Run decoded = run({"decode", "in.gbd"});
    QCOMPARE(decoded.exitCode, 0);
    const Run encoded = run({"encode"}, decoded.out);
    QCOMPARE(encoded.exitCode, 0);

    const auto record = cryption::decryption(file);
    QVERIFY(record);
    QCOMPARE(encoded.out, cryption::encryption(*record));
    // The second decode closes the circle: whatever form the first file had, the text shown to the
    // user must not change by being encoded.
    writeFile("again.gbd", encoded.out);
    QCOMPARE(run({"decode", "again.gbd"}).out, decoded.out);
}

// The literal is UTF-8 on the command line side while the file stores keys in GBK. The codec reads
// the written file and must find the key itself, and decode must then print the UTF-8 text that
// went in.
void TestSalaryRecord::nonAsciiKeyRoundTripsInUtf8()
{
    const QByteArray literal = QStringLiteral("{'%1': [1, 2.5]}\n").arg(nonAsciiKey).toUtf8();
    const Run encoded = run({"encode", "-o", "key.gbd"}, literal);
    // The record has no 'spinBox' list, so encode warns about the window, yet still writes the
    // file and returns 0.
    QVERIFY(encoded.err.startsWith("salary-record: warning: the window will not load"));
    QCOMPARE(encoded.exitCode, 0);

    const auto record = cryption::decryption(readFile("key.gbd"));
    QVERIFY(record);
    QCOMPARE(record->entries().first().first, nonAsciiKey);
    QCOMPARE(run({"decode", "key.gbd"}).out, literal);
}

// A record the command wrote must decode again, whatever its keys hold.
void TestSalaryRecord::nulInAKeyRoundTrips()
{
    // The length is given because the constructor would otherwise stop at the first NUL. The 25
    // bytes are the whole literal with its two NULs and the final newline; count again after
    // editing the text.
    const QByteArray literal("{'a\0b': [1], '\0': [2.5]}\n", 25);
    // Standard error is left unchecked here, since this record lacks the window's lists and draws
    // the same kind of warning as the test above.
    const Run encoded = run({"encode", "-", "-o", "nul.gbd"}, literal);
    QCOMPARE(encoded.exitCode, 0);
    const Run decoded = run({"decode", "nul.gbd"});
    QCOMPARE(decoded.err, QByteArray());
    QCOMPARE(decoded.exitCode, 0);
    QCOMPARE(decoded.out, literal);
}

// An empty `reason` means that no warning may appear. The rows remove one needed part at a time,
// so each message can be tied to a single cause.
void TestSalaryRecord::encodeWarnsWhenTheWindowWillRefuse_data()
{
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<QString>("reason");

    const QByteArray fields = "'spinBox': [2024, 2, 1000, 0, 0, 0, 0, 0.0, 0.0, 0.0]";
    // One day in each list is enough for these rows: the row of a month of the window is expected
    // to pass without a warning although February has more days.
    const QByteArray lists = "'workingHoursList': [1.5], 'holidayInfo': [3]";
    QTest::newRow("a month of the window") << "{" + fields + ", " + lists + "}" << QString();
    // chopped(1) takes off the closing bracket, and ", 7]" puts an eleventh number behind the ten.
    // More fields and unknown keys such as 'note' must be accepted in silence.
    QTest::newRow("extra keys and fields")
        << "{" + fields.chopped(1) + ", 7], " + lists + ", 'note': []}" << QString();
    QTest::newRow("no spinBox") << "{" + lists + "}"
                                << "it has no 'spinBox' list";
    QTest::newRow("nine fields") << "{'spinBox': [2024, 2, 1000, 0, 0, 0, 0, 0.0, 0.0], " + lists +
                                        "}"
                                 << "its 'spinBox' list holds 9 numbers, fewer than 10";
    QTest::newRow("no workingHoursList") << "{" + fields + ", 'holidayInfo': [3]}"
                                         << "it has no 'workingHoursList' list";
    QTest::newRow("no holidayInfo") << "{" + fields + ", 'workingHoursList': [1.5]}"
                                    << "it has no 'holidayInfo' list";
    // All three lists are absent, yet one line is expected, and it names 'spinBox'.
    QTest::newRow("empty record") << QByteArray("{}") << "it has no 'spinBox' list";
}

// The file is written all the same, and one line says why the window will
// not load it.
void TestSalaryRecord::encodeWarnsWhenTheWindowWillRefuse()
{
    QFETCH(QByteArray, literal);
    QFETCH(QString, reason);
    const Run encoded = run({"encode", "-o", "out.gbd"}, literal);
    QCOMPARE(encoded.exitCode, 0);
    const auto record = cryption::decryption(readFile("out.gbd"));
    QVERIFY(record);
    // The file must hold what the literal says whether or not a warning follows, so the record is
    // compared before the branch on `reason`.
    QVERIFY(identicalRecords(*readRecordLiteral(QString::fromUtf8(literal)), *record));
    if (reason.isEmpty()) {
        QCOMPARE(encoded.err, QByteArray());
        return;
    }
    QCOMPARE(QString::fromUtf8(encoded.err),
             "salary-record: warning: the window will not load this record: " + reason + "\n");
}

// `message` is a part of the expected line, not the whole of it. Rows such as the directory or the
// missing target folder stop at the colon, where the system's own reason begins.
void TestSalaryRecord::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message");

    QTest::newRow("decode a missing file") << QStringList{"decode", "missing.gbd"} << QByteArray()
                                           << "cannot read missing.gbd: No such file";
    QTest::newRow("decode a directory")
        << QStringList{"decode", "."} << QByteArray() << "cannot read .:";
    QTest::newRow("decode an empty file") << QStringList{"decode", "empty.gbd"} << QByteArray()
                                          << "empty.gbd is not a record file: it is empty";
    QTest::newRow("decode a file that is not Base64")
        << QStringList{"decode", "short.gbd"} << QByteArray()
        << "short.gbd is not a record file: its Base64 text ends";
    QTest::newRow("decode a file without a record literal")
        << QStringList{"decode", "abc.gbd"} << QByteArray()
        << "abc.gbd is not a record file: its record text is not a record literal: "
           "unexpected \"a\" at line 1, column 1";
    QTest::newRow("decode standard input that is no record file")
        << QStringList{"decode", "-"} << QByteArray("YWJj")
        << "standard input is not a record file";
    // For pay, input that is not a record and a record that holds no month are different failures,
    // and this row and the next keep their messages apart.
    QTest::newRow("pay standard input that is no record file")
        << QStringList{"pay", "-"} << QByteArray("my notes")
        << "standard input is not a record file";
    QTest::newRow("pay standard input that holds no month")
        << QStringList{"pay", "-"}
        << cryption::encryption(MonthRecord({{"spinBox", {qint64(2024)}}}))
        << "standard input holds no month: its 'spinBox' list holds 1 numbers, fewer than 10";
    // Columns count from 1: in {'a': [1,]} the bracket after the comma is the tenth character.
    QTest::newRow("encode text that is not a record literal")
        << QStringList{"encode"} << QByteArray("{'a': [1,]}\n")
        << "standard input is not a record literal: unexpected \"]\" at line 1, column 10";
    QTest::newRow("encode a literal that ends early")
        << QStringList{"encode"} << QByteArray("{'a': [1]\n")
        << "standard input is not a record literal: the text ends before the record does";
    // 9223372036854775808 is 2^63, one more than the largest qint64. It must be refused rather
    // than wrapped or turned into a double. The number starts at the eighth character of the
    // second line, counting the leading space.
    QTest::newRow("encode an integer beyond 64 bits")
        << QStringList{"encode"} << QByteArray("{'a': [1],\n 'b': [9223372036854775808]}")
        << "the integer at line 2, column 8 is beyond the 64-bit range";
    // The largest finite double is about 1.8e308, so 1e400 would become infinity if it were let
    // through.
    QTest::newRow("encode 1e400") << QStringList{"encode"} << QByteArray("{'a': [1e400]}")
                                  << "the number at line 1, column 8 is too large for a double";
    // The text is valid UTF-8 and a valid literal, so this failure comes from the step that turns
    // keys into GBK.
    QTest::newRow("encode a key GBK cannot hold")
        << QStringList{"encode"} << QStringLiteral("{'a\U0001F600': []}").toUtf8()
        << "cannot be written to a record file: GBK has no code for a character of the key";
    // Both bytes are UTF-8 continuation bytes with no lead byte before them, so the input is
    // refused as text before its literal is judged.
    QTest::newRow("encode text that is not UTF-8")
        << QStringList{"encode"} << QByteArray("{'\xb9\xa4': []}")
        << "standard input is not UTF-8 text";
    QTest::newRow("encode a missing IN") << QStringList{"encode", "missing.txt"} << QByteArray()
                                         << "cannot read missing.txt: No such file";
    // Refused for what they are, at once: neither waits for a writer to the
    // FIFO, nor reads /dev/zero or the sparse file until memory runs out.
    QTest::newRow("decode a FIFO") << QStringList{"decode", "fifo.gbd"} << QByteArray()
                                   << "cannot read fifo.gbd: is a FIFO, not a file";
    QTest::newRow("pay a FIFO") << QStringList{"pay", "fifo.gbd"} << QByteArray()
                                << "cannot read fifo.gbd: is a FIFO, not a file";
    QTest::newRow("decode /dev/zero") << QStringList{"decode", "/dev/zero"} << QByteArray()
                                      << "cannot read /dev/zero: is a device, not a file";
    QTest::newRow("encode /dev/zero") << QStringList{"encode", "/dev/zero"} << QByteArray()
                                      << "cannot read /dev/zero: is a device, not a file";
    QTest::newRow("decode a sparse 3 GiB file")
        << QStringList{"decode", "huge.gbd"} << QByteArray()
        << "cannot read huge.gbd: is too large (3221225472 bytes; the limit is 16 MiB)";
    QTest::newRow("encode into a missing directory")
        << QStringList{"encode", "-o", "missing/out.gbd"} << QByteArray("{}")
        << "cannot write missing/out.gbd:";
}

// Lays out the whole set of odd files for each row, though a row uses one at most, which keeps the
// rows free of setup of their own.
void TestSalaryRecord::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    writeFile("empty.gbd", QByteArray());
    // Taking one character off leaves a Base64 text whose length is no multiple of four, which is
    // what the row for short.gbd wants named.
    writeFile("short.gbd", cryption::encryption(windowRecord()).chopped(1));
    writeFile("abc.gbd", wrapRecordText("abc"));
    // Opening a FIFO for reading blocks until a writer comes, and none comes here. A command that
    // opened it the plain way would hang until run() gives up and returns -1.
    QVERIFY(::mkfifo(QFile::encodeName(path("fifo.gbd")).constData(), 0600) == 0);
    QFile huge(path("huge.gbd"));
    // resize() sets the length without writing data, so the file claims 3 GiB and takes almost no
    // space where the file system supports holes. The cast to qint64 comes before the shift
    // because 3 << 30 does not fit a 32-bit int.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(3) << 30));
    huge.close();

    const Run result = run(arguments, input);
    QCOMPARE(result.exitCode, 1);
    // A failed run leaves standard output empty, so a pipe never receives half a record.
    QCOMPARE(result.out, QByteArray());
    const QString err = QString::fromUtf8(result.err);
    // One newline, at the end, means exactly one line: a failure is reported once, with the
    // program's name in front.
    QVERIFY2(err.startsWith("salary-record: ") && err.endsWith('\n') && err.count('\n') == 1,
             qPrintable(err));
    QVERIFY2(err.contains(message), qPrintable(err));
}

// A target that exists must keep its content, and one that does not must not appear, when the
// input turns out to be no record. Opening the target for writing before the input has been parsed
// would break both halves.
void TestSalaryRecord::failedEncodeLeavesOutAsItWas()
{
    writeFile("out.gbd", "old content");
    QCOMPARE(run({"encode", "-o", "out.gbd"}, "{'a': [1,]}").exitCode, 1);
    QCOMPARE(readFile("out.gbd"), QByteArray("old content"));

    QCOMPARE(run({"encode", "-o", "new.gbd"}, "not a record").exitCode, 1);
    QVERIFY(!QFile::exists(path("new.gbd")));
}

// Standard output is written by descriptor and every write checked: a full
// disk fails the run with the reason, where a buffered stream would lose the
// output in a flush at exit and still say 0.
void TestSalaryRecord::fullStandardOutputFails_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");

    // This literal has no newline at its end, unlike the output of decode, and encode takes it all
    // the same.
    const QByteArray literal = recordLiteral(windowRecord()).toUtf8();
    QTest::newRow("decode") << QStringList{"decode", "month.gbd"} << QByteArray();
    QTest::newRow("encode") << QStringList{"encode"} << literal;
    QTest::newRow("pay") << QStringList{"pay", "month.gbd"} << QByteArray();
    QTest::newRow("summary") << QStringList{"summary", "month.gbd"} << QByteArray();
    QTest::newRow("summary as CSV on standard output")
        << QStringList{"summary", "--csv", "-", "month.gbd"} << QByteArray();
    QTest::newRow("calendar") << QStringList{"calendar", "2024"} << QByteArray();
    QTest::newRow("help") << QStringList{"--help"} << QByteArray();
}

// Sends standard output to /dev/full, a Linux device on which writes fail with ENOSPC, so a full
// disk can be tried without filling one. Where the device is absent the row is skipped, not
// failed.
void TestSalaryRecord::fullStandardOutputFails()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
        QSKIP("this system has no writable /dev/full");
    writeFile("month.gbd", cryption::encryption(windowRecord()));

    const Run result = run(arguments, input, QStringLiteral("/dev/full"));
    QCOMPARE(result.exitCode, 1);
    // After the notes on the table, if any: they go to standard error.
    const QString err = QString::fromUtf8(result.err);
    // The line is looked for anywhere in the text, not at its start, because notes may stand
    // before it.
    QVERIFY2(err.contains("salary-record: cannot write to standard output: ") &&
                 err.contains("No space left on device"),
             qPrintable(err));
}

// Help asked for is a success, also behind a command; the other rows are mistakes and give 2,
// which sets them apart from the 1 of a run that failed. encode without arguments is missing from
// the list because it is valid: it reads standard input.
void TestSalaryRecord::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("--help") << QStringList{"--help"} << 0;
    QTest::newRow("-h") << QStringList{"-h"} << 0;
    QTest::newRow("help after a command") << QStringList{"decode", "--help"} << 0;
    QTest::newRow("no command") << QStringList{} << 2;
    QTest::newRow("unknown command") << QStringList{"pack"} << 2;
    QTest::newRow("decode without FILE") << QStringList{"decode"} << 2;
    QTest::newRow("decode with two files") << QStringList{"decode", "a.gbd", "b.gbd"} << 2;
    QTest::newRow("decode with an option") << QStringList{"decode", "-o", "a.gbd"} << 2;
    QTest::newRow("encode with two inputs") << QStringList{"encode", "a.txt", "b.txt"} << 2;
    QTest::newRow("-o without a file name") << QStringList{"encode", "-o"} << 2;
    QTest::newRow("-o twice") << QStringList{"encode", "-o", "a.gbd", "-o", "b.gbd"} << 2;
    QTest::newRow("unknown option") << QStringList{"encode", "--output", "a.gbd"} << 2;
    QTest::newRow("calendar without a period") << QStringList{"calendar"} << 2;
    QTest::newRow("summary without PATH") << QStringList{"summary", "--year", "2024"} << 2;
    QTest::newRow("--year without a year") << QStringList{"summary", "data", "--year"} << 2;
    // Text that begins with digits must be refused as a whole; reading 24x as 24 would let a
    // typing error choose a year.
    QTest::newRow("--year not a number") << QStringList{"summary", "--year", "24x", "data"} << 2;
    QTest::newRow("--year before 2000") << QStringList{"summary", "--year", "1999", "data"} << 2;
    QTest::newRow("--year twice") << QStringList{"summary", "--year", "2024",
                                                 "--year",  "2025",   "data"}
                                  << 2;
    // A run writes one export, so the two formats exclude each other instead of the last one
    // winning.
    QTest::newRow("--csv and --xlsx")
        << QStringList{"summary", "--csv", "a.csv", "--xlsx", "a.xlsx", "data"} << 2;
    QTest::newRow("--csv without a file name") << QStringList{"summary", "data", "--csv"} << 2;
    QTest::newRow("unknown summary option") << QStringList{"summary", "--tsv", "a", "data"} << 2;
    QTest::newRow("pay: --pay-settings twice")
        << QStringList{"pay", "--pay-settings", "a.ini", "--pay-settings", "b.ini", "a.gbd"} << 2;
    QTest::newRow("pay: --pay-settings without a file name")
        << QStringList{"pay", "a.gbd", "--pay-settings"} << 2;
    QTest::newRow("pay: another option") << QStringList{"pay", "--tax-settings", "a", "a.gbd"} << 2;
    QTest::newRow("summary: --pay-settings twice")
        << QStringList{"summary", "--pay-settings", "a.ini", "--pay-settings", "b.ini", "data"}
        << 2;
    QTest::newRow("summary: --pay-settings without a file name")
        << QStringList{"summary", "data", "--pay-settings"} << 2;
}

// None of the files named in the rows exist. A command that tried to open one before checking its
// arguments would return 1 and a message about reading in place of the usage.
void TestSalaryRecord::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    // Asked for, the usage is the output; after a mistake it goes to stderr
    // below a line naming the mistake, and nothing is read or written.
    const QByteArray &usage = exitCode == 0 ? result.out : result.err;
    const QByteArray &other = exitCode == 0 ? result.err : result.out;
    QVERIFY2(usage.contains("Usage: salary-record") && usage.contains("decode FILE") &&
                 usage.contains("encode [IN] [-o OUT]"),
             usage.constData());
    QCOMPARE(other, QByteArray());
    if (exitCode != 0)
        QVERIFY2(usage.startsWith("salary-record: "), usage.constData());
}

namespace {

// January 2024 starts on a Monday: days 1 to 5 are working days, 6 and 7 the
// weekend. `hours` and `kinds` give the first days; the rest hold 0 hours
// and their default kinds.
QByteArray januaryFile(const QString &fields, const QList<double> &hours,
                       const QList<qint64> &kinds)
{
    // Both lists cover the 31 days. QList::value() returns its second argument for an index past
    // the end, so a short or empty list of the caller is filled up, while a value given for a day
    // wins over the default of that weekday.
    NumberList hoursList;
    NumberList kindsList;
    for (int day = 1; day <= 31; ++day) {
        hoursList << hours.value(day - 1, 0.0);
        // Day 1 is a Monday, so (day - 1) % 7 runs from 0 for Monday to 6 for Sunday. Day 6 gives
        // 5 and therefore kind 2; day 8 gives 0 and kind 1 again.
        const qint64 weekday = (day - 1) % 7 < 5 ? 1 : 2;
        kindsList << kinds.value(day - 1, weekday);
    }
    NumberList fieldList;
    // A point decides the type: "0.0" becomes a double and "0" an integer, as the record format
    // tells them apart. The integers are trimmed for the spaces after the commas.
    for (const QString &field : fields.split(u','))
        fieldList << (field.contains(u'.') ? RecordNumber(field.toDouble())
                                           : RecordNumber(field.trimmed().toLongLong()));
    MonthRecord record;
    record.insert("spinBox", fieldList);
    record.insert("workingHoursList", hoursList);
    record.insert("holidayInfo", kindsList);
    return cryption::encryption(record);
}

// Two months whose every display was worked out by hand.
QByteArray firstExample()
{
    // 1000 / 174 is 5.747 an hour. The 7.5 working-day hours at 1.5 times give 64.66, shown as 65,
    // and the 8 hours of Saturday the 6th at double give 91.95, shown as 92. With 600 of additions
    // and 470.75 of deductions the total is 1000 + 600 - 470.75 + 157 = 1286.25: it adds the
    // rounded pays.
    return januaryFile("2024, 1, 1000, 100, 200, 300, 0, -150.5, -320.25, 0.0",
                       {2.0, 2.5, 3.0, 0, 0, 8.0}, {});
}

QByteArray secondExample()
{
    // The kinds given for days 1 to 3 make day 3 a holiday, so its 4.5 hours are paid three times:
    // 4.5 × 77.586 = 349.14, shown as 349. Saturday and Sunday add up to 18 hours at double. The
    // total is 4500 + 350 - 768.14 + 213 + 931 + 349 = 5574.86.
    return januaryFile("2024, 1, 4500, 200, 0, 100, 50, -300.0, -455.8, -12.34",
                       {3.5, 2.0, 4.5, 0, 0, 10.0, 8.0}, {1, 1, 3});
}

// The block pay prints for firstExample(), saved as first.gbd. Lines for leave, overtime base,
// period and slip are absent because the record has none of them; tests that price the same month
// under another name replace the first line.
const QByteArray firstBlock = "file: first.gbd\n"
                              "month: 2024-01\n"
                              "rates: 8.62 11.49 17.24\n"
                              "base: 1000\n"
                              "hours: 7.5 8.0 0\n"
                              "pay: 65 92 0\n"
                              "total: 1286.25\n";
const QByteArray secondBlock = "file: second.gbd\n"
                               "month: 2024-01\n"
                               "rates: 38.79 51.72 77.59\n"
                               "base: 4500\n"
                               "hours: 5.5 18.0 4.5\n"
                               "pay: 213 931 349\n"
                               "total: 5574.86\n";

} // namespace

// Beyond the figures, this checks that a single file gets its block alone, with no sum line.
void TestSalaryRecord::payShowsWhatTheWindowShows()
{
    writeFile("first.gbd", firstExample());
    const Run result = run({"pay", "first.gbd"});
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, firstBlock);
    // Pricing leaves the caller's working directory as it was.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList("first.gbd"));
}

void TestSalaryRecord::paySumsAYear()
{
    writeFile("first.gbd", firstExample());
    writeFile("second.gbd", secondExample());
    const Run result = run({"pay", "first.gbd", "second.gbd"});
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.exitCode, 0);
    // A blank line separates the blocks and comes before the sum. 1286.25 + 5574.86 = 6861.11, the
    // sum of the totals as shown.
    QCOMPARE(result.out, firstBlock + "\n" + secondBlock + "\nsum: 6861.11\n");
}

// Three bad files stand between two good ones: one that is no record, one that is absent and one
// without a month. The output must be that of the good files alone, blank lines included, while
// the exit code still reports that something was left out.
void TestSalaryRecord::payGoesOnPastABadFile()
{
    writeFile("first.gbd", firstExample());
    writeFile("second.gbd", secondExample());
    writeFile("notes.gbd", "my notes");
    MonthRecord noMonth;
    noMonth.insert("spinBox", {qint64(2024)});
    writeFile("short.gbd", cryption::encryption(noMonth));

    const Run result =
        run({"pay", "first.gbd", "notes.gbd", "missing.gbd", "short.gbd", "second.gbd"});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, firstBlock + "\n" + secondBlock + "\nsum: 6861.11\n");
    // The errors come one line per file in the order of the arguments, so the position in the list
    // identifies the file.
    const QList<QByteArray> lines = result.err.trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(0).contains("notes.gbd"));
    QVERIFY(lines.at(1).contains("missing.gbd"));
    QVERIFY(lines.at(2).contains("short.gbd"));
}

// "-" is standard input, among files as well as alone.
void TestSalaryRecord::payReadsStandardInput()
{
    // replace() changes the array it is called on, so it works on a copy of the shared constant.
    // Standard input is shown under the name "-", as it was given.
    const QByteArray fromInput = QByteArray(firstBlock).replace("file: first.gbd", "file: -");
    const Run alone = run({"pay", "-"}, firstExample());
    QCOMPARE(alone.err, QByteArray());
    QCOMPARE(alone.exitCode, 0);
    QCOMPARE(alone.out, fromInput);

    writeFile("second.gbd", secondExample());
    // The first block comes from standard input and the second from a file, and both count in the
    // sum, so "-" takes a normal place in the list of files.
    const Run among = run({"pay", "-", "second.gbd"}, firstExample());
    QCOMPARE(among.err, QByteArray());
    QCOMPARE(among.exitCode, 0);
    QCOMPARE(among.out, fromInput + "\n" + secondBlock + "\nsum: 6861.11\n");
}

// October 2025: National Day and Mid-Autumn run together into eight days off,
// with a Sunday before and a Saturday after made working days.
// A path goes into the block whole: a "%2" in it is no place for the month.
void TestSalaryRecord::payKeepsAPercentOfThePath()
{
    // If the name were filled into a template first and the month afterwards, the "%2" of the name
    // would be taken for the next place to fill.
    writeFile("a%2.gbd", firstExample());
    const Run result = run({"pay", "a%2.gbd"});
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray(firstBlock).replace("first.gbd", "a%2.gbd"));
}

// A line is the date, the kind and the name of the day, with tabs between; an ordinary day ends
// with the tab. Kind 1 is a working day, 2 a day of rest and 3 a statutory holiday.
void TestSalaryRecord::calendarPrintsTheMonth()
{
    const Run result = run({"calendar", "2025-10"});
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.exitCode, 0);
    const QStringList lines = QString::fromUtf8(result.out).split(u'\n');
    QCOMPARE(lines.size(), 32); // 31 days and the end of the last line
    QCOMPARE(lines.last(), QString());
    // The 4th, 5th, 7th and 8th are days off but not statutory, so they have the holiday's name
    // with kind 2, which is paid double and not three times. Saturday the 11th is a working day by
    // arrangement, kind 1 with a name of its own, while Sunday the 12th is a plain weekend without
    // one.
    const QStringList expected = {
        "2025-10-01\t3\t国庆节", "2025-10-02\t3\t国庆节",   "2025-10-03\t3\t国庆节",
        "2025-10-04\t2\t国庆节", "2025-10-05\t2\t国庆节",   "2025-10-06\t3\t中秋节",
        "2025-10-07\t2\t国庆节", "2025-10-08\t2\t国庆节",   "2025-10-09\t1\t",
        "2025-10-10\t1\t",       "2025-10-11\t1\t调休上班", "2025-10-12\t2\t",
    };
    QCOMPARE(lines.mid(0, expected.size()), expected);
    QCOMPARE(lines.at(30), QStringLiteral("2025-10-31\t1\t"));
}

void TestSalaryRecord::calendarPrintsTheYear()
{
    const Run result = run({"calendar", "2024"});
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.exitCode, 0);
    const QStringList lines = QString::fromUtf8(result.out).split(u'\n', Qt::SkipEmptyParts);
    // 2024 is a leap year, so one line per day makes 366. The empty part after the last newline is
    // skipped, unlike in the test of a month, where it is counted.
    QCOMPARE(lines.size(), 366);
    QCOMPARE(lines.first(), QStringLiteral("2024-01-01\t3\t元旦"));
    QVERIFY(lines.contains(QStringLiteral("2024-02-09\t1\t"))); // no New Year's Eve in 2024
    // 18 February 2024 is a Sunday, which the arrangement turns into a working day; the weekday
    // rule alone would give kind 2.
    QVERIFY(lines.contains(QStringLiteral("2024-02-18\t1\t调休上班")));
    QCOMPARE(lines.last(), QStringLiteral("2024-12-31\t1\t"));
}

// For a year without a known arrangement the command falls back on statutory days and weekends.
// That is a note and not a failure: one line on standard error and exit code 0.
void TestSalaryRecord::calendarNotesAnUnknownArrangement()
{
    const Run result = run({"calendar", "2030-10"});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.contains("the arrangement of 2030 is not known"), result.err);
    QCOMPARE(result.err.count('\n'), 1);
    const QStringList lines = QString::fromUtf8(result.out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 31);
    // The statutory days and the weekends are still right.
    QCOMPARE(lines.mid(0, 6),
             QStringList({"2030-10-01\t3\t国庆节", "2030-10-02\t3\t国庆节", "2030-10-03\t3\t国庆节",
                          "2030-10-04\t1\t", "2030-10-05\t2\t", "2030-10-06\t2\t"}));
}

void TestSalaryRecord::calendarReadsTheUserFile()
{
    QVERIFY(QDir(m_dir->path()).mkdir("data"));
    // The file is looked up as data/arrangements.txt under the working directory. Three lines are
    // well formed and the fourth is not: it must be named with its number and passed over, without
    // losing the three before it.
    writeFile("data/arrangements.txt", "2030-10-04 休 国庆节\n"
                                       "2030-10-07 休 国庆节\n"
                                       "2030-10-12 班 国庆节\n"
                                       "2030-10-13 off\n");
    const Run result = run({"calendar", "2030-10"});
    QCOMPARE(result.exitCode, 0);
    // The whole of standard error is compared, which also shows that the note on an unknown
    // arrangement is gone once the file supplies days of 2030.
    QCOMPARE(result.err, QByteArray("salary-record: data/arrangements.txt:4: not a day of the "
                                    "arrangement (DATE 休|班 NAME), left out\n"));
    const QStringList lines = QString::fromUtf8(result.out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.at(3), QStringLiteral("2030-10-04\t2\t国庆节"));
    QCOMPARE(lines.at(6), QStringLiteral("2030-10-07\t2\t国庆节"));
    // Saturday the 12th becomes a working day and gets the fixed name for such days, not the
    // holiday written in the file. The 13th below was on the rejected line and stays an ordinary
    // Sunday. Index n holds day n + 1.
    QCOMPARE(lines.at(11), QStringLiteral("2030-10-12\t1\t调休上班"));
    QCOMPARE(lines.at(12), QStringLiteral("2030-10-13\t2\t"));
}

void TestSalaryRecord::calendarRefuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("1999, before the regulations") << QStringList{"calendar", "1999"};
    QTest::newRow("2100, beyond the astronomy") << QStringList{"calendar", "2100-01"};
    QTest::newRow("month 13") << QStringList{"calendar", "2025-13"};
    QTest::newRow("month 0") << QStringList{"calendar", "2025-00"};
    QTest::newRow("a day") << QStringList{"calendar", "2025-10-01"};
    QTest::newRow("a two-digit year") << QStringList{"calendar", "25"};
    QTest::newRow("two periods") << QStringList{"calendar", "2025", "2026"};
    QTest::newRow("an option") << QStringList{"calendar", "-y", "2025"};
}

// A period that cannot be used counts as a mistake on the command line: exit code 2 with the
// usage, and no calendar lines.
void TestSalaryRecord::calendarRefuses()
{
    QFETCH(QStringList, arguments);
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QByteArray());
    QVERIFY(result.err.contains("Usage: salary-record"));
}

namespace {

// A month of `year` whose only entries are its date and base salary.
QByteArray plainMonthFile(int year, int month, int base)
{
    NumberList fields{qint64(year), qint64(month), qint64(base), qint64(0), qint64(0),
                      qint64(0),    qint64(0),     0.0,          0.0,       0.0};
    MonthRecord record;
    record.insert("spinBox", fields);
    record.insert("workingHoursList", {});
    record.insert("holidayInfo", {});
    return cryption::encryption(record);
}

// The second worked example, moved to `month`: its kinds are all given, so
// its texts stay those of January.
QByteArray secondExampleIn(int month)
{
    // Works on the decoded record and changes the second field, the month, so the hours, kinds and
    // amounts stay as they are. The lists hold 31 days, which suits March, the month it is used
    // for.
    auto record = cryption::decryption(secondExample());
    NumberList fields = *record->find("spinBox");
    fields[1] = qint64(month);
    record->insert("spinBox", fields);
    return cryption::encryption(*record);
}

// The 29 columns every expected CSV begins with. The helpers below add the later columns by
// position, so a column added or moved here must be followed in withoutLeave(),
// withCalendarPeriods() and the rows written out in full.
const QByteArray summaryHeader =
    "year,month,file,base,single_hours,double_hours,triple_hours,single_pay,double_pay,"
    "triple_pay,bonuses,deductions,total,counted,tax,net,overtime_base,personal_leave_hours,"
    "sick_leave_hours,time_off_hours,annual_leave_hours,leave_deduction,slip_gross,slip_overtime,"
    "slip_tax,slip_net,net_difference,period_start,period_end\n";

// CSV rows of calendar months, which end at `net_difference`, with their
// periods: the first and last day of the month of their year and month.
QByteArray withCalendarPeriods(const QByteArray &rows)
{
    // Splitting at newlines leaves an empty part after the last one, and before a leading one.
    // These parts are passed over and joined again, so the newlines at both ends survive, which
    // the tests that look for "\n2024,3," rely on.
    QList<QByteArray> lines = rows.split('\n');
    for (QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split(',');
        // The first of the next month less one day is the last day whatever the month's length:
        // for 2024,2 it is 2024-03-01 less one, 2024-02-29.
        const QDate first(fields.at(0).toInt(), fields.at(1).toInt(), 1);
        line += ',' + first.toString(Qt::ISODate).toUtf8() + ',' +
                first.addMonths(1).addDays(-1).toString(Qt::ISODate).toUtf8();
    }
    return lines.join('\n');
}

// CSV rows of months without leave or an overtime base of their own, which
// end at `net`, with the columns that follow it: the base salary as the
// overtime base, no hours of leave and no deduction, no employer's slip, and
// the calendar month as the period.
QByteArray withoutLeave(const QByteArray &rows)
{
    QList<QByteArray> lines = rows.split('\n');
    for (QByteArray &line : lines) {
        // Column 3, counted from 0, is the base. After it come four hours of leave, the deduction
        // and five empty slip columns, one for each comma at the end. A row of 16 columns thus
        // grows to 27, and the two dates make 29. The file name must hold no comma, or the count
        // would shift.
        if (!line.isEmpty())
            line += ',' + line.split(',').at(3) + ",0,0,0,0,0.00,,,,,";
    }
    return withCalendarPeriods(lines.join('\n'));
}

// The rows of the folder that fillDataFolder() writes, for 2024.
QByteArray yearRows()
{
    // No tax.ini: the default settings. Neither file of March counts, so the
    // tax stops there.
    QByteArray rows =
        "2024,1,data/01.gbd,1000,7.5,8.0,0,65,92,0,600.00,-470.75,1286.25,1,0.00,1286.25\n"
        "2024,2,data/02.gbd,1200,0.0,0.0,0,0,0,0,0.00,0.00,1200.00,1,0.00,1200.00\n"
        "2024,3,data/03.gbd,1300,0.0,0.0,0,0,0,0,0.00,0.00,1300.00,0,,\n"
        "2024,3,data/03b.gbd,4500,5.5,18.0,4.5,213,931,349,350.00,-768.14,5574.86,0,,\n";
    // April to December are counted, as the 1 shows, but have no tax and no net: withholding adds
    // up from January, so it cannot go past the March that is not settled. The bases run from 1400
    // to 2200.
    for (int month = 4; month <= 12; ++month)
        rows += QStringLiteral("2024,%1,data/%2.gbd,%3,0.0,0.0,0,0,0,0,0.00,0.00,%3.00,1,,\n")
                    .arg(month)
                    .arg(month, 2, 10, QLatin1Char('0'))
                    .arg(1000 + 100 * month)
                    .toUtf8();
    return withoutLeave(rows);
}

// A year of months in data/: a second file for March, a junk file, a month of
// 2023 and a file that is no record file by its name.
void fillDataFolder(const std::function<void(const QString &, const QByteArray &)> &write)
{
    // Takes the writing as a function because writeFile() is a private member and this is a free
    // function; the tests pass a lambda that forwards to it. The folder data must exist already.
    write("data/01.gbd", firstExample());
    for (int month = 2; month <= 12; ++month)
        write(QStringLiteral("data/%1.gbd").arg(month, 2, 10, QLatin1Char('0')),
              plainMonthFile(2024, month, 1000 + 100 * month));
    // A second file for the month that 03.gbd also holds. With two candidates and no choice
    // neither counts, and that gap shapes the totals and the tax in the tests that follow.
    write("data/03b.gbd", secondExampleIn(3));
    write("data/junk.gbd", "my notes");
    write("data/2023-07.gbd", plainMonthFile(2023, 7, 2000));
    write("data/notes.txt", "not a record");
}

} // namespace

// One junk file makes the exit code 1, yet the table is complete for the files that could be read.
// The columns are padded, so lines are compared after simplified(), which turns runs of spaces
// into one.
void TestSalaryRecord::summaryPrintsTheYear()
{
    QVERIFY(QDir(m_dir->path()).mkdir("data"));
    fillDataFolder(
        [this](const QString &name, const QByteArray &bytes) { writeFile(name, bytes); });
    const Run result = run({"summary", "--year", "2024", "data"});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.err, QByteArray("salary-record: data/junk.gbd is not a record file: its "
                                    "Base64 text ends in the middle of a group of four "
                                    "characters\n"));
    const QList<QByteArray> lines = result.out.split('\n');
    // header, 13 files, totals, three notes, and the last line's end
    QCOMPARE(lines.size(), 19);
    QVERIFY(lines.at(0).startsWith("month "));
    QVERIFY(lines.at(0).simplified().endsWith(
        " total counted tax net overtime_base personal_leave_hours sick_leave_hours "
        "time_off_hours annual_leave_hours leave_deduction file"));
    QVERIFY(lines.at(1).startsWith("2024-01 "));
    QVERIFY(
        lines.at(1).simplified().endsWith(" 1286.25 1 0.00 1286.25 1000 0 0 0 0 0.00 data/01.gbd"));
    // The star marks a month that several files claim. Both files are listed, and the note that
    // begins with a star explains it below the table.
    QVERIFY(lines.at(3).startsWith("2024-03* "));
    QVERIFY(lines.at(4).startsWith("2024-03* "));
    QVERIFY(lines.at(13).startsWith("2024-12 "));
    // Both Marches are left out: 1286.25, 1200, and 1400 to 2200 by 100.
    QCOMPARE(lines.at(14).simplified(),
             QByteArray("total 18400 7.5 8.0 0.0 65 92 0 600.00 -470.75 18686.25 0.00 2486.25 "
                        "0.0 0.0 0.0 0.0 0.00"));
    QVERIFY(!lines.at(14).endsWith(' '));
    QVERIFY(lines.at(15).startsWith("* "));
    QCOMPARE(lines.at(16), QByteArray("tax: the tax of 2024 is not computed from 2024-03 on: "
                                      "several files hold that month"));
    // No day of annual leave in 2024: five days at the average base salary of
    // the eleven months counted, 18400 / 11.
    QCOMPARE(lines.at(17), QByteArray("annual leave 2024: 0.0 of 5 days taken, 5.0 unused, owed on "
                                      "top of the wage: 769.07 (in no total)"));
    QVERIFY(!result.out.contains("2023"));
}

// The third row names two files rather than the folder, February first. They come out sorted by
// month with their paths as typed, "./" included, and neither the junk file nor the double March
// is read.
void TestSalaryRecord::summaryWritesTheCsv_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("csv");

    QTest::newRow("one year") << QStringList{"summary", "--year",   "2024",
                                             "--csv",   "year.csv", "data"}
                              << summaryHeader + yearRows();
    QTest::newRow("every year, the older first")
        << QStringList{"summary", "--csv", "year.csv", "data"}
        << summaryHeader +
               withoutLeave(
                   "2023,7,data/2023-07.gbd,2000,0.0,0.0,0,0,0,0,0.00,0.00,2000.00,1,,\n") +
               yearRows();
    QTest::newRow("files named one by one keep their names")
        << QStringList{"summary", "--csv", "year.csv", "data/02.gbd", "./data/01.gbd"}
        << summaryHeader +
               withoutLeave(
                   "2024,1,./data/"
                   "01.gbd,1000,7.5,8.0,0,65,92,0,600.00,-470.75,1286.25,1,0.00,1286.25\n"
                   "2024,2,data/02.gbd,1200,0.0,0.0,0,0,0,0,0.00,0.00,1200.00,1,0.00,1200.00\n");
}

void TestSalaryRecord::summaryWritesTheCsv()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, csv);
    QVERIFY(QDir(m_dir->path()).mkdir("data"));
    fillDataFolder(
        [this](const QString &name, const QByteArray &bytes) { writeFile(name, bytes); });
    const Run result = run(arguments);
    // contains() compares whole arguments, so "data/02.gbd" does not count as "data". The rows
    // that read the folder meet the junk file and the double March and so expect both messages;
    // the other row expects neither.
    const bool readsJunk = arguments.contains("data");
    QCOMPARE(result.exitCode, readsJunk ? 1 : 0);
    QCOMPARE(result.err.contains("data/junk.gbd"), readsJunk);
    // The empty tax of the months from March on is explained, as under the table.
    QCOMPARE(result.err.contains("salary-record: tax: the tax of 2024 is not computed from "
                                 "2024-03 on: several files hold that month\n"),
             readsJunk);
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(readFile("year.csv"), csv);

    // "-" is standard output.
    arguments[arguments.indexOf("year.csv")] = "-";
    QCOMPARE(run(arguments).out, csv);
}

void TestSalaryRecord::summaryWritesTheXlsx()
{
    QVERIFY(QDir(m_dir->path()).mkdir("data"));
    fillDataFolder(
        [this](const QString &name, const QByteArray &bytes) { writeFile(name, bytes); });
    const Run result = run({"summary", "--xlsx", "year.xlsx", "--year", "2024", "data"});
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.err.contains("data/junk.gbd"));

    // An xlsx file is a ZIP archive, and the first sheet is one XML part of it. unzip -p prints
    // that part to standard output, so the test needs the unzip program on the machine.
    QProcess unzip;
    unzip.start("unzip", {"-p", path("year.xlsx"), "xl/worksheets/sheet1.xml"});
    QVERIFY(unzip.waitForFinished(30000));
    QCOMPARE(unzip.exitCode(), 0);
    const QByteArray sheet = unzip.readAllStandardOutput();
    // Header, thirteen files and the totals: rows 1 to 15, numbers as numbers;
    // counted in N, tax and net in O and P, the overtime base and the leave
    // in Q to V, the employer's slip in W to AA, the pay period in AB and AC.
    QVERIFY2(sheet.contains("<dimension ref=\"A1:AC15\"/>"), sheet.constData());
    QVERIFY(
        sheet.contains("<c r=\"O2\" s=\"2\"><v>0</v></c><c r=\"P2\" s=\"2\"><v>1286.25</v></c>"));
    QVERIFY(sheet.contains("<c r=\"D2\"><v>1000</v></c><c r=\"E2\"><v>7.5</v></c>"));
    // Row 5 is the second file of March: its total is shown in the sheet though it is not counted.
    QVERIFY(sheet.contains("<c r=\"M5\" s=\"2\"><v>5574.86</v></c>"));
    // The totals leave out both files of March (rows 4 and 5).
    QVERIFY(sheet.contains("<f>SUM(M2:M3,M6:M14)</f><v>18686.25</v>"));
}

// The choice made in the window's year summary is kept in the folder; the
// command counts the same file of March, in its totals and its CSV.
void TestSalaryRecord::summaryCountsTheKeptChoice()
{
    QVERIFY(QDir(m_dir->path()).mkdir("data"));
    fillDataFolder(
        [this](const QString &name, const QByteArray &bytes) { writeFile(name, bytes); });
    // The file links a month to the name of the file that counts for it, with a tab between; the
    // line beginning with # is a remark. The name is given without the folder.
    writeFile("data/counted.txt", "# chosen in the year summary\n2024-03\t03b.gbd\n");

    const Run table = run({"summary", "--year", "2024", "data"});
    const QList<QByteArray> lines = table.out.split('\n');
    QVERIFY(lines.at(3).startsWith("2024-03* "));
    // The 0 is the counted column. Tax and net are empty for a file that is not counted, and
    // simplified() closes the gap, so the overtime base of 1300 follows at once.
    QVERIFY(lines.at(3).simplified().endsWith(" 1300.00 0 1300 0 0 0 0 0.00 data/03.gbd"));
    QVERIFY(lines.at(4).simplified().endsWith(
        " 5574.86 1 0.00 5574.86 4500 0 0 0 0 0.00 data/03b.gbd"));
    // 18686.25 of the other months and 5574.86 of the March counted.
    QCOMPARE(lines.at(14).simplified(),
             QByteArray("total 22900 13.0 26.0 4.5 278 1023 349 950.00 -1238.89 24261.11 0.00 "
                        "24261.11 0.0 0.0 0.0 0.0 0.00"));

    const Run csv = run({"summary", "--year", "2024", "--csv", "-", "data"});
    // The newline in front ties the match to the start of a row; withoutLeave() keeps it because
    // it leaves the empty first part alone.
    QVERIFY(csv.out.contains(
        withoutLeave("\n2024,3,data/03.gbd,1300,0.0,0.0,0,0,0,0,0.00,0.00,1300.00,0,,\n")));
    QVERIFY(csv.out.contains(withoutLeave(
        "\n2024,3,data/"
        "03b.gbd,4500,5.5,18.0,4.5,213,931,349,350.00,-768.14,5574.86,1,0.00,5574.86\n")));
}

namespace {

// The published example of cumulative withholding: 30,000 a month with 4,500
// of social insurance.
QByteArray publishedMonth(int month)
{
    // The -4500.0 is a deduction field, so the monthly total is 25500.00, the figure the tax
    // starts from.
    NumberList fields{qint64(2025), qint64(month), qint64(30000), qint64(0), qint64(0),
                      qint64(0),    qint64(0),     0.0,           -4500.0,   0.0};
    MonthRecord record;
    record.insert("spinBox", fields);
    record.insert("workingHoursList", {});
    record.insert("holidayInfo", {});
    return cryption::encryption(record);
}

} // namespace

// The body writes `settings` under the name `settingsFile` in each row. A row that wants no
// tax.ini therefore gives a name the command does not look for.
void TestSalaryRecord::summaryTaxesTheYear_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("settingsFile"); // its name, then its text
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArray>("err");

    // January is 25500 less 5000 and 2000, 18500 at 3% = 555. For two months 37000 passes the
    // 36000 bracket: 37000 × 10% - 2520 = 1180, less the 555 already withheld, 625. For three
    // months 55500 gives 3030, less 1180, 1850.
    const QByteArray published =
        summaryHeader +
        withoutLeave(
            "2025,1,data/"
            "2025-01.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,555.00,24945.00\n"
            "2025,2,data/"
            "2025-02.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,625.00,24875.00\n"
            "2025,3,data/"
            "2025-03.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,1850.00,23650.00\n");
    QTest::newRow("tax.ini in the folder")
        << QStringList{"summary", "--csv", "-", "data"} << QByteArray("data/tax.ini")
        << QByteArray("[2025]\nspecial_deductions=2000\n") << 0 << published << QByteArray();
    QTest::newRow("tax.ini beside the first file")
        << QStringList{"summary",          "--csv",           "-", "data/2025-01.gbd",
                       "data/2025-02.gbd", "data/2025-03.gbd"}
        << QByteArray("data/tax.ini") << QByteArray("[2025]\nspecial_deductions=2000\n") << 0
        << published << QByteArray();
    QTest::newRow("--tax-settings names the file")
        << QStringList{"summary", "--tax-settings", "mine.ini", "--csv", "-", "data"}
        << QByteArray("mine.ini") << QByteArray("[2025]\nspecial_deductions=2000\n") << 0
        << published << QByteArray();
    // A value with a thousands comma is refused, not read as 2. No tax is worked out with the rest
    // of the file either: the tax cells stay empty, the wages stand and the exit code is 1.
    QTest::newRow("a bad value is named and no tax is worked out")
        << QStringList{"summary", "--csv", "-", "data"} << QByteArray("data/tax.ini")
        << QByteArray("[2025]\nspecial_deductions=2,000\n") << 1
        << summaryHeader +
               withoutLeave(
                   "2025,1,data/2025-01.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,,\n"
                   "2025,2,data/2025-02.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,,\n"
                   "2025,3,data/2025-03.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,,\n")
        << QByteArray("salary-record: data/tax.ini: [2025] line 2: special_deductions=2,000: an "
                      "amount of 0 or more, at most two decimals, is wanted\n");
    const QByteArray untaxed =
        summaryHeader +
        withoutLeave("2025,1,data/2025-01.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,,\n"
                     "2025,2,data/2025-02.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,,\n"
                     "2025,3,data/2025-03.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,,\n");
    // The broken header might have been meant for any year, so no year can be trusted to lack
    // settings. The months of 2025 stay untaxed rather than taking the defaults in silence.
    QTest::newRow("a header without its bracket: no year takes the defaults")
        << QStringList{"summary", "--csv", "-", "data"} << QByteArray("data/tax.ini")
        << QByteArray("[2024]\nspecial_deductions=0\n[2025\nspecial_deductions=2000\n") << 1
        << untaxed
        << QByteArray("salary-record: data/tax.ini: line 3: [2025: a section header lacks a "
                      "bracket (as in [2025])\n");
    // This row asks for the table and not for a CSV, so its CSV column is empty and unused; the
    // body then checks just that the table was printed.
    QTest::newRow("a key above every section")
        << QStringList{"summary", "data"} << QByteArray("data/tax.ini")
        << QByteArray("special_deductions=2000\n[2025]\n") << 1 << QByteArray()
        << QByteArray("salary-record: data/tax.ini: line 1: special_deductions=2000: outside "
                      "any year's section (such as [2025])\n");
    QTest::newRow("bytes that are no text")
        << QStringList{"summary", "--csv", "-", "data"} << QByteArray("data/tax.ini")
        << QByteArray("[2025]\n\xFF\xFE\0s\0p\0") << 1 << untaxed
        << QByteArray("salary-record: data/tax.ini: tax.ini is not a text file (line 2 holds "
                      "bytes that are no text)\n");
    QTest::newRow("a key given twice")
        << QStringList{"summary", "--csv", "-", "data"} << QByteArray("data/tax.ini")
        << QByteArray("[2025]\nspecial_deductions=2000\nspecial_deductions=0\n") << 1 << untaxed
        << QByteArray("salary-record: data/tax.ini: [2025] line 3: special_deductions=0: given "
                      "twice in the year's section\n");
    // Without special deductions January is 20500 × 3% = 615, two months are 41000 × 10% - 2520 -
    // 615 = 965, and three are 61500 × 10% - 2520 - 1580 = 2050. A missing tax.ini is normal, so
    // the exit code is 0.
    QTest::newRow("no tax.ini: no special deductions")
        << QStringList{"summary", "--csv", "-", "data"} << QByteArray("unused.ini") << QByteArray()
        << 0
        << summaryHeader +
               withoutLeave(
                   "2025,1,data/2025-01.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,615.00,"
                   "24885.00\n"
                   "2025,2,data/2025-02.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,965.00,"
                   "24535.00\n"
                   "2025,3,data/2025-03.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,2050.00,"
                   "23450.00\n")
        << QByteArray();
    // A usable data/tax.ini lies in the folder, but the option names another file. Falling back to
    // the folder's file would hide a mistyped name, so the run fails and the tax stays empty.
    QTest::newRow("a missing --tax-settings file is an error")
        << QStringList{"summary", "--tax-settings", "none.ini", "--csv", "-", "data"}
        << QByteArray("data/tax.ini") << QByteArray("[2025]\nspecial_deductions=2000\n") << 1
        << summaryHeader +
               withoutLeave(
                   "2025,1,data/2025-01.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,,\n"
                   "2025,2,data/2025-02.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,,\n"
                   "2025,3,data/2025-03.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,,\n")
        << QByteArray("salary-record: cannot read none.ini: there is no such file\n");
}

void TestSalaryRecord::summaryTaxesTheYear()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, settingsFile);
    QFETCH(QByteArray, settings);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, csv);
    QFETCH(QByteArray, err);
    QVERIFY(QDir(m_dir->path()).mkdir("data"));
    for (int month = 1; month <= 3; ++month)
        writeFile(QStringLiteral("data/2025-%1.gbd").arg(month, 2, 10, QLatin1Char('0')),
                  publishedMonth(month));
    writeFile(QString::fromUtf8(settingsFile), settings);

    const Run result = run(arguments);
    // Standard error is compared whole: with settings that cannot be used, the line about the
    // settings stands alone, without a further note on the months left untaxed.
    QCOMPARE(result.err, err);
    QCOMPARE(result.exitCode, exitCode);
    if (arguments.contains("--csv"))
        QCOMPARE(result.out, csv);
    else
        QVERIFY(!result.out.isEmpty());
}

void TestSalaryRecord::summaryExportNamesTheUntaxedMonth_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("csv") << QStringList{"summary", "--csv", "year.csv", "data"};
    QTest::newRow("csv to standard output") << QStringList{"summary", "--csv", "-", "data"};
    QTest::newRow("xlsx") << QStringList{"summary", "--xlsx", "year.xlsx", "data"};
}

// An export's empty tax cells are explained on standard error with the
// table's own note; a note is no failure.
void TestSalaryRecord::summaryExportNamesTheUntaxedMonth()
{
    QFETCH(QStringList, arguments);
    QVERIFY(QDir(m_dir->path()).mkdir("data"));
    // January and March exist and February does not, so the tax can be carried up to January and
    // stops at the gap.
    writeFile("data/2025-01.gbd", publishedMonth(1));
    writeFile("data/2025-03.gbd", publishedMonth(3));

    const Run table = run({"summary", "data"});
    QCOMPARE(table.exitCode, 0);
    // Picks the note out of the table's standard output and uses it as the expected message of the
    // export, so the two places cannot drift apart in wording. If no line begins with "tax: " the
    // note stays empty and the comparison below fails.
    QByteArray note;
    for (const QByteArray &line : table.out.split('\n')) {
        if (line.startsWith("tax: "))
            note = line;
    }
    QCOMPARE(note, QByteArray("tax: the tax of 2025 is not computed from 2025-02 on: no record "
                              "of that month"));

    const Run result = run(arguments);
    QCOMPARE(result.err, "salary-record: " + note + "\n");
    QCOMPARE(result.exitCode, 0);
}

void TestSalaryRecord::summaryListsEveryFileOfTheFolder_data()
{
    QTest::addColumn<bool>("withLoop");
    QTest::newRow("name that is not UTF-8") << false;
    QTest::newRow("and a symbolic link loop") << true;
}

// A GBK name copied from Windows is priced and counted, shown with U+FFFD; a
// symbolic link loop is named with the reason and fails the run, rather than
// a total short of a month with exit status 0.
void TestSalaryRecord::summaryListsEveryFileOfTheFolder()
{
    QFETCH(bool, withLoop);
    QVERIFY(QDir(m_dir->path()).mkdir("data"));
    writeFile("data/01.gbd", plainMonthFile(2024, 1, 1100));
    // The path is built from bytes because a QString cannot carry a name that is not valid UTF-8
    // through the toolkit and back unchanged.
    const QByteArray folder = QFile::encodeName(path("data")) + '/';
    const QByteArray gbkName = folder + "\xb9\xa4.gbd";
    // Removed by its bytes: QTemporaryDir, through the toolkit, cannot.
    const auto removeGbk = qScopeGuard([&gbkName] { ::unlink(gbkName.constData()); });
    QFile gbk;
    // fopen() takes the name as bytes, and QFile then writes through the handle. AutoCloseHandle
    // passes the handle's ownership to QFile, so the close() below closes it and flushes the month
    // to disk before the command reads it.
    QVERIFY(gbk.open(std::fopen(gbkName.constData(), "wb"), QIODevice::WriteOnly,
                     QFileDevice::AutoCloseHandle));
    QVERIFY(gbk.write(plainMonthFile(2024, 2, 1200)) > 0);
    gbk.close();
    if (withLoop)
        QVERIFY(::symlink("loop.gbd", (folder + "loop.gbd").constData()) == 0);

    const Run result = run({"summary", "--csv", "-", "data"});
    QCOMPARE(result.exitCode, withLoop ? 1 : 0);
    QCOMPARE(result.err, withLoop ? "salary-record: cannot read data/loop.gbd: " +
                                        qt_error_string(ELOOP).toUtf8() + '\n'
                                  : QByteArray());
    QVERIFY2(result.out.contains("\n2024,1,data/01.gbd,1100,"), result.out.constData());
    // Neither of the two bytes can be decoded, so each one becomes a U+FFFD, which is three bytes
    // in UTF-8.
    QVERIFY2(result.out.contains("\n2024,2,data/\xef\xbf\xbd\xef\xbf\xbd.gbd,1200,"),
             result.out.constData());
}

namespace {

// A day's leave as a record file keeps it: the day, the kind (1 事假, 2 病假,
// 3 调休, 4 年假) and the hours.
struct LeaveDay
{
    int day;
    qint64 kind;
    double hours;
};

// July 2025, whose 5th and 6th are a weekend and which has no statutory
// holiday: 23 working days. `worked` hours by day, the days' default kinds.
QByteArray julyFile(int base, const QList<LeaveDay> &leave, const QMap<int, double> &worked = {},
                    int overtimeBase = 0, int month = 7)
{
    // The lists have 31 places, right for July and for August, the two months this is called with.
    // A day without an entry has 0.0 hours and kind 0, which stands for no leave.
    NumberList hours;
    NumberList leaveHours;
    NumberList leaveKinds;
    for (int day = 1; day <= 31; ++day) {
        hours << worked.value(day, 0.0);
        leaveHours << 0.0;
        leaveKinds << qint64(0);
    }
    for (const LeaveDay &day : leave) {
        // `day.day` counts from 1 and the lists from 0. Two entries for one day would not add up;
        // the later one replaces the earlier.
        leaveHours[day.day - 1] = day.hours;
        leaveKinds[day.day - 1] = day.kind;
    }
    MonthRecord record;
    record.insert("spinBox", {qint64(2025), qint64(month), qint64(base), qint64(0), qint64(0),
                              qint64(0), qint64(0), 0.0, 0.0, 0.0});
    record.insert("workingHoursList", hours);
    // The kinds are left empty, so the command has to find the kind of each day from the calendar.
    record.insert("holidayInfo", {});
    // The optional lists go in only when the caller asks for them. A record without leave
    // therefore lacks the leave lists altogether, which is what the rows without leave lines in
    // their output need.
    if (overtimeBase != 0)
        record.insert("overtimeBase", {qint64(overtimeBase)});
    if (!leave.isEmpty()) {
        record.insert("leaveHoursList", leaveHours);
        record.insert("leaveInfo", leaveKinds);
    }
    return cryption::encryption(record);
}

} // namespace

void TestSalaryRecord::payShowsTheLeaveAndTheOvertimeBase_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("block");

    // 2175 / 174 is 12.50 an hour, so 8 hours cost 100.00. The four numbers after "leave hours"
    // follow the kinds: personal, sick, time off and annual leave.
    QTest::newRow("8 h of 事假 of 2175: 100.00 off the total")
        << julyFile(2175, {{1, 1, 8}})
        << QByteArray("file: july.gbd\n"
                      "month: 2025-07\n"
                      "rates: 18.75 25.00 37.50\n"
                      "base: 2175\n"
                      "hours: 0.0 0.0 0\n"
                      "pay: 0 0 0\n"
                      "leave hours: 8.0 0 0 0\n"
                      "leave deduction: -100.00\n"
                      "total: 2075.00\n");
    // 3480 / 174 = 20 an hour; 8 h of rest-day work against 16 h of time off.
    QTest::newRow("an overtime base, and time off beyond the rest-day hours")
        << julyFile(2175, {{7, 3, 8}, {8, 3, 8}, {9, 4, 4}}, {{5, 8.0}, {1, 2.0}}, 3480)
        << QByteArray("file: july.gbd\n"
                      "month: 2025-07\n"
                      "rates: 30.00 40.00 60.00\n"
                      "base: 2175\n"
                      "hours: 2.0 0.0 0\n"
                      "pay: 60 0 0\n"
                      "overtime base: 3480\n"
                      "leave hours: 0 0 16.0 4.0\n"
                      "time off beyond the rest-day hours: 8.0\n"
                      "leave deduction: 0.00\n"
                      "total: 2235.00\n");
    QTest::newRow("an overtime base alone") << julyFile(2175, {}, {}, 3480)
                                            << QByteArray("file: july.gbd\n"
                                                          "month: 2025-07\n"
                                                          "rates: 30.00 40.00 60.00\n"
                                                          "base: 2175\n"
                                                          "hours: 0.0 0.0 0\n"
                                                          "pay: 0 0 0\n"
                                                          "overtime base: 3480\n"
                                                          "total: 2175.00\n");
}

void TestSalaryRecord::payShowsTheLeaveAndTheOvertimeBase()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, block);
    writeFile("july.gbd", file);
    const Run result = run({"pay", "july.gbd"});
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, block);
}

// The figure tells which settings were used: 94.57 by attendance from the file, 100.00 by the hour
// as the default. Rows where the named file is missing also check that the other pay.ini does not
// step in.
void TestSalaryRecord::paySettingsComeFromTheFolderOrTheOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("settingsFile");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("shown"); // a line of the output
    QTest::addColumn<QByteArray>("err");

    // 2175 × 8 / (8 × 23) = 94.57 by attendance.
    QTest::newRow("pay: pay.ini beside the file")
        << QStringList{"pay", "data/july.gbd"} << "data/pay.ini" << 0
        << QByteArray("\nleave deduction: -94.57\ntotal: 2080.43\n") << QByteArray();
    QTest::newRow("pay: --pay-settings before the file")
        << QStringList{"pay", "--pay-settings", "mine.ini", "data/july.gbd"} << "mine.ini" << 0
        << QByteArray("\nleave deduction: -94.57\ntotal: 2080.43\n") << QByteArray();
    QTest::newRow("pay: --pay-settings wins over pay.ini beside the file")
        << QStringList{"pay", "data/july.gbd", "--pay-settings", "data/none.ini"} << "data/pay.ini"
        << 1 << QByteArray()
        << QByteArray("salary-record: cannot read data/none.ini: there is no "
                      "such file\n");
    QTest::newRow("pay: no pay.ini, the default by the hour")
        << QStringList{"pay", "data/july.gbd"} << "elsewhere.ini" << 0
        << QByteArray("\nleave deduction: -100.00\ntotal: 2075.00\n") << QByteArray();
    QTest::newRow("summary: pay.ini beside tax.ini")
        << QStringList{"summary", "--csv", "-", "data"} << "data/pay.ini" << 0
        << QByteArray(",2080.43,1,,,2175,8.0,0,0,0,-94.57,,,,,,2025-07-01,2025-07-31\n")
        << QByteArray();
    QTest::newRow("summary: --pay-settings names the file")
        << QStringList{"summary", "--pay-settings", "mine.ini", "--csv", "-", "data"} << "mine.ini"
        << 0 << QByteArray(",2080.43,1,,,2175,8.0,0,0,0,-94.57,,,,,,2025-07-01,2025-07-31\n")
        << QByteArray();
    // The run fails and says why, but still exports the month, with the deduction at its default
    // of 100.00.
    QTest::newRow("summary: a missing --pay-settings file is an error")
        << QStringList{"summary", "--pay-settings", "none.ini", "--csv", "-", "data"}
        << "data/pay.ini" << 1
        << QByteArray(",2075.00,1,,,2175,8.0,0,0,0,-100.00,,,,,,2025-07-01,2025-07-31\n")
        << QByteArray("salary-record: cannot read none.ini: there is no such file\n");
}

// Reads pay.ini: the rows that find it take its settings, by attendance.
void TestSalaryRecord::paySettingsComeFromTheFolderOrTheOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, settingsFile);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, shown);
    QFETCH(QByteArray, err);
    QVERIFY(QDir(m_dir->path()).mkdir("data"));
    writeFile("data/july.gbd", julyFile(2175, {{1, 1, 8}}));
    writeFile(settingsFile, "[2025]\npersonal_leave=attendance\n");

    const Run result = run(arguments);
    // July stands alone in the year, so summary adds its note that the tax cannot start in
    // January. pay prints no such note. Where there is also a message on the settings file, it
    // comes first.
    const QByteArray errors =
        arguments.contains("summary")
            ? QByteArray("salary-record: tax: the tax of 2025 is not computed "
                         "from 2025-01 on: no record of that month\n")
            : QByteArray();
    QCOMPARE(result.err, err.isEmpty() ? errors : err + errors);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.out.contains(shown), result.out.constData());
}

void TestSalaryRecord::badPaySettingsAreNamed_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("pay") << QStringList{"pay", "data/july.gbd"};
    QTest::newRow("summary") << QStringList{"summary", "--csv", "-", "data"};
}

// A value pay.ini cannot give is named with the file, the year and the line,
// and fails the run; the month is still shown.
void TestSalaryRecord::badPaySettingsAreNamed()
{
    QFETCH(QStringList, arguments);
    QVERIFY(QDir(m_dir->path()).mkdir("data"));
    writeFile("data/july.gbd", julyFile(2175, {{1, 2, 8}}));
    writeFile("data/pay.ini", "[2025]\nsick_pay_percent=70\nsick_pay_percent=seventy\n");

    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 1);
    // Start and parts are checked instead of the whole text, because summary adds its tax note
    // after this line.
    QVERIFY2(result.err.startsWith("salary-record: data/pay.ini: [2025] "), result.err.constData());
    QVERIFY2(result.err.contains("line 3"), result.err.constData());
    QVERIFY(result.out.contains("2175"));
}

// The hand-worked month: 基本工资 2175, 8 h of 事假 in July 2025 deduct
// 2175 / 174 × 8 = 100.00, after the columns of a month without leave.
void TestSalaryRecord::summaryCsvCarriesTheLeave()
{
    QVERIFY(QDir(m_dir->path()).mkdir("data"));
    writeFile("data/2025-07.gbd", julyFile(2175, {{1, 1, 8}}));
    // August: 6 h on Saturday the 2nd, repaid with 8 h off on the 7th; the
    // time off counts whole, the rest-day hours paid are none.
    writeFile("data/2025-08.gbd",
              julyFile(2175, {{7, 3, 8}, {8, 4, 4}}, {{2, 6.0}, {4, 1.0}}, 3480, 8));

    const Run result = run({"summary", "--csv", "-", "data"});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out,
             summaryHeader +
                 withCalendarPeriods(
                     "2025,7,data/2025-07.gbd,2175,0.0,0.0,0,0,0,0,0.00,0.00,2075.00,1,,,"
                     "2175,8.0,0,0,0,-100.00,,,,,\n"
                     "2025,8,data/2025-08.gbd,2175,1.0,0.0,0,30,0,0,0.00,0.00,2205.00,1,,,"
                     "3480,0,0,8.0,4.0,0.00,,,,,\n"));
}

namespace {

// `file` with the employer's slip: gross, overtime, tax and net, -1 for a
// figure not entered.
QByteArray withSlip(const QByteArray &file, const QList<double> &figures)
{
    // Adds the slip to an existing file by decoding it, inserting the list and encoding it again.
    // The figures have fixed places, so one that was not entered needs its -1 and cannot be left
    // out.
    auto record = cryption::decryption(file);
    NumberList slip;
    for (double figure : figures)
        slip << figure;
    record->insert("paySlip", slip);
    return cryption::encryption(*record);
}

// The published months in data/: January without a slip, February's net as
// the program's, March's 78.33 short of it; tax.ini holds `taxSettings`.
void writePublishedWithSlips(const std::function<void(const QString &, const QByteArray &)> &write,
                             const QByteArray &taxSettings)
{
    // Three cases in one folder: no slip at all, a slip with the net alone, and one with gross,
    // tax and net but no overtime. 23571.67 is 23650.00 less 78.33.
    write("data/2025-01.gbd", publishedMonth(1));
    write("data/2025-02.gbd", withSlip(publishedMonth(2), {-1, -1, -1, 24875}));
    write("data/2025-03.gbd", withSlip(publishedMonth(3), {30000, -1, 1850, 23571.67}));
    write("data/tax.ini", taxSettings);
}

} // namespace

void TestSalaryRecord::summaryCsvCarriesTheSlip_data()
{
    QTest::addColumn<QByteArray>("taxSettings");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("csv");

    // %1 to %3 each stand for two columns, tax and net, so the case without tax fills them with a
    // lone comma. %4 and %5 are the net differences. arg() with five texts fills all places in one
    // pass.
    const QByteArray months =
        "2025,1,data/2025-01.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,%1,30000,0,0,0,0,"
        "0.00,,,,,\n"
        "2025,2,data/2025-02.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,%2,30000,0,0,0,0,"
        "0.00,,,,24875.00,%4\n"
        "2025,3,data/2025-03.gbd,30000,0.0,0.0,0,0,0,0,0.00,-4500.00,25500.00,1,%3,30000,0,0,0,0,"
        "0.00,30000.00,,1850.00,23571.67,%5\n";
    QTest::newRow("net as the program's, and 78.33 short")
        << QByteArray("[2025]\nspecial_deductions=2000\n") << 0
        << summaryHeader + withCalendarPeriods(QString::fromUtf8(months)
                                                   .arg("555.00,24945.00", "625.00,24875.00",
                                                        "1850.00,23650.00", "0.00", "-78.33")
                                                   .toUtf8());
    // Settings that cannot be used leave no net to compare with, so the difference is empty, while
    // the figures of the slip, which come from the record, are still exported.
    QTest::newRow("no tax worked out: the slip without a difference")
        << QByteArray("[2025]\nspecial_deductions=lots\n") << 1
        << summaryHeader +
               withCalendarPeriods(QString::fromUtf8(months).arg(",", ",", ",", "", "").toUtf8());
}

void TestSalaryRecord::summaryCsvCarriesTheSlip()
{
    QFETCH(QByteArray, taxSettings);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, csv);
    QVERIFY(QDir(m_dir->path()).mkdir("data"));
    writePublishedWithSlips(
        [this](const QString &name, const QByteArray &bytes) { writeFile(name, bytes); },
        taxSettings);
    const Run result = run({"summary", "--csv", "-", "data"});
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out, csv);

    // The table has the slip's columns once a month has a slip.
    const Run table = run({"summary", "data"});
    const QList<QByteArray> lines = table.out.split('\n');
    QVERIFY2(lines.at(0).simplified().endsWith(
                 " leave_deduction slip_gross slip_overtime slip_tax slip_net net_difference file"),
             lines.at(0).constData());
    QVERIFY2(lines.at(3).simplified().endsWith(QByteArray(" 0.00 30000.00 1850.00 23571.67 ") +
                                               (exitCode == 0 ? "-78.33 " : "") +
                                               "data/2025-03.gbd"),
             lines.at(3).constData());
}

// The expected text is the end of the block, from the total on, and a slip line appears for each
// figure entered. The gross is compared with 30000, the wage before the 4500 of insurance, and not
// with the total of 25500.
void TestSalaryRecord::payShowsTheSlip_data()
{
    QTest::addColumn<QByteArray>("taxSettings"); // of data/
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("tail");

    const QByteArray good = "[2025]\nspecial_deductions=2000\n";
    QTest::newRow("net 78.33 short") << good << "data/2025-03.gbd"
                                     << QByteArray("total: 25500.00\n"
                                                   "slip gross: 30000.00 (difference 0.00)\n"
                                                   "slip tax: 1850.00 (difference 0.00)\n"
                                                   "slip net: 23571.67 (difference -78.33)\n");
    QTest::newRow("net as the program's") << good << "data/2025-02.gbd"
                                          << QByteArray("total: 25500.00\n"
                                                        "slip net: 24875.00 (difference 0.00)\n");
    QTest::newRow("no slip: as before")
        << good << "data/2025-01.gbd" << QByteArray("pay: 0 0 0\ntotal: 25500.00\n");
    // pay gives the reason in the place of the difference, on standard output, and the run still
    // succeeds. The gross needs no tax, so its difference is worked out as usual.
    QTest::newRow("settings that cannot be used say why")
        << QByteArray("[2025]\nspecial_deductions=lots\n") << "data/2025-03.gbd"
        << QByteArray("total: 25500.00\n"
                      "slip gross: 30000.00 (difference 0.00)\n"
                      "slip tax: 1850.00 (no tax worked out: the tax of 2025 is not computed: "
                      "its tax settings are not valid)\n"
                      "slip net: 23571.67 (no tax worked out: the tax of 2025 is not computed: "
                      "its tax settings are not valid)\n");
}

// The month's tax comes from the months of its folder, as in the window.
void TestSalaryRecord::payShowsTheSlip()
{
    QFETCH(QByteArray, taxSettings);
    QFETCH(QString, file);
    QFETCH(QByteArray, tail);
    QVERIFY(QDir(m_dir->path()).mkdir("data"));
    writePublishedWithSlips(
        [this](const QString &name, const QByteArray &bytes) { writeFile(name, bytes); },
        taxSettings);
    const Run result = run({"pay", file});
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.exitCode, 0);
    // Start and end are checked apart: the start for the file's name as it was given, the end for
    // the slip.
    QVERIFY2(result.out.startsWith("file: " + file.toUtf8() + "\nmonth: "), result.out.constData());
    QVERIFY2(result.out.endsWith(tail), result.out.constData());
}

// 10 hours of a working day on a base of 4000 are paid 345; the slip's
// 301.72 pays them on 3500, and says so.
void TestSalaryRecord::payShowsTheOvertimeBaseASlipImplies()
{
    // 4000 / 174 × 1.5 × 10 is 344.83, shown as 345, and 301.72 - 345 is -43.28. Turned round,
    // 301.72 / 10 / 1.5 × 174 is 3499.95, which is reported as a base of 3500.
    writeFile("july.gbd", withSlip(julyFile(4000, {}, {{1, 10.0}}), {-1, 301.72, -1, -1}));
    const Run result = run({"pay", "july.gbd"});
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.endsWith("pay: 345 0 0\n"
                                 "total: 4345.00\n"
                                 "slip overtime: 301.72 (difference -43.28)\n"
                                 "implied overtime base: 3500 (priced on 4000)\n"),
             result.out.constData());

    // Read from standard input the month has no folder, so no tax: the
    // figures the program has are compared all the same.
    writeFile("net.gbd", withSlip(julyFile(4000, {}, {{1, 10.0}}), {4345, -1, -1, 4300}));
    const Run piped = run({"pay", "-"}, readFile("net.gbd"));
    QCOMPARE(piped.exitCode, 0);
    QVERIFY2(piped.out.endsWith("total: 4345.00\n"
                                "slip gross: 4345.00 (difference 0.00)\n"
                                "slip net: 4300.00\n"),
             piped.out.constData());
}

namespace {

// 基本工资 5,000, October 2025 counted from 26 September, the days in the
// law's kinds: 3 h on Friday 26 September, 2 h on Sunday 28 September (a
// working day by the arrangement), 8 h on 1 October, 8 h on Saturday 4
// October.
QByteArray octoberFrom26th()
{
    // The pay month October runs from 26 September to 25 October, 30 days. It is named after the
    // month it ends in.
    const PayPeriod period(2025, 10, 26);
    const HolidayCalendar law;
    const QHash<QDate, double> worked{{QDate(2025, 9, 26), 3.0},
                                      {QDate(2025, 9, 28), 2.0},
                                      {QDate(2025, 10, 1), 8.0},
                                      {QDate(2025, 10, 4), 8.0}};
    NumberList hours;
    NumberList kinds;
    // The lists are indexed by place in the period and not by day of the month: index 0 is 26
    // September, and 1 October is index 5. The date of each place comes from the period, so hours
    // and kinds cannot slip against each other.
    for (int index = 0; index < period.days(); ++index) {
        hours << worked.value(period.date(index), 0.0);
        kinds << qint64(law.day(period.date(index)).kind);
    }
    MonthRecord record({{fieldsKey,
                         {qint64(2025), qint64(10), qint64(5000), qint64(0), qint64(0), qint64(0),
                          qint64(0), 0.0, 0.0, 0.0}},
                        {hoursKey, hours},
                        {kindsKey, kinds}});
    // Stores the day the period starts on in the record itself. Without it the lists, which begin
    // in September, would be read as days of another period.
    insertPeriodStart(&record, period);
    return cryption::encryption(record);
}

} // namespace

// The worked example, priced as the window prices it; the file's own period
// counts though pay.ini beside it now says the 21st.
void TestSalaryRecord::payCountsThePeriodTheRecordWasSavedWith()
{
    // At 5000 / 174 = 28.74 an hour the 5 working-day hours, 3 on the Friday and 2 on the Sunday
    // worked by arrangement, give 215.5, shown as 216. The Saturday gives 460 and the holiday 690,
    // so the total is 5000 + 1366 = 6366.00. A start on the 21st would put the hours on other
    // days.
    writeFile("2025-10.gbd", octoberFrom26th());
    writeFile("pay.ini", "[2025]\nperiod_start_day=21\n");
    const Run result = run({"pay", "2025-10.gbd"});
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray("file: 2025-10.gbd\n"
                                    "month: 2025-10\n"
                                    "period: 2025-09-26 to 2025-10-25\n"
                                    "rates: 43.10 57.47 86.21\n"
                                    "base: 5000\n"
                                    "hours: 5.0 8.0 8.0\n"
                                    "pay: 216 460 690\n"
                                    "total: 6366.00\n"));

    // decode shows the key after the others; encode writes the same bytes back.
    const Run decoded = run({"decode", "2025-10.gbd"});
    QCOMPARE(decoded.exitCode, 0);
    // 'periodStart' is an additional key the codec must carry along in its place at the end; the
    // byte comparison below would also catch a changed order of keys.
    QVERIFY2(decoded.out.trimmed().endsWith("'periodStart': [26]}"), decoded.out.constData());
    const Run encoded = run({"encode", "-o", "again.gbd"}, decoded.out);
    QCOMPARE(encoded.exitCode, 0);
    QCOMPARE(readFile("again.gbd"), readFile("2025-10.gbd"));
}

// The CSV ends every row with its period, a calendar month's too.
void TestSalaryRecord::summaryCsvNamesEachPeriod()
{
    QVERIFY(QDir(m_dir->path()).mkdir("data"));
    writeFile("data/2025-10.gbd", octoberFrom26th());
    // September is an ordinary calendar month and October starts on the 26th before it, so one
    // export shows both kinds of period. The rows come in the order of their months, not of their
    // period starts.
    writeFile("data/2025-09.gbd", publishedMonth(9));
    const Run result = run({"summary", "--csv", "-", "data"});
    QCOMPARE(result.exitCode, 0);
    const QList<QByteArray> lines = result.out.split('\n');
    QVERIFY(lines.at(0).endsWith(",net_difference,period_start,period_end"));
    QVERIFY2(lines.at(1).startsWith("2025,9,") && lines.at(1).endsWith(",2025-09-01,2025-09-30"),
             lines.at(1).constData());
    QVERIFY2(lines.at(2).startsWith("2025,10,") && lines.at(2).endsWith(",2025-09-26,2025-10-25"),
             lines.at(2).constData());
    QVERIFY(lines.at(2).contains(",6366.00,"));
}

// Supplies main() with a QCoreApplication and without a GUI, so the test runs where there is no
// display. The moc include after it is needed because the class with Q_OBJECT is declared in this
// source and not in a header.
QTEST_GUILESS_MAIN(TestSalaryRecord)
#include "tst_salaryrecord.moc"
