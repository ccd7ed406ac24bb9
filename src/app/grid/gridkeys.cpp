/*
 * Steers the keyboard through a month's hours cells by filtering the events of the table and of
 * each watched cell. Focus or a move key arriving at the table is passed on to a cell; from there
 * cellKey moves by index in day order, and leaveGrid takes over at either end. Text keys are run
 * through the cell and then judged by whether anything changed. The list of cells is asked for
 * anew at each use, so an index holds only within the event being handled.
 */
#include "gridkeys.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

namespace {

const char *const refusedColor = "#FF3B30";
constexpr int refusedFlash = 400; // ms

// Shift is not among the excluded modifiers, as it takes part in ordinary typing. Keys without
// printable text, such as Backspace, are no text keys and so are never flashed as refused.
bool isTextKey(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

bool isMoveKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Tab:
        return true;
    default:
        return false;
    }
}

} // namespace

GridKeys::GridKeys(QTableWidget *table, CellsInDayOrder cells, QObject *parent)
    : QObject(parent), m_table(table), m_cells(std::move(cells))
{
    m_table->installEventFilter(this);
}

void GridKeys::watch(QDoubleSpinBox *cell)
{
    cell->installEventFilter(this);
}

// Returning true keeps the event from the watched widget, so it is returned only where the event
// was dealt with here; false leaves Qt's own handling in place.
bool GridKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table) {
        if (event->type() == QEvent::KeyPress)
            return tableKey(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusIn)
            return tableFocused(static_cast<QFocusEvent *>(event)->reason());
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        if (auto *cell = qobject_cast<QDoubleSpinBox *>(watched))
            return cellKey(cell, static_cast<QKeyEvent *>(event));
    }
    // A menu asked for from the keyboard; the mouse's right button keeps the
    // cell's own editing menu.
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent *>(event)->reason() != QContextMenuEvent::Mouse) {
        const int index = m_cells().indexOf(qobject_cast<QDoubleSpinBox *>(watched));
        if (index >= 0) {
            emit dayMenuRequested(index);
            return true;
        }
    }
    return false;
}

// A cell that is not in the current list has no neighbours to move to, so its keys are left to Qt.
bool GridKeys::cellKey(QDoubleSpinBox *cell, QKeyEvent *event)
{
    const QList<QDoubleSpinBox *> cells = m_cells();
    const int index = cells.indexOf(cell);
    if (index < 0)
        return false;
    // Shift is left out here because with Tab it gives the direction.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    switch (event->key()) {
    case Qt::Key_Tab:
        if (!plain)
            return false;
        if (event->modifiers() & Qt::ShiftModifier) {
            index > 0 ? focusDay(index - 1, Qt::BacktabFocusReason) : leaveGrid(false);
            return true;
        }
        index + 1 < cells.size() ? focusDay(index + 1, Qt::TabFocusReason) : leaveGrid(true);
        return true;
    // Shift+Tab can arrive as Backtab or as Tab with Shift; both go back one day.
    case Qt::Key_Backtab:
        if (!plain)
            return false;
        index > 0 ? focusDay(index - 1, Qt::BacktabFocusReason) : leaveGrid(false);
        return true;
    case Qt::Key_Menu:
        emit dayMenuRequested(index);
        return true;
    case Qt::Key_F10:
        if (event->modifiers() != Qt::ShiftModifier)
            return false;
        emit dayMenuRequested(index);
        return true;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // The typed text is made the value before the move. On the last day the focus stays put,
        // so losing it could not be relied on for this: of 31 cells, index 30 goes to min(31, 30)
        // = 30.
        cell->interpretText();
        focusDay(std::min(index + 1, int(cells.size()) - 1), Qt::TabFocusReason);
        return true;
    default:
        break;
    }
    if (!isTextKey(event))
        return false;
    // The cell's own handling, run here to see whether it took the key.
    const QLineEdit *edit = cell->findChild<QLineEdit *>();
    const QString textBefore = cell->text();
    const int cursorBefore = edit ? edit->cursorPosition() : 0;
    // A direct call to event() passes by the event filters, so this filter is not entered again.
    static_cast<QObject *>(cell)->event(event);
    if (cell->text() == textBefore && (!edit || edit->cursorPosition() == cursorBefore))
        showRefused(cell);
    // The cell has already had the key; passing it on would enter it twice.
    return true;
}

bool GridKeys::tableKey(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (event->key() == Qt::Key_Backtab ||
        (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier))) {
        leaveGrid(false);
        return true;
    }
    if (!isMoveKey(event->key()))
        return false;
    // The first move key only enters the grid at the current cell's day; it does not also take a
    // step.
    focusDay(dayOfCurrentCell(), Qt::TabFocusReason);
    return true;
}

// Tab enters at the first day and Shift+Tab at the last. Focus gained otherwise, as by a click,
// stays with the table.
bool GridKeys::tableFocused(Qt::FocusReason reason)
{
    if (reason == Qt::TabFocusReason) {
        focusDay(0, reason);
        return true;
    }
    if (reason == Qt::BacktabFocusReason) {
        focusDay(int(m_cells().size()) - 1, reason);
        return true;
    }
    return false;
}

// The day whose number or hours cell is current; day 1 when an empty cell or
// nothing is.
int GridKeys::dayOfCurrentCell() const
{
    const int row = m_table->currentRow();
    const int column = m_table->currentColumn();
    if (row < 0 || column < 0)
        return 0;
    // Rows come in pairs, the day numbers above their hours: row 4 leads to row 5, and row 5
    // stays.
    const int hoursRow = row % 2 == 0 ? row + 1 : row;
    auto *cell = qobject_cast<QDoubleSpinBox *>(m_table->cellWidget(hoursRow, column));
    // Where no hours cell is found, indexOf gives -1, which is raised to 0.
    return std::max(0, int(m_cells().indexOf(cell)));
}

void GridKeys::focusDay(int index, Qt::FocusReason reason)
{
    const QList<QDoubleSpinBox *> cells = m_cells();
    // Also covers a grid without cells, where the last day's index comes out as -1.
    if (index < 0 || index >= cells.size())
        return;
    QDoubleSpinBox *cell = cells.at(index);
    cell->setFocus(reason);
    // Also when the cell had the focus already, as after Enter on the last day.
    cell->selectAll();
}

// Along the window's tab chain from the grid, past the grid's own parts, to
// the next widget that Tab would give the focus to.
void GridKeys::leaveGrid(bool forward)
{
    QWidget *widget = m_table;
    for (;;) {
        widget = forward ? widget->nextInFocusChain() : widget->previousInFocusChain();
        // The focus chain is a ring; back at the table, nothing else can take the focus, and it
        // stays where it was.
        if (widget == m_table)
            return;
        // A widget with a focus proxy is passed over, since setFocus on it would land on the proxy
        // instead.
        if (m_table->isAncestorOf(widget) || widget->focusProxy())
            continue;
        if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisible() &&
            widget->isEnabled()) {
            widget->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void GridKeys::showRefused(QDoubleSpinBox *cell)
{
    QApplication::beep();
    QPalette flashed = cell->palette();
    flashed.setColor(QPalette::Base, QColor(refusedColor));
    cell->setPalette(flashed);
    // An empty palette lets the cell inherit its colours again. With the cell as the timer's
    // context, the call is dropped if the cell is deleted first.
    QTimer::singleShot(refusedFlash, cell, [cell] { cell->setPalette(QPalette()); });
}
