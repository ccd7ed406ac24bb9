#include "holidaycalendar.h"
#include "monthfields.h"
#include "monthgrid.h"
#include "monthgridwidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

// The month grid on its own, without the window: the month it builds, the
// kinds it holds and shows, and when it says the user edited the month.
// Guards against a rebuild or a record's days passing for the user's edit,
// which would mark an untouched month as work, and against an edit that
// goes unsaid, which would leave the figures behind the grid.
class TestMonthGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buildsTheMonth_data();
    void buildsTheMonth();
    void recordDaysOverTheMonth_data();
    void recordDaysOverTheMonth();
    void hoursTypedAreAnEdit();
    void kindChosenFromTheMenuIsAnEdit_data();
    void kindChosenFromTheMenuIsAnEdit();
    void escapeChangesNothing();
    void keyboardMenuChangesTheDay();
    void toolTipAsksTheCalendarOnlyWhenAsked();

private:
    void rightClickDay(int day);

    std::unique_ptr<MonthGridWidget> m_grid;
};

Q_DECLARE_METATYPE(RecordNumber)

namespace {

// The hours of a month no hour is typed in.
QList<double> noHours(int days)
{
    QList<double> hours;
    for (int day = 0; day < days; ++day)
        hours << 0.0;
    return hours;
}

// Answers the next popup menu once it is open; gives up after a few seconds,
// so that a menu that never opens fails the test rather than hanging it.
void whenMenuOpens(QObject *owner, std::function<void(QMenu *)> answer)
{
    auto *timer = new QTimer(owner);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu && waited->elapsed() < 5000)
            return;
        timer->stop();
        timer->deleteLater();
        if (menu)
            answer(menu);
    });
    timer->start(10);
}

void choose(QObject *owner, const QString &text)
{
    whenMenuOpens(owner, [text](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        }
    });
}

QTableWidgetItem *dayItem(const MonthGridWidget &grid, int day)
{
    const GridCell cell = dayCell(grid.year(), grid.month(), day);
    return grid.item(cell.row, cell.column);
}

NumberList kindList(std::initializer_list<qint64> kinds)
{
    NumberList list;
    for (qint64 kind : kinds)
        list << kind;
    return list;
}

} // namespace

// March 2026: the 1st is a Sunday, alone in the first week.
void TestMonthGrid::init()
{
    m_grid = std::make_unique<MonthGridWidget>();
    m_grid->resize(520, 480);
    m_grid->setUpGrid();
    m_grid->showMonth(2026, 3);
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
}

void TestMonthGrid::cleanup()
{
    m_grid.reset();
}

void TestMonthGrid::rightClickDay(int day)
{
    const GridCell cell = dayCell(m_grid->year(), m_grid->month(), day);
    QWidget *viewport = m_grid->viewport();
    const QPoint pos = m_grid->visualRect(m_grid->model()->index(cell.row, cell.column)).center();
    QTest::mouseClick(viewport, Qt::RightButton, {}, pos);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &event);
}

void TestMonthGrid::buildsTheMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");

    QTest::newRow("February 2100, no leap year") << 2100 << 2;
    QTest::newRow("February 2024, leap year") << 2024 << 2;
    QTest::newRow("October 2022 starts on a Saturday") << 2022 << 10;
    QTest::newRow("the month already shown") << 2026 << 3;
}

// A new month is every day in its default kind and no hours, and says
// nothing: no one has typed anything yet.
void TestMonthGrid::buildsTheMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    m_grid->hoursCells().at(1)->setValue(5);
    QSignalSpy edited(m_grid.get(), &MonthGridWidget::edited);

    m_grid->showMonth(year, month);

    QCOMPARE(edited.count(), 0);
    QCOMPARE(m_grid->year(), year);
    QCOMPARE(m_grid->month(), month);
    const int length = monthLength(year, month);
    QCOMPARE(m_grid->kinds(), defaultDayKinds(year, month));
    QCOMPARE(m_grid->hours(), noHours(length));
    QCOMPARE(m_grid->hoursCells().size(), length);
    for (int day = 1; day <= length; ++day) {
        const GridCell cell = dayCell(year, month, day);
        QCOMPARE(m_grid->cellWidget(cell.row + 1, cell.column), m_grid->hoursCells().at(day - 1));
        const DayKind kind = *dayKindOf(m_grid->kinds().at(day - 1));
        QCOMPARE(dayItem(*m_grid, day)->text(), QString::number(day));
        QCOMPARE(m_grid->dayColor(day), MonthGridWidget::colorOf(kind));
    }
    // The old month's cells stay out of the new one's hours.
    m_grid->hoursCells().constFirst()->setValue(1);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(m_grid->hours().constFirst(), 1.0);
}

void TestMonthGrid::recordDaysOverTheMonth_data()
{
    QTest::addColumn<NumberList>("hours");
    QTest::addColumn<NumberList>("kinds");
    QTest::addColumn<NumberList>("kindsHeld");
    QTest::addColumn<QList<double>>("hoursHeld");

    const NumberList march = defaultDayKinds(2026, 3);
    QList<double> twoDays = noHours(31);
    twoDays[0] = 2;
    twoDays[1] = 3;

    QTest::newRow("short lists keep the other days")
        << NumberList{2.0, 3.0} << kindList({3, 3}) << kindList({3, 3}) + march.mid(2) << twoDays;
    QTest::newRow("extra kinds are held beyond the month")
        << NumberList{} << march + kindList({3, 3}) << march + kindList({3, 3}) << noHours(31);
    QTest::newRow("a number that is no kind is held as it is")
        << NumberList{} << kindList({0, 4}) << kindList({0, 4}) + march.mid(2) << noHours(31);
}

