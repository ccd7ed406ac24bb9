#include "recordfiles.h"
#include "windowtest.h"

#include <QContextMenuEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>

// A day's leave in the grid: set from the day's menu by the keyboard or the
// mouse, shown in the day cell, its tooltip and accessible name, and priced
// as the 请假扣款 and the 双倍 hours paid. Guards against a leave that is
// set but not priced, one priced but not shown, and one that outlives its
// month.
class TestDayLeave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void leaveSubmenu();
    void leaveFromTheKeyboard_data();
    void leaveFromTheKeyboard();
    void hoursAskedInADialog_data();
    void hoursAskedInADialog();
    void cancelledDialogChangesNothing();
    void cancelLeave();
    void timeOffLowersTheDoubleHours_data();
    void timeOffLowersTheDoubleHours();
    void leaveOnACellOfNoDay();
    void markFitsTheCell();
    void newMonthHasNoLeave();
    void baseKeptAcrossMonthsIsNoWork();
    void overtimeBaseWarningIsMarkedAndTakenBack();

private:
    std::unique_ptr<WorkingDirectory> m_cwd;
    std::unique_ptr<WindowMain> m_window;
    void openMenuOfDay(int day, int key = Qt::Key_Menu, int modifiers = Qt::NoModifier);
    void rightClickDay(int day);
};

namespace {

const QString leave = QStringLiteral("请假");
const QString cancel = QStringLiteral("取消请假");
const QString personal = QStringLiteral("事假");
const QString sick = QStringLiteral("病假");
const QString timeOff = QStringLiteral("调休");
const QString annual = QStringLiteral("年假");
const QString fullDay = QStringLiteral("全天");
const QString halfDay = QStringLiteral("半天");
const QString someHours = QStringLiteral("时数…");

QString markOf(const WindowMain &window, int day)
{
    return dayItem(window, day)->data(Qt::UserRole + 2).toString();
}

} // namespace

