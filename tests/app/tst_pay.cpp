/*
 * Drives a real window's spin boxes and hour cells, then compares the display texts with figures
 * worked out beforehand. The tests set year and month before any hours, because day numbers are
 * chosen for that month. From there they either press the result button or read what the window
 * has already worked out, and some do both to show that the button adds nothing. Table rows feed
 * the larger tests; enterHours turns a short string of tokens into cells of January 2024. Unless a
 * test sets it, the base salary is the window's starting 1000.
 */
#include "money.h"
#include "numbertext.h"
#include "recordfiles.h"
#include "windowtest.h"

#include <QAction>

// The pay the window shows: rates from the base salary, hours of each kind,
// pay and total, exactly as the displays read.
class TestPay : public QObject
{
    Q_OBJECT

private slots:
    // New months keep the grid's own kinds here; marking them by the
    // calendar, the window's default, is tst_holidaymenu's and tst_monthchange's.
    void initTestCase()
    {
        // The temporary QSettings is destroyed at the end of the statement and writes the value
        // out then, so it is stored before the first test builds its window.
        QSettings("salary-calc", "salary-calc").setValue("calendar/autoMark", false);
    }
    // Qt Test pairs slots by name: displays_data fills a table, and displays runs once for each
    // row of it. A renamed slot needs its _data partner renamed too.
    void displays_data();
    void displays();
    void calculateTwiceGivesTheSame();
    void baseSalaryChangeRenewsTheTotal();
    void rates_data();
    void rates();
    void calculateChangesNothingAfter_data();
    void calculateChangesNothingAfter();
    void deductionTypedAsPeopleWriteIt_data();
    void deductionTypedAsPeopleWriteIt();
};

namespace {

// Enters hours into January 2024 (the 1st is a Monday): "S2.5" puts 2.5 hours
// on the next working day, "D8" on the next weekend day, and "T4.5" on the
// next working day after making it a statutory holiday. Days are taken in
// ascending order, so the tokens give the order in which the hours add up.
void enterHours(WindowMain &window, const QString &entries)
{
    // S and T share this counter, so "S2.0 D8.0 T1.5" lands on days 1, 6 and 2. January 2024 has
    // 23 weekdays and 8 weekend days, and nothing here stops a longer string from running past the
    // 31st.
    int nextWorkingDay = 1;
    int nextRestDay = 6;
    // Skipping empty parts lets an empty string enter no hours at all, as the largest base salary
    // row does.
    for (const QString &entry : entries.split(' ', Qt::SkipEmptyParts)) {
        const QChar kind = entry.at(0);
        const double hours = entry.mid(1).toDouble();
        int day;
        if (kind == 'D') {
            day = nextRestDay;
            // In this month Saturdays leave 6 when divided by 7. From 6 the step is 1, to Sunday
            // the 7th; from 7 it is 6, to Saturday the 13th.
            nextRestDay += nextRestDay % 7 == 6 ? 1 : 6;
        } else {
            day = nextWorkingDay;
            // Fridays leave 5 when divided by 7, so 5 goes on to Monday the 8th; other weekdays go
            // on by one.
            nextWorkingDay += nextWorkingDay % 7 == 5 ? 3 : 1;
        }
        if (kind == 'T')
            window.menuActionChange(dayItem(window, day),
                                    window.tableWidget->colorOf(DayKind::Triple), DayKind::Triple);
        hoursCell(window, day)->setValue(hours);
    }
}

} // namespace