// A record's days are taken as they are, and taking them is no edit.
void TestMonthGrid::recordDaysOverTheMonth()
{
    QFETCH(NumberList, hours);
    QFETCH(NumberList, kinds);
    QFETCH(NumberList, kindsHeld);
    QFETCH(QList<double>, hoursHeld);
    QSignalSpy edited(m_grid.get(), &MonthGridWidget::edited);

    m_grid->setRecordDays(hours, kinds);

    QCOMPARE(edited.count(), 0);
    QCOMPARE(m_grid->kinds(), kindsHeld);
    QCOMPARE(m_grid->hours(), hoursHeld);
    for (int day = 1; day <= 31; ++day) {
        if (const auto kind = dayKindOf(kindsHeld.at(day - 1)))
            QCOMPARE(m_grid->dayColor(day), MonthGridWidget::colorOf(*kind));
    }
}

void TestMonthGrid::hoursTypedAreAnEdit()
{
    QSignalSpy edited(m_grid.get(), &MonthGridWidget::edited);
    QDoubleSpinBox *cell = m_grid->hoursCells().at(4);
    cell->setFocus();
    cell->selectAll();
    QTest::keyClick(cell, Qt::Key_8);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(m_grid->hours().at(4), 8.0);
}

void TestMonthGrid::kindChosenFromTheMenuIsAnEdit_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<qint64>("kind");

    QTest::newRow("a Monday made a holiday") << 2 << QStringLiteral("更改为三倍") << qint64(3);
    QTest::newRow("a Sunday made a working day") << 1 << QStringLiteral("更改为单倍") << qint64(1);
    QTest::newRow("a Friday made a rest day") << 6 << QStringLiteral("更改为双倍") << qint64(2);
}

void TestMonthGrid::kindChosenFromTheMenuIsAnEdit()
{
    QFETCH(int, day);
    QFETCH(QString, entry);
    QFETCH(qint64, kind);
    NumberList expected = m_grid->kinds();
    expected[day - 1] = kind;
    QSignalSpy edited(m_grid.get(), &MonthGridWidget::edited);

    choose(m_grid.get(), entry);
    rightClickDay(day);

    QTRY_COMPARE(edited.count(), 1);
    QCOMPARE(m_grid->kinds(), expected);
    QCOMPARE(m_grid->dayColor(day), MonthGridWidget::colorOf(DayKind(kind)));
    QCOMPARE(dayItem(*m_grid, day)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("2026年3月%1日 ").arg(day) + dayKindName(DayKind(kind)));
}

void TestMonthGrid::escapeChangesNothing()
{
    const NumberList kinds = m_grid->kinds();
    QSignalSpy edited(m_grid.get(), &MonthGridWidget::edited);
    bool opened = false;
    whenMenuOpens(m_grid.get(), [&opened](QMenu *menu) {
        opened = true;
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    rightClickDay(2);
    QVERIFY(opened);
    QCOMPARE(edited.count(), 0);
    QCOMPARE(m_grid->kinds(), kinds);
}

// Shift+F10 on an hours cell opens the menu of the day above it, and the
// focus comes back to the cell.
void TestMonthGrid::keyboardMenuChangesTheDay()
{
    QSignalSpy edited(m_grid.get(), &MonthGridWidget::edited);
    QDoubleSpinBox *cell = m_grid->hoursCells().at(9);
    m_grid->activateWindow();
    cell->setFocus();
    choose(m_grid.get(), QStringLiteral("更改为三倍"));
    QTest::keyClick(cell, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_COMPARE(edited.count(), 1);
    QCOMPARE(m_grid->kinds().at(9), RecordNumber(qint64(3)));
    QCOMPARE(m_grid->dayColor(10), MonthGridWidget::colorOf(DayKind::Triple));
}

// A month's build asks the calendar nothing; a tooltip asks it then.
void TestMonthGrid::toolTipAsksTheCalendarOnlyWhenAsked()
{
    QCOMPARE(m_grid->dayCellToolTip(1), QString());
    int asked = 0;
    HolidayCalendar calendar;
    m_grid->setCalendar([&]() -> const HolidayCalendar & {
        ++asked;
        return calendar;
    });
    m_grid->showMonth(2025, 10);
    QCOMPARE(asked, 0);
    const QString tip = dayItem(*m_grid, 1)->data(Qt::ToolTipRole).toString();
    QCOMPARE(asked, 1);
    QCOMPARE(tip, dayToolTip(calendar.day(QDate(2025, 10, 1)), DayKind::Single));
    QCOMPARE(m_grid->dayCellToolTip(0), QString());
    QCOMPARE(m_grid->dayCellToolTip(32), QString());
}

QTEST_MAIN(TestMonthGrid)
#include "tst_gridwidget.moc"
