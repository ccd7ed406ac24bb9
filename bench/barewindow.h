#ifndef BAREWINDOW_H
#define BAREWINDOW_H

// The floor the window is measured against: a QMainWindow with the program's
// own form and a grid filled with cells that look like the window's, but none
// of the window's code: no connections, no day kinds, no recomputation.

#include "ui_UI.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QList>
#include <QMainWindow>
#include <QStringList>

class QDoubleSpinBox;
class QTableWidgetItem;
class WindowMain;

// How the window's grid looks, read off a live window, so that the floor
// builds the same cells without restating the program's constants.
struct GridLook
{
    QStringList columnLabels;
    QStringList rowLabels;
    QHeaderView::ResizeMode columnResize = QHeaderView::Interactive;
    QHeaderView::ResizeMode rowResize = QHeaderView::Interactive;
    QFont dayFont;
    int dayAlignment = 0;
    QColor weekdayColor;
    QColor restDayColor;
    QFont hoursFont;
    double hoursMinimum = 0;
    double hoursMaximum = 0;
    double hoursStep = 0;
    int hoursDecimals = 0;

    // `window` must show a freshly built grid.
    static GridLook of(const WindowMain &window);
    // For handing the look to another process.
    QByteArray toBytes() const;
    static GridLook fromBytes(const QByteArray &bytes);
};

class BareWindow : public QMainWindow, public Ui_MainWindow
{
public:
    // The form and the grid's shape and headers; the grid is empty.
    explicit BareWindow(const GridLook &look);

    // Clears the grid and fills it with the day cells and hours cells of a month.
    void fillGrid(int year, int month);

    // The current cells in day order.
    QList<QTableWidgetItem *> dayItems;
    QList<QDoubleSpinBox *> hoursCells;

private:
    GridLook m_look;
};

#endif // BAREWINDOW_H
