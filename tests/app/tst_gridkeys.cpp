#include "windowtest.h"

#include <QLineEdit>

// A month typed from the keyboard: Tab, Shift+Tab and Enter from day to day
// through the hours cells, each reached cell's text replaced by what is
// typed, and a refused key shown rather than lost.
class TestGridKeys : public QObject
{
    Q_OBJECT

private slots:
    // New months keep the grid's own kinds here; marking them by the
    // calendar, the window's default, is tst_holidaymenu's and tst_monthchange's.
    void initTestCase()
    {
        QSettings("salary-calc", "salary-calc").setValue("calendar/autoMark", false);
    }
    void init();
    void cleanup();
    void tabVisitsHoursCellsInDayOrder_data();
    void tabVisitsHoursCellsInDayOrder();
    void shiftTabVisitsThemBackwards();
    void typedValuesReplaceTheShownOnes_data();
    void typedValuesReplaceTheShownOnes();
    void enterCommitsAndMovesOn();
    void refusedKeyKeepsTheText_data();
    void refusedKeyKeepsTheText();
    void keyOnTheGridGoesToAnHoursCell_data();
    void keyOnTheGridGoesToAnHoursCell();
    void aWholeMonthByKeyboard();

private:
    std::unique_ptr<WorkingDirectory> m_cwd;
    std::unique_ptr<WindowMain> m_window;
    void showMonth(int year, int month);
    void enterGrid();
};

namespace {

QWidget *focused()
{
    return QApplication::focusWidget();
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), key, modifiers);
}

void type(const QString &text)
{
    QTest::keyClicks(focused(), text);
}

// The day whose hours cell holds the focus, 0 when no hours cell does.
int focusedDay(const WindowMain &window)
{
    for (int day = 1; day <= window.holidayInfo().size(); ++day) {
        if (hoursCell(window, day) == focused())
            return day;
    }
    return 0;
}

bool wholeTextSelected(const QDoubleSpinBox *cell)
{
    const auto *edit = cell->findChild<QLineEdit *>();
    return edit && edit->selectedText() == edit->text();
}

} // namespace

void TestGridKeys::init()
{
    m_cwd = std::make_unique<WorkingDirectory>();
    m_window = std::make_unique<WindowMain>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestGridKeys::cleanup()
{
    m_window.reset();
    m_cwd.reset();
}

void TestGridKeys::showMonth(int year, int month)
{
    m_window->yearSpinBox->setValue(year);
    m_window->monthSpinBox->setValue(month);
}

// From 计算, the last stop before the grid in the tab chain (the displays are no stops).
void TestGridKeys::enterGrid()
{
    m_window->getResultButton->setFocus(Qt::TabFocusReason);
    QCOMPARE(focused(), m_window->getResultButton);
    press(Qt::Key_Tab);
}

void TestGridKeys::tabVisitsHoursCellsInDayOrder_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::newRow("March 2026: the 1st alone on a Sunday") << 2026 << 3;
    QTest::newRow("February 2100: four full weeks") << 2100 << 2;
    QTest::newRow("October 2022: the 31st alone on a Monday") << 2022 << 10;
}

// Tab once stopped on day numbers and empty cells, where a typed key replaced
// the number; now it goes from day to day and then on to the year field.
void TestGridKeys::tabVisitsHoursCellsInDayOrder()
{
    QFETCH(int, year);
    QFETCH(int, month);
    showMonth(year, month);
    enterGrid();
    const int days = monthLength(year, month);
    for (int day = 1; day <= days; ++day) {
        QCOMPARE(focusedDay(*m_window), day);
        QVERIFY(wholeTextSelected(hoursCell(*m_window, day)));
        press(Qt::Key_Tab);
    }
    QCOMPARE(focused(), m_window->yearSpinBox);
    QVERIFY(!m_window->tableWidget->currentItem()); // no day number became current
}

void TestGridKeys::shiftTabVisitsThemBackwards()
{
    showMonth(2026, 3);
    m_window->yearSpinBox->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    for (int day = 31; day >= 1; --day) {
        QCOMPARE(focusedDay(*m_window), day);
        QVERIFY(wholeTextSelected(hoursCell(*m_window, day)));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
    }
    QCOMPARE(focused(), m_window->getResultButton);
}

void TestGridKeys::typedValuesReplaceTheShownOnes_data()
{
    QTest::addColumn<QList<double>>("before");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QList<double>>("after");

    QTest::newRow("digits over zeros: 8 then 2 gives 2, not 20")
        << QList<double>{0, 0, 0, 0} << QStringList{"8", "2", "3", "9"}
        << QList<double>{8, 2, 3, 9};
    QTest::newRow("decimals over earlier hours")
        << QList<double>{7.5, 3, 12, 0.5} << QStringList{"2.5", "10", "0", "24"}
        << QList<double>{2.5, 10, 0, 24};
    QTest::newRow("a leading point")
        << QList<double>{1, 1, 1, 1} << QStringList{".5", "0.5", "4.", "1"}
        << QList<double>{0.5, 0.5, 4, 1};
}

