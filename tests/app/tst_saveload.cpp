/*
 * Drives a WindowMain through saving and loading a month and checks the bytes on disk, the figures
 * shown, the status bar and the message boxes. Every test gets a fresh temporary directory and a
 * fresh window from init(), which cleanup() takes down in reverse. Expected records are written as
 * text literals, turned into records by record() and put on disk by writeRecord(). Dialogs are
 * modal, so an answer is armed before the click or call that opens one, and what the dialog showed
 * is compared after that call returns. Changes by another program are played by writing the file
 * directly or by opening further windows on it.
 */
#include "atomicwrite.h"
#include "boundedread.h"
#include "folderlisting.h"
#include "nativename.h"
#include "recordcodec.h"
#include "recordfiles.h"
#include "recoveryfile.h"
#include "recoverykeeper.h"
#include "windowtest.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <unistd.h>

// Saving the window's month to a record file and loading it back.
class TestSaveLoad : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each test function, and again for each row of
    // a data-driven one, so no row sees the files or the window of the row before.
    void init();
    void cleanup();
    void saveProposesTheMonthInData();
    void secondSaveWritesWithoutDialog();
    void saveCancelled();
    void loadThroughDialog();
    void loadCancelled();
    // A slot named after a test with _data added supplies its rows; Qt Test runs the test once for
    // each row, and QFETCH picks the columns by name.
    void roundTrip_data();
    void roundTrip();
    void capture_data();
    void capture();
    void roundTripWithLeaveAndBase_data();
    void roundTripWithLeaveAndBase();
    void monthWithoutLeaveWrittenAsBefore_data();
    void monthWithoutLeaveWrittenAsBefore();
    void loadOtherMonthWithHoliday();
    void loadedValues_data();
    void loadedValues();
    void emptyHoursPaintTheKinds();
    void shortHoursPaintEveryDay();
    void sameValuesOtherKindsRepaintAndRecompute();
    void repaintStartsAtDayOne();
    void failedLoadChangesNothing_data();
    void failedLoadChangesNothing();
    void failedWriteForgetsTheFile();
    void saveReplacesTheWholeFile();
    void saveOverAnOutsideChange_data();
    void saveOverAnOutsideChange();
    void twoWindowsOnOneMonth();
    void reloadTakesTheOtherWindowsChange();
    void fileMessageGoesWithTheMonth();
    void hoursPastTheMonthAreSaid_data();
    void hoursPastTheMonthAreSaid();
    void failedConfigWriteIsSaid();
    void titleShowsTheFileNameAsItIs_data();
    void titleShowsTheFileNameAsItIs();
    void nameThatIsNotUtf8LoadsAndSavesInPlace();

private:
    // Declared before the window: members are destroyed in reverse order, so the window goes while
    // its directory still stands.
    std::unique_ptr<WorkingDirectory> m_cwd;
    std::unique_ptr<WindowMain> m_window;
    // Puts the record that `literal` spells into `name` below the temporary directory and returns
    // the full path.
    QString writeRecord(const QString &name, const QString &literal);
};

namespace {

// The exact texts the window must show. They are compared whole, so a change of wording in the
// window has to be made here too.
const QString messageSaved = QStringLiteral("数据保存成功");
const QString messageSaveCancelled = QStringLiteral("数据保存失败，未选中文件！");
const QString messageLoadCancelled = QStringLiteral("未选中文件，数据读取失败！");
const QString messageLoadFailed = QStringLiteral("数据读取失败，文件无法识别！");
const QString messageSaveFailed = QStringLiteral("数据保存失败，文件无法写入！");

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// it means something only when the expected bytes are not empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The literal must be readable: Q_ASSERT stops a debug build on a bad one, but it is compiled out
// of a release build, where the dereference has no check before it.
MonthRecord record(const QString &literal)
{
    const auto read = readRecordLiteral(literal);
    Q_ASSERT(read);
    return *read;
}

// A list body without brackets: zeros(3) gives "0.0, 0.0, 0.0". Callers add the days they spell
// out themselves, so one given day and zeros(30) make a month of 31.
QString zeros(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << "0.0";
    return list.join(", ");
}

// The kinds a month's grid gives its days: Saturdays and Sundays 2, others 1.
QString defaultKinds(int year, int month)
{
    // Each kind is one digit followed by ", ", three characters a day. The tests rely on this to
    // cut days off the front: mid(3) drops day 1, mid(6) drops days 1 and 2.
    QStringList kinds;
    for (int day = 1; day <= monthLength(year, month); ++day)
        kinds << (isRestDayColumn(dayCell(year, month, day).column) ? "2" : "1");
    return kinds.join(", ");
}

// What a file dialog showed at the moment it opened, kept because the dialog is closed by the time
// the test can compare anything.
struct FileDialogSeen
{
    QString caption;
    QString directory;
    QString proposed;
    QStringList filters;
    QString suffix;
};

// Answers the next file dialog: an empty `name` cancels it, otherwise the
// name is typed into the file name field and accepted.
void answerFileDialog(FileDialogSeen *seen, const QString &name)
{
    // The lambda copies the pointer, not the struct, so `seen` must outlive the dialog; the tests
    // keep it in a local and compare it after the click. The name is copied and may be a
    // temporary.
    whenModalOpens([=](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        // A failing QVERIFY in here leaves only the lambda; the failure is recorded, but the test
        // function itself goes on after the click.
        QVERIFY(dialog);
        // The name field is found by the object name it has in Qt's own widget dialog, so the
        // tests depend on that dialog being used and not the platform's.
        auto *nameEdit = dialog->findChild<QLineEdit *>("fileNameEdit");
        QVERIFY(nameEdit);
        // Taken before the name is typed, so `proposed` holds what the window suggested and not
        // the test's own answer.
        if (seen)
            *seen = {dialog->windowTitle(), dialog->directory().absolutePath(), nameEdit->text(),
                     dialog->nameFilters(), dialog->defaultSuffix()};
        if (name.isEmpty()) {
            dialog->reject();
            return;
        }
        // Return in the name field accepts the dialog as a user would, so the dialog's default
        // suffix is applied to a name typed without one.
        nameEdit->setText(name);
        QTest::keyClick(nameEdit, Qt::Key_Return);
    });
}

// November 2024 with `hours` on day 2, as another program writes it.
MonthRecord november(double hours, int day = 2)
{
    // Days left out of `hours` have none. In November 2024 the 2nd is a Saturday, so november(8)
    // is 8 double hours; the 4th is a Monday, so november(6, 4) is 6 single hours.
    MonthSample sample;
    sample.year = 2024;
    sample.month = 11;
    sample.hours = {{day, hours}};
    return monthRecord(sample);
}

// The short form for the status bar, without the time or the figures that the question box adds.
const QString changedOutside = QStringLiteral("2024-11.gbd 已被其他程序修改。");

// The question about the current file another program wrote: when, and
// what it holds beside what the window holds.
QString outsideChangeAsked(const QString &file, const QString &figures)
{
    // The time is read from the file when this is called, so call it after the other program's
    // write and before anything writes the file again.
    return QStringLiteral("2024-11.gbd 已被其他程序修改（") +
           QFileInfo(file).lastModified().toString(QStringLiteral("HH:mm")) +
           QStringLiteral("）：") + figures;
}

// The path of the only file in the trash of `folder`, when it is the
// recovery file of `month` over `currentFile`; else empty.
QString trashedWork(const QString &folder, const MonthRecord &month, const QString &currentFile)
{
    // Three things must hold: exactly one file in the trash, readable as recovered work, and with
    // the same month and current file as expected. Two trashed files give an empty result even
    // when one of them matches.
    const QDir trash(folder + "/.trash");
    const QStringList trashed = trash.entryList(QDir::Files | QDir::Hidden);
    if (trashed.size() != 1)
        return QString();
    // trashed.constFirst() is a bare name; the full path is needed to read the file and to find it
    // again in the status bar's message.
    const QString path = trash.filePath(trashed.constFirst());
    const std::optional<RecoveredWork> kept = readRecoveryFile(path);
    if (!kept || !identicalRecords(kept->month, month) || kept->currentRecordFile != currentFile)
        return QString();
    return path;
}

// Whether the save command wrote the current file without a question; a
// question it asks is cancelled, and no answer is left for a later one.
bool saveAsksNothing(WindowMain &window)
{
    // The save blocks while a question is open, so the question has to be answered from inside its
    // own event loop. The timer looks every 10 ms and rejects a box it finds, which turns a hang
    // into a false result.
    bool asked = false;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        // The cast lets only message boxes through. A file dialog would stay open, so call this
        // only on a window that already has a current file.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            asked = true;
            box->reject();
        }
    });
    guard.start(10);
    const bool saved = window.selectSaveDataFileName();
    // Both count: a save that failed without asking is false as well. The timer is a local and
    // stops on return, so it cannot dismiss a box that a later step wants to see.
    return saved && !asked;
}

} // namespace

