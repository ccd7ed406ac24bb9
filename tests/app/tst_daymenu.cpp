#include "windowtest.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

// The grid's context menu that gives a day another kind.
class TestDayMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuEntries();
    void holidayMovesHoursToTriple();
    void singleOnSaturday();
    void escapeChangesNothing();
    void emptyCellChangesNothing();
    void onlyTheCurrentCellChanges();
    void cellChangesTheDayItWasPlacedFor_data();
    void cellChangesTheDayItWasPlacedFor();
    void dayNumberRefusesEditing();
    void keyboardOpensTheDayMenu_data();
    void keyboardOpensTheDayMenu();
    void mouseKeepsTheCellsOwnMenu();
    void accessibleNames();
    void holidaysAreFramed();
    void legendCarriesTheColours();

private:
    std::unique_ptr<WorkingDirectory> m_cwd;
    std::unique_ptr<WindowMain> m_window;
    void rightClick(int row, int column);
    void rightClickDay(int day);
};

namespace {

const QString toSingle = QStringLiteral("更改为单倍");
const QString toDouble = QStringLiteral("更改为双倍");
const QString toTriple = QStringLiteral("更改为三倍");
// After a separator, the day's leave.
const QStringList entriesOfADay = {
    toSingle, toDouble, toTriple, QString(), QStringLiteral("请假"), QStringLiteral("取消请假")};

void choose(const QString &text)
{
    whenPopupOpens([text](QWidget *popup) {
        auto *menu = qobject_cast<QMenu *>(popup);
        QVERIFY(menu);
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        }
    });
}

void dismiss()
{
    whenPopupOpens([](QWidget *popup) { QTest::keyClick(popup, Qt::Key_Escape); });
}

} // namespace

// March 2026: the 1st is a Sunday, alone in the first week.
void TestDayMenu::init()
{
    m_cwd = std::make_unique<WorkingDirectory>();
    m_window = std::make_unique<WindowMain>();
    m_window->yearSpinBox->setValue(2026);
    m_window->monthSpinBox->setValue(3);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestDayMenu::cleanup()
{
    m_window.reset();
    m_cwd.reset();
}

// As with a mouse: the press makes the cell current, then the table gets
// the context menu request.
void TestDayMenu::rightClick(int row, int column)
{
    QTableWidget *table = m_window->tableWidget;
    QWidget *viewport = table->viewport();
    const QPoint pos = table->visualRect(table->model()->index(row, column)).center();
    QTest::mouseClick(viewport, Qt::RightButton, {}, pos);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &event);
}

void TestDayMenu::rightClickDay(int day)
{
    const GridCell cell = dayCell(2026, 3, day);
    rightClick(cell.row, cell.column);
}

