/*
 * Checks the main window's month grid, status bar clock and About box from outside, by driving its
 * widgets and reading back what they show. The test methods share no state: each sets up its own
 * working directory, then a window, so they can run in any sequence. Within a method the directory
 * has to come first, because the window settles its data folder while it is being constructed. One
 * automatic-marking setting, written before the first test, applies to all the windows, and the
 * expected day kinds depend on it.
 */
#include "windowtest.h"

#include <QHeaderView>
#include <QMessageBox>

// The month grid and the window around it: construction, the grid's days and
// kinds, the rebuild on a change of month, the clock and the About box.
class TestGrid : public QObject
{
    Q_OBJECT

private slots:
    // New months keep the grid's own kinds here; marking them by the
    // calendar, the window's default, is tst_holidaymenu's and tst_monthchange's.
    void initTestCase()
    {
        QSettings("salary-calc", "salary-calc").setValue("calendar/autoMark", false);
    }
    void opensOnToday();
    void shapeAndHeaders();
    void monthLayout_data();
    void monthLayout();
    void monthChangeResetsTheGrid();
    void startUpCreatesDataDirectory();
    void startUpLeavesExistingDataAlone();
    void clockShowsDateAndTime();
    void aboutBoxFromF1();
};

void TestGrid::opensOnToday()
{
    WorkingDirectory cwd;
    WindowMain window;
    const QDate today = QDate::currentDate();
    // The expected year is held to 2000..3000, so a system clock set outside that range still
    // gives a defined result. The day count below therefore reads the year from the spin box and
    // not from today.
    QCOMPARE(window.yearSpinBox->value(), std::clamp(today.year(), 2000, 3000));
    QCOMPARE(window.monthSpinBox->value(), today.month());
    QCOMPARE(window.holidayInfo().size(), monthLength(window.yearSpinBox->value(), today.month()));
    QCOMPARE(window.dataDirectory, QDir(cwd.path()).filePath("data"));
    QVERIFY(window.dataFileName().isEmpty());
    QVERIFY(window.statusbar->currentMessage().isEmpty());
    // The month is shown worked out from the start, as the calculate button would.
    QCOMPARE(window.resultLabel->text(), "1,000.00");
    QCOMPARE(window.singleSalaryLineEdit->text(), "0.00");
    QCOMPARE(window.singleHoursLineEdit->text(), "0.0");
    // The rate agrees with 1000 / 174 × 1.5 = 8.62, the base salary per hour at the weekday factor
    // of 1.5.
    QCOMPARE(window.singleLineEdit->text(), "8.62");
    QCOMPARE(window.baseSalaryLineEdit->text(), "1,000.00");
    // The texts are taken before the click, so the comparison fails if the calculate button
    // changes any display that start-up had already filled.
    const QStringList shown = displayTexts(window);
    window.getResultButton->click();
    QCOMPARE(displayTexts(window), shown);
}