void TestSaveLoad::init()
{
    // The directory comes first because the window is built inside it and keeps its data folder
    // and config.txt there. The setting is likewise written before the window exists.
    m_cwd = std::make_unique<WorkingDirectory>();
    // New months keep the grid's own kinds, which the captures below spell out.
    QSettings("salary-calc", "salary-calc").setValue("calendar/autoMark", false);
    m_window = std::make_unique<WindowMain>();
}

void TestSaveLoad::cleanup()
{
    // The reverse of init(): the window goes first, while the directory it works in is still
    // there.
    m_window.reset();
    m_cwd.reset();
}

QString TestSaveLoad::writeRecord(const QString &name, const QString &literal)
{
    // `name` may hold a folder, as in "data/march.gbd", and that folder must already exist: a
    // failed open is not reported here and shows only when the load that follows fails.
    const QString path = m_cwd->filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(cryption::encryption(record(literal)));
    // The file object closes as the function ends, which flushes the bytes before the caller can
    // load them.
    return path;
}

// A month's file is named after the month, never after the day it is saved.
void TestSaveLoad::saveProposesTheMonthInData()
{
    m_window->yearSpinBox->setValue(2024);
    m_window->monthSpinBox->setValue(10);
    FileDialogSeen seen;
    // Despite its name, this is the month set above, 2024 and 10, and does not come from the
    // clock. It serves as the expected proposal, as the name typed, and as the stem of the saved
    // file.
    const QString today = "2024-10";
    answerFileDialog(&seen, today);
    QTest::mouseClick(m_window->saveDataButton, Qt::LeftButton);

    QCOMPARE(seen.caption, "保存文件");
    QCOMPARE(seen.directory, m_cwd->filePath("data"));
    QCOMPARE(seen.proposed, today);
    QCOMPARE(seen.filters, QStringList("text(*.gbd)"));
    // Added, so that the file shows under the load dialog's filter.
    const QString saved = m_cwd->filePath("data/" + today + ".gbd");
    // The typed name "2024-10" has become "2024-10.gbd" in the data folder, and that full path is
    // now the current file.
    QCOMPARE(m_window->dataFileName(), saved);
    QCOMPARE(readAll(saved), cryption::encryption(m_window->saveData()));
    QCOMPARE(m_window->statusbar->currentMessage(), messageSaved);
}

void TestSaveLoad::secondSaveWritesWithoutDialog()
{
    // The first save needs the dialog because a new window has no current file; the name chosen
    // here is the one the second save must reuse.
    answerFileDialog(nullptr, m_cwd->filePath("month.gbd"));
    QTest::mouseClick(m_window->saveDataButton, Qt::LeftButton);
    QCOMPARE(m_window->dataFileName(), m_cwd->filePath("month.gbd"));

    // The second save should open nothing. Should a dialog appear all the same, it is noted and
    // rejected, so the test fails at the check below and does not wait for ever.
    bool dialogOpened = false;
    whenModalOpens([&](QWidget *dialog) {
        dialogOpened = true;
        static_cast<QDialog *>(dialog)->reject();
    });
    // The new base makes the second file differ from the first, and the cleared status bar means
    // that the message found afterwards can only come from the second save.
    m_window->baseSpinBox->setValue(3000);
    m_window->statusbar->clearMessage();
    QTest::mouseClick(m_window->saveDataButton, Qt::LeftButton);

    QVERIFY(!dialogOpened);
    QCOMPARE(m_window->statusbar->currentMessage(), messageSaved);
    const auto saved = cryption::decryption(readAll(m_cwd->filePath("month.gbd")));
    QVERIFY(saved);
    // Index 2 of 'spinBox' is the base, after the year and the month. The expected number is built
    // from a qint64 because whole-number fields are saved as integers.
    QCOMPARE(saved->find("spinBox")->at(2), RecordNumber(qint64(3000)));
}

void TestSaveLoad::saveCancelled()
{
    // An empty name rejects the dialog. The window must say so, take no current file and leave
    // nothing behind in the data folder.
    answerFileDialog(nullptr, QString());
    QTest::mouseClick(m_window->saveDataButton, Qt::LeftButton);
    QCOMPARE(m_window->statusbar->currentMessage(), messageSaveCancelled);
    QVERIFY(m_window->dataFileName().isEmpty());
    QVERIFY(QDir(m_cwd->filePath("data")).isEmpty());
}

void TestSaveLoad::loadThroughDialog()
{
    // The order of 'spinBox' is year, month and base, then four more whole numbers and three with
    // a decimal, ten in all. The two lists hold one entry per day, 31 for March.
    const QString path = writeRecord(
        "data/march.gbd", QString("{'spinBox': [2026, 3, 2000, 0, 0, 0, 0, 0.0, 0.0, 0.0], "
                                  "'workingHoursList': [%1], 'holidayInfo': [%2]}")
                              .arg(zeros(31), defaultKinds(2026, 3)));
    FileDialogSeen seen;
    answerFileDialog(&seen, path);
    QTest::mouseClick(m_window->loadDataButton, Qt::LeftButton);

    QCOMPARE(seen.caption, "请选择文件（*.dbd）");
    QCOMPARE(seen.directory, m_cwd->filePath("data"));
    QCOMPARE(seen.filters, QStringList("text(*.gbd)"));
    // The file picked becomes the current file, so a later save goes back to it. The month and the
    // base of 2000 show that its content arrived too.
    QCOMPARE(m_window->dataFileName(), path);
    QCOMPARE(m_window->monthSpinBox->value(), 3);
    QCOMPARE(m_window->baseSalaryLineEdit->text(), "2,000.00");
}

void TestSaveLoad::loadCancelled()
{
    // All displayed texts are taken before the dialog, so that the comparison at the end catches a
    // cancelled load that touched a figure.
    const QStringList before = displayTexts(*m_window);
    answerFileDialog(nullptr, QString());
    QTest::mouseClick(m_window->loadDataButton, Qt::LeftButton);
    QCOMPARE(m_window->statusbar->currentMessage(), messageLoadCancelled);
    QVERIFY(m_window->dataFileName().isEmpty());
    QCOMPARE(displayTexts(*m_window), before);
}

void TestSaveLoad::roundTrip_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    // The rows cover months of 29, 31 and 30 days, so the lists are written and read at three
    // lengths.
    QTest::newRow("February of a leap year") << 2024 << 2;
    QTest::newRow("31-day month starting on a Sunday") << 2026 << 3;
    QTest::newRow("30-day month") << 2025 << 11;
}

