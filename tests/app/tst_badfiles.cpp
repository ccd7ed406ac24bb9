/*
 * Feeds the window damaged, unreadable or oversized record files and start-up notes, and a disk
 * with no room left. A valid month is built as text and wrapped as a record file, then broken at
 * one layer or another to make the test rows. Most checks have the same shape: take the state of
 * the window or the files, provoke the failure, then compare the messages and that state again.
 * Boxes and dialogs are answered by handlers that have to be set up before the action that opens
 * them.
 */
#include "recordcodec.h"
#include "windowtest.h"

#include <QDialog>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <sys/stat.h>

// Damaged record files and notes, as they come from other machines, broken
// disks and hand edits: the window takes them without harm, changes nothing,
// and writes or deletes no file the user did not ask for.
class TestBadFiles : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once for
    // every row it added; the two must agree on column names and types.
    void damagedRecordFile_data();
    void damagedRecordFile();
    void unreadableRecordFile();
    void damagedNote_data();
    void damagedNote();
    void fullDiskKeepsThePreviousFile();
};

namespace {

// These texts are compared literally with what the window shows, so they have to change together
// with it.
const QString messageLoadFailed = QStringLiteral("数据读取失败，文件无法识别！");
const QString messageSaveFailed = QStringLiteral("数据保存失败，文件无法写入！");
// The file's name follows the colon, then the reason in full-width brackets.
const QString messageReopenFailed = QStringLiteral("上次的文件无法重新打开：");

// A month of the window: March 2026 with some hours and a holiday.
QString monthLiteral()
{
    QStringList hours;
    QStringList kinds;
    for (int day = 1; day <= 31; ++day) {
        // Every third day, from the 3rd to the 30th, has 2.5 hours; the others have none.
        hours << (day % 3 ? "0.0" : "2.5");
        // The 1st is tested before the rest days, so it stays a holiday whatever its weekday.
        kinds << (day == 1 ? "3" : isRestDayColumn(dayCell(2026, 3, day).column) ? "2" : "1");
    }
    return QString("{'spinBox': [2026, 3, 4500, 100, 0, 0, 0, -150.5, 0.0, 0.0], "
                   "'workingHoursList': [%1], 'holidayInfo': [%2]}")
        .arg(hours.join(", "), kinds.join(", "));
}

// The intact file that the damaged ones are made from. Used as it is, it shows that a refusal
// comes from the file's place or permissions and not from its content.
QByteArray monthFile()
{
    return wrapRecordText(monthLiteral().toLatin1());
}

// The token list of a record file, and a record file around a token list.
QByteArray tokensOf(const QByteArray &file)
{
    return QByteArray::fromBase64(file);
}

// Changes the lowest bit of one byte, the smallest damage possible. `at` must be a valid index;
// the argument is a copy, so the caller's bytes stay whole.
QByteArray flipped(QByteArray bytes, int at)
{
    bytes[at] = char(bytes.at(at) ^ 0x01);
    return bytes;
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
QByteArray junk(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(2026);
    for (char &byte : bytes)
        byte = char(generator.generate());
    return bytes;
}

// Every file below `path` with its content, to see that nothing was written
// or deleted.
QMap<QString, QByteArray> filesBelow(const QString &path)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next();
        QFile file(name);
        // isFile() is asked before open(), so a directory is never opened and gets the marker
        // instead of content. Its entry still shows when a folder appears or goes.
        files.insert(name, it.fileInfo().isFile() && file.open(QIODevice::ReadOnly)
                               ? file.readAll()
                               : QByteArray("<not a file>"));
    }
    return files;
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed check in a helper marks the test as failed but returns from the helper only; the
    // test itself goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

void loadThroughDialog(WindowMain &window, const QString &path)
{
    // Set up before the click that opens the file dialog. The path is captured by value, so the
    // handler does not depend on the caller's reference.
    whenModalOpens([path](QWidget *dialog) {
        auto *nameEdit = dialog->findChild<QLineEdit *>("fileNameEdit");
        QVERIFY(nameEdit);
        nameEdit->setText(path);
        QTest::keyClick(nameEdit, Qt::Key_Return);
    });
    QTest::mouseClick(window.loadDataButton, Qt::LeftButton);
}

} // namespace

