// The month's file commands against the files as they stand on the disk,
// without the window: a fake view holds the shown month.

#include "monthfiles.h"
#include "monthgrid.h"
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
    explicit FakeMonth(const QString &folder) : m_folder(folder) { window.statusBar(); }

    MonthView view()
    {
        MonthView view;
        view.window = &window;
        view.statusBar = window.statusBar();
        view.shownYear = [this] { return int(wholeNumber(shown.find(fieldsKey)->at(0))); };
        view.shownMonth = [this] { return int(wholeNumber(shown.find(fieldsKey)->at(1))); };
        view.shownRecord = [this] { return shown; };
        view.applyRecord = [this](const MonthRecord &record) { shown = record; };
        view.untouchedKinds = [this]() -> const NumberList & {
            const NumberList &fields = *shown.find(fieldsKey);
            m_untouched = *monthRecord(sampleOf(int(wholeNumber(fields.at(0))),
                                                int(wholeNumber(fields.at(1)))))
                               .find(kindsKey);
            return m_untouched;
        };
        view.dataFolder = [this] { return m_folder; };
        view.markNewMonth = [] {};
        view.workChanged = [this] { ++pricings; };
        view.folderFilesChanged = [](const QString &) {};
        return view;
    }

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
    sample.hours = {{2, hours}};
    return monthRecord(sample);
}

MonthRecord october()
{
    MonthSample sample = FakeMonth::sampleOf(2024, 10);
    sample.hours = {{7, 1.5}};
    return monthRecord(sample);
}

MonthRecord december()
{
    MonthSample sample = FakeMonth::sampleOf(2024, 12);
    sample.hours = {{9, 4.0}};
    return monthRecord(sample);
}

enum class Command
{
    Save,
    SaveAs,
    Load,
    LeaveMonth,
    Close
};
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

Q_DECLARE_METATYPE(Command)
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

private:
    QString filePath(const QString &name) const { return m_cwd->filePath(name); }
    void prepare(FileState state);
    // Answers each dialog that opens, in turn, from `script`, and notes what
    // kind of dialog it was: "file" names a file (an empty name cancels);
    // "yes" saves, overwrites or acknowledges; "no" gives the work up;
    // "cancel" escapes.
    void answerInTurn(const QStringList &script, QStringList *seen);

    std::unique_ptr<WorkingDirectory> m_cwd;
    std::unique_ptr<RecordFolderIndex> m_index;
    std::unique_ptr<FakeMonth> m_month;
    std::unique_ptr<MonthFiles> m_files;
};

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
        QVERIFY(writeRecordFile(current, november(1)));
        m_files->loadRecordFile(current);
        break;
    case FileState::HoldsOtherMonth:
        QVERIFY(writeRecordFile(filePath("data/month/2024-10.gbd"), october()));
        m_files->loadRecordFile(filePath("data/month/2024-10.gbd"));
        break;
    }
    QVERIFY(writeRecordFile(filePath("data/2024-12.gbd"), december()));
    m_month->shown = november(3.5);
    if (state == FileState::ChangedOutside)
        QVERIFY(writeRecordFile(current, november(8)));
    if (state == FileState::Deleted)
        QVERIFY(QFile::remove(current));
    if (state == FileState::FolderGone)
        QVERIFY(QDir(filePath("data/month")).removeRecursively());
}