// What a window saves, a new window loads to the same month, and saving
// that again writes the same bytes.
void TestSaveLoad::roundTrip()
{
    QFETCH(int, year);
    QFETCH(int, month);
    m_window->yearSpinBox->setValue(year);
    m_window->monthSpinBox->setValue(month);
    m_window->baseSpinBox->setValue(4500);
    m_window->otherAddSpinBox->setValue(1000000000);
    m_window->socialInsuranceDoubleBox->setValue(-455.8);
    m_window->subtractDoubleBox->setValue(-12.34);
    // Day 28 is the last one edited because every month has it, so the same edits work for all
    // rows.
    hoursCell(*m_window, 1)->setValue(7.3);
    hoursCell(*m_window, 28)->setValue(24);
    // The grid by itself gives only the kinds 1 and 2. A triple day can come back in the second
    // window only if the kind was really written and read.
    m_window->menuActionChange(dayItem(*m_window, 2),
                               m_window->tableWidget->colorOf(DayKind::Triple), DayKind::Triple);
    hoursCell(*m_window, 2)->setValue(0.5);
    const QString path = m_cwd->filePath("round.gbd");
    const MonthRecord saved = m_window->saveData(path);
    const QStringList shown = displayTexts(*m_window);

    // A new window holds none of the edits, so whatever matches below came from the file. The new
    // window is built before the assignment destroys the old one.
    m_window = std::make_unique<WindowMain>();
    QVERIFY(m_window->loadData(path));
    // Compared as literals, so a mismatch prints readable records. The colour is checked apart
    // from them, as a kind could be stored correctly and still not be painted.
    QCOMPARE(recordLiteral(m_window->saveData()), recordLiteral(saved));
    QCOMPARE(dayItem(*m_window, 2)->background().color(),
             m_window->tableWidget->colorOf(DayKind::Triple));
    QCOMPARE(displayTexts(*m_window), shown);

    // The bytes the first window wrote are kept, and the second window then writes the same path:
    // loading and saving without an edit must not change one byte.
    const QByteArray bytes = readAll(path);
    m_window->saveData(path);
    QCOMPARE(readAll(path), bytes);
}

void TestSaveLoad::capture_data()
{
    // The day count is given by hand and not worked out by the helper that defaultKinds() uses, so
    // an error there cannot hide itself.
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");
    QTest::newRow("February of a leap year") << 2024 << 2 << 29;
    QTest::newRow("31-day month") << 2024 << 1 << 31;
}

void TestSaveLoad::capture()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, days);
    // Only the year, the month and one amount are set. Everything else in the expected record is
    // what a new window holds: a base of 1000, zero amounts, no hours and the grid's own kinds.
    m_window->yearSpinBox->setValue(year);
    m_window->monthSpinBox->setValue(month);
    m_window->boardExpensesDoubleBox->setValue(-150.5);
    const MonthRecord captured = m_window->saveData();

    // The whole text is compared, which pins the order of the keys, the order of the fields and
    // the number forms: whole fields without a decimal point, the last three and the hours with
    // one. The -150.5 set above must land in the eighth place.
    QCOMPARE(recordLiteral(captured),
             QString("{'spinBox': [%1, %2, 1000, 0, 0, 0, 0, -150.5, 0.0, 0.0], "
                     "'workingHoursList': [%3], 'holidayInfo': [%4]}")
                 .arg(year)
                 .arg(month)
                 .arg(zeros(days), defaultKinds(year, month)));
    QCOMPARE(captured.find("workingHoursList")->size(), days);
}

void TestSaveLoad::roundTripWithLeaveAndBase_data()
{
    QTest::addColumn<int>("overtimeBase");
    QTest::addColumn<bool>("leave");
    QTest::addColumn<QString>("extras"); // what follows 'holidayInfo' in the file
    // Days 1 to 5 are spelled out and the markers take the rest of June. Day 3 has 8 hours with
    // leave kind 1 and day 5 has 2.5 hours with leave kind 3, as the test sets them; a day without
    // leave has 0 in both lists.
    const QString leaveLists = "'leaveHoursList': [0.0, 0.0, 8.0, 0.0, 2.5%1], "
                               "'leaveInfo': [0, 0, 1, 0, 3%2]";
    QStringList hours;
    QStringList kinds;
    // Days 6 to 30 are 25 entries, which with the 5 in the template make the 30 of June. The
    // leading ", " is added when they are put in.
    for (int day = 6; day <= 30; ++day) {
        hours << "0.0";
        kinds << "0";
    }
    const QString lists = leaveLists.arg(", " + hours.join(", "), ", " + kinds.join(", "));
    QTest::newRow("an overtime base alone") << 3000 << false << "'overtimeBase': [3000]";
    QTest::newRow("leave alone") << 0 << true << lists;
    // The order matters, as the test compares text: the overtime base stands before the two leave
    // lists.
    QTest::newRow("both") << 8000 << true << "'overtimeBase': [8000], " + lists;
}

// A month with leave or an overtime base writes them after the keys of
// today, and a new window loads them back to the same figures and the same
// bytes.
void TestSaveLoad::roundTripWithLeaveAndBase()
{
    QFETCH(int, overtimeBase);
    QFETCH(bool, leave);
    QFETCH(QString, extras);
    m_window->yearSpinBox->setValue(2025);
    m_window->monthSpinBox->setValue(6); // June 2025: the 1st is a Sunday
    m_window->baseSpinBox->setValue(2175);
    // In the row with leave alone this is 0, and the expected text for that row has no
    // 'overtimeBase' in it.
    m_window->overtimeBaseSpinBox->setValue(overtimeBase);
    hoursCell(*m_window, 7)->setValue(16); // a Saturday
    if (leave) {
        // These match the template in the data function: the 3rd and the 5th are a Tuesday and a
        // Thursday, apart from the Saturday that has the overtime.
        m_window->tableWidget->setDayLeave(3, {LeaveKind::Personal, 8});
        m_window->tableWidget->setDayLeave(5, {LeaveKind::TimeOff, 2.5});
    }
    const QString path = m_cwd->filePath("leave.gbd");
    const MonthRecord saved = m_window->saveData(path);
    // The extras must run up to the closing brace, so a further key after them, or one of them out
    // of order, fails here.
    QVERIFY(recordLiteral(saved).endsWith("], " + extras + "}"));
    // The deduction and the tooltip of the double hours are added to the common texts, so that the
    // figures leave has a part in are compared as well. The list below is built in the same order.
    const QStringList shown = displayTexts(*m_window) << m_window->leaveDeductionLineEdit->text()
                                                      << m_window->doubleHoursLineEdit->toolTip();

    m_window = std::make_unique<WindowMain>();
    QVERIFY(m_window->loadData(path));
    QCOMPARE(m_window->overtimeBaseSpinBox->value(), overtimeBase);
    QCOMPARE(m_window->tableWidget->dayLeave(3).hours, leave ? 8.0 : 0.0);
    QCOMPARE(recordLiteral(m_window->saveData()), recordLiteral(saved));
    QCOMPARE(displayTexts(*m_window) << m_window->leaveDeductionLineEdit->text()
                                     << m_window->doubleHoursLineEdit->toolTip(),
             shown);
    // Filling the widgets during a load must not count as an edit, or every file just opened would
    // ask to be saved.
    QVERIFY(!m_window->isWindowModified());

    const QByteArray bytes = readAll(path);
    m_window->saveData(path);
    QCOMPARE(readAll(path), bytes);
}

void TestSaveLoad::monthWithoutLeaveWrittenAsBefore_data()
{
    QTest::addColumn<QString>("literal");
    // October has 31 days: 5 spelled out and 26 repeated. The 4th is a Friday with kind 2, which
    // the grid would not give it, so the kinds must survive from the file.
    QTest::newRow("October with its national holidays")
        << QString("{'spinBox': [2024, 10, 5000, 100, 200, 300, 400, -150.5, -455.8, 0.0], "
                   "'workingHoursList': [8.0, 8.0, 8.0, 0.0, 2.5%1], 'holidayInfo': [3, 3, 3, "
                   "2, 1%2]}")
               .arg(QString(", 0.0").repeated(26), QString(", 1").repeated(26));
    // Nothing but the month differs from a new window, so this row shows that defaults are written
    // in full and that nothing is added to them.
    QTest::newRow("an untouched February")
        << QString("{'spinBox': [2023, 2, 1000, 0, 0, 0, 0, 0.0, 0.0, 0.0], "
                   "'workingHoursList': [%1], 'holidayInfo': [%2]}")
               .arg(zeros(28), defaultKinds(2023, 2));
}