void TestBadFiles::damagedRecordFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");

    const QString notRecord = QStringLiteral("不是工资记录文件");
    const QByteArray file = monthFile();
    const QByteArray tokens = tokensOf(file);
    const QByteArray inner = monthLiteral().toLatin1().toBase64();
    // Each row breaks one layer and wraps the layers around it properly again, so that the damage
    // is met at the depth the row names. Cutting two or five characters leaves an incomplete
    // Base64 group, since groups have four.
    QTest::newRow("empty") << QByteArray() << notRecord;
    QTest::newRow("cut inside a Base64 group") << file.left(file.size() - 2) << notRecord;
    QTest::newRow("cut in the token list")
        << tokens.left(tokens.size() / 2).toBase64() << notRecord;
    QTest::newRow("cut in the inner Base64")
        << tokenList(inner.left(inner.size() - 5)).toBase64() << notRecord;
    QTest::newRow("cut in the record literal")
        << wrapRecordText(monthLiteral().toLatin1().chopped(1)) << notRecord;
    QTest::newRow("flipped byte in a token's hexadecimal digits") << flipped(file, 4) << notRecord;
    // The minus sign, 0x2D, becomes a comma, 0x2C.
    QTest::newRow("flipped byte in a token's minus sign")
        << flipped(tokens, tokens.indexOf("-0x")).toBase64() << notRecord;
    // The opening brace, 0x7B, becomes the letter z, 0x7A, while the token list and Base64 around
    // it stay well formed.
    QTest::newRow("flipped byte in the record literal")
        << wrapRecordText(flipped(monthLiteral().toLatin1(), 0)) << notRecord;
    QTest::newRow("zero bytes") << QByteArray(5472, '\0') << notRecord;
    QTest::newRow("a megabyte of junk") << junk(1 << 20) << notRecord;
    // Refused by its size before it is read.
    QTest::newRow("32 megabytes of Base64 letters")
        << QByteArray(32 << 20, 'A')
        << QStringLiteral("无法读取文件：文件过大（33554432 字节，上限为 16 MiB）");
}

void TestBadFiles::damagedRecordFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    WorkingDirectory cwd;
    WindowMain window;
    window.show();
    const QString path = cwd.filePath("data/damaged.gbd");
    // The window has to exist by now: the data folder comes from it, not from this test.
    writeAll(path, content);
    const QString shown = recordLiteral(window.saveData());
    const QStringList displays = displayTexts(window);
    // Taken after the damaged file is written, so that file belongs to the expected state: the
    // load may neither change nor delete it.
    const auto files = filesBelow(cwd.path());

    BoxSeen warning;
    answerBox(&warning, clicking(QMessageBox::Ok));
    loadThroughDialog(window, path);

    QVERIFY2(warning.opened, "the failed load is said in a box");
    QCOMPARE(warning.text,
             messageLoadFailed + "\n" + QDir::toNativeSeparators(path) + "\n" + reason);
    QCOMPARE(window.statusbar->currentMessage(), messageLoadFailed);
    // A refused file must not become the current one.
    QVERIFY(window.dataFileName().isEmpty());
    QCOMPARE(recordLiteral(window.saveData()), shown);
    QCOMPARE(displayTexts(window), displays);
    QVERIFY(filesBelow(cwd.path()) == files);
}

