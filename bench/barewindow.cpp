#include "barewindow.h"

#include "WindowMain.h"
#include "monthgrid.h"

#include <QDataStream>
#include <QDoubleSpinBox>
#include <QIODevice>
#include <QTableWidgetItem>

GridLook GridLook::of(const WindowMain &window)
{
    const QTableWidget *table = window.tableWidget;
    GridLook look;
    for (int column = 0; column < table->columnCount(); ++column)
        look.columnLabels << table->horizontalHeaderItem(column)->text();
    for (int row = 0; row < table->rowCount(); ++row)
        look.rowLabels << table->verticalHeaderItem(row)->text();
    // Section 0 stands for all sections, since the constructor later applies one mode to a whole
    // header. The table therefore needs at least one column and one row here.
    look.columnResize = table->horizontalHeader()->sectionResizeMode(0);
    look.rowResize = table->verticalHeader()->sectionResizeMode(0);

    const int year = window.yearSpinBox->value();
    const int month = window.monthSpinBox->value();
    for (int day = 1; day <= 7; ++day) {
        const GridCell cell = dayCell(year, month, day);
        const QTableWidgetItem *item = table->item(cell.row, cell.column);
        (isRestDayColumn(cell.column) ? look.restDayColor : look.weekdayColor) =
            item->background().color();
        // Only the background depends on the column; the fonts, alignment and hours settings are
        // overwritten on each pass, so day 7's values remain.
        look.dayFont = item->font();
        look.dayAlignment = item->textAlignment();
        const auto *hours =
            qobject_cast<const QDoubleSpinBox *>(table->cellWidget(cell.row + 1, cell.column));
        look.hoursFont = hours->font();
        look.hoursMinimum = hours->minimum();
        look.hoursMaximum = hours->maximum();
        look.hoursStep = hours->singleStep();
        look.hoursDecimals = hours->decimals();
    }
    return look;
}

QByteArray GridLook::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream holds no field names, so this order and these types must match fromBytes exactly.
    // The resize modes travel as int, which fromBytes casts back.
    out << columnLabels << rowLabels << int(columnResize) << int(rowResize) << dayFont
        << dayAlignment << weekdayColor << restDayColor << hoursFont << hoursMinimum << hoursMaximum
        << hoursStep << hoursDecimals;
    return bytes;
}

GridLook GridLook::fromBytes(const QByteArray &bytes)
{
    GridLook look;
    QDataStream in(bytes);
    int columnResize = 0;
    int rowResize = 0;
    in >> look.columnLabels >> look.rowLabels >> columnResize >> rowResize >> look.dayFont >>
        look.dayAlignment >> look.weekdayColor >> look.restDayColor >> look.hoursFont >>
        look.hoursMinimum >> look.hoursMaximum >> look.hoursStep >> look.hoursDecimals;
    look.columnResize = QHeaderView::ResizeMode(columnResize);
    look.rowResize = QHeaderView::ResizeMode(rowResize);
    return look;
}

BareWindow::BareWindow(const GridLook &look) : m_look(look)
{
    setupUi(this);
    // The counts come before the labels because the table labels only the columns and rows it
    // already has.
    tableWidget->setColumnCount(look.columnLabels.size());
    tableWidget->setRowCount(look.rowLabels.size());
    tableWidget->setHorizontalHeaderLabels(look.columnLabels);
    tableWidget->horizontalHeader()->setSectionResizeMode(look.columnResize);
    tableWidget->verticalHeader()->setSectionResizeMode(look.rowResize);
    tableWidget->setVerticalHeaderLabels(look.rowLabels);
}

void BareWindow::fillGrid(int year, int month)
{
    // The table deletes the old hours cells later, through the event loop;
    // the measurements run that deletion too.
    tableWidget->clearContents();
    // clearContents has just deleted the items these pointers refer to, so both lists start over.
    // Day d ends up at index d - 1 in each: day 31 at 30.
    dayItems.clear();
    hoursCells.clear();
    const int days = monthLength(year, month);
    for (int day = 1; day <= days; ++day) {
        const GridCell cell = dayCell(year, month, day);
        auto *item = new QTableWidgetItem(QString::number(day));
        item->setTextAlignment(m_look.dayAlignment);
        item->setFont(m_look.dayFont);
        item->setBackground(isRestDayColumn(cell.column) ? m_look.restDayColor
                                                         : m_look.weekdayColor);
        // The table takes ownership; dayItems only borrows the pointer. Styling the item
        // beforehand spares the table a change notification for each setting.
        tableWidget->setItem(cell.row, cell.column, item);
        dayItems << item;

        auto *hours = new QDoubleSpinBox;
        hours->setRange(m_look.hoursMinimum, m_look.hoursMaximum);
        hours->setSingleStep(m_look.hoursStep);
        hours->setDecimals(m_look.hoursDecimals);
        hours->setFont(m_look.hoursFont);
        // The table owns this widget too, so a pointer in hoursCells is good only until the next
        // fillGrid.
        tableWidget->setCellWidget(cell.row + 1, cell.column, hours);
        hoursCells << hours;
    }
}