// A file of a month without leave or overtime base is written again byte for
// byte as it was: neither new key appears.
void TestSaveLoad::monthWithoutLeaveWrittenAsBefore()
{
    // The literal must be in the exact form the codec writes, 0.0 and not 0 for an hour, because
    // the last check compares it with the saved record as text.
    QFETCH(QString, literal);
    const QString path = writeRecord("today.gbd", literal);
    const QByteArray before = readAll(path);
    QVERIFY(m_window->loadData(path));
    m_window->saveData(path);
    QCOMPARE(readAll(path), before);
    QCOMPARE(recordLiteral(m_window->saveData()), literal);
}

void TestSaveLoad::loadOtherMonthWithHoliday()
{
    // The 1st of March 2026 is a Sunday, so the first character is "2"; replacing it makes that
    // day a holiday and leaves the other 30 kinds as they are.
    QString kinds = defaultKinds(2026, 3);
    kinds.replace(0, 1, "3");
    const QString path = writeRecord(
        "holiday.gbd", QString("{'spinBox': [2026, 3, 1000, 0, 0, 0, 0, 0.0, 0.0, 0.0], "
                               "'workingHoursList': [8.0, %1], 'holidayInfo': [%2]}")
                           .arg(zeros(30), kinds));
    // The window is moved to another month first, so that 2026 and 3 can only come from the file.
    m_window->yearSpinBox->setValue(2025);
    m_window->monthSpinBox->setValue(7);

    QVERIFY(m_window->loadData(path));
    QCOMPARE(m_window->yearSpinBox->value(), 2026);
    QCOMPARE(m_window->monthSpinBox->value(), 3);
    QCOMPARE(dayItem(*m_window, 1)->background().color(),
             m_window->tableWidget->colorOf(DayKind::Triple));
    QCOMPARE(m_window->holidayInfo().at(0), RecordNumber(qint64(3)));
    // The 8 hours count as triple because the file's kind 3 wins over the Sunday. 138.00 for 8
    // hours is 17.25 an hour, which is three times 5.75.
    QCOMPARE(m_window->threeHoursLineEdit->text(), "8.0");
    QCOMPARE(m_window->threeSalaryLineEdit->text(), "138.00");
    // The hours list has exactly the 31 days of March, so the load has nothing to remark on.
    QVERIFY(m_window->statusbar->currentMessage().isEmpty());
}

void TestSaveLoad::loadedValues_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<QString>("captured"); // what the window then saves
    // The single hours shown after a calculation. They tell whether a day's kind was counted,
    // which the saved record alone cannot.
    QTest::addColumn<QString>("hoursShown");

    const QString april = defaultKinds(2026, 4);
    // Each value goes to the nearest end of its range: year 3001 to 3000, 999 to 1000, -5 to 0,
    // and the positive amounts 5.0 and 1.005 to 0.0. For the hours 25.0 becomes 24.0, -1.0 becomes
    // 0.0 and 0.25 becomes 0.3; 28 zeros fill up December, and the single hours are 24.0 + 0.3 =
    // 24.3.
    QTest::newRow("month 13 shows 12, fields brought to their ranges")
        << "3001, 13, 999, -5, 2000000, 0, 2000000000, 5.0, 1.005, -1e20"
        << "25.0, -1.0, 0.25" << defaultKinds(3000, 12)
        << QString("{'spinBox': [3000, 12, 1000, 0, 1000000, 0, 1000000000, 0.0, 0.0, "
                   "-9999999999.0], 'workingHoursList': [24.0, 0.0, 0.3, %1], "
                   "'holidayInfo': [%2]}")
               .arg(zeros(28), defaultKinds(3000, 12))
        << "24.3";
    // Halves go to the even neighbour: 1500.5 gives 1500, 0.5 gives 0, and both 1.5 and 2.5 give
    // 2. The month 4.6 becomes 5, so the lists are those of May with 31 days.
    QTest::newRow("fractions in whole-number fields round to the nearest")
        << "2026.4, 4.6, 1500.5, 0.5, 1.5, 2.5, 3.7, 0, 0, 0" << zeros(31) << defaultKinds(2026, 5)
        << QString("{'spinBox': [2026, 5, 1500, 0, 2, 2, 4, 0.0, 0.0, 0.0], "
                   "'workingHoursList': [%1], 'holidayInfo': [%2]}")
               .arg(zeros(31), defaultKinds(2026, 5))
        << "0.0";
    // The 1st and 2nd have 8 and 2 hours, yet the single hours stay at 0.0. Both kinds are still
    // saved as they were read, and mid(6) supplies the kinds from the 3rd on.
    QTest::newRow("kinds 0 and 4 count nowhere")
        << "2026, 4, 1000, 0, 0, 0, 0, 0, 0, 0"
        << "8.0, 2.0, " + zeros(28) << "0, 4, " + april.mid(6)
        << QString("{'spinBox': [2026, 4, 1000, 0, 0, 0, 0, 0.0, 0.0, 0.0], "
                   "'workingHoursList': [8.0, 2.0, %1], 'holidayInfo': [0, 4, %2]}")
               .arg(zeros(28), april.mid(6))
        << "0.0";
    // Only day 1 has a kind in the file. The other 29 come from the grid and are written out, so
    // the saved list is complete.
    QTest::newRow("short kinds keep the grid's kinds")
        << "2026, 4, 1000, 0, 0, 0, 0, 0, 0, 0" << zeros(30) << "3"
        << QString("{'spinBox': [2026, 4, 1000, 0, 0, 0, 0, 0.0, 0.0, 0.0], "
                   "'workingHoursList': [%1], 'holidayInfo': [3, %2]}")
               .arg(zeros(30), april.mid(3))
        << "0.0";
    // 32 kinds for a month of 30 days: the two past the end belong to no day, but saving must not
    // drop them.
    QTest::newRow("extra kinds stay and are saved again")
        << "2026, 4, 1000, 0, 0, 0, 0, 0, 0, 0" << zeros(30) << april + ", 3, 3"
        << QString("{'spinBox': [2026, 4, 1000, 0, 0, 0, 0, 0.0, 0.0, 0.0], "
                   "'workingHoursList': [%1], 'holidayInfo': [%2, 3, 3]}")
               .arg(zeros(30), april)
        << "0.0";
    // 1.0 counts as kind 1, since the 1.5 hours show up as single. It is also saved as 1.0 and not
    // as 1, so the form of the number is kept.
    QTest::newRow("kinds written as doubles")
        << "2026, 4, 1000, 0, 0, 0, 0, 0, 0, 0"
        << "1.5, " + zeros(29) << "1.0, " + april.mid(3)
        << QString("{'spinBox': [2026, 4, 1000, 0, 0, 0, 0, 0.0, 0.0, 0.0], "
                   "'workingHoursList': [1.5, %1], 'holidayInfo': [1.0, %2]}")
               .arg(zeros(29), april.mid(3))
        << "1.5";
}

void TestSaveLoad::loadedValues()
{
    QFETCH(QString, fields);
    QFETCH(QString, hours);
    QFETCH(QString, kinds);
    QFETCH(QString, captured);
    QFETCH(QString, hoursShown);

    // The record is put together from the row's three parts. The saved record is compared before
    // the button is pressed, so it shows what the load alone left in the window.
    const QString path = writeRecord(
        "values.gbd", QString("{'spinBox': [%1], 'workingHoursList': [%2], 'holidayInfo': [%3]}")
                          .arg(fields, hours, kinds));
    QVERIFY(m_window->loadData(path));
    QCOMPARE(recordLiteral(m_window->saveData()), captured);
    QTest::mouseClick(m_window->getResultButton, Qt::LeftButton);
    QCOMPARE(m_window->singleHoursLineEdit->text(), hoursShown);
}