void TestPay::displays_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QList<double>>("fields");
    QTest::addColumn<QStringList>("shown"); // rates, hours, pay, total

    const QList<double> none = {0, 0, 0, 0, 0, 0, 0};
    // Hours 2.0 + 2.5 + 3.0 = 7.5 at 8.62 make 64.65, shown as 65; 8 at 11.49 make 91.92, shown as
    // 92. The total adds the rounded pays: 1000 + 65 + 92 + 600 - 470.75 = 1286.25.
    QTest::newRow("worked example 1")
        << 1000 << "S2.0 S2.5 S3.0 D8.0" << QList<double>{100, 200, 300, 0, -150.50, -320.25, 0}
        << QStringList{"8.62", "11.49", "17.24", "7.5",  "8.0",
                       "0",    "65.00", "92.00", "0.00", "1,286.25"};
    // All three kinds at once: 5.5 x 38.79 = 213.345, 18 x 51.72 = 930.96 and 4.5 x 77.59 =
    // 349.155 become 213, 931 and 349. With 350 added and 768.14 taken off, 4500 comes to 5574.86.
    QTest::newRow("worked example 2")
        << 4500 << "S3.5 S2.0 D10.0 D8.0 T4.5"
        << QList<double>{200, 0, 100, 50, -300.00, -455.80, -12.34}
        << QStringList{"38.79", "51.72",  "77.59",  "5.5",    "18.0",
                       "4.5",   "213.00", "931.00", "349.00", "5,574.86"};
    // On paper the product is exactly 215.5, which would go to the even 216. As a double it falls
    // just short, so 215 is expected; pricing in exact decimals would fail this row.
    QTest::newRow("near tie: 8.62 x 25 lies below 215.5")
        << 1000 << "S2.5 S2.5 S2.5 S2.5 S2.5 S2.5 S2.5 S2.5 S2.5 S2.5" << none
        << QStringList{"8.62", "11.49",  "17.24", "25.0", "0.0",
                       "0",    "215.00", "0.00",  "0.00", "1,215.00"};
    QTest::newRow("near tie: 17.24 x 12.5 lies below 215.5")
        << 1000 << "T6.0 T6.5" << none
        << QStringList{"8.62", "11.49", "17.24", "0.0",    "0.0",
                       "12.5", "0.00",  "0.00",  "215.00", "1,215.00"};
    // 1218 / 174 is exactly 7, so the rates 10.5, 14 and 21 have no binary error and the ties are
    // real ones. Rounding half up would give 11 here, yet still pass the 31.5 row; the two rows
    // together pin half to even.
    QTest::newRow("exact tie 10.5 goes to even 10")
        << 1218 << "S1.0" << none << QStringList{"10.50", "14.00", "21.00", "1.0",  "0.0",
                                                 "0",     "10.00", "0.00",  "0.00", "1,228.00"};
    QTest::newRow("exact tie 31.5 goes to even 32")
        << 1218 << "S3.0" << none << QStringList{"10.50", "14.00", "21.00", "3.0",  "0.0",
                                                 "0",     "32.00", "0.00",  "0.00", "1,250.00"};
    QTest::newRow("exact tie 10.5 at the triple rate")
        << 1218 << "T0.5" << none << QStringList{"10.50", "14.00", "21.00", "0.0",   "0.0",
                                                 "0.5",   "0.00",  "0.00",  "10.00", "1,228.00"};
    // The hours display shows the raw double sum, its last digits included. The pay hides them:
    // 0.3 x 8.62 = 2.586 rounds to 3.
    QTest::newRow("hours add up unrounded: 0.1 + 0.2")
        << 1000 << "S0.1 S0.2" << none
        << QStringList{"8.62", "11.49", "17.24",   "0.30000000000000004", "0.0", "0", "3.00",
                       "0.00", "0.00",  "1,003.00"};
    // The same three amounts give 0.6000000000000001 in this order and 0.6 in the next row's, so
    // the pair fails if the days are summed in another order.
    QTest::newRow("hours add up in day order: 0.1 + 0.2 + 0.3")
        << 1000 << "S0.1 S0.2 S0.3" << none
        << QStringList{"8.62", "11.49", "17.24",   "0.6000000000000001", "0.0", "0", "5.00",
                       "0.00", "0.00",  "1,005.00"};
    QTest::newRow("hours add up in day order: 0.3 + 0.2 + 0.1")
        << 1000 << "S0.3 S0.2 S0.1" << none
        << QStringList{"8.62", "11.49", "17.24", "0.6",  "0.0",
                       "0",    "5.00",  "0.00",  "0.00", "1,005.00"};
    QTest::newRow("largest base salary")
        << 1000000 << "" << none
        << QStringList{"8,620.69", "11,494.25", "17,241.38", "0.0",  "0.0",
                       "0",        "0.00",      "0.00",      "0.00", "1,000,000.00"};
}

