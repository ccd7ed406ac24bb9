#ifndef FORMPARTS_H
#define FORMPARTS_H

// The parts of the window's form its objects work on, named in one place:
// what the pay slip repeats of the form. The slip never reaches the form; it
// is handed a plain view of the month.

#include "payslip.h"

class HolidayCalendar;
class Ui_MainWindow;

// The month `form` shows, whose record file is `recordFile` (empty for none)
// and whose statutory holidays `calendar` names.
PaySlipView paySlipViewOf(const Ui_MainWindow &form, const QString &recordFile,
                          const HolidayCalendar &calendar);

#endif // FORMPARTS_H
