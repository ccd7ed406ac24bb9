#ifndef COMMANDS_H
#define COMMANDS_H

// The commands of salary-record, a file each. Each runs with the arguments
// after its name and returns the exit status of the run.

#include "commandline.h"

namespace SalaryRecord {

int runDecode(const QStringList &arguments, const Streams &streams);   // decodecommand.cpp
int runEncode(const QStringList &arguments, const Streams &streams);   // encodecommand.cpp
int runPay(const QStringList &arguments, const Streams &streams);      // paycommand.cpp
int runCalendar(const QStringList &arguments, const Streams &streams); // calendarcommand.cpp
int runSummary(const QStringList &arguments, const Streams &streams);  // summarycommand.cpp

} // namespace SalaryRecord

#endif // COMMANDS_H
