#ifndef FORMPARTS_H
#define FORMPARTS_H

// The parts of the window's form its objects work on, named in one place:
// which display shows which figure, which caption goes with which field, and
// what the pay slip repeats of the form. The objects themselves never reach
// the form; they are handed these widgets, or a plain view of the month.

#include "paydisplays.h"
#include "payslip.h"

class FieldFeedback;
class HolidayCalendar;
class Ui_MainWindow;

// The displays of the month's pricing.
PayDisplayWidgets payDisplayWidgets(const Ui_MainWindow &form);

// `feedback` watches each field of the form, which it names by its caption.
void watchFields(FieldFeedback *feedback, const Ui_MainWindow &form);

// The month `form` shows, whose record file is `recordFile` (empty for none)
// and whose statutory holidays `calendar` names.
PaySlipView paySlipViewOf(const Ui_MainWindow &form, const QString &recordFile,
                          const HolidayCalendar &calendar);

#endif // FORMPARTS_H
