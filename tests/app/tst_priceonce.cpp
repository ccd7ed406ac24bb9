#include "recordfiles.h"
#include "windowtest.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>

// One change of the month's work prices it once, and that once sees the
// change whole: a new month is not priced empty, then with its file, then
// again as the file's; a kind or an hours cell is priced at the change.
// Guards against a month change that works the month out several times
// over, and against a change whose figures are those of a step before its end.
class TestPriceOnce : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oneChangeOnePricing_data();
    void oneChangeOnePricing();

private:
    std::unique_ptr<WorkingDirectory> m_cwd;
    std::unique_ptr<WindowMain> m_window;
};

namespace {

enum class Change
{
    FieldStep,  // the user steps the month field
    FieldTyped, // the user types a month into the field and commits it
    Code,       // setValue, as the window's own commands do
    KindFromMenu,
    LeaveFromMenu,
    HoursTyped
};

void rightClickDay(WindowMain &window, int day)
{
    QTableWidget *table = window.tableWidget;
    QWidget *viewport = table->viewport();
    const GridCell cell = dayCell(window.yearSpinBox->value(), window.monthSpinBox->value(), day);
    const QPoint pos = table->visualRect(table->model()->index(cell.row, cell.column)).center();
    QTest::mouseClick(viewport, Qt::RightButton, {}, pos);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &event);
}

void make(WindowMain &window, Change change)
{
    switch (change) {
    case Change::FieldStep:
        window.monthSpinBox->setFocus();
        QTest::keyClick(window.monthSpinBox, Qt::Key_Up);
        break;
    case Change::FieldTyped:
        window.monthSpinBox->setFocus();
        QTest::keyClick(window.monthSpinBox, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(window.monthSpinBox, "4");
        QTest::keyClick(window.monthSpinBox, Qt::Key_Return);
        break;
    case Change::Code:
        window.monthSpinBox->setValue(4);
        break;
    case Change::KindFromMenu:
        chooseFromMenu({QStringLiteral("更改为三倍")});
        rightClickDay(window, 2);
        break;
    case Change::LeaveFromMenu:
        chooseFromMenu({QStringLiteral("请假"), QStringLiteral("事假"), QStringLiteral("全天")});
        rightClickDay(window, 2);
        break;
    case Change::HoursTyped: {
        QDoubleSpinBox *cell = hoursCell(window, 3);
        cell->setFocus();
        cell->selectAll();
        QTest::keyClick(cell, Qt::Key_8);
        break;
    }
    }
}

} // namespace

Q_DECLARE_METATYPE(Change)

// March 2024, which no file holds.
void TestPriceOnce::init()
{
    m_cwd = std::make_unique<WorkingDirectory>();
    m_window = std::make_unique<WindowMain>();
    m_window->yearSpinBox->setValue(2024);
    m_window->monthSpinBox->setValue(3);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestPriceOnce::cleanup()
{
    m_window.reset();
    m_cwd.reset();
}

void TestPriceOnce::oneChangeOnePricing_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("fileOfApril");
    QTest::addColumn<int>("monthShown");

    QTest::newRow("month stepped, no file") << Change::FieldStep << false << 4;
    QTest::newRow("month stepped to its file") << Change::FieldStep << true << 4;
    QTest::newRow("month typed, no file") << Change::FieldTyped << false << 4;
    QTest::newRow("month typed, to its file") << Change::FieldTyped << true << 4;
    QTest::newRow("month set by the window, no file") << Change::Code << false << 4;
    QTest::newRow("month set by the window, to its file") << Change::Code << true << 4;
    QTest::newRow("a kind from the menu") << Change::KindFromMenu << false << 3;
    QTest::newRow("a leave from the menu") << Change::LeaveFromMenu << false << 3;
    QTest::newRow("hours typed into a cell") << Change::HoursTyped << false << 3;
}

void TestPriceOnce::oneChangeOnePricing()
{
    QFETCH(Change, change);
    QFETCH(bool, fileOfApril);
    QFETCH(int, monthShown);
    if (fileOfApril) {
        MonthSample april;
        april.month = 4;
        april.hours = {{2, 6.5}, {6, 3}};
        QVERIFY(writeRecordFile(QDir(m_window->dataDirectory).filePath("2024-04.gbd"),
                                monthRecord(april)));
    }
    QSignalSpy priced(m_window.get(), &WindowMain::priced);

    make(*m_window, change);

    QTRY_COMPARE(m_window->monthSpinBox->value(), monthShown);
    QCOMPARE(priced.count(), 1);
    if (fileOfApril)
        QCOMPARE(QFileInfo(m_window->dataFileName()).fileName(), "2024-04.gbd");
    // The one pricing saw the change whole: the calculate button finds nothing new.
    const QStringList shown = displayTexts(*m_window);
    const QString takeHome = m_window->takeHomeLabel->text();
    m_window->getResultButton->click();
    QCOMPARE(displayTexts(*m_window), shown);
    QCOMPARE(m_window->takeHomeLabel->text(), takeHome);
    // Nothing more was waiting to price it again.
    QTest::qWait(50);
    QCOMPARE(priced.count(), 2);
}

QTEST_MAIN(TestPriceOnce)
#include "tst_priceonce.moc"
