#include "recordcodec.h"
#include "windowtest.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

// Nothing typed or saved is lost: a save never writes one month over the file
// of another, and leaving a month, by a change of year or month or by a load,
// asks before unsaved hours and day kinds go.
class TestKeepWork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void saveRule_data();
    void saveRule();
    void fileMenuRunsTheCommands_data();
    void fileMenuRunsTheCommands();
    void whetherAsked_data();
    void whetherAsked();
    void answersToTheQuestion_data();
    void answersToTheQuestion();
    void wheelNeedsFocus_data();
    void wheelNeedsFocus();
    void loadAsksFirst_data();
    void loadAsksFirst();
    void typedMonthAsksOnce_data();
    void typedMonthAsksOnce();
    void windowEndsWithAMonthHalfTyped();
    void titleSaysFileAndUnsavedWork();
    void markedMonthIsUntouched_data();
    void markedMonthIsUntouched();

private:
    std::unique_ptr<WorkingDirectory> m_cwd;
    std::unique_ptr<WindowMain> m_window;
    QString saveThroughDialog(const QString &name);
};

namespace {

const QString octoberQuestion = QStringLiteral("是否保存2024年10月的数据？");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::optional<MonthRecord> recordIn(const QString &path)
{
    return cryption::decryption(readAll(path));
}

struct FileDialogSeen
{
    bool opened = false;
    QString caption;
    QString directory;
    QString proposed;
    QStringList filters;
    QString suffix;
};

QFileDialog *openFileDialog()
{
    return qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
}

// Answers the next file dialog: an empty `path` cancels it, otherwise the
// path is typed into the file name field and accepted. `then`, when given,
// runs once it is answered.
void answerFileDialog(FileDialogSeen *seen, const QString &path,
                      std::function<void()> then = nullptr)
{
    whenOpened(openFileDialog, [=](QWidget *widget) {
        auto *dialog = static_cast<QFileDialog *>(widget);
        auto *nameEdit = dialog->findChild<QLineEdit *>("fileNameEdit");
        QVERIFY(nameEdit);
        if (seen)
            *seen = {true,
                     dialog->windowTitle(),
                     dialog->directory().absolutePath(),
                     nameEdit->text(),
                     dialog->nameFilters(),
                     dialog->defaultSuffix()};
        if (then)
            then();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        nameEdit->setText(path);
        QTest::keyClick(nameEdit, Qt::Key_Return);
    });
}

// One notch of the mouse wheel over the text of `field`, where the pointer
// of a person turning the wheel would be.
void turnWheel(QAbstractSpinBox *field, int notches)
{
    QWidget *under = field->findChild<QLineEdit *>();
    const QPoint position = under->rect().center();
    QWheelEvent wheel(position, under->mapToGlobal(position), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // As from the window system, as QTest sends its key and mouse events:
    // only such a wheel event goes on to the parents of a widget that does
    // not take it, here from the text to the field.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(under, &wheel);
}

// Replaces the field's text by `text` and commits it with `commit`, when given.
void typeInto(QAbstractSpinBox *field, const QString &text, Qt::Key commit = Qt::Key_unknown)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    if (commit != Qt::Key_unknown)
        QTest::keyClick(field, commit);
}

// The month file of `year` and `month` with hours on day 1, as a load would find it.
QString writeMonthFile(const QString &path, int year, int month)
{
    NumberList hours;
    NumberList kinds;
    for (int day = 1; day <= monthLength(year, month); ++day) {
        hours << (day == 1 ? 9.5 : 0.0);
        kinds << qint64(isRestDayColumn(dayCell(year, month, day).column) ? 2 : 1);
    }
    const MonthRecord record({{"spinBox",
                               {qint64(year), qint64(month), qint64(2000), qint64(0), qint64(0),
                                qint64(0), qint64(0), 0.0, 0.0, 0.0}},
                              {"workingHoursList", hours},
                              {"holidayInfo", kinds}});
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(cryption::encryption(record));
    return path;
}

// Answers every message box that opens while it lives with `answer`, and
// notes what each asked: a question asked twice cannot hang the case.
class EveryBox
{
public:
    explicit EveryBox(BoxAnswer answer)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || m_answered.contains(box))
                return;
            m_answered << box;
            texts << box->text();
            answer(box);
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QTimer m_timer;
    QList<QMessageBox *> m_answered;
};

} // namespace