// Every day shows the kind it is priced with, whatever the hours list holds.
void TestSaveLoad::emptyHoursPaintTheKinds()
{
    // No hours at all and a kind for day 1 only. Days without an entry must get 0 hours and the
    // grid's kind: the 7th, a Saturday, is still painted double.
    const QString path =
        writeRecord("empty.gbd", "{'spinBox': [2026, 3, 1000, 100, 0, 0, 0, 0.0, 0.0, 0.0], "
                                 "'workingHoursList': [], 'holidayInfo': [3]}");
    QVERIFY(m_window->loadData(path));
    QCOMPARE(m_window->monthSpinBox->value(), 3);
    QCOMPARE(m_window->holidayInfo().at(0), RecordNumber(qint64(3)));
    QCOMPARE(dayItem(*m_window, 1)->background().color(),
             m_window->tableWidget->colorOf(DayKind::Triple));
    QCOMPARE(dayItem(*m_window, 7)->background().color(),
             m_window->tableWidget->colorOf(DayKind::Double));
    QCOMPARE(m_window->threeHoursLineEdit->text(), "0.0");
    // With no hours to pay, the result is the base of 1000 and the 100 in the fourth field.
    QCOMPARE(m_window->resultLabel->text(), "1,100.00");
}

// A record from elsewhere whose lists are shorter than its month: the days
// it has kinds for are painted in them and priced with them, the others
// keep the grid's.
void TestSaveLoad::shortHoursPaintEveryDay()
{
    // Two entries for a month of 31 days. Both are triple, so the triple hours are 2.0 + 3.0 = 5.0
    // although the 1st is a Sunday and the 2nd a Monday.
    const QString path =
        writeRecord("short.gbd", "{'spinBox': [2026, 3, 1000, 0, 0, 0, 0, 0.0, 0.0, 0.0], "
                                 "'workingHoursList': [2.0, 3.0], 'holidayInfo': [3, 3]}");
    QVERIFY(m_window->loadData(path));
    QCOMPARE(hoursCell(*m_window, 2)->value(), 3.0);
    QCOMPARE(hoursCell(*m_window, 3)->value(), 0.0);
    QCOMPARE(m_window->threeHoursLineEdit->text(), "5.0");
    QCOMPARE(dayItem(*m_window, 1)->background().color(),
             m_window->tableWidget->colorOf(DayKind::Triple));
    QCOMPARE(dayItem(*m_window, 2)->background().color(),
             m_window->tableWidget->colorOf(DayKind::Triple));
    // From the 3rd on the grid's kinds hold: that Tuesday is single and the 7th, a Saturday, is
    // double.
    QCOMPARE(dayItem(*m_window, 3)->background().color(),
             m_window->tableWidget->colorOf(DayKind::Single));
    QCOMPARE(dayItem(*m_window, 7)->background().color(),
             m_window->tableWidget->colorOf(DayKind::Double));
    // The text read out to assistive tools must name the loaded kind as well, or it would
    // contradict the colour.
    QCOMPARE(dayItem(*m_window, 1)->data(Qt::AccessibleTextRole).toString(),
             "2026年3月1日 法定假日");
}

// Only the kinds differ, so no widget's value changes: the load itself
// works the month out again.
void TestSaveLoad::sameValuesOtherKindsRepaintAndRecompute()
{
    // The window is set to the file's own month and worked out once, so `before` holds a finished
    // calculation and the kind of day 1 is the only difference left.
    m_window->yearSpinBox->setValue(2026);
    m_window->monthSpinBox->setValue(4);
    QTest::mouseClick(m_window->getResultButton, Qt::LeftButton);
    const QStringList before = displayTexts(*m_window);
    const QString path =
        writeRecord("kinds.gbd", QString("{'spinBox': [2026, 4, 1000, 0, 0, 0, 0, 0.0, 0.0, 0.0], "
                                         "'workingHoursList': [%1], 'holidayInfo': [3, %2]}")
                                     .arg(zeros(30), defaultKinds(2026, 4).mid(3)));
    QVERIFY(m_window->loadData(path));
    QCOMPARE(dayItem(*m_window, 1)->background().color(),
             m_window->tableWidget->colorOf(DayKind::Triple));
    QCOMPARE(m_window->holidayInfo().at(0), RecordNumber(qint64(3)));
    QCOMPARE(m_window->threeHoursLineEdit->text(), "0.0");
    // The load must have changed the texts by itself. Pressing the button afterwards must then
    // change nothing, which shows that the load's figures were already complete.
    QVERIFY(displayTexts(*m_window) != before);
    const QStringList loaded = displayTexts(*m_window);
    QTest::mouseClick(m_window->getResultButton, Qt::LeftButton);
    QCOMPARE(displayTexts(*m_window), loaded);
}

void TestSaveLoad::repaintStartsAtDayOne()
{
    m_window->yearSpinBox->setValue(2026);
    m_window->monthSpinBox->setValue(3);
    // An item in a first-row cell that belongs to no day of this month. The table takes ownership
    // of it, so it is not deleted here.
    m_window->tableWidget->setItem(0, 2, new QTableWidgetItem("typed"));
    const QString path =
        writeRecord("typed.gbd", QString("{'spinBox': [2026, 3, 1000, 0, 0, 0, 0, 0.0, 0.0, "
                                         "0.0], 'workingHoursList': [%1], 'holidayInfo': [%2]}")
                                     .arg(zeros(31), QString("3, ").repeated(30) + "3"));
    QVERIFY(m_window->loadData(path));
    for (int day = 1; day <= 31; ++day)
        QCOMPARE(dayItem(*m_window, day)->background().color(),
                 m_window->tableWidget->colorOf(DayKind::Triple));
    // The cell outside the month keeps no brush: a repaint that counted cells from the start of
    // the grid, not from the 1st, would have coloured it.
    QCOMPARE(m_window->tableWidget->item(0, 2)->background().style(), Qt::NoBrush);
}

void TestSaveLoad::failedLoadChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // Two reasons are told apart: the bytes cannot be read as a record at all, or they can but the
    // record lacks what a month needs.
    const QString notRecordFile = QStringLiteral("不是工资记录文件");
    const QString noMonth = QStringLiteral("文件中没有可用的月份记录");
    // The truncated row is cut from this record. With all its bytes it has the three keys and ten
    // fields a month needs, so losing the last byte is the only thing wrong in that row.
    const QByteArray valid =
        cryption::encryption(record("{'spinBox': [2026, 3, 2000, 0, 0, 0, 0, 0.0, 0.0, 0.0], "
                                    "'workingHoursList': [], 'holidayInfo': []}"));
    QTest::newRow("empty file") << QByteArray() << notRecordFile;
    QTest::newRow("not a record file") << QByteArray("hello") << notRecordFile;
    QTest::newRow("truncated") << valid.left(valid.size() - 1) << notRecordFile;
    // This row and the next can be decoded and fail one step later: here a key is absent, there
    // 'spinBox' has nine numbers where ten are needed.
    QTest::newRow("no holidayInfo")
        << cryption::encryption(record("{'spinBox': [2026, 3, 2000, 0, 0, 0, 0, 0.0, 0.0, 0.0], "
                                       "'workingHoursList': []}"))
        << noMonth;
    QTest::newRow("nine fields") << cryption::encryption(
                                        record("{'spinBox': [2026, 3, 2000, 0, 0, 0, 0, 0.0, 0.0], "
                                               "'workingHoursList': [], 'holidayInfo': []}"))
                                 << noMonth;
}

