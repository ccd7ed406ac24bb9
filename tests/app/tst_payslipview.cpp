#include "holidaycalendar.h"
#include "monthgridwidget.h"
#include "payslip.h"
#include "slipfigures.h"

#include <QtTest>

// The pay slip made from a plain view of the month, without a window: the
// days as the view gives them, the tax line, and the closing sections.
class TestPaySlipView : public QObject
{
    Q_OBJECT

private slots:
    void dayOfTheView_data();
    void dayOfTheView();
    void taxLine_data();
    void taxLine();
    void closingSections_data();
    void closingSections();
};

namespace {

// A section's lines as "caption value" or "caption|slip|program|difference".
QStringList linesOf(const PaySlipSection &section)
{
    QStringList lines;
    for (const PaySlipLine &line : section.lines)
        lines << (line.columns.isEmpty() ? line.caption + ' ' + line.value
                                         : (QStringList{line.caption} + line.columns).join('|'));
    return lines;
}

} // namespace

void TestPaySlipView::dayOfTheView_data()
{
    QTest::addColumn<qint64>("kind");
    QTest::addColumn<double>("hours");
    QTest::addColumn<bool>("personalLeave"); // eight hours of 事假
    QTest::addColumn<QString>("shownHours");
    QTest::addColumn<bool>("framed");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QStringList>("leave");

    // October 1st, 2024 is 国庆节, a statutory holiday.
    QTest::newRow("a statutory holiday shown as one is framed, not noted")
        << qint64(3) << 4.5 << false << "4.5" << true << QStringList() << QString()
        << QStringList();
    QTest::newRow("a statutory holiday priced as a working day is noted")
        << qint64(1) << 4.5 << false << "4.5" << false << QStringList{"10月1日 国庆节，按工作日计"}
        << QString() << QStringList();
    QTest::newRow("a number that is no kind is neither framed nor noted")
        << qint64(7) << 4.5 << false << "4.5" << false << QStringList() << QString()
        << QStringList();
    QTest::newRow("whole hours keep their decimal") << qint64(3) << 8.0 << false << "8.0" << true
                                                    << QStringList() << QString() << QStringList();
    QTest::newRow("a day without hours shows none")
        << qint64(3) << 0.0 << false << QString() << true << QStringList() << QString()
        << QStringList();
    QTest::newRow("a day of leave carries its mark and its line")
        << qint64(3) << 0.0 << true << QString() << true << QStringList() << "事8"
        << QStringList{"10月1日 事假 8 小时"};
}

// Each day of the slip is the view's: its hours in one decimal, its shade,
// the statutory holiday's frame only for a day of that kind, the note of a
// statutory holiday priced as another kind, and its leave.
void TestPaySlipView::dayOfTheView()
{
    QFETCH(qint64, kind);
    QFETCH(double, hours);
    QFETCH(bool, personalLeave);
    QFETCH(QString, shownHours);
    QFETCH(bool, framed);
    QFETCH(QStringList, notes);
    QFETCH(QString, mark);
    QFETCH(QStringList, leave);
    const HolidayCalendar calendar;
    PaySlipView view;
    view.year = 2024;
    view.month = 10;
    view.calendar = &calendar;
    view.hours = {hours, 0.0};
    view.kinds = {kind, 3}; // the 2nd is 国庆节 as well
    view.shades = {QColor(0x12, 0x34, 0x56), Qt::white};
    view.leave = noLeave(2);
    if (personalLeave) {
        view.leave.kinds[0] = qint64(LeaveKind::Personal);
        view.leave.hours[0] = 8.0;
    }

    const PaySlip slip = paySlipOf(view, PaySlipFacts());
    QCOMPARE(slip.days.size(), 2);
    const PaySlipDay &first = slip.days.at(0);
    QCOMPARE(first.day, 1);
    QCOMPARE(first.hours, shownHours);
    QCOMPARE(first.color, QColor(0x12, 0x34, 0x56));
    QCOMPARE(first.frame, framed ? MonthGridWidget::frameOf(DayKind::Triple) : QPen(Qt::NoPen));
    QCOMPARE(first.leave, mark);
    QCOMPARE(slip.notes, notes);
    QCOMPARE(slip.leave, leave);
}