// Every case starts on October 2024 with 7.5 hours on day 3, typed by code,
// in a shown and active window, and with no current record file.
void TestKeepWork::init()
{
    m_cwd = std::make_unique<WorkingDirectory>();
    m_window = std::make_unique<WindowMain>();
    m_window->yearSpinBox->setValue(2024);
    m_window->monthSpinBox->setValue(10);
    hoursCell(*m_window, 3)->setValue(7.5);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// The window goes without closing, so without a close prompt, and with it
// every answer a case left waiting.
void TestKeepWork::cleanup()
{
    m_window.reset();
    m_cwd.reset();
}

QString TestKeepWork::saveThroughDialog(const QString &name)
{
    answerFileDialog(nullptr, m_cwd->filePath(name));
    QTest::mouseClick(m_window->saveDataButton, Qt::LeftButton);
    // Keys and the wheel reach the fields only once the window is active
    // again, which the offscreen platform leaves to the program.
    m_window->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(m_window.get())); }();
    return m_window->dataFileName();
}

void TestKeepWork::saveRule_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("answer"); // typed into the save dialog; empty cancels it
    QTest::addColumn<bool>("dialogOpens");
    QTest::addColumn<QString>("written"); // the file that takes the shown month, if any

    QTest::newRow("same month writes over its file without a dialog")
        << "save" << 2024 << 10 << "" << false << "october.gbd";
    QTest::newRow("another month opens the dialog")
        << "save" << 2024 << 11 << "november.gbd" << true << "november.gbd";
    QTest::newRow("another year opens the dialog")
        << "save" << 2025 << 10 << "october-2025.gbd" << true << "october-2025.gbd";
    QTest::newRow("cancelled dialog writes nothing") << "save" << 2024 << 11 << "" << true << "";
    QTest::newRow("save as the same month")
        << "save as" << 2024 << 10 << "copy.gbd" << true << "copy.gbd";
    QTest::newRow("save as cancelled") << "save as" << 2024 << 10 << "" << true << "";
}

// October is saved to october.gbd; then the row's month is shown, hours are
// typed and the row's command runs.
void TestKeepWork::saveRule()
{
    QFETCH(QString, command);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, answer);
    QFETCH(bool, dialogOpens);
    QFETCH(QString, written);

    const QString october = saveThroughDialog("october.gbd");
    QCOMPARE(october, m_cwd->filePath("october.gbd"));
    const QByteArray octoberBytes = readAll(october);
    m_window->yearSpinBox->setValue(year);
    m_window->monthSpinBox->setValue(month);
    hoursCell(*m_window, 2)->setValue(4);
    const MonthRecord shown = m_window->saveData();

    FileDialogSeen seen;
    answerFileDialog(&seen, answer.isEmpty() ? QString() : m_cwd->filePath(answer));
    if (command == "save")
        QTest::mouseClick(m_window->saveDataButton, Qt::LeftButton);
    else
        m_window->saveAsAction->trigger();

    QCOMPARE(seen.opened, dialogOpens);
    if (dialogOpens) {
        // The dialog of a first save: same caption, place, name, filter and suffix.
        QCOMPARE(seen.caption, "保存文件");
        QCOMPARE(seen.directory, m_cwd->filePath("data"));
        QCOMPARE(seen.proposed, QString("%1-%2").arg(year).arg(month, 2, 10, QChar('0')));
        QCOMPARE(seen.filters, QStringList("text(*.gbd)"));
        QCOMPARE(seen.suffix, "gbd");
    } else {
        // No dialog opened, so its answer is still waiting: let it lapse.
        QTest::qWait(50);
    }
    if (written.isEmpty()) {
        QCOMPARE(m_window->statusbar->currentMessage(), "数据保存失败，未选中文件！");
        QCOMPARE(m_window->dataFileName(), october);
        QCOMPARE(QDir(m_cwd->path()).entryList({"*.gbd"}), QStringList("october.gbd"));
    } else {
        QCOMPARE(m_window->statusbar->currentMessage(), "数据保存成功");
        QCOMPARE(m_window->dataFileName(), m_cwd->filePath(written));
        const auto saved = recordIn(m_cwd->filePath(written));
        QVERIFY(saved);
        QVERIFY(identicalRecords(*saved, shown));
    }
    if (written != "october.gbd")
        QCOMPARE(readAll(october), octoberBytes);
}

void TestKeepWork::fileMenuRunsTheCommands_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("opens"); // the title of the window the command opens

    QTest::newRow("Ctrl+O loads") << QKeySequence("Ctrl+O") << "提示";
    QTest::newRow("Ctrl+S saves") << QKeySequence("Ctrl+S") << "保存文件";
    QTest::newRow("Ctrl+Shift+S saves as") << QKeySequence("Ctrl+Shift+S") << "保存文件";
    QTest::newRow("Ctrl+Q closes through the prompt") << QKeySequence("Ctrl+Q") << "提示";
}

