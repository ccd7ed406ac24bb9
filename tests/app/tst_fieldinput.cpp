/*
 * Drives the real window with keyboard and mouse events and checks what a spin box says when it
 * turns input away. One table of rows leaves the field after typing and expects a valid value to
 * be shown; the other types keys the field may refuse and reads it before it is left. Rows build
 * their own ShownWindow, wait until it is active, since typing needs the focus, and clear the
 * status bar before typing. An empty expected message means the field must stay silent.
 */
#include "windowtest.h"

#include <QSpinBox>
#include <QToolTip>

// What the form's spin boxes say when they do not take what was typed: a
// value outside the range, turned back when the field is left, and a key they
// refuse (a decimal point in whole yuan, a digit past the maximum). Without a
// word, a base salary of 500 silently became the old one again, and "88.88"
// typed into a bonus became 8888.
class TestFieldInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The temporary QSettings writes its change out as it is destroyed at the end of the
        // statement, so the value is stored before the tests build a window.
        QSettings("salary-calc", "salary-calc").setValue("calendar/autoMark", false);
    }
    void outOfRangeIsExplained_data();
    void outOfRangeIsExplained();
    void refusedKeyIsExplained_data();
    void refusedKeyIsExplained();
    void explanationIsAToolTipAtTheField();
};

namespace {

// Tab and Click must take the focus away and are checked for it; Enter commits without that
// demand.
enum class Commit
{
    Tab,
    Enter,
    Click
};

QAbstractSpinBox *field(const WindowMain &window, const QString &name)
{
    // Searching for the common base class finds whole-number and decimal fields alike. A wrong
    // name ends the run instead of handing a null pointer to the row.
    auto *box = window.findChild<QAbstractSpinBox *>(name);
    if (!box)
        qFatal("no field %s", qPrintable(name));
    return box;
}

// Types `keys` into the field as a keyboard does, over its whole text: "\b" is
// Backspace, "⇧" Shift pressed alone.
void typeOver(QAbstractSpinBox *box, const QString &keys)
{
    box->setFocus(Qt::OtherFocusReason);
    // Ctrl+A selects the old text so that the first key replaces it: over 4500, typing 500 gives
    // 500 and not 4500500.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (const QChar key : keys) {
        if (key == u'\b') {
            QTest::keyClick(box, Qt::Key_Backspace);
            continue;
        }
        if (key == QChar(0x21E7)) {
            QTest::keyClick(box, Qt::Key_Shift);
            continue;
        }
        // The line edit inserts the event's text and not its key code, so both are sent: 8 becomes
        // Key_8 with the text "8". A character without a code here still arrives as text.
        const Qt::Key code = key.isDigit() ? Qt::Key(Qt::Key_0 + key.digitValue())
                             : key == u'.' ? Qt::Key_Period
                             : key == u'-' ? Qt::Key_Minus
                                           : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, box, code, QString(key), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, box, code, QString(key), Qt::NoModifier);
    }
}

// Members are built in this order and destroyed in reverse, so cwd exists before the window's
// constructor runs and outlasts its destructor.
struct ShownWindow
{
    WorkingDirectory cwd;
    WindowMain window;

    ShownWindow()
    {
        window.show();
        // This only asks for activation, which the window system may grant later, so a test still
        // has to wait before it types.
        window.activateWindow();
    }
    // A month field still holding typed text takes it when it loses the focus, which must
    // happen while the window is whole.
    ~ShownWindow()
    {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
    }
};

} // namespace

// QFETCH and addColumn need Commit as a metatype. The macro specialises a template of the global
// namespace, so it stands outside the unnamed one.
Q_DECLARE_METATYPE(Commit)

void TestFieldInput::outOfRangeIsExplained_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Commit>("commit");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");

    // 500 is below the minimum of 1000, so the field returns to the 4500 set by the test. The
    // message groups the bound's digits, while the field shows them plain.
    QTest::newRow("base salary 500, Tab") << "baseSpinBox"
                                          << "500" << Commit::Tab << "4500"
                                          << "基本工资最小为 1,000.00，输入的“500”未被采用";
    QTest::newRow("base salary 500, Enter") << "baseSpinBox"
                                            << "500" << Commit::Enter << "4500"
                                            << "基本工资最小为 1,000.00，输入的“500”未被采用";
    QTest::newRow("base salary 500, a click elsewhere")
        << "baseSpinBox"
        << "500" << Commit::Click << "4500"
        << "基本工资最小为 1,000.00，输入的“500”未被采用";
    QTest::newRow("base salary emptied") << "baseSpinBox"
                                         << "\b" << Commit::Tab << "4500"
                                         << "基本工资不能为空，应在 1,000.00 至 1,000,000.00 之间";
    QTest::newRow("year 1999") << "yearSpinBox"
                               << "1999" << Commit::Enter << "2024"
                               << "年份最小为 2000，输入的“1999”未被采用";
    QTest::newRow("month emptied") << "monthSpinBox"
                                   << "\b" << Commit::Tab << "3"
                                   << "月份不能为空，应在 1 至 12 之间";
    // A lone minus passes while typing, as a digit could follow, but it is no number when the
    // field is left.
    QTest::newRow("deduction of a lone minus")
        << "boardExpensesDoubleBox"
        << "-" << Commit::Tab << "0.00"
        << "伙食费应在 -9,999,999,999.00 至 0.00 之间，输入的“-”未被采用";
    QTest::newRow("bonus in range says nothing") << "workingYearSpinBox"
                                                 << "300" << Commit::Tab << "300"
                                                 << "";
    // 450 lies above the maximum of 0, yet it is turned into -450.00 and not refused, so no
    // message is due.
    QTest::newRow("deduction typed positive says nothing") << "socialInsuranceDoubleBox"
                                                           << "450" << Commit::Enter << "-450.00"
                                                           << "";
}

