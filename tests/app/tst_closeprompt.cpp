/*
 * Drives a real WindowMain through saving, editing and closing, and checks three things against
 * each other: the question shown at close, the bytes in the record file and the path noted in
 * config.txt. Tests arm their answers first, through answerQuestion, answerBox or whenOpened, and
 * then call close(), because a modal box blocks inside that call until something answers it. The
 * shared state between two windows of one test is on disk, under the directory held by m_cwd. A
 * second WindowMain built in the same test therefore acts as the next start of the program.
 */
#include "recordcodec.h"
#include "windowtest.h"

#include <QLineEdit>
#include <QMessageBox>

// Remembering the current record file between runs, and the question at
// closing when the month on screen differs from it.
class TestClosePrompt : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each test function, and again for each row of
    // a data-driven one, so no row sees another's config.txt.
    void init();
    void cleanup();
    void freshWindowClosesWithoutQuestion();
    void closeAsksExactlyWithTheMark_data();
    void closeAsksExactlyWithTheMark();
    void noQuestionAfterSave();
    void startUpReopensTheNotedFile();
    void yesSavesChangedMonth();
    void yesWithoutFileCancelled();
    void deletedFileIsWrittenAgain();
    void noteNamingDeletedFile();
    void noteThatIsNoRecordFile();
    void unreadableNotes_data();
    void unreadableNotes();
    void noteHoldsPathsBeyondTheLocale();
    void failedSaveKeepsWindowOpen();
    void declinedCloseKeepsWindowOpen_data();
    void declinedCloseKeepsWindowOpen();
    void yesForAnotherMonthAsksForAFile();
    void fileNameIsShownAsText();

private:
    std::unique_ptr<WorkingDirectory> m_cwd;
    // Saves through the window's own button and file dialog, then returns the path the window now
    // holds as current. `name` is relative to the test directory and may contain a subdirectory
    // that already exists.
    QString saveMonth(WindowMain &window, const QString &name);
};

