#ifndef GRIDKEYS_H
#define GRIDKEYS_H

// Keyboard entry of a month: Tab, Shift+Tab and Enter go from day to day
// through the hours cells alone, in day order, and a cell reached by the
// keyboard has its whole text selected, so that what is typed replaces it.
// Day cells and empty cells are never reached by a key: a key pressed while
// the grid itself holds the focus goes on to an hours cell. Tab on the last
// day and Shift+Tab on the first leave the grid along the window's tab chain.
// A key an hours cell refuses makes the cell flash, so that a refused digit is
// never lost unseen after the digits before it were taken. Shift+F10 and the
// Menu key on an hours cell ask for its day's kind menu, since only the
// mouse reaches a day cell.

#include <QList>
#include <QObject>
#include <functional>

class QDoubleSpinBox;
class QKeyEvent;
class QTableWidget;

class GridKeys : public QObject
{
    Q_OBJECT

public:
    using CellsInDayOrder = std::function<QList<QDoubleSpinBox *>()>;

    GridKeys(QTableWidget *table, CellsInDayOrder cells, QObject *parent);

    // Every hours cell is handed over as it is made.
    void watch(QDoubleSpinBox *cell);

signals:
    // The kind menu of the day of hours cell `index` (day order, from 0).
    void dayMenuRequested(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool cellKey(QDoubleSpinBox *cell, QKeyEvent *event);
    bool tableKey(QKeyEvent *event);
    bool tableFocused(Qt::FocusReason reason);
    int dayOfCurrentCell() const;
    void focusDay(int index, Qt::FocusReason reason);
    void leaveGrid(bool forward);
    void showRefused(QDoubleSpinBox *cell);

    QTableWidget *m_table;
    CellsInDayOrder m_cells;
};

#endif // GRIDKEYS_H
