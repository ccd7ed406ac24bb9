// The month's file commands against the files as they stand on the disk,
// without the window: a fake view holds the shown month.

#include "monthfiles.h"
#include "monthgrid.h"
#include "recordcodec.h"
#include "recordfile.h"
#include "recordfiles.h"
#include "recordfolderindex.h"
#include "windowtest.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>
#include <memory>

namespace {

// The widgets of the month, as the files see them.
class FakeMonth
{
public:
    // The first statusBar() call makes QMainWindow create its bar, so the pointer view() hands
    // over and the one the tests read are the same object.
    explicit FakeMonth(const QString &folder) : m_folder(folder) { window.statusBar(); }

    // The callbacks capture `this` and the view keeps raw pointers to the window and its bar, so
    // this object must outlive the MonthFiles built from the view. Reads come from `shown` at the
    // moment of the call, so a test may assign `shown` directly and the files see it next time.
    MonthView view()
    {
        MonthView view;
        view.window = &window;
        view.statusBar = window.statusBar();
        // The year is element 0 and the month element 1 of the fields list. The result of find is
        // dereferenced unchecked, so `shown` must hold a full record before the callback runs;
        // init() sees to that.
        view.shownYear = [this] { return int(wholeNumber(shown.find(fieldsKey)->at(0))); };
        view.shownMonth = [this] { return int(wholeNumber(shown.find(fieldsKey)->at(1))); };
        view.shownRecord = [this] { return shown; };
        view.applyRecord = [this](const MonthRecord &record) { shown = record; };
        // A reference is returned, so the list is kept in a member rather than a local. It is
        // rebuilt from a month without hours of the shown year and month, and the next call
        // overwrites it.
        view.untouchedKinds = [this]() -> const NumberList & {
            const NumberList &fields = *shown.find(fieldsKey);
            m_untouched = *monthRecord(sampleOf(int(wholeNumber(fields.at(0))),
                                                int(wholeNumber(fields.at(1)))))
                               .find(kindsKey);
            return m_untouched;
        };
        view.dataFolder = [this] { return m_folder; };
        view.markNewMonth = [] {};
        // Counts how often the files report changed work; savePricesOnce and loadPricesOnce expect
        // exactly one report per command.
        view.workChanged = [this] { ++pricings; };
        view.folderFilesChanged = [](const QString &) {};
        return view;
    }

    // Static, so the record makers below can build a sample without a window or a folder.
    static MonthSample sampleOf(int year, int month)
    {
        MonthSample sample;
        sample.year = year;
        sample.month = month;
        return sample;
    }

    QMainWindow window;
    MonthRecord shown;
    int pricings = 0;

private:
    QString m_folder;
    NumberList m_untouched;
};

// November 2024 with `hours` on day 2.
MonthRecord november(double hours)
{
    MonthSample sample = FakeMonth::sampleOf(2024, 11);
    // Each pair is a day and its hours. Callers vary only the hours, so november(1), november(3.5)
    // and november(8) tell the loaded, the typed and the outside version of the same month apart.
    sample.hours = {{2, hours}};
    return monthRecord(sample);
}

// A file that cannot be opened gives the same empty array as an empty file, so callers check
// existence separately where it matters.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

MonthRecord october()
{
    MonthSample sample = FakeMonth::sampleOf(2024, 10);
    sample.hours = {{7, 1.5}};
    return monthRecord(sample);
}

// Day and hours differ from those of October and November, so a comparison with december() cannot
// pass on another month's record.
MonthRecord december()
{
    MonthSample sample = FakeMonth::sampleOf(2024, 12);
    sample.hours = {{9, 4.0}};
    return monthRecord(sample);
}

// Each value picks one MonthFiles call in commandOverFile(), which reduces its outcome to a single
// bool.
enum class Command
{
    Save,
    SaveAs,
    Load,
    LeaveMonth,
    Close
};
// The file a save as is given.
enum class Target
{
    FreeName,       // no file has it
    OtherMonth,     // a record of November
    NotRecord,      // a file of other bytes
    CurrentFile,    // the current file, as the window read it
    ChangedCurrent, // the current file, written by another program since
};

// How the current record file stands when the command starts. prepare() builds each state; the
// last three begin as HoldsMonth and then alter the disk behind the back of the loaded file.
enum class FileState
{
    None,
    HoldsMonth,
    HoldsOtherMonth,
    ChangedOutside,
    Deleted,
    FolderGone
};

} // namespace