void TestPay::displays()
{
    QFETCH(int, base);
    QFETCH(QString, hours);
    QFETCH(QList<double>, fields);
    QFETCH(QStringList, shown);

    // Declared before the window, so it is destroyed after it.
    WorkingDirectory cwd;
    WindowMain window;
    window.yearSpinBox->setValue(2024);
    window.monthSpinBox->setValue(1);
    window.baseSpinBox->setValue(base);
    enterHours(window, hours);
    // The row's seven amounts go to the boxes from index 3 on; year, month and base are set by
    // name above. QAbstractSpinBox has no setValue, hence the casts. A whole-number box gets the
    // amount cut to an int, so the rows must give it whole amounts.
    for (int field = 0; field < fields.size(); ++field) {
        QAbstractSpinBox *box = window.sDSpinBoxs.at(field + 3);
        if (auto *whole = qobject_cast<QSpinBox *>(box))
            whole->setValue(int(fields.at(field)));
        else
            qobject_cast<QDoubleSpinBox *>(box)->setValue(fields.at(field));
    }
    QTest::mouseClick(window.getResultButton, Qt::LeftButton);

    QCOMPARE(displayTexts(window), shown);
    // The base salary's own display is checked apart from the ten texts of the row. Whole units
    // become cents first: 1000 is 100000 cents, shown as 1,000.00.
    QCOMPARE(window.baseSalaryLineEdit->text(), groupedCentsText(Cents(base) * 100));
}

void TestPay::calculateTwiceGivesTheSame()
{
    WorkingDirectory cwd;
    WindowMain window;
    window.yearSpinBox->setValue(2024);
    window.monthSpinBox->setValue(1);
    enterHours(window, "S2.0 D8.0 T1.5");
    QTest::mouseClick(window.getResultButton, Qt::LeftButton);
    const QStringList first = displayTexts(window);
    // A second press must start afresh; a sum that carried on from the first would show here.
    QTest::mouseClick(window.getResultButton, Qt::LeftButton);
    QCOMPARE(displayTexts(window), first);
}

// A new base salary renews the rates and, priced with them, the total: the
// screen never adds one base salary while it shows another.
void TestPay::baseSalaryChangeRenewsTheTotal()
{
    WorkingDirectory cwd;
    WindowMain window;
    window.yearSpinBox->setValue(2024);
    window.monthSpinBox->setValue(1);
    enterHours(window, "S2.0");
    // Read before any press of the button: 2 hours x 8.62 = 17.24, shown as 17, on the starting
    // base of 1000.
    QCOMPARE(window.resultLabel->text(), "1,017.00");

    // The hour cell is not touched again, so what follows comes from the base alone: 2000 / 174 x
    // 1.5 = 17.24, and 2 hours of it make 34.48, shown as 34.
    window.baseSpinBox->setValue(2000);
    QCOMPARE(window.singleLineEdit->text(), "17.24");
    QCOMPARE(window.doubleLineEdit->text(), "22.99");
    QCOMPARE(window.threeLineEdit->text(), "34.48");
    QCOMPARE(window.baseSalaryLineEdit->text(), "2,000.00");
    QCOMPARE(window.singleSalaryLineEdit->text(), "34.00");
    QCOMPARE(window.resultLabel->text(), "2,034.00");

    const QStringList shown = displayTexts(window);
    QTest::mouseClick(window.getResultButton, Qt::LeftButton);
    QCOMPARE(displayTexts(window), shown);
}

void TestPay::rates_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<QStringList>("rates");
    QTest::newRow("smallest base salary") << 1000 << QStringList{"8.62", "11.49", "17.24"};
    QTest::newRow("ties at 1218") << 1218 << QStringList{"10.50", "14.00", "21.00"};
    // rateText gives no thousands separators, unlike the rate displays, which show 8,620.69 for
    // the same base.
    QTest::newRow("largest base salary")
        << 1000000 << QStringList{"8620.69", "11494.25", "17241.38"};
}

