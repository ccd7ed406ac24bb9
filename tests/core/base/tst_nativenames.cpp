#include "atomicwrite.h"
#include "boundedread.h"
#include "countedfiles.h"
#include "folderlisting.h"
#include "nativename.h"
#include "recordfile.h"
#include "recordfiles.h"
#include "yearexport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

// File names that are not UTF-8 (a GBK name copied from Windows): kept as the
// bytes they are, listed, priced and counted like any other, and shown with
// U+FFFD. Guards against a month left out of the year's totals without a word
// because the toolkit's listing dropped its file, and against a save that
// writes a new file named with U+FFFD beside the one it was loaded from.
class TestNativeNames : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void namesTurnBackIntoTheirBytes_data();
    void namesTurnBackIntoTheirBytes();
    void listingTakesEveryRecordFile();
    void summaryPricesAndCountsANameThatIsNotUtf8();
    void choiceOfANameThatIsNotUtf8IsKept();
    void writeKeepsTheNameItWasGiven();
    void writeRefusesWhatIsNoRegularFile_data();
    void writeRefusesWhatIsNoRegularFile();
    void writeFollowsALinkWhateverItsName_data();
    void writeFollowsALinkWhateverItsName();
    void ownFileReplacesALinkInItsPlace();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // The path of `name`, given as the bytes the system holds.
    QString nativeName(const QByteArray &name) const
    {
        return pathFromNative(QFile::encodeName(m_dir->path()) + '/' + name);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// 工资 in GBK: no byte of it is part of a UTF-8 character.
const QByteArray gbkName = QByteArray("\xb9\xa4\xd7\xca.gbd");
const QString gbkShown = QString(4, QChar::ReplacementCharacter) + QStringLiteral(".gbd");

// Writes `bytes` to the file whose name is `path`'s bytes, past the toolkit.
bool writeNative(const QByteArray &path, const QByteArray &bytes)
{
    FILE *file = std::fopen(path.constData(), "wb");
    if (!file)
        return false;
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file) == size_t(bytes.size());
    return std::fclose(file) == 0 && written;
}

QByteArray monthFile(int year, int month, double firstHours = 0)
{
    MonthSample sample;
    sample.year = year;
    sample.month = month;
    sample.hours = {{1, firstHours}};
    return cryption::encryption(monthRecord(sample));
}

} // namespace

void TestNativeNames::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// QTemporaryDir removes through the toolkit, which cannot see the names
// these tests make.
void TestNativeNames::cleanup()
{
    std::error_code error;
    std::filesystem::remove_all(QFile::encodeName(m_dir->path()).toStdString(), error);
}

void TestNativeNames::namesTurnBackIntoTheirBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("undecoded");
    const QChar bad = QChar::ReplacementCharacter;
    QTest::newRow("ASCII") << QByteArray("2024-11.gbd") << "2024-11.gbd" << false;
    QTest::newRow("UTF-8 Chinese") << QByteArray("工资.gbd") << "工资.gbd" << false;
    QTest::newRow("GBK name") << gbkName << gbkShown << true;
    QTest::newRow("lone continuation byte") << QByteArray("a\x80") << QString("a") + bad << true;
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QString(2, bad) << true;
    QTest::newRow("UTF-8 of a surrogate") << QByteArray("\xed\xa0\x80") << QString(3, bad) << true;
    QTest::newRow("character cut short")
        << QByteArray("x\xe5\xb7") << QString("x") + bad + bad << true;
    // U+10080 is the pair D800 DC80, whose low half is in the range of kept bytes.
    QTest::newRow("character past U+FFFF")
        << QByteArray("\xf0\x90\x82\x80") << QString::fromUtf8("\xf0\x90\x82\x80") << false;
    QTest::newRow("kept byte after a character past U+FFFF")
        << QByteArray("\xf0\x90\x82\x80\xff") << QString::fromUtf8("\xf0\x90\x82\x80") + bad
        << true;
    // The toolkit's decoder drops a byte order mark that starts its text.
    QTest::newRow("kept byte, then a byte order mark")
        << QByteArray("\xb9\xef\xbb\xbf.gbd") << QString(bad) + QChar(0xfeff) + ".gbd" << true;
    QTest::newRow("kept byte, then two byte order marks")
        << QByteArray("\xff\xef\xbb\xbf\xef\xbb\xbf")
        << QString(bad) + QChar(0xfeff) + QChar(0xfeff) << true;
    QTest::newRow("path past U+10FFFF")
        << QByteArray("\xf4\x90\x80\x80") << QString(4, bad) << true;
}

void TestNativeNames::namesTurnBackIntoTheirBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(bool, undecoded);
    const QString path = pathFromNative(bytes);
    QCOMPARE(nativePath(path), bytes);
    QCOMPARE(displayPath(path), shown);
    QCOMPARE(hasUndecodedBytes(path), undecoded);
    // A name that is UTF-8 is the toolkit's own text of it.
    if (!undecoded)
        QCOMPARE(path, QString::fromUtf8(bytes));
}