// QtTest keeps column values in QVariant, which needs the enums declared as metatypes. The macro
// specialises a Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(FileState)

class TestMonthFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void commandOverFile_data();
    void commandOverFile();
    void savePricesOnce();
    void loadPricesOnce();
    void programAsksBeforeReplacing_data();
    void programAsksBeforeReplacing();

private:
    QString filePath(const QString &name) const { return m_cwd->filePath(name); }
    void prepare(FileState state);
    // Answers each dialog that opens, in turn, from `script`, and notes what
    // kind of dialog it was: "file" names a file (an empty name cancels);
    // "yes" saves, overwrites or acknowledges; "no" gives the work up;
    // "cancel" escapes.
    void answerInTurn(const QStringList &script, QStringList *seen);

    // Declared in the order init() builds them, each one used by those below it.
    std::unique_ptr<WorkingDirectory> m_cwd;
    std::unique_ptr<RecordFolderIndex> m_index;
    std::unique_ptr<FakeMonth> m_month;
    std::unique_ptr<MonthFiles> m_files;
};

// QtTest runs this before each test function and each data row, so no row sees files or a current
// file left by another. The month must hold a record before MonthFiles receives the view, because
// the year and month callbacks read it.
void TestMonthFiles::init()
{
    m_cwd = std::make_unique<WorkingDirectory>();
    QDir(m_cwd->path()).mkpath("data/month");
    m_index = std::make_unique<RecordFolderIndex>();
    m_index->setFolder(filePath("data"));
    m_month = std::make_unique<FakeMonth>(filePath("data"));
    m_month->shown = monthRecord(FakeMonth::sampleOf(2024, 11));
    m_files = std::make_unique<MonthFiles>(m_month->view(), m_index.get());
}

// Takes down in reverse order: the files hold callbacks into the month and a raw pointer to the
// index, and the directory goes last, after its users.
void TestMonthFiles::cleanup()
{
    m_files.reset();
    m_month.reset();
    m_index.reset();
    m_cwd.reset();
}

// Every state ends with November shown, 3.5 hours on day 2 typed since.
void TestMonthFiles::prepare(FileState state)
{
    const QString current = filePath("data/month/2024-11.gbd");
    switch (state) {
    case FileState::None:
        break;
    case FileState::HoldsMonth:
    case FileState::ChangedOutside:
    case FileState::Deleted:
    case FileState::FolderGone:
        // The file holds 1 hour on day 2 and is loaded, which makes it the current file. The 3.5
        // hours set further down then count as work that no file holds.
        QVERIFY(writeRecordFile(current, november(1)));
        m_files->loadRecordFile(current);
        break;
    case FileState::HoldsOtherMonth:
        QVERIFY(writeRecordFile(filePath("data/month/2024-10.gbd"), october()));
        m_files->loadRecordFile(filePath("data/month/2024-10.gbd"));
        break;
    }
    // Written in each state as the target of the load rows, which is why commandOverFile() accepts
    // this name in the folder afterwards.
    QVERIFY(writeRecordFile(filePath("data/2024-12.gbd"), december()));
    // Set after the load, which would otherwise replace it with the file's record. It bypasses
    // applyRecord and so stands for typing.
    m_month->shown = november(3.5);
    // The disk changes only after the load, so what MonthFiles read (1 hour) no longer matches the
    // file (8 hours). Writing the 8 hours earlier would leave nothing changed from outside.
    if (state == FileState::ChangedOutside)
        QVERIFY(writeRecordFile(current, november(8)));
    if (state == FileState::Deleted)
        QVERIFY(QFile::remove(current));
    if (state == FileState::FolderGone)
        QVERIFY(QDir(filePath("data/month")).removeRecursively());
}