void TestPay::rates()
{
    QFETCH(int, base);
    QFETCH(QStringList, rates);
    // The expected rates must stand in the order of dayKinds: one and a half times, twice, then
    // three times the hourly wage.
    for (std::size_t kind = 0; kind < dayKinds.size(); ++kind)
        QCOMPARE(rateText(base, dayKinds[kind]), rates.at(int(kind)));
}

// Every change is shown worked out at once: whatever the change, pressing
// 计算 right after it changes nothing on screen.
void TestPay::calculateChangesNothingAfter_data()
{
    // Each word selects a branch in the test. The last branch takes whatever the others do not, so
    // a new row needs a branch of its own or it runs as the holiday change.
    QTest::addColumn<QString>("change");
    QTest::newRow("month up by the user, 不保存") << "month up";
    QTest::newRow("month down by code") << "month down";
    QTest::newRow("year by code") << "year";
    QTest::newRow("year down by the user, 不保存") << "year down";
    QTest::newRow("base salary by code") << "base";
    QTest::newRow("base salary typed") << "base typed";
    QTest::newRow("load of another month") << "load";
    QTest::newRow("a month marked by itself") << "auto-mark";
    QTest::newRow("a day made a holiday") << "kind";
}

// March 2024 with hours on Monday the 4th and Saturday the 9th, a bonus and
// a deduction, worked out; then the row's change.
void TestPay::calculateChangesNothingAfter()
{
    QFETCH(QString, change);
    WorkingDirectory cwd;
    const TemporarySettings settings; // the auto-mark choice is the case's own
    WindowMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.yearSpinBox->setValue(2024);
    window.monthSpinBox->setValue(3);
    hoursCell(window, 4)->setValue(2);
    hoursCell(window, 9)->setValue(8);
    window.fullWorkSpinBox->setValue(100);
    window.boardExpensesDoubleBox->setValue(-50);
    const QStringList before = displayTexts(window);
    QCOMPARE(before.at(9), "1,159.00"); // 17 + 92 + 1000 + 100 - 50

    // The answer is set up before the key press, since the question opens while the key is being
    // handled. The rows that change a value by code set up no answer.
    const auto byKey = [&](QSpinBox *field, Qt::Key key) {
        answerBox(nullptr, clicking(QMessageBox::Discard));
        field->setFocus();
        QTest::keyClick(field, key);
    };
    if (change == "month up") {
        byKey(window.monthSpinBox, Qt::Key_Up);
        QCOMPARE(window.monthSpinBox->value(), 4);
    } else if (change == "month down") {
        window.monthSpinBox->setValue(2);
    } else if (change == "year") {
        window.yearSpinBox->setValue(2025);
    } else if (change == "year down") {
        byKey(window.yearSpinBox, Qt::Key_Down);
        QCOMPARE(window.yearSpinBox->value(), 2023);
    } else if (change == "base") {
        window.baseSpinBox->setValue(4800);
    } else if (change == "base typed") {
        window.baseSpinBox->setFocus();
        // Selecting all first makes the typed digits replace the old number instead of joining it.
        QTest::keyClick(window.baseSpinBox, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(window.baseSpinBox, "6000");
        QTest::keyClick(window.baseSpinBox, Qt::Key_Return);
        QCOMPARE(window.baseSpinBox->value(), 6000);
    } else if (change == "load") {
        MonthSample november;
        november.month = 11;
        november.hours = {{1, 4.5}, {2, 8}};
        november.kinds = {{1, 3}};
        const QString file = cwd.filePath("november.gbd");
        QVERIFY(writeRecordFile(file, monthRecord(november)));
        QVERIFY(window.loadData(file));
        QCOMPARE(window.monthSpinBox->value(), 11);
    } else if (change == "auto-mark") {
        window.autoMarkAction->setChecked(true);
        // The action is checked first, so that this change of month already falls under it.
        window.monthSpinBox->setValue(10); // National Day: days 1 to 3 statutory
        QCOMPARE(window.holidayInfo().at(0), RecordNumber(qint64(3)));
    } else {
        // Monday the 4th moves to the triple rate: 2 x 17.24 = 34.48, shown as 34 in place of 17,
        // which takes the total from 1,159.00 to 1,176.00.
        window.menuActionChange(dayItem(window, 4), window.tableWidget->colorOf(DayKind::Triple),
                                DayKind::Triple);
    }

    const QStringList shown = displayTexts(window);
    // Without this check, a change that did nothing would pass the comparison below. Blank
    // displays would differ from the earlier ones too, so the loop rules them out separately.
    QVERIFY2(shown != before, qPrintable(shown.join(' ')));
    for (const QString &text : shown)
        QVERIFY2(!text.isEmpty(), qPrintable(shown.join(' ')));
    QTest::mouseClick(window.getResultButton, Qt::LeftButton);
    QCOMPARE(displayTexts(window), shown);
}

void TestPay::deductionTypedAsPeopleWriteIt_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("commit"); // the key that ends the typing; 0: the focus leaves
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    for (const char *field :
         {"boardExpensesDoubleBox", "socialInsuranceDoubleBox", "subtractDoubleBox"}) {
        QTest::addRow("%s: 300 is a deduction of 300", field)
            << field << "300" << int(Qt::Key_Return) << -300.0 << "-300.00";
        QTest::addRow("%s: -300 as before", field)
            << field << "-300" << int(Qt::Key_Tab) << -300.0 << "-300.00";
    }
    QTest::newRow("a fraction, the focus leaving") << "boardExpensesDoubleBox"
                                                   << "455.8" << 0 << -455.8 << "-455.80";
    // Negating a typed 0 would give -0.0, which compares equal to 0.0; the test therefore looks at
    // the sign bit as well as the value.
    QTest::newRow("0 is no deduction, not -0") << "socialInsuranceDoubleBox"
                                               << "0" << int(Qt::Key_Return) << 0.0 << "0.00";
    QTest::newRow("a plus sign") << "boardExpensesDoubleBox"
                                 << "+300" << int(Qt::Key_Return) << -300.0 << "-300.00";
    QTest::newRow("a leading point") << "subtractDoubleBox"
                                     << ".5" << int(Qt::Key_Return) << -0.5 << "-0.50";
}

