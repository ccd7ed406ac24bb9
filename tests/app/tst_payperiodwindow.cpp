#include "formparts.h"
#include "holidaycalendar.h"
#include "paysettingsdialog.h"
#include "payslip.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

// A month counted over a pay period that starts on the 26th, in the window:
// the grid's days, their kinds and names, the pricing, the file it saves,
// a file of another period, and the setting in its dialog.
class TestPayPeriodWindow : public QObject
{
    Q_OBJECT

private slots:
    // The law's kinds for new months, as a person starts with them.
    void initTestCase()
    {
        QSettings("salary-calc", "salary-calc").setValue("calendar/autoMark", true);
    }
    void octoberFrom26thSeptember();
    void workedExample();
    void savedPeriodKeepsItsDays();
    void calendarMonthWhereTheSettingIsOne();
    void settingInItsDialog();
    void paySlipNamesThePeriod();
};

namespace {

void writePaySettings(const WorkingDirectory &cwd, const QByteArray &text)
{
    QDir(cwd.path()).mkpath("data");
    QFile file(cwd.filePath("data/pay.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), qint64(text.size()));
}

void showMonth(WindowMain &window, int year, int month)
{
    window.yearSpinBox->setValue(year);
    window.monthSpinBox->setValue(month);
}

// The day of the period shown that falls on `date`, from 1.
int dayOf(const WindowMain &window, const QDate &date)
{
    return window.tableWidget->period().indexOf(date) + 1;
}

// 基本工资 5,000 and the worked example's hours.
void enterWorkedExample(WindowMain &window)
{
    window.baseSpinBox->setValue(5000);
    hoursCell(window, dayOf(window, QDate(2025, 9, 26)))->setValue(3);
    hoursCell(window, dayOf(window, QDate(2025, 9, 28)))->setValue(2);
    hoursCell(window, dayOf(window, QDate(2025, 10, 1)))->setValue(8);
    hoursCell(window, dayOf(window, QDate(2025, 10, 4)))->setValue(8);
}

void checkWorkedExample(const WindowMain &window)
{
    QCOMPARE(displayTexts(window), QStringList({"43.10", "57.47", "86.21", "5.0", "8.0", "8.0",
                                                "216.00", "460.00", "690.00", "6,366.00"}));
}

} // namespace

// The period's days stand from its first day, a Friday, each cell showing its
// day of the month, named by its full date, in the law's kind of that date.
void TestPayPeriodWindow::octoberFrom26thSeptember()
{
    WorkingDirectory cwd;
    writePaySettings(cwd, "[2025]\nperiod_start_day=26\n");
    WindowMain window;
    showMonth(window, 2025, 10);

    QCOMPARE(window.holidayInfo().size(), 30);
    QTableWidget *table = window.tableWidget;
    QCOMPARE(table->item(0, 4)->text(), QString("26")); // Friday 26 September
    QVERIFY(!table->item(0, 3));
    QCOMPARE(dayItem(window, 6)->text(), QString("1"));
    QCOMPARE(table->item(2, 2), dayItem(window, 6)); // 1 October, a Wednesday
    QCOMPARE(dayItem(window, 30)->text(), QString("25"));
    QCOMPARE(dayItem(window, 1)->data(Qt::AccessibleTextRole).toString(),
             QString("2025年9月26日 工作日"));
    QVERIFY(dayItem(window, 1)->data(Qt::ToolTipRole).toString().startsWith("2025年9月26日"));
    QCOMPARE(hoursCell(window, 6)->accessibleName(), QString("10月1日 加班小时"));

    const auto kindOn = [&](int month, int day) {
        return std::get<qint64>(
            window.holidayInfo().at(dayOf(window, QDate(2025, month, day)) - 1));
    };
    for (int day : {1, 2, 3, 6})
        QCOMPARE(kindOn(10, day), qint64(DayKind::Triple));
    for (int day : {4, 5, 7, 8})
        QCOMPARE(kindOn(10, day), qint64(DayKind::Double));
    QCOMPARE(kindOn(9, 28), qint64(DayKind::Single));
    QCOMPARE(kindOn(10, 11), qint64(DayKind::Single));
    QCOMPARE(kindOn(9, 27), qint64(DayKind::Double));

    // The title follows once the change's events are handled.
    QTRY_VERIFY2(window.windowTitle().endsWith(" - 2025年10月工资：9月26日至10月25日"),
                 qPrintable(window.windowTitle()));

    // November's period starts on Sunday 26 October and takes six bands.
    showMonth(window, 2025, 11);
    QCOMPARE(window.holidayInfo().size(), 31);
    QCOMPARE(table->item(0, 6)->text(), QString("26"));
    QCOMPARE(table->rowCount(), 12);
    QCOMPARE(dayItem(window, 31)->text(), QString("25"));
}

// Priced by the window over the period, the hourly wage base / 174.
void TestPayPeriodWindow::workedExample()
{
    WorkingDirectory cwd;
    writePaySettings(cwd, "[2025]\nperiod_start_day=26\n");
    WindowMain window;
    showMonth(window, 2025, 10);
    enterWorkedExample(window);
    window.getResultButton->click();
    checkWorkedExample(window);
}

// A file saved over the 26th's period is read as that period when pay.ini
// says the 21st by then: the same days, the same figures, and a word in the
// status bar.
void TestPayPeriodWindow::savedPeriodKeepsItsDays()
{
    WorkingDirectory cwd;
    writePaySettings(cwd, "[2025]\nperiod_start_day=26\n");
    const QString path = cwd.filePath("data/2025-10.gbd");
    {
        WindowMain window;
        showMonth(window, 2025, 10);
        enterWorkedExample(window);
        const MonthRecord saved = window.saveData(path);
        QCOMPARE(*saved.find(periodStartKey), NumberList{qint64(26)});
        QCOMPARE(saved.entries().constLast().first, periodStartKey);
        QCOMPARE(saved.find(hoursKey)->size(), 30);
    }
    writePaySettings(cwd, "[2025]\nperiod_start_day=21\n");
    QFile::remove(cwd.filePath("config.txt"));
    WindowMain window;
    showMonth(window, 2025, 9);
    QCOMPARE(window.tableWidget->period().first(), QDate(2025, 8, 21));
    window.loadRecordFile(path);
    QCOMPARE(window.tableWidget->period(), PayPeriod(2025, 10, 26));
    QCOMPARE(dayItem(window, 1)->text(), QString("26"));
    checkWorkedExample(window);
    QVERIFY2(window.statusbar->currentMessage().contains("9月26日至10月25日"),
             qPrintable(window.statusbar->currentMessage()));
    // Loaded as it was saved, the month holds no work the file lacks.
    QVERIFY(!window.holdsUnsavedWork());
}

// Without a start day the window shows and saves calendar months as before.
void TestPayPeriodWindow::calendarMonthWhereTheSettingIsOne()
{
    WorkingDirectory cwd;
    writePaySettings(cwd, "[2025]\nperiod_start_day=1\n");
    WindowMain window;
    showMonth(window, 2025, 10);
    QCOMPARE(window.holidayInfo().size(), 31);
    QCOMPARE(dayItem(window, 1)->text(), QString("1"));
    QCOMPARE(window.windowTitle().indexOf("工资："), -1);
    QVERIFY(!window.saveData().find(periodStartKey));
}

// The start day is edited with the year's other settings; changing it when
// months of the year are saved says that they keep their periods.
void TestPayPeriodWindow::settingInItsDialog()
{
    YearPaySettings read;
    read.rules.periodStartDay = 26;
    PaySettingsDialog dialog(2025, read);
    auto *startDay = dialog.findChild<QSpinBox *>("periodStartDaySpinBox");
    auto *note = dialog.findChild<QLabel *>("savedMonthsLabel");
    QVERIFY(startDay && note);
    QCOMPARE(startDay->value(), 26);
    QCOMPARE(startDay->minimum(), 1);
    QCOMPARE(startDay->maximum(), 28);
    dialog.setSavedMonths(3);
    QVERIFY(note->isHidden());
    startDay->setValue(21);
    QVERIFY(!note->isHidden());
    QVERIFY(note->text().contains("已保存的月份仍按保存时的计发时段计算"));
    QCOMPARE(dialog.rules().periodStartDay, 21);
    startDay->setValue(26);
    QVERIFY(note->isHidden());

    // Nothing saved: nothing to say.
    PaySettingsDialog fresh(2025, read);
    fresh.setSavedMonths(0);
    fresh.findChild<QSpinBox *>("periodStartDaySpinBox")->setValue(1);
    QVERIFY(fresh.findChild<QLabel *>("savedMonthsLabel")->isHidden());
}

// The slip says the period under its title, places the days from its first,
// and names each day of leave by its own date.
void TestPayPeriodWindow::paySlipNamesThePeriod()
{
    WorkingDirectory cwd;
    writePaySettings(cwd, "[2025]\nperiod_start_day=26\n");
    WindowMain window;
    showMonth(window, 2025, 10);
    enterWorkedExample(window);
    window.tableWidget->setDayLeave(dayOf(window, QDate(2025, 9, 29)), {LeaveKind::Personal, 8});
    const HolidayCalendar law;
    const PaySlip slip = paySlipOf(paySlipViewOf(window, QString(), law), PaySlipFacts());
    QCOMPARE(slip.title, QString("2025年10月工资单"));
    QCOMPARE(slip.periodLine, QString("计发时段：9月26日至10月25日"));
    QCOMPARE(slip.days.size(), 30);
    QCOMPARE(slip.days.first().date, QDate(2025, 9, 26));
    QCOMPARE(slip.days.first().hours, QString("3.0"));
    QCOMPARE(slip.days.last().date, QDate(2025, 10, 25));
    QCOMPARE(slip.leave.size(), 1);
    QVERIFY2(slip.leave.first().startsWith("9月29日 事假"), qPrintable(slip.leave.first()));
    const std::optional<QByteArray> pdf = paySlipPdf(slip);
    QVERIFY(pdf && pdf->startsWith("%PDF"));
}

QTEST_MAIN(TestPayPeriodWindow)
#include "tst_payperiodwindow.moc"