namespace {

// What the prompt showed, copied out while the box was open. `asked` stays false if no box came,
// which is how tests prove that closing was silent.
struct Question
{
    bool asked = false;
    QString title;
    QString text;
};

// Answers the close question with `button`, noting what it asked.
void answerQuestion(Question *question, QMessageBox::StandardButton button)
{
    // Must be called before close(). The lambda keeps a copy of the pointer, so the Question has
    // to be alive when the box opens.
    whenModalOpens([=](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        QVERIFY(box);
        *question = {true, box->windowTitle(), box->text()};
        box->button(button)->click();
    });
}

// Builds the prompt's exact rich text, compared character by character. `directory` and `file` go
// in as given, so a caller whose names contain markup characters must pass them already escaped.
QString questionText(const QString &directory, const QString &file, int year, int month)
{
    return "文件名：" + directory + "/<font color='red' size=6>" + file + "</font></b>" +
           "<br><b>是否保存<font color='red' size=10>" + QString::number(year) +
           "</font>年<font color='red' size=10>" + QString::number(month) + "</font>月的数据？";
}

// With no current record file the first line says so instead of naming "/".
QString unsavedQuestionText(int year, int month)
{
    return "文件名：（未保存）<br><b>是否保存<font color='red' size=10>" + QString::number(year) +
           "</font>年<font color='red' size=10>" + QString::number(month) + "</font>月的数据？";
}

// A file that cannot be opened gives empty bytes, the same as an empty file. Tests about a missing
// file therefore ask QFile::exists instead.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed QVERIFY returns from this helper and not from the test that called it; the test is
    // marked as failed but runs on. The bytes reach the disk when `file` is destroyed at the end
    // of the function.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

void TestClosePrompt::init()
{
    m_cwd = std::make_unique<WorkingDirectory>();
}

void TestClosePrompt::cleanup()
{
    // Each test's windows are locals, already destroyed by the time this runs, so the directory
    // outlasts the windows that use it.
    m_cwd.reset();
}

QString TestClosePrompt::saveMonth(WindowMain &window, const QString &name)
{
    // Armed before the click below, because the save dialog runs its own event loop and mouseClick
    // does not return until the dialog is done.
    whenModalOpens([=](QWidget *widget) {
        // "fileNameEdit" is the object name of the line edit in Qt's own file dialog; a native
        // platform dialog has no such child to find.
        auto *nameEdit = widget->findChild<QLineEdit *>("fileNameEdit");
        QVERIFY(nameEdit);
        // The full path is typed, so the result does not depend on the folder the dialog opens in.
        nameEdit->setText(m_cwd->filePath(name));
        QTest::keyClick(nameEdit, Qt::Key_Return);
    });
    QTest::mouseClick(window.saveDataButton, Qt::LeftButton);
    return window.dataFileName();
}

// Nothing typed, nothing asked: the title shows no modified mark.
void TestClosePrompt::freshWindowClosesWithoutQuestion()
{
    WindowMain window;
    window.show();
    Question question;
    // An answer is armed although none should be needed: if a question did come, it would be
    // recorded and clicked away instead of blocking the test.
    answerQuestion(&question, QMessageBox::No);
    QVERIFY(window.close());

    QVERIFY(!question.asked);
    QVERIFY(!QFile::exists(m_cwd->filePath("config.txt")));
}

void TestClosePrompt::closeAsksExactlyWithTheMark_data()
{
    // The `edit` strings are keys matched in the test body. A key ending in "back" makes the
    // change and then undoes it, so those rows show that the mark follows the content and not the
    // mere fact of an edit.
    QTest::addColumn<bool>("saved");   // the month saved to a file first
    QTest::addColumn<QString>("edit"); // what is changed afterwards
    QTest::addColumn<bool>("asked");

    QTest::newRow("fresh month, nothing changed") << false << QString() << false;
    QTest::newRow("fresh month, an hour typed") << false << "hours" << true;
    QTest::newRow("fresh month, the base salary changed") << false << "base" << true;
    QTest::newRow("fresh month, a day's kind changed") << false << "kind" << true;
    QTest::newRow("saved month, nothing changed") << true << QString() << false;
    QTest::newRow("saved month, an hour typed") << true << "hours" << true;
    QTest::newRow("saved month, the hour typed back") << true << "hours back" << false;
    QTest::newRow("fresh month, a day's leave set") << false << "leave" << true;
    QTest::newRow("fresh month, the overtime base set") << false << "overtime base" << true;
    QTest::newRow("saved month, a day's leave set") << true << "leave" << true;
    QTest::newRow("saved month, the leave taken back") << true << "leave back" << false;
    QTest::newRow("saved month, the overtime base set") << true << "overtime base" << true;
    QTest::newRow("fresh month, a slip's net pay entered") << false << "slip" << true;
    QTest::newRow("saved month, a slip's net pay entered") << true << "slip" << true;
    QTest::newRow("saved month, the slip emptied again") << true << "slip back" << false;
    QTest::newRow("saved month, a slip typed and cancelled") << true << "slip cancelled" << false;
}

// One rule for the title and the close: the prompt comes exactly when the
// title shows the modified mark, and config.txt is written either way.
void TestClosePrompt::closeAsksExactlyWithTheMark()
{
    QFETCH(bool, saved);
    QFETCH(QString, edit);
    QFETCH(bool, asked);

    WindowMain window;
    window.show();
    // Year and month are set before the save, so the file holds the month on screen and the later
    // edit is the sole difference. The "fresh month, nothing changed" row also shows that picking
    // a month does not count as a change.
    window.yearSpinBox->setValue(2024);
    window.monthSpinBox->setValue(10);
    const QString path = saved ? saveMonth(window, "month.gbd") : QString();
    // The prefix match covers both "hours" and "hours back": the second sets 2.5 here and 0 again
    // in the next step, and so should end up equal to the saved month.
    if (edit.startsWith("hours"))
        hoursCell(window, 8)->setValue(2.5);
    if (edit == "hours back")
        hoursCell(window, 8)->setValue(0);
    if (edit == "base")
        window.baseSpinBox->setValue(5000);
    if (edit == "kind")
        window.menuActionChange(dayItem(window, 8), window.tableWidget->colorOf(DayKind::Triple),
                                DayKind::Triple);
    if (edit.startsWith("leave"))
        window.tableWidget->setDayLeave(8, {LeaveKind::Sick, 4});
    if (edit == "leave back")
        window.tableWidget->setDayLeave(8, {});
    if (edit == "overtime base")
        window.overtimeBaseSpinBox->setValue(4000);
    // Three keys start with "slip". The last argument is false just for "slip cancelled", and
    // "slip back" enters 9200 here and then an empty text below.
    if (edit.startsWith("slip"))
        enterSlipNet(window, "9200", edit != "slip cancelled");
    if (edit == "slip back")
        enterSlipNet(window, QString(), true);
    // Retries while events are processed, so a mark that is updated a little after the edit is
    // still seen. Close comes after this, when title and content agree.
    QTRY_COMPARE(window.isWindowModified(), asked);

    Question question;
    answerQuestion(&question, QMessageBox::No);
    QVERIFY(window.close());
    QCOMPARE(question.asked, asked);
    // Without a prompt the title is an empty string, so it is compared just for the rows that ask.
    if (asked)
        QCOMPARE(question.title, "提示");
    // The note depends on whether there is a current file, not on whether the question came. A
    // fresh month with an hour typed asks, is answered No and still leaves no config.txt.
    if (saved)
        QCOMPARE(readAll(m_cwd->filePath("config.txt")), path.toLocal8Bit());
    else
        QVERIFY(!QFile::exists(m_cwd->filePath("config.txt")));
}

void TestClosePrompt::noQuestionAfterSave()
{
    WindowMain window;
    window.show();
    const QString path = saveMonth(window, "month.gbd");
    QCOMPARE(path, m_cwd->filePath("month.gbd"));

    Question question;
    answerQuestion(&question, QMessageBox::No);
    QVERIFY(window.close());
    QVERIFY(!question.asked);
    QCOMPARE(readAll(m_cwd->filePath("config.txt")), path.toLocal8Bit());
}

// A month other than today's, with a statutory holiday, comes back at the
// next start exactly as saved, so closing asks nothing.
void TestClosePrompt::startUpReopensTheNotedFile()
{
    QString path;
    QStringList shown;
    {
        // The inner block destroys the first window before the second is built. February 2024 is
        // chosen because it has a 29th, the day edited here.
        WindowMain window;
        window.yearSpinBox->setValue(2024);
        window.monthSpinBox->setValue(2);
        hoursCell(window, 29)->setValue(8);
        window.menuActionChange(dayItem(window, 29), window.tableWidget->colorOf(DayKind::Triple),
                                DayKind::Triple);
        path = saveMonth(window, "leap.gbd");
        shown = displayTexts(window);
        // No answer is armed: the month was saved just above, so this close must be silent.
        window.close();
    }
    WindowMain window;
    // Nothing but the constructor has run on this window, so reading the note and loading the file
    // both happen there.
    QCOMPARE(window.dataFileName(), path);
    QCOMPARE(window.monthSpinBox->value(), 2);
    QCOMPARE(dayItem(window, 29)->background().color(),
             window.tableWidget->colorOf(DayKind::Triple));
    QCOMPARE(displayTexts(window), shown);

    Question question;
    answerQuestion(&question, QMessageBox::No);
    QVERIFY(window.close());
    QVERIFY(!question.asked);
}

void TestClosePrompt::yesSavesChangedMonth()
{
    WindowMain window;
    const QString path = saveMonth(window, "month.gbd");
    // The window is not shown in this test. QWidget::close() sends its close event to a hidden
    // widget too, so the prompt still comes.
    hoursCell(window, 1)->setValue(3.5);

    Question question;
    answerQuestion(&question, QMessageBox::Yes);
    QVERIFY(window.close());

    QCOMPARE(question.text, questionText(m_cwd->path(), "month.gbd", window.yearSpinBox->value(),
                                         window.monthSpinBox->value()));
    // The window object outlives its close, so saveData() can still be asked for the month the
    // file should now hold.
    QCOMPARE(readAll(path), cryption::encryption(window.saveData()));
    QCOMPARE(readAll(m_cwd->filePath("config.txt")), path.toLocal8Bit());
}

// A Yes whose save dialog is cancelled writes nothing and keeps the window
// open, so the month is not lost.
void TestClosePrompt::yesWithoutFileCancelled()
{
    WindowMain window;
    window.show();
    hoursCell(window, 1)->setValue(2);
    Question question;
    answerQuestion(&question, QMessageBox::Yes);
    // Two modals follow each other here: the question, then the save dialog. The finder returns
    // nullptr while the message box is the active one, since that has no fileNameEdit, so the
    // rejection waits for the dialog.
    whenOpened(
        [] {
            return QApplication::activeModalWidget()
                       ? QApplication::activeModalWidget()->findChild<QLineEdit *>("fileNameEdit")
                       : nullptr;
        },
        [](QWidget *edit) { static_cast<QDialog *>(edit->window())->reject(); });
    QVERIFY(!window.close());

    QVERIFY(question.asked);
    QVERIFY(window.isVisible());
    QCOMPARE(window.statusbar->currentMessage(), "数据保存失败，未选中文件！");
    QVERIFY(!QFile::exists(m_cwd->filePath("config.txt")));
    QVERIFY(QDir(m_cwd->filePath("data")).isEmpty());

    // The edit is still unsaved, so a second close asks again and needs its own answer.
    answerQuestion(&question, QMessageBox::No);
    QVERIFY(window.close());
}

void TestClosePrompt::deletedFileIsWrittenAgain()
{
    WindowMain window;
    const QString path = saveMonth(window, "month.gbd");
    // The window keeps its current path although the file is gone. Yes is expected to recreate it
    // there, and no file dialog is answered in this test.
    QVERIFY(QFile::remove(path));
    hoursCell(window, 1)->setValue(2);

    Question question;
    answerQuestion(&question, QMessageBox::Yes);
    QVERIFY(window.close());
    QVERIFY(question.asked);
    QCOMPARE(readAll(path), cryption::encryption(window.saveData()));
}

void TestClosePrompt::noteNamingDeletedFile()
{
    // No file of this name is created, so the note points at nothing.
    const QByteArray note = m_cwd->filePath("deleted.gbd").toLocal8Bit();
    writeAll(m_cwd->filePath("config.txt"), note);
    {
        WindowMain window;
        QVERIFY(window.dataFileName().isEmpty());
        QCOMPARE(window.monthSpinBox->value(), QDate::currentDate().month());
        Question question;
        answerQuestion(&question, QMessageBox::No);
        QVERIFY(window.close());
    }
    // With no current file the close leaves the old note as it was, byte for byte.
    QCOMPARE(readAll(m_cwd->filePath("config.txt")), note);
}

// A remembered file that is no record is not made current: closing must not
// write the month over it.
void TestClosePrompt::noteThatIsNoRecordFile()
{
    const QString path = m_cwd->filePath("notes.txt");
    writeAll(path, "my own notes");
    writeAll(m_cwd->filePath("config.txt"), path.toLocal8Bit());

    WindowMain window;
    QVERIFY(window.dataFileName().isEmpty());
    QCOMPARE(window.statusbar->currentMessage(), QStringLiteral("上次的文件无法重新打开：") + path +
                                                     QStringLiteral("（不是工资记录文件）"));
    // An edit is needed to bring up the question; its text then shows that notes.txt is not
    // treated as the current file.
    hoursCell(window, 1)->setValue(2);
    Question question;
    answerQuestion(&question, QMessageBox::No);
    QVERIFY(window.close());
    QCOMPARE(question.text,
             unsavedQuestionText(window.yearSpinBox->value(), window.monthSpinBox->value()));
    QCOMPARE(readAll(path), QByteArray("my own notes"));
}

void TestClosePrompt::unreadableNotes_data()
{
    QTest::addColumn<QByteArray>("note");
    QTest::newRow("empty") << QByteArray();
    // One line break at the end is an editor's and is not part of the path; a
    // second one is.
    QTest::newRow("ends in two line breaks") << QByteArray("month.gbd\n\n");
    QTest::newRow("bytes no encoding reads") << QByteArray("\xff\xfe\x80month.gbd");
}

void TestClosePrompt::unreadableNotes()
{
    QFETCH(QByteArray, note);
    {
        WindowMain window;
        // A real month.gbd exists from here on, so the rows that contain its name test how the
        // note is read and not just a file that is absent.
        saveMonth(window, "month.gbd");
    }
    // Written after the first window is destroyed, since saving writes config.txt as well and
    // would replace the bytes under test.
    writeAll(m_cwd->filePath("config.txt"), note);
    WindowMain window;
    QVERIFY(window.dataFileName().isEmpty());
    QCOMPARE(readAll(m_cwd->filePath("config.txt")), note);
}

void TestClosePrompt::noteHoldsPathsBeyondTheLocale()
{
    QString path;
    {
        WindowMain window;
        path = saveMonth(window, "提示.gbd");
        QVERIFY(window.close());
    }
    const QByteArray note = readAll(m_cwd->filePath("config.txt"));
    // The locale's 8-bit encoding where it holds the path, UTF-8 otherwise.
    const QByteArray local = path.toLocal8Bit();
    // The round trip detects loss: characters the locale cannot hold do not come back the same,
    // and UTF-8 is then expected. In a UTF-8 locale both branches give the same bytes.
    QCOMPARE(note, QString::fromLocal8Bit(local) == path ? local : path.toUtf8());
    WindowMain window;
    QCOMPARE(window.dataFileName(), path);
}

// When the month cannot be written at closing, the window stays open so
// the user can save it elsewhere.
void TestClosePrompt::failedSaveKeepsWindowOpen()
{
    WindowMain window;
    window.show();
    QDir(m_cwd->path()).mkdir("gone");
    saveMonth(window, "gone/month.gbd");
    // The save notes its file at once; the failed one at closing changes nothing.
    const QByteArray note = readAll(m_cwd->filePath("config.txt"));
    QVERIFY(note.endsWith("gone/month.gbd"));
    // Removing the folder, and not just the file, is what makes the write fail; a file missing
    // from an existing folder is simply written again, as deletedFileIsWrittenAgain() shows.
    QVERIFY(QDir(m_cwd->filePath("gone")).removeRecursively());
    hoursCell(window, 1)->setValue(1);

    Question question;
    answerQuestion(&question, QMessageBox::Yes);
    BoxSeen warning;
    // The second box of the same close: the question is answered Yes, the write fails, and this
    // warning has to be dismissed before close() can return false.
    answerBox(&warning, clicking(QMessageBox::Ok));
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QVERIFY(warning.opened);
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QCOMPARE(window.statusbar->currentMessage(), "数据保存失败，文件无法写入！");
    QCOMPARE(readAll(m_cwd->filePath("config.txt")), note);
    // After the failed write the window has no current file, so a later save cannot silently aim
    // at the missing folder.
    QVERIFY(window.dataFileName().isEmpty());

    answerQuestion(&question, QMessageBox::No);
    QVERIFY(window.close());
}

void TestClosePrompt::declinedCloseKeepsWindowOpen_data()
{
    QTest::addColumn<BoxAnswer>("decline");
    QTest::newRow("Cancel") << clicking(QMessageBox::Cancel);
    QTest::newRow("Escape") << pressingEscape();
    QTest::newRow("the box's close button") << BoxAnswer([](QMessageBox *box) { box->close(); });
}

// Only Yes and No close the window; every other way out of the prompt
// leaves it open with nothing written.
void TestClosePrompt::declinedCloseKeepsWindowOpen()
{
    QFETCH(BoxAnswer, decline);
    WindowMain window;
    window.show();
    const QString path = saveMonth(window, "month.gbd");
    // File and note are read before the edit, giving the state that a declined close must leave
    // untouched.
    const QByteArray saved = readAll(path);
    const QByteArray note = readAll(m_cwd->filePath("config.txt"));
    hoursCell(window, 1)->setValue(6);

    BoxSeen prompt;
    answerBox(&prompt, decline);
    QVERIFY(!window.close());
    QVERIFY(prompt.opened);
    QVERIFY(window.isVisible());
    QCOMPARE(hoursCell(window, 1)->value(), 6.0);
    QCOMPARE(readAll(path), saved);
    QCOMPARE(readAll(m_cwd->filePath("config.txt")), note);

    // A declined close does not use up the question: the same edit asks again, and No then closes.
    Question question;
    answerQuestion(&question, QMessageBox::No);
    QVERIFY(window.close());
}

// Yes follows the save command: a file holding another month is not
// written over; the month goes to the file chosen in the dialog.
void TestClosePrompt::yesForAnotherMonthAsksForAFile()
{
    WindowMain window;
    window.yearSpinBox->setValue(2024);
    window.monthSpinBox->setValue(10);
    const QString october = saveMonth(window, "october.gbd");
    const QByteArray octoberBytes = readAll(october);
    // october.gbd is still the current file while the screen shows November, which is the mismatch
    // this test is about.
    window.monthSpinBox->setValue(11);
    hoursCell(window, 2)->setValue(4);

    Question question;
    answerQuestion(&question, QMessageBox::Yes);
    whenOpened(
        [] {
            return QApplication::activeModalWidget()
                       ? QApplication::activeModalWidget()->findChild<QLineEdit *>("fileNameEdit")
                       : nullptr;
        },
        [this](QWidget *edit) {
            static_cast<QLineEdit *>(edit)->setText(m_cwd->filePath("november.gbd"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
    QVERIFY(window.close());

    // 是 writes no file without asking, so the prompt names none: october.gbd
    // is not where November would go.
    QCOMPARE(question.text, unsavedQuestionText(2024, 11));
    QCOMPARE(readAll(october), octoberBytes);
    const QString november = m_cwd->filePath("november.gbd");
    // Compared after the close, while the window still holds November; together with the October
    // check it shows that the month went to the new file alone.
    QCOMPARE(readAll(november), cryption::encryption(window.saveData()));
    QCOMPARE(readAll(m_cwd->filePath("config.txt")), november.toLocal8Bit());
}

// The prompt is rich text; a file name is shown as the characters it has.
void TestClosePrompt::fileNameIsShownAsText()
{
    QVERIFY(QDir(m_cwd->path()).mkdir("a<b"));
    WindowMain window;
    // The name contains the literal characters "&amp;", which a rich text label would show as "&"
    // if they were not escaped.
    const QString saved = saveMonth(window, "a<b/<i>&amp;.gbd");
    QCOMPARE(saved, m_cwd->filePath("a<b/<i>&amp;.gbd"));
    hoursCell(window, 2)->setValue(4);

    Question question;
    answerQuestion(&question, QMessageBox::No);
    QVERIFY(window.close());
    // Folder and file name are each escaped once: "<i>" becomes "&lt;i&gt;", and the "&" of
    // "&amp;" becomes "&amp;", giving "&amp;amp;". The test directory's own path is passed as it
    // is, so it must contain no markup characters.
    QCOMPARE(question.text,
             questionText(m_cwd->path() + "/a&lt;b", "&lt;i&gt;&amp;amp;.gbd",
                          window.yearSpinBox->value(), window.monthSpinBox->value()));
}

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestClosePrompt)
#include "tst_closeprompt.moc"