// Each entry of the 文件 menu runs its command from the keyboard. The load
// asks first, as the grid holds unsaved hours; the quit shows the close
// prompt. Every window is declined, so the month stays.
void TestKeepWork::fileMenuRunsTheCommands()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, opens);
    QString opened;
    whenModalOpens([&](QWidget *widget) {
        opened = widget->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(widget))
            box->button(QMessageBox::Cancel)->click();
        else
            static_cast<QDialog *>(widget)->reject();
    });
    QTest::keySequence(m_window.get(), keys);
    QCOMPARE(opened, opens);
    QVERIFY(m_window->isVisible());
    QCOMPARE(hoursCell(*m_window, 3)->value(), 7.5);
}

// A log-out ends the program with the window still shown, maybe while a
// month is half typed: the window goes without a question and without
// taking the month its field still holds.
void TestKeepWork::windowEndsWithAMonthHalfTyped()
{
    m_window->monthSpinBox->setFocus();
    typeInto(m_window->monthSpinBox, "9");
    BoxSeen question;
    answerBox(&question, clicking(QMessageBox::Cancel));
    m_window.reset();
    QVERIFY(!question.opened);
}

void TestKeepWork::whetherAsked_data()
{
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("asks");

    QTest::newRow("hours typed, wheel") << "hours"
                                        << "wheel" << true;
    QTest::newRow("hours typed, Up key") << "hours"
                                         << "key" << true;
    QTest::newRow("hours typed, month typed") << "hours"
                                              << "typing" << true;
    QTest::newRow("a holiday marked, wheel") << "holiday"
                                             << "wheel" << true;
    QTest::newRow("a slip entered, wheel") << "slip"
                                           << "wheel" << true;
    QTest::newRow("hours changed after the save") << "saved then changed"
                                                  << "wheel" << true;
    QTest::newRow("the current file holds another month") << "other month saved"
                                                          << "wheel" << true;
    QTest::newRow("the current file deleted since the save") << "saved then deleted"
                                                             << "wheel" << true;
    QTest::newRow("untouched grid") << "none"
                                    << "wheel" << false;
    QTest::newRow("hours held by the current file") << "saved"
                                                    << "wheel" << false;
    QTest::newRow("code sets the month") << "hours"
                                         << "code" << false;
    QTest::newRow("a load applies another month") << "hours"
                                                  << "load" << false;
}

void TestKeepWork::whetherAsked()
{
    QFETCH(QString, work);
    QFETCH(QString, change);
    QFETCH(bool, asks);

    if (work == "none") {
        hoursCell(*m_window, 3)->setValue(0);
    } else if (work == "holiday") {
        hoursCell(*m_window, 3)->setValue(0);
        // 8 October 2024 is an ordinary working day.
        m_window->menuActionChange(dayItem(*m_window, 8),
                                   m_window->tableWidget->colorOf(DayKind::Triple),
                                   DayKind::Triple);
    } else if (work.startsWith("saved")) {
        saveThroughDialog("october.gbd");
        if (work == "saved then changed")
            hoursCell(*m_window, 3)->setValue(8);
        else if (work == "saved then deleted")
            QVERIFY(QFile::remove(m_window->dataFileName()));
    } else if (work == "slip") {
        hoursCell(*m_window, 3)->setValue(0);
        enterSlipNet(*m_window, "9200");
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    } else if (work == "other month saved") {
        m_window->monthSpinBox->setValue(9);
        saveThroughDialog("september.gbd");
        m_window->monthSpinBox->setValue(10);
        hoursCell(*m_window, 3)->setValue(7.5);
    }

    BoxSeen question;
    // Declined, so that a question asked in error cannot hang the case.
    answerBox(&question, clicking(QMessageBox::Cancel));
    m_window->monthSpinBox->setFocus();
    const int monthBefore = m_window->monthSpinBox->value();
    if (change == "wheel")
        turnWheel(m_window->monthSpinBox, 1);
    else if (change == "key")
        QTest::keyClick(m_window->monthSpinBox, Qt::Key_Up);
    else if (change == "typing")
        typeInto(m_window->monthSpinBox, "9", Qt::Key_Return);
    else if (change == "code")
        m_window->monthSpinBox->setValue(11);
    else
        QVERIFY(m_window->loadData(writeMonthFile(m_cwd->filePath("march.gbd"), 2026, 3)));
    if (!asks)
        QTest::qWait(50);

    QCOMPARE(question.opened, asks);
    if (asks) {
        QCOMPARE(question.text, octoberQuestion);
        QCOMPARE(m_window->monthSpinBox->value(), monthBefore);
        QCOMPARE(m_window->monthSpinBox->text(), QString::number(monthBefore));
    } else {
        QVERIFY(m_window->monthSpinBox->value() != monthBefore);
        QCOMPARE(m_window->holidayInfo().size(),
                 monthLength(m_window->yearSpinBox->value(), m_window->monthSpinBox->value()));
    }
}