void TestGrid::shapeAndHeaders()
{
    WorkingDirectory cwd;
    WindowMain window;
    QTableWidget *table = window.tableWidget;
    QCOMPARE(table->columnCount(), 7);
    QCOMPARE(table->rowCount(), 12);
    const QStringList columns = {"星期一", "星期二", "星期三", "星期四",
                                 "星期五", "星期六", "星期天"};
    for (int column = 0; column < 7; ++column)
        QCOMPARE(table->horizontalHeaderItem(column)->text(), columns.at(column));
    // Rows go in pairs, one pair to a week: even rows hold the days and have a blank header, odd
    // rows hold the hours of the days above them.
    for (int row = 0; row < 12; ++row)
        QCOMPARE(table->verticalHeaderItem(row)->text(), row % 2 ? "加" : "");
    QCOMPARE(table->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
    QCOMPARE(table->verticalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
}

void TestGrid::monthLayout_data()
{
    // The names and types must match the QFETCH lines of monthLayout, and each row below must
    // stream its values in this order. monthLayout runs once for each row.
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("firstColumn");
    // Two rows for each week the month touches, so 2 × (firstColumn + length) / 7 with the
    // division rounded up. March 2026 gives 6 + 31 = 37 cells, 6 weeks, 12 rows; April 2000 gives
    // 5 + 30 = 35, which fills 5 weeks exactly, 10 rows.
    QTest::addColumn<int>("rowsUsed");

    QTest::newRow("February 2100 starts on a Monday, no leap year") << 2100 << 2 << 28 << 0 << 8;
    QTest::newRow("March 2026 starts on a Sunday") << 2026 << 3 << 31 << 6 << 12;
    QTest::newRow("October 2022 starts on a Saturday") << 2022 << 10 << 31 << 5 << 12;
    QTest::newRow("February 2024 starts on a Thursday, leap year") << 2024 << 2 << 29 << 3 << 10;
    QTest::newRow("February 2000 is a leap year") << 2000 << 2 << 29 << 1 << 10;
    QTest::newRow("April 2000 has 30 days") << 2000 << 4 << 30 << 5 << 10;
    QTest::newRow("June 3000, the last year") << 3000 << 6 << 30 << 6 << 12;
}

// Every cell of the grid: a day cell in reading order from the weekday of the
// 1st, an hours cell under it, and nothing anywhere else.
void TestGrid::monthLayout()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, length);
    QFETCH(int, firstColumn);
    QFETCH(int, rowsUsed);

    WorkingDirectory cwd;
    WindowMain window;
    window.yearSpinBox->setValue(year);
    window.monthSpinBox->setValue(month);

    QCOMPARE(window.holidayInfo().size(), length);
    QTableWidget *table = window.tableWidget;
    int day = 0;
    for (int row = 0; row < 12; row += 2) {
        for (int column = 0; column < 7; ++column) {
            QTableWidgetItem *item = table->item(row, column);
            auto *hours = qobject_cast<QDoubleSpinBox *>(table->cellWidget(row + 1, column));
            // Here day is still the number of days already passed, so day < length lets the last
            // one through. Only the first week is held back by firstColumn: for March 2026 row 0
            // has just the 1st in column 6, row 2 has the 2nd to the 8th, and row 10 ends with the
            // 30th and 31st.
            const bool isDay = (row > 0 || column >= firstColumn) && day < length;
            // A failed QCOMPARE leaves the test method, so past these two checks both pointers are
            // known to be set on a day and can be used below.
            QCOMPARE(item != nullptr, isDay);
            QCOMPARE(hours != nullptr, isDay);
            // Days are table items and hours are cell widgets; neither kind may turn up in the
            // other's row, even where the month has no day.
            QVERIFY(!table->cellWidget(row, column));
            QVERIFY(!table->item(row + 1, column));
            if (!isDay)
                continue;
            ++day;
            QVERIFY(row < rowsUsed);
            const bool rest = column >= 5;
            QCOMPARE(item->text(), QString::number(day));
            QCOMPARE(item->background().color(),
                     rest ? window.tableWidget->colorOf(DayKind::Double)
                          : window.tableWidget->colorOf(DayKind::Single));
            QCOMPARE(item->background().style(), Qt::SolidPattern);
            QCOMPARE(item->textAlignment(), int(Qt::AlignCenter));
            QCOMPARE(item->font().family(), "微软雅黑");
            QCOMPARE(item->font().pointSize(), 15);
            QCOMPARE(item->font().weight(), int(QFont::Black));
            // The day counts from 1 and the list from 0. A weekday is stored as 1, a Saturday or
            // Sunday as 2.
            QCOMPARE(window.holidayInfo().at(day - 1), RecordNumber(qint64(rest ? 2 : 1)));
            QCOMPARE(hours->value(), 0.0);
            QCOMPARE(hours->text(), "0.0");
            QCOMPARE(hours->minimum(), 0.0);
            QCOMPARE(hours->maximum(), 24.0);
            QCOMPARE(hours->singleStep(), 0.5);
            QCOMPARE(hours->decimals(), 1);
            QCOMPARE(hours->font().pointSize(), 10);
            QCOMPARE(hours->font().weight(), int(QFont::Black));
        }
    }
    // The count follows the expected values and not the table, so this catches a data row whose
    // month would not fit the six weeks walked above.
    QCOMPARE(day, length);
}

