#ifndef MONTHENTRY_H
#define MONTHENTRY_H

// What the user enters of the month: the ten fields in record order, the
// overtime base and the grid's days, read as the record keeps them and as
// the pricing takes them, and set from a record.

#include "employerslip.h"
#include "monthrecord.h"
#include "recordpricing.h"

#include <QList>
#include <functional>

class MonthGridWidget;
class QAbstractSpinBox;
class QSpinBox;

class MonthEntry
{
public:
    // `fields` are the ten fields in record order: a QSpinBox keeps its
    // value as an integer, a QDoubleSpinBox as a double.
    MonthEntry(QList<QAbstractSpinBox *> fields, QSpinBox *overtimeBase, MonthGridWidget *grid);

    // The fields take the record's ranges (monthfields.h), which the load,
    // the pricing and salary-record keep to.
    void takeFieldRanges() const;

    // The month as the pricing takes it.
    MonthValues values() const;
    // The month as a record, with what its employer's slip says.
    MonthRecord record(const EmployerSlip &slip) const;
    // Sets the widgets to `record`, which holds a month. `rebuildGrid` shows
    // the grid of the new year when only the year changes.
    void apply(const MonthRecord &record, const std::function<void()> &rebuildGrid) const;

private:
    QList<QAbstractSpinBox *> m_fields;
    QSpinBox *m_overtimeBase;
    MonthGridWidget *m_grid;
};

#endif // MONTHENTRY_H