void TestMonthFiles::answerInTurn(const QStringList &script, QStringList *seen)
{
    auto *timer = new QTimer(&m_month->window);
    auto left = std::make_shared<QStringList>(script);
    auto answered = std::make_shared<QPointer<QWidget>>();
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == *answered) {
            if (waited->elapsed() > 5000)
                timer->stop();
            return;
        }
        *answered = modal;
        waited->restart();
        const QString answer = left->isEmpty() ? QStringLiteral("cancel") : left->takeFirst();
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            *seen << QStringLiteral("file");
            const QString name = answer.mid(5);
            if (!answer.startsWith(QStringLiteral("file:")) || name.isEmpty()) {
                dialog->reject();
                return;
            }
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
        for (QAbstractButton *button : box->buttons())
            if (box->standardButtons() == QMessageBox::NoButton &&
                box->buttonRole(button) == QMessageBox::DestructiveRole)
                overwrite = button;
        *seen << (overwrite                                   ? QStringLiteral("outside")
                  : box->icon() == QMessageBox::Warning       ? QStringLiteral("warning")
                  : box->text().contains(QStringLiteral("<")) ? QStringLiteral("close")
                                                              : QStringLiteral("question"));
        QAbstractButton *clicked = nullptr;
        if (answer == QStringLiteral("yes"))
            for (QMessageBox::StandardButton yes :
                 {QMessageBox::Save, QMessageBox::Yes, QMessageBox::Ok})
                if (!clicked)
                    clicked = box->button(yes);
        if (answer == QStringLiteral("yes") && !clicked)
            clicked = overwrite;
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
    QTest::addColumn<Command>("command");
    QTest::addColumn<FileState>("state");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("writtenTo"); // holds the shown month afterwards
    QTest::addColumn<QString>("current");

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
    QTest::newRow("save, file changed outside, overwrite")
        << Command::Save << FileState::ChangedOutside << QStringList{"yes"} << true
        << QStringList{"outside"} << saved << own << own;
    QTest::newRow("save, file changed outside, cancelled")
        << Command::Save << FileState::ChangedOutside << QStringList{"cancel"} << false
        << QStringList{"outside"} << refused << QString() << own;
    QTest::newRow("save, file deleted: written again, nothing to lose")
        << Command::Save << FileState::Deleted << none << true << none << saved << own << own;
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
    QTest::newRow("load, dialog cancelled: the current file stays")
        << Command::Load << FileState::HoldsOtherMonth << QStringList{"no", "file:"} << false
        << asked << loadCancelled << QString() << QStringLiteral("data/month/2024-10.gbd");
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
    QTest::newRow("leave, file holds another month, given up")
        << Command::LeaveMonth << FileState::HoldsOtherMonth << QStringList{"no"} << true
        << QStringList{"question"} << QString() << QString()
        << QStringLiteral("data/month/2024-10.gbd");
    QTest::newRow("leave, save cancelled: the month stays")
        << Command::LeaveMonth << FileState::None << QStringList{"yes", "file:"} << false
        << QStringList{"question", "file"} << notChosen << QString() << QString();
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
    if (QTest::currentTestFailed())
        return;
    QStatusBar *bar = m_month->window.statusBar();
    bar->clearMessage();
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
        const std::optional<MonthRecord> written =
            readRecordFile(filePath(writtenTo), RecordWanted::Month, &failure);
        QVERIFY2(written, qPrintable(writtenTo));
        QVERIFY(identicalRecords(*written, work));
    }
    // Nothing but what was asked for is left in the folder.
    const QStringList names = QDir(filePath("data")).entryList(QDir::Files);
    for (const QString &name : names)
        QVERIFY2(name == "2024-12.gbd" || "data/" + name == writtenTo, qPrintable(name));
}

// One save, one pricing of the month: the title and the recovery file follow
// once the file is current.
void TestMonthFiles::savePricesOnce()
{
    prepare(FileState::HoldsMonth);
    m_month->pricings = 0;
    QVERIFY(m_files->selectSaveDataFileName());
    QCOMPARE(m_month->pricings, 1);

    QStringList seen;
    answerInTurn({"file:chosen.gbd"}, &seen);
    m_month->pricings = 0;
    QVERIFY(m_files->selectSaveAsDataFileName());
    QCOMPARE(m_month->pricings, 1);

    m_month->pricings = 0;
    m_files->saveData(filePath("data/copy.gbd"));
    QCOMPARE(m_month->pricings, 1);
}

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
    m_files->showFolderMonth();
    QVERIFY(identicalRecords(m_month->shown, december()));
    QCOMPARE(m_month->pricings, 1);
}

QTEST_MAIN(TestMonthFiles)
#include "tst_monthfiles.moc"