// Must be called before the command: a modal dialog blocks the command in its own event loop, and
// only a timer already running can answer it there. The function returns at once, so `seen` has to
// stay alive while the timer may still fire.
void TestMonthFiles::answerInTurn(const QStringList &script, QStringList *seen)
{
    auto *timer = new QTimer(&m_month->window);
    // The lambda copies its captures and outlives this function, so state that changes between
    // ticks lives behind shared pointers.
    auto left = std::make_shared<QStringList>(script);
    auto answered = std::make_shared<QPointer<QWidget>>();
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        // A dialog may still be open on the next tick after its answer. Without this check it
        // would take the answer meant for the next dialog. The QPointer turns null when the dialog
        // is destroyed, so a later one at the same address counts as new.
        if (!modal || modal == *answered) {
            // The timer gives up once 5 seconds pass without a new dialog; each new one restarts
            // the count.
            if (waited->elapsed() > 5000)
                timer->stop();
            return;
        }
        *answered = modal;
        waited->restart();
        // A dialog beyond the end of the script is cancelled instead of blocking the run, and it
        // still lands in `seen`, so the comparison with the expected list fails.
        const QString answer = left->isEmpty() ? QStringLiteral("cancel") : left->takeFirst();
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            *seen << QStringLiteral("file");
            // Five characters is the length of "file:". So "file:chosen.gbd" gives "chosen.gbd",
            // while "file:" gives an empty name and the dialog is rejected, as it is for an answer
            // of another kind such as "yes".
            const QString name = answer.mid(5);
            if (!answer.startsWith(QStringLiteral("file:")) || name.isEmpty()) {
                dialog->reject();
                return;
            }
            // The object name of the line edit inside Qt's own file dialog; a native dialog has no
            // such child.
            auto *nameEdit = dialog->findChild<QLineEdit *>("fileNameEdit");
            nameEdit->setText(name);
            QTest::keyClick(nameEdit, Qt::Key_Return);
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            *seen << QStringLiteral("other");
            modal->close();
            return;
        }
        // The question about a file changed by others has buttons of its own.
        QAbstractButton *overwrite = nullptr;
        // The Discard button of a standard box has the destructive role too, so the role alone
        // would mistake an ordinary save question for the outside one. Only a box without any
        // standard buttons qualifies.
        for (QAbstractButton *button : box->buttons())
            if (box->standardButtons() == QMessageBox::NoButton &&
                box->buttonRole(button) == QMessageBox::DestructiveRole)
                overwrite = button;
        *seen << (overwrite                                   ? QStringLiteral("outside")
                  : box->icon() == QMessageBox::Warning       ? QStringLiteral("warning")
                  : box->text().contains(QStringLiteral("<")) ? QStringLiteral("close")
                                                              : QStringLiteral("question"));
        // Stays null when the box lacks a matching button; the box then gets Escape.
        QAbstractButton *clicked = nullptr;
        if (answer == QStringLiteral("yes"))
            for (QMessageBox::StandardButton yes :
                 {QMessageBox::Save, QMessageBox::Yes, QMessageBox::Ok})
                if (!clicked)
                    clicked = box->button(yes);
        // The outside question has no Save, Yes or Ok, so "yes" falls through to its overwriting
        // button.
        if (answer == QStringLiteral("yes") && !clicked)
            clicked = overwrite;
        // Questions that offer to save are declined by Discard, plain ones by No.
        if (answer == QStringLiteral("no"))
            clicked = box->button(QMessageBox::Discard) ? box->button(QMessageBox::Discard)
                                                        : box->button(QMessageBox::No);
        if (clicked)
            clicked->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    timer->start(10);
}