void TestDayMenu::menuEntries()
{
    QStringList texts;
    QObject *parent = m_window.get();
    whenPopupOpens([&](QWidget *popup) {
        for (QAction *action : popup->actions())
            texts << action->text();
        parent = popup->parent();
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    rightClickDay(1);
    QCOMPARE(texts, entriesOfADay);
    QCOMPARE(parent, nullptr);
}

void TestDayMenu::holidayMovesHoursToTriple()
{
    hoursCell(*m_window, 1)->setValue(8);
    QCOMPARE(m_window->doubleHoursLineEdit->text(), "8.0");

    choose(toTriple);
    rightClickDay(1);

    QCOMPARE(dayItem(*m_window, 1)->background().color(),
             m_window->tableWidget->colorOf(DayKind::Triple));
    QCOMPARE(m_window->holidayInfo().at(0), RecordNumber(qint64(3)));
    QCOMPARE(m_window->doubleHoursLineEdit->text(), "0.0");
    QCOMPARE(m_window->threeHoursLineEdit->text(), "8.0");
    QCOMPARE(m_window->threeSalaryLineEdit->text(), "138.00"); // 17.24 x 8 = 137.92
    QCOMPARE(m_window->resultLabel->text(), "1,138.00");
}

void TestDayMenu::singleOnSaturday()
{
    const int saturday = 7;
    hoursCell(*m_window, saturday)->setValue(2);
    choose(toSingle);
    rightClickDay(saturday);

    QCOMPARE(dayItem(*m_window, saturday)->background().color(),
             m_window->tableWidget->colorOf(DayKind::Single));
    QCOMPARE(m_window->holidayInfo().at(saturday - 1), RecordNumber(qint64(1)));
    QCOMPARE(m_window->singleHoursLineEdit->text(), "2.0");
    QCOMPARE(m_window->singleSalaryLineEdit->text(), "17.00");
}

void TestDayMenu::escapeChangesNothing()
{
    const NumberList kinds = m_window->holidayInfo();
    hoursCell(*m_window, 2)->setValue(3);
    const QStringList displays = displayTexts(*m_window);
    dismiss();
    rightClickDay(2);
    QCOMPARE(m_window->holidayInfo(), kinds);
    QCOMPARE(dayItem(*m_window, 2)->background().color(),
             m_window->tableWidget->colorOf(DayKind::Single));
    QCOMPARE(displayTexts(*m_window), displays);
}

void TestDayMenu::emptyCellChangesNothing()
{
    const NumberList kinds = m_window->holidayInfo();
    const QStringList displays = displayTexts(*m_window);
    choose(toTriple);
    rightClick(0, 0); // left of the 1st
    QCOMPARE(m_window->holidayInfo(), kinds);
    QVERIFY(!m_window->tableWidget->item(0, 0));
    QCOMPARE(displayTexts(*m_window), displays);
}

void TestDayMenu::onlyTheCurrentCellChanges()
{
    QTableWidget *table = m_window->tableWidget;
    const GridCell second = dayCell(2026, 3, 2);
    const GridCell third = dayCell(2026, 3, 3);
    table->setRangeSelected(
        QTableWidgetSelectionRange(second.row, second.column, third.row, third.column + 1), true);
    QCOMPARE(table->selectedItems().size(), 3);
    table->setCurrentCell(third.row, third.column, QItemSelectionModel::NoUpdate);

    choose(toTriple);
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, table->viewport()->mapToGlobal(at));
    QApplication::sendEvent(table->viewport(), &event);

    QCOMPARE(m_window->holidayInfo().at(2), RecordNumber(qint64(3)));
    QCOMPARE(m_window->holidayInfo().at(1), RecordNumber(qint64(1)));
    QCOMPARE(m_window->holidayInfo().at(3), RecordNumber(qint64(1)));
    QCOMPARE(dayItem(*m_window, 2)->background().color(),
             m_window->tableWidget->colorOf(DayKind::Single));
}

// The day a cell was placed for changes, whatever its text has become.
void TestDayMenu::cellChangesTheDayItWasPlacedFor_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("another day") << " 5 ";
    QTest::newRow("letters") << "abc";
    QTest::newRow("empty") << "";
}

void TestDayMenu::cellChangesTheDayItWasPlacedFor()
{
    QFETCH(QString, text);
    hoursCell(*m_window, 2)->setValue(3);
    dayItem(*m_window, 2)->setText(text);
    choose(toTriple);
    rightClickDay(2);

    QCOMPARE(dayItem(*m_window, 2)->background().color(),
             m_window->tableWidget->colorOf(DayKind::Triple));
    QCOMPARE(m_window->holidayInfo().at(1), RecordNumber(qint64(3)));
    QCOMPARE(m_window->holidayInfo().at(4), RecordNumber(qint64(1)));
    QCOMPARE(m_window->threeHoursLineEdit->text(), "3.0");
}

// Typing 9 over 15 and choosing 更改为三倍 once turned the cell showing 9
// red while day 9 changed: the grid showed another calendar than the pay's.
void TestDayMenu::dayNumberRefusesEditing()
{
    QTableWidget *table = m_window->tableWidget;
    QTableWidgetItem *item = dayItem(*m_window, 15);
    QVERIFY(!(item->flags() & Qt::ItemIsEditable));
    const QPoint pos = table->visualItemRect(item).center();
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, pos);
    QTest::keyClick(table, Qt::Key_F2);
    QTest::keyClicks(table, "9");
    // The table's editor would be a line edit of its own on the viewport.
    QVERIFY(table->viewport()
                ->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)
                .isEmpty());
    QCOMPARE(item->text(), "15");

    choose(toTriple);
    rightClickDay(15);
    QCOMPARE(item->background().color(), m_window->tableWidget->colorOf(DayKind::Triple));
    QCOMPARE(m_window->holidayInfo().at(14), RecordNumber(qint64(3)));
    QCOMPARE(m_window->holidayInfo().at(8), RecordNumber(qint64(1)));
}

void TestDayMenu::keyboardOpensTheDayMenu_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    QTest::newRow("the Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
}

