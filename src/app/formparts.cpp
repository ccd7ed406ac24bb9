#include "formparts.h"

#include "fieldfeedback.h"
#include "money.h"
#include "monthgridwidget.h"
#include "numbertext.h"
#include "ui_UI.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// A form caption without its full-width colon.
QString captionOf(const QLabel *label)
{
    QString caption = label->text();
    if (caption.endsWith(QChar(0xFF1A)))
        caption.chop(1);
    return caption;
}

// What a field of the form shows: a display's text as it stands (the window
// writes its amounts in the one form of money already, its hours as hours);
// the fields one types into are all amounts, written in that form too.
QString shownValue(const QWidget *field)
{
    if (auto *display = qobject_cast<const QLineEdit *>(field))
        return display->text();
    if (auto *whole = qobject_cast<const QSpinBox *>(field))
        return groupedCentsText(Cents(whole->value()) * 100);
    return shownAmount(fixedText(static_cast<const QDoubleSpinBox *>(field)->value(), 2));
}

// A field that shows its special value (加班基数 同基本工资) says nothing of
// the month that the slip's other lines do not.
bool showsSpecialValue(const QWidget *field)
{
    const auto *whole = qobject_cast<const QSpinBox *>(field);
    return whole && !whole->specialValueText().isEmpty() && whole->value() == whole->minimum();
}

// A group box of the form as a section of the pay slip: its title, and its
// rows with their captions and values as the window shows them.
PaySlipSection slipSection(const QGroupBox *box, const QFormLayout *rows)
{
    PaySlipSection section{box->title(), {}};
    for (int row = 0; row < rows->rowCount(); ++row) {
        QLayoutItem *label = rows->itemAt(row, QFormLayout::LabelRole);
        QLayoutItem *field = rows->itemAt(row, QFormLayout::FieldRole);
        if (label && field && !showsSpecialValue(field->widget()))
            section.lines << PaySlipLine{captionOf(qobject_cast<QLabel *>(label->widget())),
                                         shownValue(field->widget())};
    }
    return section;
}

} // namespace

PayDisplayWidgets payDisplayWidgets(const Ui_MainWindow &form)
{
    return {{form.singleLineEdit, form.doubleLineEdit, form.threeLineEdit},
            {form.singleHoursLineEdit, form.doubleHoursLineEdit, form.threeHoursLineEdit},
            {form.singleSalaryLineEdit, form.doubleSalaryLineEdit, form.threeSalaryLineEdit},
            form.baseSalaryLineEdit,
            form.leaveDeductionLineEdit,
            form.resultLabel,
            form.label_15,
            form.horizontalLayout,
            form.overtimeBaseSpinBox,
            form.overtimeBaseLabel,
            form.statusbar};
}

void watchFields(FieldFeedback *feedback, const Ui_MainWindow &form)
{
    using Unit = FieldFeedback::Unit;
    feedback->watch(form.yearSpinBox, form.label_12, Unit::Count);
    feedback->watch(form.monthSpinBox, form.label_13, Unit::Count);
    feedback->watch(form.baseSpinBox, form.baseLabel, Unit::Yuan);
    feedback->watch(form.overtimeBaseSpinBox, form.overtimeBaseLabel, Unit::Yuan);
    feedback->watch(form.workingYearSpinBox, form.label_5, Unit::Yuan);
    feedback->watch(form.typeWorkerSpinBox, form.label_6, Unit::Yuan);
    feedback->watch(form.fullWorkSpinBox, form.label_7, Unit::Yuan);
    feedback->watch(form.otherAddSpinBox, form.label_14, Unit::Yuan);
    feedback->watch(form.boardExpensesDoubleBox, form.label_8, Unit::Yuan);
    feedback->watch(form.socialInsuranceDoubleBox, form.label_9, Unit::Yuan);
    feedback->watch(form.subtractDoubleBox, form.label_10, Unit::Yuan);
}

PaySlipView paySlipViewOf(const Ui_MainWindow &form, const QString &recordFile,
                          const HolidayCalendar &calendar)
{
    const MonthGridWidget *grid = form.tableWidget;
    PaySlipView view;
    view.year = form.yearSpinBox->value();
    view.month = form.monthSpinBox->value();
    view.period = grid->period();
    view.recordFile = recordFile;
    for (int column = 0; column < grid->columnCount(); ++column)
        view.weekdays << grid->horizontalHeaderItem(column)->text();
    view.hours = grid->hours();
    view.kinds = grid->kinds();
    for (int day = 1; day <= view.hours.size(); ++day)
        view.shades << grid->dayColor(day);
    view.leave = grid->leave();
    view.calendar = &calendar;
    view.kindCaptions = {captionOf(form.label_11), captionOf(form.label_16),
                         captionOf(form.label_17)};
    view.leftSections = {slipSection(form.baseSalaryGbox, form.formLayout),
                         slipSection(form.groupBox, form.formLayout_4)};
    view.rightSections = {slipSection(form.groupBox_2, form.formLayout_2),
                          slipSection(form.groupBox_3, form.formLayout_3)};
    view.total = {captionOf(form.label_15), form.resultLabel->text()};
    return view;
}