// What each file command writes, asks and says, by the state of the current
// record file; the shown month holds typed work no file holds.
void TestMonthFiles::commandOverFile_data()
{
    // The order of the columns is the order in which each row streams its values, and the names
    // must match those fetched in commandOverFile().
    QTest::addColumn<Command>("command");
    QTest::addColumn<FileState>("state");
    QTest::addColumn<QStringList>("script");
    // The command's own result; for a load, whether the shown month was replaced.
    QTest::addColumn<bool>("done");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("writtenTo"); // holds the shown month afterwards
    QTest::addColumn<QString>("current");

    // Paths are relative to the working directory. The script types the bare name chosen.gbd, so a
    // row expecting data/chosen.gbd also expects the dialog to stand in the data folder, even when
    // the current file lies in data/month.
    const QString chosen = QStringLiteral("data/chosen.gbd");
    const QString own = QStringLiteral("data/month/2024-11.gbd");
    const QString saved = QStringLiteral("数据保存成功");
    const QString notChosen = QStringLiteral("数据保存失败，未选中文件！");
    const QString failed = QStringLiteral("数据保存失败，文件无法写入！");
    const QString refused = QStringLiteral("数据未保存，文件已被其他程序修改！");
    const QString loadCancelled = QStringLiteral("未选中文件，数据读取失败！");
    const QStringList none;
    const QStringList file{"file"};
    const QStringList pick{"file:" + QStringLiteral("chosen.gbd")};

    // The save command.
    QTest::newRow("save, no file: asks for one")
        << Command::Save << FileState::None << pick << true << file << saved << chosen << chosen;
    QTest::newRow("save, no file, dialog cancelled")
        << Command::Save << FileState::None << QStringList{"file:"} << false << file << notChosen
        << QString() << QString();
    QTest::newRow("save, file holds the month: written without asking")
        << Command::Save << FileState::HoldsMonth << none << true << none << saved << own << own;
    QTest::newRow("save, file holds another month: asks for a new one")
        << Command::Save << FileState::HoldsOtherMonth << pick << true << file << saved << chosen
        << chosen;
    // "yes" reaches the overwriting button here. The 8 hours on the disk give way to the 3.5
    // typed, and the file stays current.
    QTest::newRow("save, file changed outside, overwrite")
        << Command::Save << FileState::ChangedOutside << QStringList{"yes"} << true
        << QStringList{"outside"} << saved << own << own;
    QTest::newRow("save, file changed outside, cancelled")
        << Command::Save << FileState::ChangedOutside << QStringList{"cancel"} << false
        << QStringList{"outside"} << refused << QString() << own;
    QTest::newRow("save, file deleted: written again, nothing to lose")
        << Command::Save << FileState::Deleted << none << true << none << saved << own << own;
    // The "yes" acknowledges the warning through its Ok. An empty last column means the failed
    // save leaves no current file, unlike the refused save above, which keeps it.
    QTest::newRow("save, folder gone: warned, no current file")
        << Command::Save << FileState::FolderGone << QStringList{"yes"} << false
        << QStringList{"warning"} << failed << QString() << QString();

    // Save as always asks.
    QTest::newRow("save as, no file")
        << Command::SaveAs << FileState::None << pick << true << file << saved << chosen << chosen;
    QTest::newRow("save as, file holds the month: another file")
        << Command::SaveAs << FileState::HoldsMonth << pick << true << file << saved << chosen
        << chosen;
    QTest::newRow("save as, file changed outside: not asked about it")
        << Command::SaveAs << FileState::ChangedOutside << pick << true << file << saved << chosen
        << chosen;
    QTest::newRow("save as, cancelled: the current file stays")
        << Command::SaveAs << FileState::HoldsMonth << QStringList{"file:"} << false << file
        << notChosen << QString() << own;

    // The load asks about the work first; 不保存 gives it up.
    const QString december = QStringLiteral("data/2024-12.gbd");
    const QStringList load{"no", "file:" + QStringLiteral("2024-12.gbd")};
    const QStringList asked{"question", "file"};
    QTest::newRow("load, no file") << Command::Load << FileState::None << load << true << asked
                                   << QString() << QString() << december;
    QTest::newRow("load, file holds the month")
        << Command::Load << FileState::HoldsMonth << load << true << asked << QString() << QString()
        << december;
    QTest::newRow("load, file deleted") << Command::Load << FileState::Deleted << load << true
                                        << asked << QString() << QString() << december;
    QTest::newRow("load, question cancelled: nothing read")
        << Command::Load << FileState::HoldsMonth << QStringList{"cancel"} << false
        << QStringList{"question"} << QString() << QString() << own;
    // Giving the work up is not final until a file is chosen: `done` is false because the shown
    // record still equals the typed one after the dialog is cancelled.
    QTest::newRow("load, dialog cancelled: the current file stays")
        << Command::Load << FileState::HoldsOtherMonth << QStringList{"no", "file:"} << false
        << asked << loadCancelled << QString() << QStringLiteral("data/month/2024-10.gbd");
    // Two files matter here: November goes to its own file through "yes", then December is loaded
    // and becomes current. The status bar is expected to be empty at the end although a save took
    // place.
    QTest::newRow("load, saved first into the month's own file")
        << Command::Load << FileState::HoldsMonth
        << QStringList{"yes", "file:" + QStringLiteral("2024-12.gbd")} << true << asked << QString()
        << own << december;

    // Leaving the month: the question, and a save that does not happen keeps it.
    QTest::newRow("leave, no file, saved")
        << Command::LeaveMonth << FileState::None << QStringList{"yes"} + pick << true
        << QStringList{"question", "file"} << saved << chosen << chosen;
    QTest::newRow("leave, file holds the month, saved without a dialog")
        << Command::LeaveMonth << FileState::HoldsMonth << QStringList{"yes"} << true
        << QStringList{"question"} << saved << own << own;
    // Leaving is allowed and writes nothing, so October's file remains the current one.
    QTest::newRow("leave, file holds another month, given up")
        << Command::LeaveMonth << FileState::HoldsOtherMonth << QStringList{"no"} << true
        << QStringList{"question"} << QString() << QString()
        << QStringLiteral("data/month/2024-10.gbd");
    QTest::newRow("leave, save cancelled: the month stays")
        << Command::LeaveMonth << FileState::None << QStringList{"yes", "file:"} << false
        << QStringList{"question", "file"} << notChosen << QString() << QString();
    // The first "yes" chooses to save, the second acknowledges the warning that follows; the
    // failed save makes the whole command return false.
    QTest::newRow("leave, folder gone, save fails: the month stays")
        << Command::LeaveMonth << FileState::FolderGone << QStringList{"yes", "yes"} << false
        << QStringList{"question", "warning"} << failed << QString() << QString();

    // Closing asks exactly when work is unsaved.
    QTest::newRow("close, no file, not saved")
        << Command::Close << FileState::None << QStringList{"no"} << true << QStringList{"close"}
        << QString() << QString() << QString();
    QTest::newRow("close, file holds the month, saved")
        << Command::Close << FileState::HoldsMonth << QStringList{"yes"} << true
        << QStringList{"close"} << saved << own << own;
    QTest::newRow("close, cancelled")
        << Command::Close << FileState::HoldsMonth << QStringList{"cancel"} << false
        << QStringList{"close"} << QString() << QString() << own;
    // "yes" asks to save, which leads to the outside question; Escape there refuses the overwrite,
    // and the refusal carries through to mayClose().
    QTest::newRow("close, file changed outside, save refused: stays open")
        << Command::Close << FileState::ChangedOutside << QStringList{"yes", "cancel"} << false
        << QStringList{"close", "outside"} << refused << QString() << own;
}