void TestGridKeys::typedValuesReplaceTheShownOnes()
{
    QFETCH(QList<double>, before);
    QFETCH(QStringList, typed);
    QFETCH(QList<double>, after);
    showMonth(2024, 1);
    for (int day = 1; day <= before.size(); ++day)
        hoursCell(*m_window, day)->setValue(before.at(day - 1));

    enterGrid();
    for (const QString &text : typed) {
        type(text);
        press(Qt::Key_Tab);
    }
    for (int day = 1; day <= after.size(); ++day)
        QCOMPARE(hoursCell(*m_window, day)->value(), after.at(day - 1));
    QCOMPARE(focusedDay(*m_window), after.size() + 1);
}

void TestGridKeys::enterCommitsAndMovesOn()
{
    showMonth(2024, 2);
    enterGrid();
    type("4.");
    press(Qt::Key_Return);
    QCOMPARE(hoursCell(*m_window, 1)->text(), "4.0");
    QCOMPARE(focusedDay(*m_window), 2);
    type("6");
    press(Qt::Key_Enter);
    QCOMPARE(focusedDay(*m_window), 3);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusedDay(*m_window), 2);
    QVERIFY(wholeTextSelected(hoursCell(*m_window, 2)));
    type("1.5");
    press(Qt::Key_Return);
    QCOMPARE(hoursCell(*m_window, 2)->value(), 1.5);
    QCOMPARE(m_window->singleHoursLineEdit->text(), "5.5");

    // Enter on the last day stays there, ready for a correction.
    hoursCell(*m_window, 29)->setFocus(Qt::TabFocusReason);
    type("3");
    press(Qt::Key_Return);
    QCOMPARE(focusedDay(*m_window), 29);
    QVERIFY(wholeTextSelected(hoursCell(*m_window, 29)));
}

void TestGridKeys::refusedKeyKeepsTheText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("25 is more than a day: the 5 is refused") << "25"
                                                             << "2";
    QTest::newRow("a second decimal") << "7.35"
                                      << "7.3";
    QTest::newRow("a letter") << "x"
                              << "0.0";
    QTest::newRow("a second point") << "1.2."
                                    << "1.2";
}

// The 5 of "25" once vanished without a sign, leaving 2 hours where 25 were
// meant; the refusal must be seen.
void TestGridKeys::refusedKeyKeepsTheText()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    showMonth(2024, 1);
    enterGrid();
    QDoubleSpinBox *cell = hoursCell(*m_window, 1);
    const QColor normal = cell->palette().color(QPalette::Base);
    type(typed);
    QCOMPARE(cell->text(), shown);
    QVERIFY(cell->palette().color(QPalette::Base) != normal);
    QTRY_COMPARE(cell->palette().color(QPalette::Base), normal);

    // An accepted key shows no refusal.
    press(Qt::Key_Tab);
    type("1");
    QCOMPARE(hoursCell(*m_window, 2)->palette().color(QPalette::Base), normal);
}

void TestGridKeys::keyOnTheGridGoesToAnHoursCell_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Down") << int(Qt::Key_Down);
    QTest::newRow("Right") << int(Qt::Key_Right);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("End") << int(Qt::Key_End);
}

// A click on a day number gives the grid the focus; a key from there never
// makes another day number or an empty cell current.
void TestGridKeys::keyOnTheGridGoesToAnHoursCell()
{
    QFETCH(int, key);
    showMonth(2026, 3);
    QTableWidget *table = m_window->tableWidget;
    const GridCell day9 = dayCell(2026, 3, 9);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(day9.row, day9.column)).center());
    QCOMPARE(focused(), table);

    press(Qt::Key(key));
    QCOMPARE(focusedDay(*m_window), 9);
    QVERIFY(wholeTextSelected(hoursCell(*m_window, 9)));
    type("3");
    QCOMPARE(hoursCell(*m_window, 9)->value(), 3.0);
    QCOMPARE(dayItem(*m_window, 9)->text(), "9");
}

// What the end-to-end run types through a real X server, here from inside:
// every day of a month, Tab after Tab, gives that month's hours and total.
void TestGridKeys::aWholeMonthByKeyboard()
{
    showMonth(2024, 10);
    m_window->baseSpinBox->setValue(4500);
    QList<double> hours;
    enterGrid();
    for (int day = 1; day <= 31; ++day) {
        const double value = (day % 5) * 1.5; // 0 to 6 hours
        hours << value;
        type(QString::number(value));
        press(Qt::Key_Tab);
    }
    QCOMPARE(focused(), m_window->yearSpinBox);
    const MonthRecord record = m_window->saveData();
    const NumberList *saved = record.find(QStringLiteral("workingHoursList"));
    QVERIFY(saved);
    QCOMPARE(saved->size(), hours.size());
    for (int day = 0; day < hours.size(); ++day)
        QCOMPARE(numberValue(saved->at(day)), hours.at(day));
    // October 2024 starts on a Tuesday: its Saturdays and Sundays hold 19.5 hours.
    QCOMPARE(m_window->singleHoursLineEdit->text(), "72.0");
    QCOMPARE(m_window->doubleHoursLineEdit->text(), "19.5");
    QCOMPARE(m_window->singleSalaryLineEdit->text(), "2,793.00"); // 38.79 x 72 = 2792.88
    QCOMPARE(m_window->doubleSalaryLineEdit->text(), "1,009.00"); // 51.72 x 19.5 = 1008.54
}

QTEST_MAIN(TestGridKeys)
#include "tst_gridkeys.moc"