// A subfolder and a hidden file are no record files; everything else that
// ends in .gbd is listed, even what cannot be read, so its reading says why.
void TestNativeNames::listingTakesEveryRecordFile()
{
    const QByteArray folder = QFile::encodeName(m_dir->path()) + '/';
    QVERIFY(writeNative(folder + "b.gbd", "x"));
    QVERIFY(writeNative(folder + "A.GBD", "x"));
    QVERIFY(writeNative(folder + gbkName, "x"));
    QVERIFY(writeNative(folder + ".hidden.gbd", "x"));
    QVERIFY(writeNative(folder + "notes.txt", "x"));
    QVERIFY(QDir(m_dir->path()).mkdir("sub.gbd"));
    QVERIFY(::symlink("loop.gbd", (folder + "loop.gbd").constData()) == 0);
    QVERIFY(::symlink("nowhere", (folder + "gone.gbd").constData()) == 0);

    const QStringList listed = recordFilesOf(m_dir->path());
    QCOMPARE(listed, QStringList({path("A.GBD"), path("b.gbd"), path("gone.gbd"), path("loop.gbd"),
                                  nativeName(gbkName)}));

    RecordFileFailure failure;
    QVERIFY(!readRecordFile(path("loop.gbd"), RecordWanted::Month, &failure));
    QCOMPARE(failure.systemReason, qt_error_string(ELOOP));
    // A folder that cannot be listed is named, for its reading to say why.
    QCOMPARE(recordFilesOf(path("missing")), QStringList(path("missing")));
}

// The months are all there, the name shown with U+FFFD, and what cannot be
// read listed among the problems instead of left out.
void TestNativeNames::summaryPricesAndCountsANameThatIsNotUtf8()
{
    const QByteArray folder = QFile::encodeName(m_dir->path()) + '/';
    QVERIFY(writeNative(folder + "2024-01.gbd", monthFile(2024, 1, 8)));
    QVERIFY(writeNative(folder + gbkName, monthFile(2024, 2, 4)));
    QVERIFY(::symlink("loop.gbd", (folder + "loop.gbd").constData()) == 0);

    const YearSummary summary = countedYearSummary({m_dir->path()});
    QCOMPARE(summary.rows().size(), 2);
    QCOMPARE(summary.countedRows().size(), 2);
    QCOMPARE(summary.rows().at(1).path, nativeName(gbkName));
    QCOMPARE(summary.rows().at(1).pay.month, 2);
    QCOMPARE(summary.unreadable().size(), 1);
    QCOMPARE(summary.unreadable().first().path, path("loop.gbd"));

    const QString csv = QString::fromUtf8(summaryCsv(summary));
    QVERIFY2(csv.contains(QStringLiteral(",2,") + displayPath(nativeName(gbkName)) + u','),
             qPrintable(csv));
}

void TestNativeNames::choiceOfANameThatIsNotUtf8IsKept()
{
    const QByteArray folder = QFile::encodeName(m_dir->path()) + '/';
    QVERIFY(writeNative(folder + "2024-03.gbd", monthFile(2024, 3, 1)));
    QVERIFY(writeNative(folder + gbkName, monthFile(2024, 3, 2)));
    YearSummary summary = countedYearSummary({m_dir->path()});
    QCOMPARE(summary.countedRows().size(), 0);
    const int gbkRow = summary.rows().at(0).path == nativeName(gbkName) ? 0 : 1;

    CountedFiles counted = CountedFiles::readFor(summary);
    QString error;
    QVERIFY2(counted.choose(summary, gbkRow, &error), qPrintable(error));
    const auto kept = readBoundedFile(path(countedFilesName()));
    QVERIFY(kept);
    QVERIFY(kept->contains("2024-03\t" + gbkName + '\n'));

    const YearSummary again = countedYearSummary({m_dir->path()});
    QCOMPARE(again.countedRows().size(), 1);
    QCOMPARE(again.countedRows().first().path, nativeName(gbkName));
}

// Saving over a file loaded by such a name replaces that file: no second one
// named with U+FFFD, no temporary file left.
void TestNativeNames::writeKeepsTheNameItWasGiven()
{
    const QString target = nativeName(gbkName);
    QVERIFY(writeNative(nativePath(target), "old"));
    QVERIFY(::chmod(nativePath(target).constData(), 0640) == 0);
    QString error;
    QVERIFY2(writeFileAtomically(target, "new", &error), qPrintable(error));
    QCOMPARE(readBoundedFile(target).value_or("<unread>"), QByteArray("new"));
    struct stat status;
    QVERIFY(::stat(nativePath(target).constData(), &status) == 0);
    QCOMPARE(int(status.st_mode & 0777), 0640);
    QCOMPARE(recordFilesOf(m_dir->path()), QStringList(target));
    const std::filesystem::directory_iterator entries(
        QFile::encodeName(m_dir->path()).toStdString());
    QCOMPARE(std::distance(begin(entries), end(entries)), 1);

    QVERIFY(!writeFileAtomically(nativeName("missing/\xff.gbd"), "x", &error));
    QCOMPARE(error, qt_error_string(ENOENT));
}