// March 2026: the 1st is a Sunday, the 2nd a Monday, the 7th a Saturday; the
// base salary is 1000, so an hour's wage is 1000 / 174.
void TestDayLeave::init()
{
    m_cwd = std::make_unique<WorkingDirectory>();
    m_window = std::make_unique<WindowMain>();
    m_window->yearSpinBox->setValue(2026);
    m_window->monthSpinBox->setValue(3);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestDayLeave::cleanup()
{
    m_window.reset();
    m_cwd.reset();
}

void TestDayLeave::openMenuOfDay(int day, int key, int modifiers)
{
    QDoubleSpinBox *cell = hoursCell(*m_window, day);
    // A menu that has just closed may leave the window inactive a while on a
    // busy machine, and a cell of an inactive window has no focus.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    cell->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return cell->hasFocus(); }));
    QTest::keyClick(cell, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
}

void TestDayLeave::rightClickDay(int day)
{
    QTableWidget *table = m_window->tableWidget;
    QWidget *viewport = table->viewport();
    const QPoint pos = table->visualItemRect(dayItem(*m_window, day)).center();
    QTest::mouseClick(viewport, Qt::RightButton, {}, pos);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &event);
}

// Each kind with its three lengths, and 取消请假 only for a day that has leave.
void TestDayLeave::leaveSubmenu()
{
    QStringList kinds;
    QList<QStringList> lengths;
    bool cancelEnabled = true;
    whenPopupOpens([&](QWidget *popup) {
        const auto *menu = static_cast<QMenu *>(popup);
        for (const QAction *action : menu->actions()) {
            if (action->text() == cancel)
                cancelEnabled = action->isEnabled();
            if (action->text() != leave || !action->menu())
                continue;
            for (const QAction *kind : action->menu()->actions()) {
                kinds << kind->text();
                QStringList texts;
                for (const QAction *length : kind->menu()->actions())
                    texts << length->text();
                lengths << texts;
            }
        }
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    openMenuOfDay(2);
    QCOMPARE(kinds, QStringList({personal, sick, timeOff, annual}));
    for (const QStringList &texts : lengths)
        QCOMPARE(texts, QStringList({fullDay, halfDay, someHours}));
    QVERIFY(!cancelEnabled);

    chooseFromMenu({leave, personal, fullDay});
    openMenuOfDay(2);
    QTRY_COMPARE(markOf(*m_window, 2), "事8");
    whenPopupOpens([&](QWidget *popup) {
        for (const QAction *action : popup->actions()) {
            if (action->text() == cancel)
                cancelEnabled = action->isEnabled();
        }
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    openMenuOfDay(2);
    QVERIFY(cancelEnabled);
}

void TestDayLeave::leaveFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("deduction");
    QTest::addColumn<QString>("total");
    const int shiftF10 = Qt::Key_F10;
    const int shift = Qt::ShiftModifier;
    const int menuKey = Qt::Key_Menu;
    const int none = Qt::NoModifier;
    // 1000 / 174 × 8 = 45.977…
    QTest::newRow("事假 全天 by Shift+F10")
        << shiftF10 << shift << QStringList{leave, personal, fullDay} << "事8"
        << "事假 8 小时"
        << "-45.98"
        << "971.02";
    QTest::newRow("事假 半天 by the Menu key")
        << menuKey << none << QStringList{leave, personal, halfDay} << "事4"
        << "事假 4 小时"
        << "-22.99"
        << "994.01";
    QTest::newRow("病假 at full pay deducts nothing")
        << menuKey << none << QStringList{leave, sick, fullDay} << "病8"
        << "病假 8 小时"
        << "0.00"
        << "1,017.00";
    QTest::newRow("调休 without rest-day work changes no pay")
        << shiftF10 << shift << QStringList{leave, timeOff, halfDay} << "休4"
        << "调休 4 小时"
        << "0.00"
        << "1,017.00";
    QTest::newRow("年假 is paid") << menuKey << none << QStringList{leave, annual, fullDay} << "年8"
                                  << "年假 8 小时"
                                  << "0.00"
                                  << "1,017.00";
}

// The whole way without the mouse: the key on the day's hours cell, the
// arrows into 请假 and its kind, Enter on the length; the focus comes back to
// the hours cell.
void TestDayLeave::leaveFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, path);
    QFETCH(QString, mark);
    QFETCH(QString, said);
    QFETCH(QString, deduction);
    QFETCH(QString, total);
    const int monday = 2;
    hoursCell(*m_window, monday)->setValue(2); // leave and an evening's work on one day
    chooseFromMenu(path);
    openMenuOfDay(monday, key, modifiers);

    QCOMPARE(markOf(*m_window, monday), mark);
    QVERIFY(dayItem(*m_window, monday)->toolTip().endsWith("\n" + said));
    QCOMPARE(dayItem(*m_window, monday)->data(Qt::AccessibleTextRole).toString(),
             "2026年3月2日 工作日 " + said);
    QCOMPARE(m_window->leaveDeductionLineEdit->text(), deduction);
    QCOMPARE(m_window->singleHoursLineEdit->text(), "2.0");
    // 1000 / 174 × 1.5 = 8.62 an hour, 17 for the two hours, less the deduction.
    QCOMPARE(m_window->resultLabel->text(), total);
    // The window's focus is back on the cell. Whether the window is the
    // active one again once the menu has gone is the platform's to say, and
    // a busy machine may say it late, so the window's own focus is checked.
    QCOMPARE(m_window->focusWidget(), hoursCell(*m_window, monday));
    QCOMPARE(hoursCell(*m_window, monday)->value(), 2.0);
    // The other days have none.
    QCOMPARE(markOf(*m_window, monday + 1), QString());
}

void TestDayLeave::hoursAskedInADialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("deduction");
    QTest::newRow("two and a half hours") << "2.5"
                                          << "事2.5"
                                          << "-14.37";
    QTest::newRow("a typed tenth goes to the half hour") << "1.3"
                                                         << "事1.5"
                                                         << "-8.62";
    QTest::newRow("more than a day's 8 hours") << "12"
                                               << "事12"
                                               << "-68.97";
    QTest::newRow("a whole day and night") << "24"
                                           << "事24"
                                           << "-137.93";
}

// 时数… asks the hours in a dialog of its own, answered here as a user would.
void TestDayLeave::hoursAskedInADialog()
{
    QFETCH(QString, typed);
    QFETCH(QString, mark);
    QFETCH(QString, deduction);
    QString title;
    whenModalOpens([&](QWidget *dialog) {
        title = dialog->windowTitle();
        auto *hours = dialog->findChild<QDoubleSpinBox *>();
        QVERIFY(hours);
        QCOMPARE(hours->minimum(), 0.5);
        QCOMPARE(hours->maximum(), 24.0);
        QCOMPARE(hours->singleStep(), 0.5);
        hours->setFocus();
        hours->selectAll();
        QTest::keyClicks(hours, typed);
        QTest::keyClick(hours, Qt::Key_Return);
    });
    chooseFromMenu({leave, personal, someHours});
    openMenuOfDay(3);

    QTRY_COMPARE(markOf(*m_window, 3), mark);
    QCOMPARE(title, "事假时数");
    QCOMPARE(m_window->leaveDeductionLineEdit->text(), deduction);
}

void TestDayLeave::cancelledDialogChangesNothing()
{
    const QString title = m_window->windowTitle();
    whenModalOpens([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    chooseFromMenu({leave, sick, someHours});
    openMenuOfDay(3);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(markOf(*m_window, 3), QString());
    QVERIFY(!m_window->tableWidget->leave().any());
    QVERIFY(!m_window->isWindowModified());
}

void TestDayLeave::cancelLeave()
{
    chooseFromMenu({leave, personal, fullDay});
    rightClickDay(4);
    QCOMPARE(m_window->leaveDeductionLineEdit->text(), "-45.98");
    QTRY_VERIFY(m_window->isWindowModified());

    chooseFromMenu({cancel});
    rightClickDay(4);
    QCOMPARE(markOf(*m_window, 4), QString());
    QCOMPARE(dayItem(*m_window, 4)->data(Qt::AccessibleTextRole).toString(), "2026年3月4日 工作日");
    QCOMPARE(m_window->leaveDeductionLineEdit->text(), "0.00");
    QCOMPARE(m_window->resultLabel->text(), "1,000.00");
    QVERIFY(!m_window->tableWidget->leave().any());
    // Back to the month as it was: nothing left to save.
    QTRY_VERIFY(!m_window->isWindowModified());
}

void TestDayLeave::timeOffLowersTheDoubleHours_data()
{
    QTest::addColumn<double>("worked");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("16 h worked, a day off") << 16.0 << QStringList{leave, timeOff, fullDay} << "8.0"
                                            << "双倍加班 16.0 小时，调休 8.0 小时";
    QTest::newRow("as much off as worked") << 8.0 << QStringList{leave, timeOff, fullDay} << "0.0"
                                           << "双倍加班 8.0 小时，调休 8.0 小时";
    QTest::newRow("more off than worked")
        << 4.0 << QStringList{leave, timeOff, fullDay} << "0.0"
        << "双倍加班 4.0 小时，调休 8.0 小时\n调休超出双倍加班 4.0 小时，不影响工资";
    QTest::newRow("another kind of leave") << 8.0 << QStringList{leave, annual, fullDay} << "8.0"
                                           << "双倍加班 8.0 小时，调休 0 小时";
}

// Time off in lieu takes the rest-day hours paid at 200 %; the display shows
// the hours paid and its tooltip what they come from.
void TestDayLeave::timeOffLowersTheDoubleHours()
{
    QFETCH(double, worked);
    QFETCH(QStringList, path);
    QFETCH(QString, paid);
    QFETCH(QString, toolTip);
    const int saturday = 7;
    hoursCell(*m_window, saturday)->setValue(std::min(worked, 8.0));
    hoursCell(*m_window, saturday + 1)->setValue(std::max(worked - 8, 0.0));
    chooseFromMenu(path);
    openMenuOfDay(9);
    QCOMPARE(m_window->doubleHoursLineEdit->text(), paid);
    QCOMPARE(m_window->doubleHoursLineEdit->toolTip(), toolTip);
}

// A blank cell of the grid belongs to no day: leave chosen there goes nowhere.
void TestDayLeave::leaveOnACellOfNoDay()
{
    QTableWidget *table = m_window->tableWidget;
    const QPoint pos = table->visualRect(table->model()->index(0, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::RightButton, {}, pos);
    chooseFromMenu({leave, personal, fullDay});
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, table->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(table->viewport(), &event);
    QVERIFY(!m_window->tableWidget->leave().any());
    QCOMPARE(m_window->leaveDeductionLineEdit->text(), "0.00");
}

// The mark is drawn in black under the number, readable without any colour:
// the lower part of a marked cell holds many more dark pixels than that of
// an unmarked one, where only the foot of the number reaches.
void TestDayLeave::markFitsTheCell()
{
    QTableWidget *table = m_window->tableWidget;
    const auto darkInLowerPart = [&](int day) {
        const QRect cell = table->visualItemRect(dayItem(*m_window, day));
        const QImage picture = table->viewport()
                                   ->grab(cell.adjusted(0, cell.height() * 2 / 3, 0, 0))
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
        int dark = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                dark += qGray(picture.pixel(x, y)) < 80;
        }
        return dark;
    };
    const int unmarked = darkInLowerPart(3);
    whenModalOpens([](QWidget *dialog) {
        auto *hours = dialog->findChild<QDoubleSpinBox *>();
        hours->setValue(23.5);
        static_cast<QInputDialog *>(dialog)->accept();
    });
    chooseFromMenu({leave, personal, someHours});
    openMenuOfDay(3);
    QTRY_COMPARE(markOf(*m_window, 3), "事23.5");
    QVERIFY2(darkInLowerPart(3) > unmarked + 20, qPrintable(QString::number(unmarked)));
}

// A change of month throws the leave away like the hours; the overtime base
// stays like the other amounts.
void TestDayLeave::newMonthHasNoLeave()
{
    m_window->overtimeBaseSpinBox->setValue(3000);
    chooseFromMenu({leave, personal, fullDay});
    openMenuOfDay(2);
    QVERIFY(m_window->tableWidget->leave().any());
    answerBox(nullptr, clicking(QMessageBox::Discard)); // 不保存: March goes
    m_window->monthSpinBox->setFocus();
    QTest::keyClick(m_window->monthSpinBox, Qt::Key_Up);
    QTRY_COMPARE(m_window->tableWidget->month(), 4);
    QVERIFY(!m_window->tableWidget->leave().any());
    QCOMPARE(markOf(*m_window, 2), QString());
    QCOMPARE(m_window->leaveDeductionLineEdit->text(), "0.00");
    QCOMPARE(m_window->overtimeBaseSpinBox->value(), 3000);
    QCOMPARE(m_window->tableWidget->leave().hours.size(), 30);
}

// The base of the month last read stays in the field on a month change, like
// the amounts: the new month holds no work of it, and no mark lights.
void TestDayLeave::baseKeptAcrossMonthsIsNoWork()
{
    MonthRecord march;
    march.insert(fieldsKey, {qint64(2026), qint64(3), qint64(1000), qint64(0), qint64(0), qint64(0),
                             qint64(0), 0.0, 0.0, 0.0});
    march.insert(hoursKey, NumberList(31, 0.0));
    march.insert(kindsKey, defaultDayKinds(2026, 3));
    insertMonthExtras(&march, 3000, noLeave(31));
    const QString path = QDir(m_window->dataDirectory).filePath("march.gbd");
    QVERIFY(writeRecordFile(path, march));
    QVERIFY(m_window->loadData(path));
    QCOMPARE(m_window->overtimeBaseSpinBox->value(), 3000);
    QTRY_VERIFY(!m_window->isWindowModified());

    m_window->monthSpinBox->setFocus();
    QTest::keyClick(m_window->monthSpinBox, Qt::Key_Up);
    QTRY_COMPARE(m_window->tableWidget->month(), 4);
    QCOMPARE(m_window->overtimeBaseSpinBox->value(), 3000);
    QTest::qWait(20);
    QVERIFY(!m_window->isWindowModified());
    QVERIFY(!m_window->holdsUnsavedWork());
}

// A warning on the overtime base is seen without hovering, before the
// caption, and said in the tooltips; without one the field is as the form has
// it.
void TestDayLeave::overtimeBaseWarningIsMarkedAndTakenBack()
{
    const QString caption = m_window->overtimeBaseLabel->text();
    const QString toolTip = m_window->overtimeBaseSpinBox->toolTip();
    const QString warning = QStringLiteral("加班基数低于最低工资 2690");
    m_window->showOvertimeBaseWarning(warning);
    QCOMPARE(m_window->overtimeBaseLabel->text(), "⚠" + caption);
    QCOMPARE(m_window->overtimeBaseLabel->toolTip(), warning);
    QVERIFY(m_window->overtimeBaseSpinBox->toolTip().endsWith("\n" + warning));
    m_window->showOvertimeBaseWarning(warning); // said twice, marked once
    QCOMPARE(m_window->overtimeBaseLabel->text(), "⚠" + caption);

    m_window->showOvertimeBaseWarning(QString());
    QCOMPARE(m_window->overtimeBaseLabel->text(), caption);
    QCOMPARE(m_window->overtimeBaseSpinBox->toolTip(), toolTip);
    QVERIFY(m_window->overtimeBaseLabel->toolTip().isEmpty());
}

QTEST_MAIN(TestDayLeave)
#include "tst_dayleave.moc"