// A file that is no month record changes nothing and never becomes the
// current file, so the next save cannot write over it unasked.
void TestSaveLoad::failedLoadChangesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    // The window gets a current file of its own first; without one, a failed load that wrongly
    // cleared or replaced it could not be noticed.
    answerFileDialog(nullptr, m_cwd->filePath("mine.gbd"));
    QTest::mouseClick(m_window->saveDataButton, Qt::LeftButton);
    const QString mine = m_window->dataFileName();
    QVERIFY(!mine.isEmpty());

    const QString path = m_cwd->filePath("other.gbd");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closed at once, so that the content is on disk when the window reads it.
    file.close();
    // The state is taken after the file is written and before the load, and compared again at the
    // end in both forms, as a record and as shown.
    const QString literal = recordLiteral(m_window->saveData());
    const QStringList shown = displayTexts(*m_window);

    // Two modals follow one another within a single click: the file dialog, then the warning. Both
    // answers are armed here because the click returns only after both are closed.
    answerFileDialog(nullptr, path);
    BoxSeen warning;
    answerBox(&warning, clicking(QMessageBox::Ok));
    QTest::mouseClick(m_window->loadDataButton, Qt::LeftButton);

    QVERIFY2(warning.opened, "a failed load is said in a box");
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QCOMPARE(warning.title, "工资计算");
    QCOMPARE(warning.text,
             messageLoadFailed + "\n" + QDir::toNativeSeparators(path) + "\n" + reason);
    QCOMPARE(m_window->statusbar->currentMessage(), messageLoadFailed);
    QCOMPARE(m_window->dataFileName(), mine);
    QCOMPARE(recordLiteral(m_window->saveData()), literal);
    QCOMPARE(displayTexts(*m_window), shown);
    // The refused file itself must be left alone too, whatever it holds.
    QCOMPARE(readAll(path), content);
}

void TestSaveLoad::failedWriteForgetsTheFile()
{
    // A folder of its own, so that it can be removed later without touching the rest of the
    // temporary directory.
    const QString gone = m_cwd->filePath("gone");
    QDir(m_cwd->path()).mkdir("gone");
    answerFileDialog(nullptr, gone + "/month.gbd");
    QTest::mouseClick(m_window->saveDataButton, Qt::LeftButton);
    QCOMPARE(m_window->statusbar->currentMessage(), messageSaved);

    // With its folder gone, the current file can no longer be written. The next click saves to it
    // without a file dialog, so only the warning needs an answer.
    QVERIFY(QDir(gone).removeRecursively());
    BoxSeen warning;
    answerBox(&warning, clicking(QMessageBox::Ok));
    QTest::mouseClick(m_window->saveDataButton, Qt::LeftButton);
    QVERIFY2(warning.opened, "a failed save is said in a box");
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QCOMPARE(warning.title, "工资计算");
    // The file and the system's reason.
    const QStringList lines = warning.text.split('\n');
    // The third line comes from the system and differs between platforms, so it is only required
    // not to be empty.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), messageSaveFailed);
    QCOMPARE(lines.at(1), QDir::toNativeSeparators(gone + "/month.gbd"));
    QVERIFY2(!lines.at(2).isEmpty(), qPrintable(warning.text));
    QCOMPARE(m_window->statusbar->currentMessage(), messageSaveFailed);
    // The path that failed is dropped, so the next save has to ask for a name again; the click
    // further down checks that it does.
    QVERIFY(m_window->dataFileName().isEmpty());

    // A directory in the file's place cannot be written either, and stays.
    const QString directory = m_cwd->filePath("taken.gbd");
    QDir(m_cwd->path()).mkdir("taken.gbd");
    bool asked = false;
    // The cast is unchecked and relies on the file dialog being what opens here, as the window has
    // no current file any more.
    whenModalOpens([&](QWidget *widget) {
        asked = true;
        static_cast<QFileDialog *>(widget)->reject();
    });
    QTest::mouseClick(m_window->saveDataButton, Qt::LeftButton);
    QVERIFY(asked);
    // The path is passed directly, without a dialog. The save must fail and must not remove the
    // directory to make room for the file.
    m_window->saveData(directory);
    QCOMPARE(m_window->statusbar->currentMessage(), messageSaveFailed);
    QVERIFY(QFileInfo(directory).isDir());
}

void TestSaveLoad::saveReplacesTheWholeFile()
{
    const QString path = m_cwd->filePath("long.gbd");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Far longer than a month's record. If the save wrote over the start and left the old length,
    // the x bytes behind it would break the comparison.
    file.write(QByteArray(100000, 'x'));
    file.close();

    const MonthRecord saved = m_window->saveData(path);
    QCOMPARE(readAll(path), cryption::encryption(saved));
}

void TestSaveLoad::saveOverAnOutsideChange_data()
{
    // The answer is the text on the button, which is how clickingText() finds it.
    QTest::addColumn<QString>("answer");
    QTest::newRow("覆盖 writes the window's month") << "覆盖";
    QTest::newRow("另存为… keeps both") << "另存为…";
    QTest::newRow("取消 writes nothing") << "取消";
    QTest::newRow("重新载入 shows theirs, writes nothing") << "重新载入";
}

// Another program wrote the current file after the load: the save asks, and
// only 覆盖 replaces what it wrote.
void TestSaveLoad::saveOverAnOutsideChange()
{
    QFETCH(QString, answer);
    const QString file = m_cwd->filePath("data/2024-11.gbd");
    // What the window loads: 8 hours on Saturday the 2nd. With the 4 hours typed on Wednesday the
    // 13th it then holds 4 single and 8 double hours.
    QVERIFY(writeRecordFile(file, november(8)));
    m_window->loadRecordFile(file);
    QCOMPARE(m_window->dataFileName(), file);
    hoursCell(*m_window, 13)->setValue(4);
    // Taken before the question, because 重新载入 replaces the window's month and the typed one is
    // needed to check the trash.
    const MonthRecord typed = m_window->saveData();
    const QString shownTotal = m_window->resultLabel->text();
    // The other program's version has 6 hours on Monday the 4th and none on the 2nd, so single,
    // double and total all differ from the window's and all must appear in the question.
    QVERIFY(writeRecordFile(file, november(6, 4)));
    const QByteArray theirs = readAll(file);

    BoxSeen question;
    answerBox(&question, [&](QMessageBox *box) {
        // 另存为… leads on to a file dialog. Its answer is armed only once the box is open, just
        // before the button is clicked, so that it meets the file dialog and not the box.
        if (answer == "另存为…")
            answerFileDialog(nullptr, m_cwd->filePath("data/2024-11-mine.gbd"));
        clickingText(answer)(box);
    });
    const bool saved = m_window->selectSaveDataFileName();
    QVERIFY(question.opened);
    // The window's figures are those it shows.
    QCOMPARE(
        question.text,
        outsideChangeAsked(file, "单倍 6.0 小时，双倍 0.0 小时，合计 4,314.86；本窗口：单倍 4.0 "
                                 "小时，双倍 8.0 小时，合计 " +
                                     shownTotal));
    QCOMPARE(question.icon, QMessageBox::Warning);

    if (answer == "覆盖") {
        QVERIFY(saved);
        QCOMPARE(readAll(file), cryption::encryption(typed));
        QCOMPARE(m_window->dataFileName(), file);
        QCOMPARE(m_window->statusbar->currentMessage(), messageSaved);
        // Now the window wrote what the file holds: the next save asks nothing.
        QVERIFY(saveAsksNothing(*m_window));
    } else if (answer == "另存为…") {
        // Their file keeps its bytes, the typed month goes to the new name, and the window goes on
        // with the new file.
        QVERIFY(saved);
        QCOMPARE(readAll(file), theirs);
        const QString mine = m_cwd->filePath("data/2024-11-mine.gbd");
        QCOMPARE(readAll(mine), cryption::encryption(typed));
        QCOMPARE(m_window->dataFileName(), mine);
    } else if (answer == "重新载入") {
        // Reloading counts as not saved. The 4th shows their 6 hours, and the 13th has lost the 4
        // that were typed.
        QVERIFY(!saved);
        QCOMPARE(readAll(file), theirs);
        QCOMPARE(m_window->dataFileName(), file);
        QCOMPARE(hoursCell(*m_window, 4)->value(), 6.0);
        QCOMPARE(hoursCell(*m_window, 13)->value(), 0.0);
        // The typed work is in the trash, as a recovery file holds it.
        const QString trashedPath = trashedWork(m_cwd->filePath("data"), typed, file);
        QVERIFY(!trashedPath.isEmpty());
        QCOMPARE(m_window->statusbar->currentMessage(),
                 "已重新载入 2024-11.gbd；本窗口未保存的数据已移到 " +
                     QDir::toNativeSeparators(trashedPath));
    } else {
        // 取消 leaves the file, the window's month and the current file as they were, and the status
        // bar must not claim a save.
        QVERIFY(!saved);
        QCOMPARE(readAll(file), theirs);
        QCOMPARE(m_window->dataFileName(), file);
        QVERIFY(m_window->statusbar->currentMessage() != messageSaved);
    }
    // Only 取消 leaves typed work that is stored nowhere; with the other answers it is in a file, or
    // moved to the trash and replaced by what the file holds.
    QCOMPARE(m_window->holdsUnsavedWork(), answer == "取消");
    QCOMPARE(m_window->checkDataChanged(), answer == "取消");
}