// A rename puts a regular file in place of whatever the name held: a FIFO
// another program reads, a folder, as root the system's own /dev/null.
void TestNativeNames::writeRefusesWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("said");
    QTest::newRow("a FIFO") << "fifo" << int(ReadFailure::Fifo) << "是命名管道，不是文件";
    QTest::newRow("a folder") << "folder" << int(ReadFailure::Directory) << "是文件夹，不是文件";
    QTest::newRow("a device, whoever may write it")
        << "device" << int(ReadFailure::Device) << "是设备，不是文件";
    QTest::newRow("a link to a FIFO") << "link" << int(ReadFailure::Fifo) << "是命名管道，不是文件";
}

void TestNativeNames::writeRefusesWhatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QFETCH(int, failure);
    QFETCH(QString, said);
    QString target = nativeName(gbkName);
    const QByteArray native = nativePath(target);
    if (kind == "fifo" || kind == "link")
        QVERIFY(::mkfifo(native.constData(), 0600) == 0);
    else if (kind == "folder")
        QVERIFY(::mkdir(native.constData(), 0700) == 0);
    else
        target = QStringLiteral("/dev/null");
    if (kind == "link") {
        target = path("link.gbd");
        QVERIFY(::symlink(native.constData(), QFile::encodeName(target).constData()) == 0);
    }
    struct stat before;
    QVERIFY(::stat(nativePath(target).constData(), &before) == 0);

    QString error;
    ReadFailure why;
    QVERIFY(!writeFileAtomically(target, "month", &error, &why));
    QCOMPARE(int(why.kind), failure);
    QCOMPARE(error, said);
    QCOMPARE(readFailureEnglish(why).isEmpty(), false);
    struct stat after;
    QVERIFY(::stat(nativePath(target).constData(), &after) == 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    if (kind != "device")
        QCOMPARE(int(entryNamesOf(m_dir->path()).size()), kind == "link" ? 2 : 1);
}

// One rule for every link, whatever the encoding of its name: the file it
// names is written, as a text editor does, and the link stays a link.
void TestNativeNames::writeFollowsALinkWhateverItsName_data()
{
    QTest::addColumn<QByteArray>("linkName");
    QTest::addColumn<QByteArray>("linkTarget");
    QTest::addColumn<bool>("targetThere");
    QTest::newRow("named in UTF-8") << QByteArray("工资.gbd") << QByteArray("real.gbd") << true;
    QTest::newRow("named in GBK") << gbkName << QByteArray("real.gbd") << true;
    QTest::newRow("to a GBK name, from a folder")
        << QByteArray("link.gbd") << QByteArray("sub/") + gbkName << true;
    QTest::newRow("leading nowhere yet") << gbkName << QByteArray("real.gbd") << false;
}

void TestNativeNames::writeFollowsALinkWhateverItsName()
{
    QFETCH(QByteArray, linkName);
    QFETCH(QByteArray, linkTarget);
    QFETCH(bool, targetThere);
    const QByteArray folder = QFile::encodeName(m_dir->path()) + '/';
    QVERIFY(QDir(m_dir->path()).mkpath("sub"));
    if (targetThere)
        QVERIFY(writeNative(folder + linkTarget, "old"));
    QVERIFY(::symlink(linkTarget.constData(), (folder + linkName).constData()) == 0);

    QString error;
    QVERIFY2(writeFileAtomically(pathFromNative(folder + linkName), "new", &error),
             qPrintable(error));
    QCOMPARE(readBoundedFile(pathFromNative(folder + linkTarget)).value_or("<unread>"),
             QByteArray("new"));
    struct stat link;
    QVERIFY(::lstat((folder + linkName).constData(), &link) == 0);
    QVERIFY(S_ISLNK(link.st_mode));
}

// The recovery file stays in the data folder: a link in its place, leading
// elsewhere, is replaced, and the file it led to is never made.
void TestNativeNames::ownFileReplacesALinkInItsPlace()
{
    QTemporaryDir elsewhere;
    const QByteArray outside = QFile::encodeName(elsewhere.filePath("stolen.gbd"));
    const QString own = nativeName(".recovery-1.gbd");
    QVERIFY(::symlink(outside.constData(), nativePath(own).constData()) == 0);
    QString error;
    QVERIFY2(writeOwnFileAtomically(own, "work", &error), qPrintable(error));
    struct stat entry;
    QVERIFY(::lstat(nativePath(own).constData(), &entry) == 0);
    QVERIFY(S_ISREG(entry.st_mode));
    QCOMPARE(readBoundedFile(own).value_or("<unread>"), QByteArray("work"));
    QVERIFY(!QFileInfo::exists(QFile::decodeName(outside)));
}

QTEST_GUILESS_MAIN(TestNativeNames)
#include "tst_nativenames.moc"