// A day's kind changes without the mouse: the key on the day's hours cell
// opens its menu, the arrows and Enter choose 更改为三倍, and the focus is
// back in the hours cell.
void TestDayMenu::keyboardOpensTheDayMenu()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const int monday = 2;
    QDoubleSpinBox *cell = hoursCell(*m_window, monday);
    cell->setValue(4);
    m_window->activateWindow();
    cell->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return cell->hasFocus(); }));

    QStringList entries;
    whenPopupOpens([&](QWidget *popup) {
        for (const QAction *action : static_cast<QMenu *>(popup)->actions())
            entries << action->text();
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    QTest::keyClick(cell, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(entries, entriesOfADay);
    QCOMPARE(m_window->holidayInfo().at(monday - 1), RecordNumber(qint64(3)));
    QCOMPARE(dayItem(*m_window, monday)->background().color(),
             m_window->tableWidget->colorOf(DayKind::Triple));
    QCOMPARE(m_window->threeHoursLineEdit->text(), "4.0");
    QCOMPARE(cell->value(), 4.0);
    // The window's focus is back on the cell. Whether the window is the
    // active one again once the menu has gone is the platform's to say, and
    // a busy machine may say it late, so the window's own focus is checked.
    QCOMPARE(m_window->focusWidget(), cell);
}

// The right button on an hours cell keeps the field's own editing menu.
void TestDayMenu::mouseKeepsTheCellsOwnMenu()
{
    QDoubleSpinBox *cell = hoursCell(*m_window, 2);
    const NumberList kinds = m_window->holidayInfo();
    QStringList entries;
    whenPopupOpens([&](QWidget *popup) {
        for (const QAction *action : static_cast<QMenu *>(popup)->actions())
            entries << action->text();
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, cell->rect().center(),
                            cell->mapToGlobal(cell->rect().center()));
    QApplication::sendEvent(cell, &event);
    QVERIFY(!entries.isEmpty());
    QVERIFY(!entries.contains(toTriple));
    QCOMPARE(m_window->holidayInfo(), kinds);
}

// What a screen reader says of a day and of its hours, the kind as it is now.
void TestDayMenu::accessibleNames()
{
    QCOMPARE(dayItem(*m_window, 1)->data(Qt::AccessibleTextRole).toString(), "2026年3月1日 休息日");
    QCOMPARE(dayItem(*m_window, 2)->data(Qt::AccessibleTextRole).toString(), "2026年3月2日 工作日");
    QCOMPARE(hoursCell(*m_window, 2)->accessibleName(), "3月2日 加班小时");
    choose(toTriple);
    rightClickDay(2);
    QCOMPARE(dayItem(*m_window, 2)->data(Qt::AccessibleTextRole).toString(),
             "2026年3月2日 法定假日");
}

namespace {

const QColor statutoryFrame("#7A0000");

int pixelsOf(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color;
    }
    return count;
}

} // namespace

// A statutory holiday is told from a rest day by its frame, not only by a
// shade of red that some eyes cannot tell from pink.
void TestDayMenu::holidaysAreFramed()
{
    choose(toTriple);
    rightClickDay(2);
    QTableWidget *table = m_window->tableWidget;
    const auto cellPicture = [&](int day) {
        return table->viewport()
            ->grab(table->visualItemRect(dayItem(*m_window, day)))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    QVERIFY(pixelsOf(cellPicture(2), statutoryFrame) > 50);
    QCOMPARE(pixelsOf(cellPicture(1), statutoryFrame), 0); // a rest day
    QCOMPARE(pixelsOf(cellPicture(3), statutoryFrame), 0); // a working day
}

// The captions of the hours of each kind are the grid's legend: each in its
// kind's colour, the statutory one with the frame as well, and each naming
// its kind and rate.
void TestDayMenu::legendCarriesTheColours()
{
    const struct
    {
        QLabel *caption;
        QColor color;
        QString toolTip;
        bool framed;
    } legend[] = {{m_window->label_11, m_window->tableWidget->colorOf(DayKind::Single),
                   "工作日 · 1.5倍", false},
                  {m_window->label_16, m_window->tableWidget->colorOf(DayKind::Double),
                   "休息日 · 2倍", false},
                  {m_window->label_17, m_window->tableWidget->colorOf(DayKind::Triple),
                   "法定假日 · 3倍", true}};
    for (const auto &entry : legend) {
        const QImage picture =
            entry.caption->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(pixelsOf(picture, entry.color) > picture.width() * picture.height() / 4,
                 qPrintable(entry.caption->text()));
        QCOMPARE(pixelsOf(picture, statutoryFrame) > 0, entry.framed);
        QCOMPARE(entry.caption->toolTip(), entry.toolTip);
    }
}

QTEST_MAIN(TestDayMenu)
#include "tst_daymenu.moc"
