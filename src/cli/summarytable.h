#ifndef SUMMARYTABLE_H
#define SUMMARYTABLE_H

// The year summary as salary-record summary prints it on the terminal.

#include <QString>
#include <QStringList>

class YearSummary;

namespace SalaryRecord {

// The summary as a table for the terminal: one line per file, numbers
// aligned on the right, the file last; then the totals, and the notes on the
// months that more than one file holds, on the months without a tax and on
// each year's annual leave.
QString summaryTable(const YearSummary &summary);

// Why months have no tax, a line each, but for settings that cannot be used,
// which are named apart.
QStringList taxNotes(const YearSummary &summary);

} // namespace SalaryRecord

#endif // SUMMARYTABLE_H