void TestMonthFiles::commandOverFile()
{
    QFETCH(Command, command);
    QFETCH(FileState, state);
    QFETCH(QStringList, script);
    QFETCH(bool, done);
    QFETCH(QStringList, asked);
    QFETCH(QString, message);
    QFETCH(QString, writtenTo);
    QFETCH(QString, current);

    prepare(state);
    // A failed QVERIFY inside prepare() returns only from prepare(), so the row has to be stopped
    // here as well.
    if (QTest::currentTestFailed())
        return;
    QStatusBar *bar = m_month->window.statusBar();
    // The load in prepare() may have left a message, which must not pass for the command's own.
    bar->clearMessage();
    // Copied before the command, since a load replaces the shown record and the file written on
    // the way is still compared with this one.
    const MonthRecord work = m_month->shown;
    QStringList seen;
    answerInTurn(script, &seen);
    bool result = true;
    switch (command) {
    case Command::Save:
        result = m_files->selectSaveDataFileName();
        break;
    case Command::SaveAs:
        result = m_files->selectSaveAsDataFileName();
        break;
    case Command::Load:
        m_files->selectLoadDataFileName();
        // Success is read off the month: December's record differs from the typed November, while
        // a cancelled load leaves the two identical.
        result = !identicalRecords(m_month->shown, work);
        break;
    case Command::LeaveMonth:
        result = m_files->leaveShownMonth();
        break;
    case Command::Close:
        result = m_files->mayClose();
        break;
    }
    QCOMPARE(seen, asked);
    QCOMPARE(result, done);
    QCOMPARE(bar->currentMessage(), message);
    QCOMPARE(m_files->dataFileName(), current.isEmpty() ? QString() : filePath(current));
    if (!writtenTo.isEmpty()) {
        RecordFileFailure failure;
        // Read back from the disk, so the check covers the bytes written and not only what
        // MonthFiles reports.
        const std::optional<MonthRecord> written =
            readRecordFile(filePath(writtenTo), RecordWanted::Month, &failure);
        QVERIFY2(written, qPrintable(writtenTo));
        QVERIFY(identicalRecords(*written, work));
    }
    // Nothing but what was asked for is left in the folder.
    const QStringList names = QDir(filePath("data")).entryList(QDir::Files);
    // The listing covers plain files directly in data, not those in data/month. With chosen.gbd as
    // the target, only that name and 2024-12.gbd pass; a leftover temporary or backup file beside
    // them fails the row.
    for (const QString &name : names)
        QVERIFY2(name == "2024-12.gbd" || "data/" + name == writtenTo, qPrintable(name));
}

