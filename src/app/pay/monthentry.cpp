#include "monthentry.h"

#include "monthfields.h"
#include "monthgrid.h"
#include "monthgridwidget.h"

#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// The form holds the same ranges for the form editor, so a field is set only
// where they differ: each setting formats the field's text again, and the
// window's start waits for it.
void takeFieldRange(QAbstractSpinBox *field, const FieldRange &range)
{
    if (auto *whole = qobject_cast<QSpinBox *>(field)) {
        if (whole->minimum() != range.minimum || whole->maximum() != range.maximum)
            whole->setRange(int(range.minimum), int(range.maximum));
        return;
    }
    auto *decimal = static_cast<QDoubleSpinBox *>(field);
    if (decimal->decimals() != range.decimals)
        decimal->setDecimals(range.decimals);
    if (decimal->minimum() != range.minimum || decimal->maximum() != range.maximum)
        decimal->setRange(range.minimum, range.maximum);
}

RecordNumber fieldNumber(const QAbstractSpinBox *field)
{
    if (auto *whole = qobject_cast<const QSpinBox *>(field))
        return qint64(whole->value());
    return static_cast<const QDoubleSpinBox *>(field)->value();
}

void setFieldNumber(QAbstractSpinBox *field, const RecordNumber &number)
{
    if (auto *whole = qobject_cast<QSpinBox *>(field))
        whole->setValue(wholeNumber(number));
    else
        static_cast<QDoubleSpinBox *>(field)->setValue(numberValue(number));
}

} // namespace

MonthEntry::MonthEntry(QList<QAbstractSpinBox *> fields, QSpinBox *overtimeBase,
                       MonthGridWidget *grid)
    : m_fields(std::move(fields)), m_overtimeBase(overtimeBase), m_grid(grid)
{
}

void MonthEntry::takeFieldRanges() const
{
    for (int field = 0; field < fieldCount; ++field)
        takeFieldRange(m_fields.at(field), fieldRanges.at(std::size_t(field)));
    takeFieldRange(m_overtimeBase, overtimeBaseRange);
}

MonthValues MonthEntry::values() const
{
    MonthValues month;
    for (int field = 0; field < fieldCount; ++field)
        month.fields.at(std::size_t(field)) = numberValue(fieldNumber(m_fields.at(field)));
    month.hours = m_grid->hours();
    month.kinds = m_grid->kinds();
    month.overtimeBase = m_overtimeBase->value();
    month.leave = m_grid->leave();
    month.period = m_grid->period();
    return month;
}

MonthRecord MonthEntry::record(const EmployerSlip &slip) const
{
    NumberList fields;
    for (const QAbstractSpinBox *field : m_fields)
        fields << fieldNumber(field);
    NumberList hours;
    for (double dayHours : m_grid->hours())
        hours << dayHours;

    MonthRecord record;
    record.insert(fieldsKey, fields);
    record.insert(hoursKey, hours);
    record.insert(kindsKey, m_grid->kinds());
    insertMonthExtras(&record, m_overtimeBase->value(), m_grid->leave(), slip);
    insertPeriodStart(&record, m_grid->period());
    return record;
}

// Every value goes through the widget's own setter, so the widget bounds and
// rounds it and its signal runs the rebuild or the recomputation, which the
// caller holds back until the whole record is in.
void MonthEntry::apply(const MonthRecord &record, const std::function<void()> &rebuildGrid) const
{
    const NumberList &fields = *record.find(fieldsKey);
    const NumberList &hours = *record.find(hoursKey);
    const NumberList &kinds = *record.find(kindsKey);

    auto *const yearField = static_cast<QSpinBox *>(m_fields.at(int(MonthField::Year)));
    auto *const monthField = static_cast<QSpinBox *>(m_fields.at(int(MonthField::Month)));
    // One rebuild for a new year and month: the year's own rebuild, for a
    // month about to go, is left out.
    const int shownYear = yearField->value();
    const int shownMonth = monthField->value();
    {
        const QSignalBlocker quiet(yearField);
        setFieldNumber(yearField, fields.at(0));
    }
    setFieldNumber(monthField, fields.at(1));
    if (yearField->value() != shownYear && monthField->value() == shownMonth)
        rebuildGrid();
    for (int field = 2; field < m_fields.size(); ++field)
        setFieldNumber(m_fields.at(field), fields.at(field));
    m_overtimeBase->setValue(loadedOvertimeBase(record));
    // The record's days stand on the period it was saved with, whatever the
    // settings give the month now.
    if (const PayPeriod saved = recordPeriod(record); saved != m_grid->period())
        m_grid->showPeriod(saved);
    m_grid->setRecordDays(hours, kinds);
    m_grid->setRecordLeave(loadedLeave(record, m_grid->period().days()));
}