void TestKeepWork::answersToTheQuestion_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<bool>("savedBefore"); // october.gbd holds October, then hours change
    // The answer to the save dialog: "-" when none may open, empty to cancel it.
    QTest::addColumn<QString>("saveDialog");
    QTest::addColumn<bool>("leaves");

    QTest::newRow("取消 keeps October")
        << "month" << clicking(QMessageBox::Cancel) << false << "-" << false;
    QTest::newRow("Escape keeps October") << "month" << pressingEscape() << false << "-" << false;
    QTest::newRow("不保存 leaves October unsaved")
        << "year" << clicking(QMessageBox::Discard) << false << "-" << true;
    QTest::newRow("保存 writes over October's file, then leaves")
        << "month" << clicking(QMessageBox::Save) << true << "-" << true;
    QTest::newRow("保存 with no file saves through the dialog, then leaves")
        << "year" << clicking(QMessageBox::Save) << false << "october.gbd" << true;
    QTest::newRow("保存 with its dialog cancelled keeps October")
        << "month" << clicking(QMessageBox::Save) << false << "" << false;
}

// A wheel notch over the focused field, answered by the row. While the
// question is open the field shows October again.
void TestKeepWork::answersToTheQuestion()
{
    QFETCH(QString, field);
    QFETCH(BoxAnswer, answer);
    QFETCH(bool, savedBefore);
    QFETCH(QString, saveDialog);
    QFETCH(bool, leaves);

    const QString october = m_cwd->filePath("october.gbd");
    if (savedBefore) {
        saveThroughDialog("october.gbd");
        hoursCell(*m_window, 4)->setValue(2);
    }
    const MonthRecord octoberShown = m_window->saveData();
    QDoubleSpinBox *const octoberCell = hoursCell(*m_window, 3);

    QSpinBox *turned = field == "year" ? m_window->yearSpinBox : m_window->monthSpinBox;
    BoxSeen question;
    QString shownDuringQuestion;
    answerBox(&question, [&, answer](QMessageBox *box) {
        shownDuringQuestion = QString("%1-%2")
                                  .arg(m_window->yearSpinBox->value())
                                  .arg(m_window->monthSpinBox->value());
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Save));
        if (saveDialog != "-")
            answerFileDialog(nullptr, saveDialog.isEmpty() ? QString() : october);
        answer(box);
    });
    turned->setFocus();
    turnWheel(turned, 1);

    QVERIFY(question.opened);
    QCOMPARE(question.title, "提示");
    QCOMPARE(question.text, octoberQuestion);
    QCOMPARE(shownDuringQuestion, "2024-10");
    if (!leaves) {
        QCOMPARE(m_window->yearSpinBox->value(), 2024);
        QCOMPARE(m_window->monthSpinBox->value(), 10);
        QCOMPARE(hoursCell(*m_window, 3), octoberCell);
        QVERIFY(identicalRecords(m_window->saveData(), octoberShown));
    } else {
        QCOMPARE(m_window->yearSpinBox->value(), field == "year" ? 2025 : 2024);
        QCOMPARE(m_window->monthSpinBox->value(), field == "year" ? 10 : 11);
        QCOMPARE(hoursCell(*m_window, 3)->value(), 0.0);
    }
    const bool saved = savedBefore || (leaves && saveDialog != "-");
    if (saved) {
        const auto file = recordIn(october);
        QVERIFY(file);
        QVERIFY(identicalRecords(*file, octoberShown));
    } else if (!savedBefore) {
        QVERIFY(!QFile::exists(october));
    }
}

void TestKeepWork::wheelNeedsFocus_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("focused");
    QTest::newRow("月份 without focus") << "month" << false;
    QTest::newRow("年份 without focus") << "year" << false;
    QTest::newRow("月份 with focus") << "month" << true;
    QTest::newRow("年份 with focus") << "year" << true;
}