// One save, one pricing of the month: the title and the recovery file follow
// once the file is current.
void TestMonthFiles::savePricesOnce()
{
    prepare(FileState::HoldsMonth);
    // The load in prepare() has counted already, so the counter starts again before each measured
    // step.
    m_month->pricings = 0;
    // No timer is answering dialogs yet: this save goes to the file that holds the month and is
    // expected to open none.
    QVERIFY(m_files->selectSaveDataFileName());
    QCOMPARE(m_month->pricings, 1);

    QStringList seen;
    answerInTurn({"file:chosen.gbd"}, &seen);
    m_month->pricings = 0;
    QVERIFY(m_files->selectSaveAsDataFileName());
    QCOMPARE(m_month->pricings, 1);

    m_month->pricings = 0;
    // Takes the path directly, so the count is checked for a save without any dialog too.
    m_files->saveData(filePath("data/copy.gbd"));
    QCOMPARE(m_month->pricings, 1);
}

// Three ways into a file are measured apart: the load by path, loadData() and the folder's own
// record of the shown month. The second reads the file that is already current and must still
// report once.
void TestMonthFiles::loadPricesOnce()
{
    QVERIFY(writeRecordFile(filePath("data/2024-12.gbd"), december()));
    m_month->pricings = 0;
    m_files->loadRecordFile(filePath("data/2024-12.gbd"));
    QVERIFY(identicalRecords(m_month->shown, december()));
    QCOMPARE(m_month->pricings, 1);

    m_month->pricings = 0;
    QVERIFY(m_files->loadData(filePath("data/2024-12.gbd")));
    QCOMPARE(m_month->pricings, 1);

    // A month of the folder shown by its file.
    m_month->shown = monthRecord(FakeMonth::sampleOf(2024, 12));
    m_month->pricings = 0;
    // The month shown just before has no hours, so equality with december(), which has 4 hours on
    // day 9, proves that the record came from the file.
    m_files->showFolderMonth();
    QVERIFY(identicalRecords(m_month->shown, december()));
    QCOMPARE(m_month->pricings, 1);
}