// A directory in the file's place, or a file the user may not read.
void TestBadFiles::unreadableRecordFile()
{
    WorkingDirectory cwd;
    WindowMain window;
    QDir(cwd.path()).mkpath("data/folder.gbd");
    const QString locked = cwd.filePath("data/locked.gbd");
    writeAll(locked, monthFile());
    // Only writing is left to the owner, so opening the file for reading is refused to an ordinary
    // user.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    const QString shown = recordLiteral(window.saveData());

    QVERIFY(!window.loadData(cwd.filePath("data/folder.gbd")));
    QCOMPARE(window.statusbar->currentMessage(), messageLoadFailed);
    QCOMPARE(recordLiteral(window.saveData()), shown);

    // Root can read the file despite its permissions, and the refusal could not be tested. The
    // directory case above has been checked by then.
    QFile probe(locked);
    if (probe.open(QIODevice::ReadOnly))
        QSKIP("permissions do not keep this user from reading");
    QVERIFY(!window.loadData(locked));
    QCOMPARE(recordLiteral(window.saveData()), shown);
}

void TestBadFiles::damagedNote_data()
{
    // Picks how damagedNote() prepares the note; a kind without a branch of its own there writes
    // the path from the `file` column. An empty `file` means that only the start of the message is
    // compared.
    QTest::addColumn<QString>("noteKind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    const QString cannotRead = QStringLiteral("无法读取文件：");
    QTest::newRow("config.txt is a directory") << "directory"
                                               << "config.txt"
                                               << "是文件夹，不是文件";
    QTest::newRow("config.txt is a FIFO") << "fifo"
                                          << "config.txt"
                                          << "是命名管道，不是文件";
    QTest::newRow("junk bytes") << "junk"
                                << ""
                                << "";
    // The note holds the path of an existing file and two line breaks. One break is dropped and
    // the other stays in the name, so the file is not found.
    QTest::newRow("path with two line breaks") << "line breaks"
                                               << "month.gbd\n"
                                               << cannotRead + qt_error_string(ENOENT);
    QTest::newRow("path of a missing file")
        << "names missing"
        << "missing.gbd" << cannotRead + qt_error_string(ENOENT);
    QTest::newRow("path of a directory") << "names a directory"
                                         << "folder" << cannotRead + "是文件夹，不是文件";
    // Opening a FIFO without a writer blocks, and /dev/zero never ends, so these have to be
    // recognised by their type and not by reading them.
    QTest::newRow("path of a FIFO") << "names a FIFO"
                                    << "elsewhere/fifo.gbd" << cannotRead + "是命名管道，不是文件";
    QTest::newRow("path of /dev/zero") << "names /dev/zero"
                                       << "/dev/zero" << cannotRead + "是设备，不是文件";
    QTest::newRow("path of a sparse 3 GiB file")
        << "names a huge file"
        << "elsewhere/huge.gbd" << cannotRead + "文件过大（3221225472 字节，上限为 16 MiB）";
    QTest::newRow("path of a damaged record file") << "names junk"
                                                   << "junk.gbd"
                                                   << "不是工资记录文件";
}

// The window opens on today's month with no current record file, the status
// bar names the file that kept it from reopening the last one and why, and
// the note stays as it was: a close without a current file does not write it.
void TestBadFiles::damagedNote()
{
    QFETCH(QString, noteKind);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    WorkingDirectory cwd;
    // What cannot be read whole lies outside the folder compared below.
    QTemporaryDir elsewhere;
    const auto there = [&elsewhere](const QString &name) {
        return QString(name).replace("elsewhere", elsewhere.path());
    };
    const QString note = cwd.filePath("config.txt");
    const QString month = cwd.filePath("month.gbd");
    writeAll(month, monthFile());
    QDir(cwd.path()).mkdir("folder");
    writeAll(cwd.filePath("junk.gbd"), junk(4096));
    QVERIFY(::mkfifo(QFile::encodeName(there("elsewhere/fifo.gbd")).constData(), 0600) == 0);
    QFile huge(there("elsewhere/huge.gbd"));
    // Resizing sets the length without writing 3 GiB of data: 3 << 30 is 3221225472 bytes, the
    // number in the expected message.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(3) << 30));
    huge.close();
    // Absolute paths stay as they are, "elsewhere" is replaced by the temporary folder, and other
    // names lie in the working directory.
    const QString named =
        file.startsWith("/") || file.startsWith("elsewhere") ? there(file) : cwd.filePath(file);
    if (noteKind == "directory")
        QDir(cwd.path()).mkdir("config.txt");
    else if (noteKind == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(note).constData(), 0600) == 0);
    else if (noteKind == "junk")
        writeAll(note, junk(300));
    else if (noteKind == "line breaks")
        writeAll(note, month.toLocal8Bit() + "\n\n");
    else
        writeAll(note, named.toLocal8Bit());
    // Both the note and this snapshot must be ready before the window is constructed, because
    // constructing it reads the note.
    const auto files = filesBelow(cwd.path());

    WindowMain window;
    QVERIFY(window.dataFileName().isEmpty());
    QCOMPARE(window.monthSpinBox->value(), QDate::currentDate().month());
    const QString message = window.statusbar->currentMessage();
    if (file.isEmpty()) {
        // Junk names no file that is there, whatever its bytes decode to.
        QVERIFY2(message.startsWith(messageReopenFailed), qPrintable(message));
    } else {
        // The note itself is reported by its bare name, the file it names by its full path.
        const QString shown = file == "config.txt" ? file : named;
        QCOMPARE(message, messageReopenFailed + shown + QStringLiteral("（") + reason +
                              QStringLiteral("）"));
    }
    // Answers the question closing may ask; its text is not checked, hence no BoxSeen.
    answerBox(nullptr, clicking(QMessageBox::No));
    QVERIFY(window.close());

    auto after = filesBelow(cwd.path());
    // The data folder is the one addition allowed. take() removes its entry before the comparison,
    // but a file inside it would have an entry of its own and fail the test.
    QCOMPARE(after.take(cwd.filePath("data")), QByteArray("<not a file>"));
    QVERIFY(after == files);
}