// Scrolling over the window must not change the month on its way past.
void TestKeepWork::wheelNeedsFocus()
{
    QFETCH(QString, field);
    QFETCH(bool, focused);
    hoursCell(*m_window, 3)->setValue(0);
    QSpinBox *turned = field == "year" ? m_window->yearSpinBox : m_window->monthSpinBox;
    (focused ? turned : static_cast<QWidget *>(m_window->getResultButton))->setFocus();
    const int before = turned->value();
    turnWheel(turned, 1);
    QCOMPARE(turned->value(), focused ? before + 1 : before);
}

void TestKeepWork::loadAsksFirst_data()
{
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("octoberSaved");
    QTest::newRow("取消 opens no dialog") << clicking(QMessageBox::Cancel) << false << false;
    QTest::newRow("不保存 goes on to the load") << clicking(QMessageBox::Discard) << true << false;
    QTest::newRow("保存 saves October, then loads") << clicking(QMessageBox::Save) << true << true;
}

void TestKeepWork::loadAsksFirst()
{
    QFETCH(BoxAnswer, answer);
    QFETCH(bool, loads);
    QFETCH(bool, octoberSaved);
    const QString march = writeMonthFile(m_cwd->filePath("march.gbd"), 2026, 3);
    const QString october = m_cwd->filePath("october.gbd");
    const MonthRecord octoberShown = m_window->saveData();

    BoxSeen question;
    FileDialogSeen loadDialog;
    answerBox(&question, [&, answer](QMessageBox *box) {
        // The load dialog comes after the question, and after the save dialog.
        const auto answerLoad = [&] { answerFileDialog(&loadDialog, march); };
        if (octoberSaved)
            answerFileDialog(nullptr, october, answerLoad);
        else
            answerLoad();
        answer(box);
    });
    QTest::mouseClick(m_window->loadDataButton, Qt::LeftButton);
    if (!loads)
        QTest::qWait(50);

    QCOMPARE(question.text, octoberQuestion);
    QCOMPARE(loadDialog.opened, loads);
    if (loads) {
        QCOMPARE(loadDialog.caption, "请选择文件（*.dbd）");
        QCOMPARE(m_window->monthSpinBox->value(), 3);
        QCOMPARE(m_window->dataFileName(), march);
    } else {
        QVERIFY(identicalRecords(m_window->saveData(), octoberShown));
    }
    QCOMPARE(QFile::exists(october), octoberSaved);
    if (octoberSaved)
        QVERIFY(identicalRecords(*recordIn(october), octoberShown));
}

constexpr int clickOnOldCell = -1;

void TestKeepWork::typedMonthAsksOnce_data()
{
    QTest::addColumn<int>("commit"); // 0: the focus leaves; clickOnOldCell
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<int>("shownMonth");
    QTest::newRow("Enter, 不保存 shows December")
        << int(Qt::Key_Return) << clicking(QMessageBox::Discard) << 12;
    QTest::newRow("Tab, 不保存 shows December")
        << int(Qt::Key_Tab) << clicking(QMessageBox::Discard) << 12;
    QTest::newRow("the focus leaving, 不保存 shows December")
        << 0 << clicking(QMessageBox::Discard) << 12;
    QTest::newRow("Enter, 取消 keeps October")
        << int(Qt::Key_Return) << clicking(QMessageBox::Cancel) << 10;
    // The click that commits the month lands on a cell the new month's grid
    // replaces: the cell must outlive the click.
    QTest::newRow("a click on an October hours cell, 不保存 shows December")
        << clickOnOldCell << clicking(QMessageBox::Discard) << 12;
}

// "12" typed into 月份 is one change, to December, asked about once when it
// is committed: never a change to January at the "1".
void TestKeepWork::typedMonthAsksOnce()
{
    QFETCH(int, commit);
    QFETCH(BoxAnswer, answer);
    QFETCH(int, shownMonth);
    QDoubleSpinBox *const octoberCell = hoursCell(*m_window, 3);

    EveryBox boxes(answer);
    m_window->monthSpinBox->setFocus();
    typeInto(m_window->monthSpinBox, "12");
    QTest::qWait(50);
    QCOMPARE(boxes.texts, QStringList());
    QCOMPARE(m_window->monthSpinBox->value(), 10);
    QCOMPARE(hoursCell(*m_window, 3), octoberCell);

    if (commit == clickOnOldCell)
        QTest::mouseClick(hoursCell(*m_window, 10)->findChild<QLineEdit *>(), Qt::LeftButton);
    else if (commit)
        QTest::keyClick(m_window->monthSpinBox, Qt::Key(commit));
    else
        m_window->baseSpinBox->setFocus();
    QTest::qWait(50);
    QCOMPARE(boxes.texts, QStringList(octoberQuestion));
    QCOMPARE(m_window->monthSpinBox->value(), shownMonth);
    QCOMPARE(m_window->monthSpinBox->text(), QString::number(shownMonth));
    QCOMPARE(m_window->holidayInfo().size(), monthLength(2024, shownMonth));
    QCOMPARE(hoursCell(*m_window, 3)->value(), shownMonth == 10 ? 7.5 : 0.0);
}