void TestMonthFiles::programAsksBeforeReplacing_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("question"); // empty: none may come
    QTest::addColumn<bool>("written");

    // Written today at 03:29; the question gives the day all the same.
    const QString saved = QStringLiteral("保存于 %1月%2日 03:29")
                              .arg(QDate::currentDate().month())
                              .arg(QDate::currentDate().day());
    // The total belongs to the record the test writes into this file, 2 hours on 3 November 2025.
    // Changing those hours means changing this text, which is compared whole.
    const QString november =
        "2025-11.gbd 已存在，其中是2025年11月的记录（合计 4,159.86，" + saved + "）。替换吗？";
    const QString notes = "notes.gbd 已存在，不是本程序能读的记录文件。替换吗？";
    // Describes the file after the outside change, with 3 hours on 20 October, not the 2 hours
    // that were loaded.
    const QString october =
        "2025-10.gbd 已存在，其中是2025年10月的记录（合计 4,197.86，" + saved + "）。替换吗？";
    // Each target runs once per answer. Where no question is expected the answer goes unused, so
    // `written` is true for both.
    for (const QString &answer : {QStringLiteral("替换"), QStringLiteral("取消")}) {
        const QByteArray said = answer == "替换" ? "replaced" : "kept";
        QTest::newRow("a free name: nothing to ask, " + said)
            << Target::FreeName << answer << QString() << true;
        QTest::newRow("a record of another month, " + said)
            << Target::OtherMonth << answer << november << (answer == "替换");
        QTest::newRow("a file that is no record, " + said)
            << Target::NotRecord << answer << notes << (answer == "替换");
        QTest::newRow("the current file: the save's own, " + said)
            << Target::CurrentFile << answer << QString() << true;
        QTest::newRow("the changed current file, from the question, " + said)
            << Target::ChangedCurrent << answer << october << (answer == "替换");
    }
}