void TestPaySlipView::taxLine_data()
{
    QTest::addColumn<bool>("computed");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QStringList>("takeHome"); // "caption|value"

    QTest::newRow("tax and take-home")
        << true << QString() << QStringList{"个税|1,850.00", "实发|3,038.00"};
    QTest::newRow("a missing month is said once as the tax's")
        << false << "个税未计算：2024年1月没有记录文件"
        << QStringList{"|个税未计算：2024年1月没有记录文件"};
    QTest::newRow("settings not usable") << false << "个税未计算：2024年的个税设置有误"
                                         << QStringList{"|个税未计算：2024年的个税设置有误"};
    QTest::newRow("nothing to say") << false << QString() << QStringList();
}

// The problem texts name the tax themselves: a caption 个税 before them read
// "个税 … 个税未计算：…".
void TestPaySlipView::taxLine()
{
    QFETCH(bool, computed);
    QFETCH(QString, problem);
    QFETCH(QStringList, takeHome);
    PaySlipFacts facts;
    if (computed)
        facts.tax = publishedMarch(false);
    facts.taxProblem = problem;
    const PaySlip slip = paySlipOf(PaySlipView(), facts);
    QStringList lines;
    for (const PaySlipLine &line : slip.takeHome) {
        lines << line.caption + '|' + line.value;
        QVERIFY2(!line.caption.contains("个税") || !line.value.contains("个税"),
                 qPrintable(lines.constLast()));
    }
    QCOMPARE(lines, takeHome);
}

void TestPaySlipView::closingSections_data()
{
    QTest::addColumn<int>("tax");            // 0 none, 1 wage tax, 2 with the annual bonus
    QTest::addColumn<QList<qint64>>("slip"); // cents of 应发, 加班费, 个税, 实发; -1 not entered
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("check"); // the slip check's lines

    const QStringList working = {"个税计算"};
    const QStringList both = {"个税计算", "工资条核对"};
    QTest::newRow("neither tax nor slip") << 0 << QList<qint64>() << QStringList() << QStringList();
    QTest::newRow("the tax's working alone") << 1 << QList<qint64>() << working << QStringList();
    QTest::newRow("an empty slip adds nothing")
        << 1 << QList<qint64>{-1, -1, -1, -1} << working << QStringList();
    // 388 at 38.79 an hour is 4,500 / 174 × 1.5 rounded: the base it
    // implies is a yuan off, which the slip shows as it is.
    QTest::newRow("all figures equal")
        << 1 << QList<qint64>{488800, 38800, 185000, 303800} << both
        << QStringList{"应发工资|4,888.00|4,888.00|0.00", "加班费|388.00|388.00|0.00",
                       "个税|1,850.00|1,850.00|0.00", "实发工资|3,038.00|3,038.00|0.00",
                       "推算加班基数|4,501.00|4,500.00|1.00"};
    QTest::newRow("net off by a cent") << 1 << QList<qint64>{-1, -1, -1, 303799} << both
                                       << QStringList{"实发工资|3,037.99|3,038.00|-0.01"};
    QTest::newRow("overtime paid on a lower base")
        << 1 << QList<qint64>{-1, 30172, -1, -1} << both
        << QStringList{"加班费|301.72|388.00|-86.28", "推算加班基数|3,500.00|4,500.00|-1,000.00"};
    QTest::newRow("a slip without the tax worked out")
        << 0 << QList<qint64>{488800, -1, 185000, -1} << QStringList{"工资条核对"}
        << QStringList{"应发工资|4,888.00|4,888.00|0.00", "个税|1,850.00|—|—"};
    QTest::newRow("the bonus month") << 2 << QList<qint64>{-1, -1, 293000, -1} << both
                                     << QStringList{"个税|2,930.00|2,930.00|0.00"};
}

// The slip ends with the tax's working, line by line as the employer's
// report gives it, and with the employer's slip beside the program's figures
// only when a figure of it is entered.
void TestPaySlipView::closingSections()
{
    QFETCH(int, tax);
    QFETCH(QList<qint64>, slip);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, check);
    PaySlipFacts facts;
    facts.pay = tenHoursInJanuary();
    if (tax > 0)
        facts.tax = publishedMarch(tax == 2);
    facts.employerSlip = slipOf(slip);
    const QList<PaySlipSection> sections = paySlipClosingSections(facts);

    QStringList shownTitles;
    for (const PaySlipSection &section : sections)
        shownTitles << section.title;
    QCOMPARE(shownTitles, titles);
    if (tax > 0)
        QCOMPARE(linesOf(sections.at(0)), taxWorkingLines(*facts.tax));
    if (!check.isEmpty()) {
        QCOMPARE(sections.constLast().columnTitles, QStringList({"工资条", "本程序", "差额"}));
        QCOMPARE(linesOf(sections.constLast()), check);
    }
}

QTEST_MAIN(TestPaySlipView)
#include "tst_payslipview.moc"