// The record is written beside the old file and put in its place only when
// whole, so a save onto a full disk leaves the previous month intact.
void TestBadFiles::fullDiskKeepsThePreviousFile()
{
    WorkingDirectory cwd;
    const QString disk = cwd.filePath("disk");
    QDir(cwd.path()).mkdir("disk");
    // Mounting normally needs root; elsewhere the command fails and the test is skipped, before
    // the unmount guard exists.
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", disk}) != 0)
        QSKIP("no small tmpfs can be mounted here");
    // Declared before the window and the files on the disk, so it runs after they are destroyed: a
    // file still open would keep the disk busy. The working directory outlives the mount.
    const auto unmount = qScopeGuard([&] { QProcess::execute("umount", {disk}); });

    WindowMain window;
    const QString path = disk + "/month.gbd";
    window.saveData(path);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();
    QVERIFY(!before.isEmpty());

    // Fill what is left of the disk.
    QFile filler(disk + "/filler");
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // Writes are buffered, so flush() is what brings out the full disk; the loop ends at the first
    // block that does not fit.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    // Without this a new copy might still fit beside the old one, and the save would not fail.
    QVERIFY(QStorageInfo(disk).bytesAvailable() < before.size());

    // Makes this file the current one, so that the save button writes to it. The changed salary
    // makes the new content differ from the old; otherwise equal bytes at the end would prove
    // nothing.
    window.loadRecordFile(path);
    window.baseSpinBox->setValue(5000);
    BoxSeen warning;
    answerBox(&warning, clicking(QMessageBox::Ok));
    QTest::mouseClick(window.saveDataButton, Qt::LeftButton);

    QVERIFY2(warning.opened, "the failed save is said in a box");
    QVERIFY2(
        warning.text.startsWith(messageSaveFailed + "\n" + QDir::toNativeSeparators(path) + "\n"),
        qPrintable(warning.text));
    QCOMPARE(window.statusbar->currentMessage(), messageSaveFailed);
    QVERIFY(window.dataFileName().isEmpty());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), before);
    // The failed save leaves no partly written file listed beside the old one. entryList() sorts
    // by name, which fixes the order here.
    QCOMPARE(QDir(disk).entryList(QDir::Files), QStringList({"filler", "month.gbd"}));
}

QTEST_MAIN(TestBadFiles)
#include "tst_badfiles.moc"