void TestFieldInput::outOfRangeIsExplained()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(Commit, commit);
    QFETCH(QString, shown);
    QFETCH(QString, message);

    ShownWindow shownWindow;
    WindowMain &window = shownWindow.window;
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // These give the rows known values to fall back to. The status bar is cleared after them, so a
    // message they may cause is not taken for the row's own.
    window.yearSpinBox->setValue(2024);
    window.monthSpinBox->setValue(3);
    window.baseSpinBox->setValue(4500);
    window.statusbar->clearMessage();

    QAbstractSpinBox *box = field(window, name);
    typeOver(box, typed);
    // Nothing may be said during typing: 500 could still become 5000, so the range is judged at
    // the commit.
    QVERIFY(window.statusbar->currentMessage().isEmpty());
    switch (commit) {
    case Commit::Tab:
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(!box->hasFocus());
        break;
    case Commit::Enter:
        QTest::keyClick(box, Qt::Key_Return);
        break;
    case Commit::Click:
        // The click goes to the editor inside another spin box. A row using Click must name a
        // different field, or the focus would stay.
        QTest::mouseClick(window.workingYearSpinBox->findChild<QLineEdit *>(), Qt::LeftButton);
        QVERIFY(!box->hasFocus());
        break;
    }
    QCOMPARE(box->text(), shown);
    QCOMPARE(window.statusbar->currentMessage(), message);
    // The month stays: a year turned back is no change of month.
    QCOMPARE(window.yearSpinBox->value(), 2024);
    QCOMPARE(window.monthSpinBox->value(), 3);
}

void TestFieldInput::refusedKeyIsExplained_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");

    const QString bonusInYuan = "工龄奖以元为单位，不能输入小数";
    // The point is refused and the digits after it are dropped as well; taking them would make
    // 8888. The message has to outlast those later keys, as it is read after the last one.
    QTest::newRow("bonus 88.88 stays 88") << "workingYearSpinBox"
                                          << "88.88"
                                          << "88" << bonusInYuan;
    QTest::newRow("other bonus 88.88 stays 88") << "otherAddSpinBox"
                                                << "88.88"
                                                << "88"
                                                << "其他奖以元为单位，不能输入小数";
    QTest::newRow("base salary 4500.5 stays 4500") << "baseSpinBox"
                                                   << "4500.5"
                                                   << "4500"
                                                   << "基本工资以元为单位，不能输入小数";
    QTest::newRow("overtime base 3500.") << "overtimeBaseSpinBox"
                                         << "3500."
                                         << "3500"
                                         << "加班基数以元为单位，不能输入小数";
    // Where the digits need Shift, as on a French keyboard, Shift alone comes between.
    QTest::newRow("Shift between the digits after the point") << "workingYearSpinBox"
                                                              << "88.⇧8⇧8"
                                                              << "88" << bonusInYuan;
    // The point and the 5 are dropped, Backspace turns 88 into 8, and the 9 is taken again, giving
    // 89.
    QTest::newRow("digits after a Backspace count again") << "workingYearSpinBox"
                                                          << "88.5\b9"
                                                          << "89" << bonusInYuan;
    QTest::newRow("year with a point") << "yearSpinBox"
                                       << "2026.5"
                                       << "2026"
                                       << "年份只能是整数";
    // The first seven digits make exactly the maximum of 1000000, so the eighth is the one
    // refused.
    QTest::newRow("base salary past its maximum") << "baseSpinBox"
                                                  << "10000000"
                                                  << "1000000"
                                                  << "基本工资最大为 1,000,000.00";
    QTest::newRow("month 13") << "monthSpinBox"
                              << "13"
                              << "1"
                              << "月份最大为 12";
    // The text has no minus yet because it is read before the field is left; the sign is put in at
    // the commit.
    QTest::newRow("deduction takes its point") << "boardExpensesDoubleBox"
                                               << "30.5"
                                               << "30.5"
                                               << "";
    QTest::newRow("bonus without a point says nothing") << "fullWorkSpinBox"
                                                        << "8888"
                                                        << "8888"
                                                        << "";
}

void TestFieldInput::refusedKeyIsExplained()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);

    ShownWindow shownWindow;
    WindowMain &window = shownWindow.window;
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.statusbar->clearMessage();

    QAbstractSpinBox *box = field(window, name);
    typeOver(box, typed);
    QCOMPARE(box->text(), shown);
    QCOMPARE(window.statusbar->currentMessage(), message);
    // A field without keyboard tracking takes its value at the commit, so before that only its
    // text can be compared. The cast gives null for the decimal fields, which skips them too.
    if (auto *whole = qobject_cast<QSpinBox *>(box); whole && whole->keyboardTracking())
        QCOMPARE(whole->value(), shown.toInt());
}

// The status bar is far from the field; the tooltip says it where the eyes are.
void TestFieldInput::explanationIsAToolTipAtTheField()
{
    ShownWindow shownWindow;
    WindowMain &window = shownWindow.window;
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QString formToolTip = window.overtimeBaseSpinBox->toolTip();

    typeOver(window.overtimeBaseSpinBox, "35.");
    // Running the pending events first lets a queued tooltip appear. QToolTip::text() then gives
    // the text on screen, which is separate from the field's toolTip property.
    QCoreApplication::processEvents();
    QCOMPARE(QToolTip::text(), "加班基数以元为单位，不能输入小数");
    // The field's own tooltip stays for the next hover.
    QCOMPARE(window.overtimeBaseSpinBox->toolTip(), formToolTip);
}

QTEST_MAIN(TestFieldInput)
#include "tst_fieldinput.moc"