// The save dialog does not ask (whichever dialog the desktop gives, some
// never do): the program asks, once, naming what the file holds, and 取消
// leaves every byte of it. The changed current file is never the name the
// question after an outside change proposes.
void TestMonthFiles::programAsksBeforeReplacing()
{
    QFETCH(Target, target);
    QFETCH(QString, answer);
    QFETCH(QString, question);
    QFETCH(bool, written);

    // The 30 seconds do not appear in the question, which gives only 03:29.
    const QDateTime early(QDate::currentDate(), QTime(3, 29, 30));
    // The buffer is flushed before the time is set, because a write left until the file closes
    // would stamp it with the present time again.
    const auto writeAt = [&](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(early, QFileDevice::FileModificationTime));
    };
    const auto month = [](int number, int day, double hours) {
        MonthSample sample = FakeMonth::sampleOf(2025, number);
        sample.hours = {{day, hours}};
        return monthRecord(sample);
    };
    const QString current = filePath("data/2025-10.gbd");
    QVERIFY(writeRecordFile(current, month(10, 20, 2.0)));
    m_files->loadRecordFile(current);
    // The cases below rely on October being the current file, so the load is confirmed first.
    QCOMPARE(m_files->dataFileName(), current);
    // 3 November 2025 and 20 October 2025 are Mondays.
    writeAt(filePath("data/2025-11.gbd"), cryption::encryption(month(11, 3, 2.0)));
    writeAt(filePath("data/notes.gbd"), "rice, eggs, tea\n");
    // 5 hours on day 21 match none of the files, so finding this record on the disk later proves
    // that the save wrote it.
    m_month->shown = month(10, 21, 5.0);

    // The unchanged and the changed current file share the last name; they differ in the rewrite
    // below and in the command used.
    const QString name = target == Target::FreeName     ? QStringLiteral("free.gbd")
                         : target == Target::OtherMonth ? QStringLiteral("2025-11.gbd")
                         : target == Target::NotRecord  ? QStringLiteral("notes.gbd")
                                                        : QStringLiteral("2025-10.gbd");
    const QString chosen = filePath("data/" + name);
    // Rewritten after the load, so the file no longer holds what MonthFiles read from it.
    if (target == Target::ChangedCurrent)
        writeAt(current, cryption::encryption(month(10, 20, 3.0)));
    // Kept to compare byte by byte when the answer is 取消.
    const QByteArray before = QFileInfo::exists(chosen) ? readAll(chosen) : QByteArray();

    // Every modal answered in turn: the dialog names the file the first
    // time and is cancelled after; the question of an outside change takes
    // 另存为…; the question before a replace takes `answer`.
    QStringList proposed;
    QStringList asked;
    int outsideQuestions = 0;
    auto *timer = new QTimer(&m_month->window);
    auto answered = std::make_shared<QPointer<QWidget>>();
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    // The lists, the counter and the names are captured by reference, so the timer has to be
    // stopped before this function returns. It is stopped right after the command.
    connect(timer, &QTimer::timeout, [&, timer, answered, waited] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal == *answered) {
            // A box the answer did not close fails the case, never hangs it.
            if (waited->elapsed() > 3000) {
                // The extra entry makes `asked` differ from the expected list, and rejecting the
                // dialog lets the blocked command return. The restarted clock gives it another 3
                // seconds before the next attempt.
                asked << QStringLiteral("not closed: ") + modal->windowTitle();
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->done(QDialog::Rejected);
                waited->restart();
            }
            return;
        }
        *answered = modal;
        waited->restart();
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            auto *nameEdit = dialog->findChild<QLineEdit *>("fileNameEdit");
            // Read before the test types its own name, so it is the name the program proposed.
            proposed << nameEdit->text();
            // A second dialog comes only after the replacement was declined. Rejecting it ends the
            // save; typing the same name again would bring back the same question.
            if (proposed.size() > 1) {
                dialog->reject();
                return;
            }
            nameEdit->setText(name);
            // Pressed from a timer of its own: a question the dialog itself
            // asks would otherwise hold this one up, unanswered.
            QTimer::singleShot(0, nameEdit,
                               [nameEdit] { QTest::keyClick(nameEdit, Qt::Key_Return); });
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        // The outside question is recognised by its button texts and counted apart, so `asked`
        // holds only the questions about replacing.
        const QStringList buttons = [box] {
            QStringList texts;
            for (QAbstractButton *button : box->buttons())
                texts << button->text();
            return texts;
        }();
        if (buttons.contains("另存为…")) {
            ++outsideQuestions;
            clickingText("另存为…")(box);
            return;
        }
        asked << box->text();
        // A box without the expected button is escaped, and its text, already noted, shows up in
        // the comparison.
        if (buttons.contains(answer))
            clickingText(answer)(box);
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    timer->start(10);
    QStatusBar *bar = m_month->window.statusBar();
    // Only the plain save checks the current file for an outside change, so that case reaches the
    // file dialog through 另存为…; the others open the dialog directly.
    const bool saved = target == Target::ChangedCurrent ? m_files->selectSaveDataFileName()
                                                        : m_files->selectSaveAsDataFileName();
    timer->stop();

    QCOMPARE(asked, question.isEmpty() ? QStringList() : QStringList{question});
    QCOMPARE(outsideQuestions, target == Target::ChangedCurrent ? 1 : 0);
    // After an outside change the proposed name is a new one, so accepting it unchanged would
    // leave the other program's version alone. An ordinary save as proposes the month without a
    // suffix.
    QCOMPARE(proposed.value(0), target == Target::ChangedCurrent ? QStringLiteral("2025-10 (2).gbd")
                                                                 : QStringLiteral("2025-10"));
    // 取消 brings the dialog back with the name, to choose another.
    if (!written)
        QCOMPARE(proposed.value(1), name);
    QCOMPARE(saved, written);
    if (written) {
        const std::optional<MonthRecord> held = readRecordFile(chosen, RecordWanted::Month);
        QVERIFY(held);
        QVERIFY(identicalRecords(*held, m_month->shown));
        QCOMPARE(m_files->dataFileName(), chosen);
        QCOMPARE(bar->currentMessage(), QStringLiteral("数据保存成功"));
    } else {
        // Declining leaves three things as they were: the bytes of the chosen file, the current
        // file, and a status message that reports the save as cancelled.
        QCOMPARE(readAll(chosen), before);
        QCOMPARE(m_files->dataFileName(), current);
        QCOMPARE(bar->currentMessage(), QStringLiteral("数据保存失败，未选中文件！"));
    }
    // The proposed name was replaced by the typed one, so no file may exist under it, whichever
    // answer was given.
    QVERIFY(!QFileInfo::exists(filePath("data/2025-10 (2).gbd")));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMonthFiles)
#include "tst_monthfiles.moc"