// Two windows on one month: the second save asks instead of replacing the
// first's hours, and a window whose file another wrote shows the mark.
void TestSaveLoad::twoWindowsOnOneMonth()
{
    const QString file = m_cwd->filePath("data/2024-11.gbd");
    QVERIFY(writeRecordFile(file, november(8)));
    m_window->loadRecordFile(file);
    // Three windows now hold the same 8 hours of the 2nd: the one from init(), this one, which
    // also types something, and `idle`, which never does.
    WindowMain second;
    second.loadRecordFile(file);
    WindowMain idle;
    idle.loadRecordFile(file);
    QVERIFY(!idle.holdsUnsavedWork());

    hoursCell(*m_window, 13)->setValue(4);
    // The file is still as this window loaded it, so saving asks nothing. From here on the other
    // two hold an outdated month.
    QVERIFY(saveAsksNothing(*m_window));
    const QByteArray first = readAll(file);

    hoursCell(second, 5)->setValue(2);
    BoxSeen question;
    answerBox(&question, clickingText("取消"));
    QVERIFY(!second.selectSaveDataFileName());
    QVERIFY(question.opened);
    // Both sides have the same 8 double hours, so the question leaves them out and names only the
    // single hours and the total. The totals are 77.00 apart for 2 hours, 38.50 an hour.
    QCOMPARE(question.text, outsideChangeAsked(file, "单倍 4.0 小时，合计 4,650.86；本窗口：单倍 "
                                                     "2.0 小时，合计 4,573.86"));
    QCOMPARE(readAll(file), first);

    // The window that typed nothing learns of the change when it comes to
    // the front: it no longer shows what the file holds, and is asked once.
    BoxSeen notice;
    answerBox(&notice, clickingText("取消"));
    idle.show();
    // Coming to the front is what makes the window look at its file. The box opens from the event
    // loop, so the checks that follow wait for it.
    idle.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&idle));
    QTRY_VERIFY(notice.opened);
    QVERIFY(notice.text.startsWith(outsideChangeAsked(file, "单倍 4.0 小时")));
    // After 取消 the window keeps its old month, which is now in no file: it counts as unsaved work
    // although nothing was typed.
    QTRY_VERIFY(idle.isWindowModified());
    QVERIFY(idle.holdsUnsavedWork());
    QCOMPARE(idle.statusbar->currentMessage(), changedOutside);
    QVERIFY(idle.windowTitle().startsWith("2024-11.gbd"));
}

// Two windows on October: A saves 2 h on the 20th; B, brought to the front,
// takes A's month with 重新载入, and the hours B typed wait in the trash as
// a recovery file, from where they can be taken back.
void TestSaveLoad::reloadTakesTheOtherWindowsChange()
{
    // The starting month has 8 hours on a Saturday. Both later edits fall on weekdays, the 20th
    // and the 21st, so only the single hours differ between the windows.
    const QString file = m_cwd->filePath("data/2025-10.gbd");
    MonthSample october;
    october.year = 2025;
    october.month = 10;
    october.hours = {{18, 8.0}}; // a Saturday
    QVERIFY(writeRecordFile(file, monthRecord(october)));
    // Another name for the window from init(), which still belongs to m_window.
    WindowMain &a = *m_window;
    a.loadRecordFile(file);
    WindowMain b;
    b.loadRecordFile(file);
    hoursCell(b, 21)->setValue(3);
    // B's month and total are kept now, as the reload replaces both; they are needed for the text
    // of the question and for the file in the trash.
    const MonthRecord typed = b.saveData();
    const QString typedTotal = b.resultLabel->text();

    hoursCell(a, 20)->setValue(2);
    // A is still in step with the file, so its save goes through, and B's month becomes the
    // outdated one.
    QVERIFY(saveAsksNothing(a));
    const QByteArray written = readAll(file);

    BoxSeen notice;
    answerBox(&notice, clickingText("重新载入"));
    b.show();
    b.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&b));
    QTRY_VERIFY(notice.opened);
    // First what the file holds, which is A's month, then what B holds. The 8 double hours are
    // equal on both sides and not mentioned.
    QCOMPARE(notice.text, "2025-10.gbd 已被其他程序修改（" +
                              QFileInfo(file).lastModified().toString("HH:mm") +
                              "）：单倍 2.0 小时，合计 " + a.resultLabel->text() +
                              "；本窗口：单倍 3.0 小时，合计 " + typedTotal);

    // B now has A's 2 hours and not its own 3: a reload takes the file's month whole and does not
    // merge the two.
    QCOMPARE(hoursCell(b, 20)->value(), 2.0);
    QCOMPARE(hoursCell(b, 21)->value(), 0.0);
    QCOMPARE(b.resultLabel->text(), a.resultLabel->text());
    QCOMPARE(b.dataFileName(), file);
    QVERIFY(!b.holdsUnsavedWork());
    QTRY_VERIFY(!b.isWindowModified());
    // Reloading only reads: the file still has the bytes that A wrote.
    QCOMPARE(readAll(file), written);

    const QString trashedPath = trashedWork(m_cwd->filePath("data"), typed, file);
    QVERIFY(!trashedPath.isEmpty());
    QVERIFY2(b.statusbar->currentMessage().endsWith(QDir::toNativeSeparators(trashedPath)),
             qPrintable(b.statusbar->currentMessage()));
    // The window holds what the file holds: nothing is left to recover.
    QVERIFY(b.recoveryKeeper()->filePath().isEmpty() ||
            !QFileInfo::exists(b.recoveryKeeper()->filePath()));
}

// 数据保存成功 belongs to the month it was said of: another month shown
// clears it.
void TestSaveLoad::fileMessageGoesWithTheMonth()
{
    hoursCell(*m_window, 3)->setValue(2);
    answerFileDialog(nullptr, m_cwd->filePath("data/month.gbd"));
    QVERIFY(m_window->selectSaveDataFileName());
    QCOMPARE(m_window->statusbar->currentMessage(), messageSaved);
    // Always another month, and always a valid one: 5 gives 6, and 12 gives 12 % 12 + 1 = 1.
    m_window->monthSpinBox->setValue(m_window->monthSpinBox->value() % 12 + 1);
    QCOMPARE(m_window->statusbar->currentMessage(), QString());
}

void TestSaveLoad::hoursPastTheMonthAreSaid_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("message");

    // 1 + 28 + 2 entries make 31, and the leap February has 29 days, so 2 are left out.
    QTest::newRow("February of a leap year with 31 days of hours")
        << "2024, 2, 1000, 0, 0, 0, 0, 0, 0, 0"
        << "1.0, " + zeros(28) + ", 5.0, 6.0"
        << "记录的加班时数多于本月天数，多出的 2 天已略去";
    // 31 entries for 30 days. The one too many is counted although it is 0.0, so the message goes
    // by the length of the list and not by the hours in it.
    QTest::newRow("April with an empty 31st") << "2026, 4, 1000, 0, 0, 0, 0, 0, 0, 0" << zeros(31)
                                              << "记录的加班时数多于本月天数，多出的 1 天已略去";
    QTest::newRow("a month's own days say nothing")
        << "2026, 4, 1000, 0, 0, 0, 0, 0, 0, 0" << zeros(30) << "";
    // The month is brought into its range before the days are counted: as December it has 31 days,
    // and all 31 entries fit.
    QTest::newRow("month 13 is read as December")
        << "2026, 13, 1000, 0, 0, 0, 0, 0, 0, 0" << zeros(31) << "";
}