// A positive amount typed into a deduction field is that deduction: the
// total goes down by it, never up.
void TestPay::deductionTypedAsPeopleWriteIt()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, commit);
    QFETCH(double, value);
    QFETCH(QString, shown);
    WorkingDirectory cwd;
    WindowMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    auto *box = window.findChild<QDoubleSpinBox *>(field);
    QVERIFY(box);
    // No row expects -12.34, so a field that ignored the typing cannot pass.
    box->setValue(-12.34);
    box->setFocus();
    // Focus can arrive late from the window system, and the last way of committing works by losing
    // it, so the test waits until the box really has it.
    QVERIFY(QTest::qWaitFor([&] { return box->hasFocus(); }));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, typed);
    if (commit)
        QTest::keyClick(box, Qt::Key(commit));
    else
        window.baseSpinBox->setFocus();

    QCOMPARE(box->value(), value);
    QVERIFY(!std::signbit(box->value()) || value != 0);
    QCOMPARE(box->text(), shown);
    // No hours are entered, so the total is the starting base plus the signed value: 300 typed
    // gives 700.00, and 455.8 gives 544.20.
    QCOMPARE(window.resultLabel->text(), shownAmount(fixedText(1000 + value, 2)));
    // The saved "spinBox" list follows the order of sDSpinBoxs, so the box's index finds its
    // number, saved with the minus sign.
    QCOMPARE(window.saveData().find("spinBox")->at(window.sDSpinBoxs.indexOf(box)),
             RecordNumber(value));
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPay)
#include "tst_pay.moc"