// The title names the current record file while it holds the month shown,
// and its modified mark says whether the grid or the amounts hold work that
// no record file holds.
void TestKeepWork::titleSaysFileAndUnsavedWork()
{
    WindowMain &window = *m_window;
    const auto title = [&] {
        return QString("%1 %2").arg(window.windowTitle()).arg(window.isWindowModified());
    };
    const QString noFile = "工资计算[*]";
    const QString october = "october.gbd[*] - 工资计算";

    QTRY_COMPARE(title(), noFile + " 1"); // 7.5 hours typed
    hoursCell(window, 3)->setValue(0);
    QTRY_COMPARE(title(), noFile + " 0");
    window.otherAddSpinBox->setValue(50);
    QTRY_COMPARE(title(), noFile + " 1"); // an amount is work too
    hoursCell(window, 3)->setValue(7.5);

    saveThroughDialog("october.gbd");
    QTRY_COMPARE(title(), october + " 0");
    window.baseSpinBox->setValue(4500);
    QTRY_COMPARE(title(), october + " 1");
    window.baseSpinBox->setValue(1000); // what the file holds
    QTRY_COMPARE(title(), october + " 0");
    window.boardExpensesDoubleBox->setValue(-300);
    QTRY_COMPARE(title(), october + " 1");
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier); // no dialog: the file holds October
    QTRY_COMPARE(title(), october + " 0");

    // The month alone is no work, and November is in no file.
    window.monthSpinBox->setValue(11);
    QTRY_COMPARE(title(), noFile + " 0");
    hoursCell(window, 1)->setValue(2);
    QTRY_COMPARE(title(), noFile + " 1");
    hoursCell(window, 1)->setValue(0);
    // October again: its file, with the hours it holds.
    window.monthSpinBox->setValue(10);
    QTRY_COMPARE(title(), october + " 0");
    QCOMPARE(hoursCell(window, 3)->value(), 7.5);
}

void TestKeepWork::markedMonthIsUntouched_data()
{
    QTest::addColumn<bool>("autoMark");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("asks");
    QTest::newRow("新月份自动标记 on, a load") << true << "load" << false;
    QTest::newRow("新月份自动标记 on, the wheel") << true << "wheel" << false;
    QTest::newRow("新月份自动标记 off, a load") << false << "load" << true;
    QTest::newRow("新月份自动标记 off, the wheel") << false << "wheel" << true;
}

// October marked by the calendar, nothing typed: with 新月份自动标记 on that
// is the month untouched, so neither a load nor a month change asks; with it
// off the marks are the user's work and both ask.
void TestKeepWork::markedMonthIsUntouched()
{
    QFETCH(bool, autoMark);
    QFETCH(QString, change);
    QFETCH(bool, asks);
    const TemporarySettings settings;
    hoursCell(*m_window, 3)->setValue(0);
    m_window->autoMarkAction->setChecked(autoMark);
    m_window->markMonthHolidays();
    QCOMPARE(m_window->holidayInfo().at(0), RecordNumber(qint64(3)));
    QTRY_COMPARE(m_window->isWindowModified(), asks);

    EveryBox boxes(clicking(QMessageBox::Discard));
    if (change == "load") {
        FileDialogSeen loadDialog;
        answerFileDialog(&loadDialog, QString());
        QTest::mouseClick(m_window->loadDataButton, Qt::LeftButton);
        QVERIFY(loadDialog.opened);
    } else {
        m_window->monthSpinBox->setFocus();
        turnWheel(m_window->monthSpinBox, 1);
        QCOMPARE(m_window->monthSpinBox->value(), 11);
    }
    QTest::qWait(50);
    QCOMPARE(boxes.texts, asks ? QStringList(octoberQuestion) : QStringList());
}

QTEST_MAIN(TestKeepWork)
#include "tst_keepwork.moc"