// Puts hours and a changed kind into a month, leaves it and comes back, and expects nothing of
// either to remain.
void TestGrid::monthChangeResetsTheGrid()
{
    WorkingDirectory cwd;
    WindowMain window;
    window.yearSpinBox->setValue(2026);
    window.monthSpinBox->setValue(3);
    hoursCell(window, 2)->setValue(4); // recomputes
    // March 1, 2026 is a Sunday and starts as Double, so Triple is a real change that the return
    // to March has to undo.
    window.menuActionChange(dayItem(window, 1), window.tableWidget->colorOf(DayKind::Triple),
                            DayKind::Triple);
    const QString totalBefore = window.resultLabel->text();
    QCOMPARE(window.singleSalaryLineEdit->text(), "34.00");
    QCOMPARE(window.singleHoursLineEdit->text(), "4.0");

    // The detour through April is needed: setting a spin box to the value it already has emits no
    // change, so the grid would not be rebuilt.
    window.monthSpinBox->setValue(4);
    window.monthSpinBox->setValue(3);

    for (int day = 1; day <= 31; ++day)
        QCOMPARE(hoursCell(window, day)->text(), "0.0");
    QCOMPARE(window.holidayInfo().at(0), RecordNumber(qint64(2)));
    QCOMPARE(dayItem(window, 1)->background().color(),
             window.tableWidget->colorOf(DayKind::Double));
    // The displays belong to the new grid at once: no hours, no overtime pay.
    QCOMPARE(window.singleHoursLineEdit->text(), "0.0");
    QCOMPARE(window.doubleHoursLineEdit->text(), "0.0");
    QCOMPARE(window.threeHoursLineEdit->text(), "0");
    QCOMPARE(window.singleSalaryLineEdit->text(), "0.00");
    QCOMPARE(window.resultLabel->text(), "1,000.00");
    // Shows that the total really differed before the rebuild; otherwise the check for 1,000.00
    // could pass without any reset.
    QVERIFY(totalBefore != window.resultLabel->text());
}

void TestGrid::startUpCreatesDataDirectory()
{
    WorkingDirectory cwd;
    WindowMain window;
    QVERIFY(QFileInfo(cwd.filePath("data")).isDir());
}

void TestGrid::startUpLeavesExistingDataAlone()
{
    WorkingDirectory cwd;
    QDir(cwd.path()).mkdir("data");
    QFile kept(cwd.filePath("data/2024-01-31.gbd"));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
    // Closing writes the buffered bytes out before the window starts, and lets the same QFile be
    // opened again for reading afterwards.
    kept.close();

    WindowMain window;
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
}

void TestGrid::clockShowsDateAndTime()
{
    WorkingDirectory cwd;
    WindowMain window;
    const auto timers = window.findChildren<QTimer *>();
    // Only the presence of a running 5-second timer is checked; the test calls the update itself
    // instead of waiting for a tick.
    QVERIFY(std::any_of(timers.begin(), timers.end(),
                        [](QTimer *t) { return t->isActive() && t->interval() == 5000; }));

    // The clock has its own place, so a message stays when it ticks.
    window.statusbar->showMessage("数据保存成功");
    window.statusbarTimeUpdate();
    QCOMPARE(window.statusbar->currentMessage(), "数据保存成功");
    const auto *clock = window.statusbar->findChild<QLabel *>("clockLabel");
    QVERIFY(clock);
    const QString shown = clock->text();
    // Matches text such as "2024/01/31 08:05:09 Wed" and captures the weekday, which is compared
    // in the system's language because its short name varies with the locale.
    const QRegularExpression pattern(R"(^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d (.+)$)");
    const auto match = pattern.match(shown);
    QVERIFY2(match.hasMatch(), qPrintable(shown));
    const QDate today = QDate::currentDate();
    QCOMPARE(match.captured(1), QLocale::system().dayName(today.dayOfWeek(), QLocale::ShortFormat));
}

void TestGrid::aboutBoxFromF1()
{
    WorkingDirectory cwd;
    WindowMain window;
    window.show();
    window.activateWindow();
    // The key press is meant for the active window, so the test waits until the window system has
    // made it so.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Set up before the key press, which may not return until the box is closed. The handler
    // copies what it needs into the outer variables and accepts the box; if no box opens, they
    // keep their empty values and the comparisons below fail.
    whenModalOpens([&](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->accept();
    });
    QTest::keyClick(&window, Qt::Key_F1);

    QCOMPARE(title, "关于");
    QCOMPARE(icon, QMessageBox::Information);
    // The version is the one the project declares in CMake, not one written into the program.
    QCOMPARE(text, QString("工资计算 版本 " PROJECT_VERSION_TEXT
                           "\n\n周一至周五 1.5倍（单倍）\n周六至周日 2倍  （双倍）\n法定假日    "
                           "3倍  （三倍）"));
}

QTEST_MAIN(TestGrid)
#include "tst_windowgrid.moc"