// Hours for days the month lacks have nowhere to go; the load says so rather
// than drop them without a word.
void TestSaveLoad::hoursPastTheMonthAreSaid()
{
    QFETCH(QString, fields);
    QFETCH(QString, hours);
    QFETCH(QString, message);
    const QString path = writeRecord(
        "month.gbd", QString("{'spinBox': [%1], 'workingHoursList': [%2], 'holidayInfo': [1]}")
                         .arg(fields, hours));
    // An old message is put there first. The rows that expect an empty status bar therefore show
    // that the load clears it.
    m_window->statusbar->showMessage(messageSaved);
    m_window->loadRecordFile(path);
    QCOMPARE(m_window->dataFileName(), path);
    QCOMPARE(m_window->statusbar->currentMessage(), message);
    // Only the first row's hours begin with "1.0"; in the others day 1 is empty. The entries that
    // fit must be loaded even when some are left out.
    QCOMPARE(hoursCell(*m_window, 1)->value(), hours.startsWith("1.0") ? 1.0 : 0.0);
}

// config.txt names the file the next start reopens: when it cannot be
// written, the start would reopen another month, so the window says so
// beside the load's or the save's own message.
void TestSaveLoad::failedConfigWriteIsSaid()
{
    // A directory by that name makes it impossible to write a file there, without any change of
    // permissions.
    QVERIFY(QDir(m_cwd->path()).mkdir("config.txt"));
    const QString path = writeRecord(
        "month.gbd",
        QString("{'spinBox': [2026, 4, 1000, 0, 0, 0, 0, 0, 0, 0], 'workingHoursList': [%1], "
                "'holidayInfo': [1]}")
            .arg(zeros(30)));
    m_window->loadRecordFile(path);
    QCOMPARE(m_window->dataFileName(), path);
    // The reason between the brackets comes from the system and is not compared. The fixed parts
    // are 16 characters each, 32 together, so more than 40 leaves at least 9 for the reason.
    const QString note = m_window->statusbar->currentMessage();
    QVERIFY2(note.startsWith("无法写入 config.txt（") &&
                 note.endsWith("），下次启动不会重新打开当前文件") && note.size() > 40,
             qPrintable(note));

    answerFileDialog(nullptr, m_cwd->filePath("other.gbd"));
    // The save itself succeeds, so its message comes first and the same note follows after "；".
    m_window->selectSaveAsDataFileName();
    QCOMPARE(m_window->dataFileName(), m_cwd->filePath("other.gbd"));
    QCOMPARE(m_window->statusbar->currentMessage(), messageSaved + "；" + note);

    // Once config.txt can be written, the next save notes the file and says
    // nothing more.
    QVERIFY(QDir(m_cwd->filePath("config.txt")).removeRecursively());
    m_window->selectSaveDataFileName();
    QCOMPARE(m_window->statusbar->currentMessage(), messageSaved);
    // The file holds the bare path in the local encoding and nothing else, not even a line end.
    QCOMPARE(readAll(m_cwd->filePath("config.txt")), m_cwd->filePath("other.gbd").toLocal8Bit());
}

void TestSaveLoad::titleShowsTheFileNameAsItIs_data()
{
    QTest::addColumn<QString>("name");
    // Qt takes "[*]" in a window title as the place for the modified mark, so a name with that
    // text in it must be escaped. The last row has "%2", which a later QString::arg() would
    // replace if the name were put in too early.
    QTest::newRow("the modified mark's placeholder inside") << "a[*]b.gbd";
    QTest::newRow("the placeholder twice") << "[*][*].gbd";
    QTest::newRow("the placeholder at the end, no extension") << "month[*]";
    QTest::newRow("markup and a percent") << "<b>粗 &amp; %2.gbd";
}

// The title the desktop shows is the file's name as it is: "[*]" in it is no
// place for the modified mark, which still follows the name.
void TestSaveLoad::titleShowsTheFileNameAsItIs()
{
    QFETCH(QString, name);
    // windowHandle() is null until the window has been created on the platform, so it is shown
    // first.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->saveData(m_cwd->filePath(name));
    m_window->loadRecordFile(m_cwd->filePath(name));
    QCOMPARE(m_window->dataFileName(), m_cwd->filePath(name));
    // Read from the platform window, where Qt has already resolved the placeholder; windowTitle()
    // would still contain the raw "[*]".
    QTRY_COMPARE(m_window->windowHandle()->title(), name + " - 工资计算");
    // Any edit will do: the star must appear straight after the name, with the name itself
    // unchanged.
    m_window->baseSpinBox->setValue(m_window->baseSpinBox->value() + 100);
    QTRY_COMPARE(m_window->windowHandle()->title(), name + "* - 工资计算");
}

// A file copied from Windows with a GBK name: the window loads it, shows its
// name with U+FFFD, saves over that very file (not a new one named with
// U+FFFD) and reopens it at the next start.
void TestSaveLoad::nameThatIsNotUtf8LoadsAndSavesInPlace()
{
    QVERIFY(QDir(m_cwd->path()).mkpath("data"));
    // The path is built from bytes, because the two in the name are no valid UTF-8 and no ordinary
    // QString could stand for them. pathFromNative() gives a string that nativePath() turns back
    // into the same bytes, which the clean-up below uses. The escape \xa4 ends at the dot, which
    // is no hex digit.
    const QString gbkPath =
        pathFromNative(QFile::encodeName(m_cwd->filePath("data")) + "/\xb9\xa4.gbd");
    // Removed by its bytes: QTemporaryDir, through the toolkit, cannot.
    const auto removeGbk = qScopeGuard([&gbkPath] { ::unlink(nativePath(gbkPath).constData()); });
    // This local string hides the helper of the same name within the test.
    const QString november = QString("{'spinBox': [2024, 11, 2000, 0, 0, 0, 0, 0.0, 0.0, 0.0], "
                                     "'workingHoursList': [%1], 'holidayInfo': [%2]}")
                                 .arg(zeros(30), defaultKinds(2024, 11));
    // Written through the project's own function, as is the read further down, because QFile would
    // encode the name and not reach these bytes.
    QVERIFY(writeFileAtomically(gbkPath, cryption::encryption(record(november))));

    m_window->loadRecordFile(gbkPath);
    QCOMPARE(m_window->dataFileName(), gbkPath);
    QCOMPARE(m_window->monthSpinBox->value(), 11);
    // Each of the two undecodable bytes is shown as one U+FFFD, hence two of them before the
    // extension. windowTitle() still has the placeholder for the modified mark.
    QTRY_VERIFY2(m_window->windowTitle().startsWith(QString(2, QChar::ReplacementCharacter) +
                                                    QStringLiteral(".gbd[*]")),
                 qPrintable(m_window->windowTitle()));

    m_window->baseSpinBox->setValue(3000);
    QTest::mouseClick(m_window->saveDataButton, Qt::LeftButton);
    QCOMPARE(m_window->statusbar->currentMessage(), messageSaved);
    // If the file cannot be read, an empty array goes to the decoder, and the check below fails
    // before the result is used.
    const auto saved = cryption::decryption(readBoundedFile(gbkPath).value_or(QByteArray()));
    QVERIFY(saved);
    QCOMPARE(saved->find("spinBox")->at(2), RecordNumber(qint64(3000)));
    // One file and no more: a save that went by the name shown would have left a second one beside
    // it.
    QCOMPARE(recordFilesOf(m_cwd->filePath("data")), QStringList(gbkPath));

    // The old window is destroyed before the new one is built, as at a real restart. The new one
    // is told no path, so it must find the file by itself, and the base of 3000 shows that it read
    // the saved version.
    m_window.reset();
    m_window = std::make_unique<WindowMain>();
    QCOMPARE(m_window->dataFileName(), gbkPath);
    QCOMPARE(m_window->baseSpinBox->value(), 3000);
}

// Supplies main() with an application object. The .moc file is included because the Q_OBJECT class
// is declared in this source file and not in a header.
QTEST_MAIN(TestSaveLoad)
#include "tst_saveload.moc"
