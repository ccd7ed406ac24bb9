// salary-record's table of commands, its help, and the dispatch of a run to
// the command it names.

#include "recordcommand.h"

#include "commands.h"

namespace SalaryRecord {

namespace {

// One command of salary-record: its name, the arguments it takes and what it
// does, for the usage text, and the function that runs it with the arguments
// after its name.
struct Command
{
    // Compared whole and case-sensitively with the first argument of the run, and printed in the
    // help.
    const char *name;
    // Only shown, never parsed: each run function reads its own arguments, so an option changed
    // there has to be changed here by hand.
    const char *arguments;
    // UTF-8 text whose lines are parted by '\n', with none after the last: usageText indents every
    // piece of the split, so a closing '\n' would add a line of blanks.
    const char *description;
    // What this returns becomes the result of runRecordCommand unchanged, so it has to be a
    // RecordCommandStatus value.
    int (*run)(const QStringList &arguments, const Streams &streams);
};

// Both usageText and runRecordCommand walk this table, so one new row makes a command listed and
// callable. The order of the rows is the order of the help. Names have to differ, since the
// dispatch stops at the first match.
const Command commands[] = {
    {"decode", "FILE",
     "Prints the record held by the record file FILE as a record literal.\n"
     "FILE \"-\" is standard input.",
     runDecode},
    {"encode", "[IN] [-o OUT]",
     "Reads a record literal from IN (standard input when IN is absent or\n"
     "\"-\") and writes the bytes of its record file to OUT (standard output\n"
     "when absent or \"-\").",
     runEncode},
    {"pay", "[--pay-settings FILE] FILE...",
     "Prints for each record file what the window shows after loading it and\n"
     "pressing the calculate button: month, rates, base pay, hours, pay and\n"
     "total. A month with an overtime base other than its base salary shows\n"
     "it; a month with leave shows its leave hours (personal, sick, time off,\n"
     "annual), the time off beyond the rest-day hours when there is some, and\n"
     "the leave deduction, which the total has subtracted. A month that holds\n"
     "the employer's pay slip shows each figure entered (gross, overtime, tax,\n"
     "net) with its difference, slip less program, and the overtime base the\n"
     "slip's overtime pay implies; the tax and the take-home pay are worked out\n"
     "with the record files and tax.ini of the FILE's folder. The leave settings\n"
     "come from --pay-settings FILE, else from pay.ini in the folder of the\n"
     "first FILE. With several files, the sum of their totals follows. FILE\n"
     "\"-\" is standard input.",
     runPay},
    {"calendar", "YEAR|YEAR-MM",
     "Prints each day of the year or month as DATE, KIND and NAME, separated\n"
     "by tabs: KIND 3 for a statutory holiday, 2 for a rest day, 1 for a\n"
     "working day, by the holiday regulations and the year's arrangement\n"
     "(shipped, and data/arrangements.txt under the working directory).\n"
     "NAME is the holiday, 调休上班 for a weekend made a working day, or empty.",
     runCalendar},
    {"summary",
     "[--year YYYY] [--csv|--xlsx FILE] [--tax-settings FILE] [--pay-settings FILE] PATH...",
     "Prints the months of the record files side by side, in month order:\n"
     "base pay, hours and pay of each kind, bonuses, deductions and total,\n"
     "the income tax withheld and the take-home pay, the overtime base, the\n"
     "leave hours of each kind and the leave deduction, and, when a month\n"
     "holds the employer's pay slip, its gross, overtime, tax and net pay and\n"
     "the difference of its net from the take-home pay; then their totals. A\n"
     "folder PATH gives its .gbd files. --year keeps the months of one year.\n"
     "--csv or --xlsx writes the table to FILE (\"-\" is standard output)\n"
     "instead; the CSV is UTF-8 with the header\n"
     "year,month,file,base,single_hours,double_hours,triple_hours,\n"
     "single_pay,double_pay,triple_pay,bonuses,deductions,total,counted,tax,net,\n"
     "overtime_base,personal_leave_hours,sick_leave_hours,time_off_hours,\n"
     "annual_leave_hours,leave_deduction,slip_gross,slip_overtime,slip_tax,\n"
     "slip_net,net_difference,period_start,period_end\n"
     "and no totals row; counted is 1 for a file in the totals, else 0;\n"
     "double_hours are the rest-day hours paid, less the time off; the slip's\n"
     "figures are empty where not entered, and net_difference (slip_net less\n"
     "net) where either is missing; period_start and period_end are the first\n"
     "and last day of the pay period the month's days were counted over. The\n"
     "tax settings come from --tax-settings FILE, else from tax.ini in the\n"
     "folder of the first PATH (the PATH itself when it is a folder); tax and\n"
     "net are empty where they cannot be worked out, and a note says why.\n"
     "The leave settings come from --pay-settings FILE, else from pay.ini\n"
     "beside tax.ini; a note gives each year's unused annual leave.\n"
     "Files that hold the same month are marked and left out of the totals,\n"
     "but for the one chosen in the window's year summary (kept in the\n"
     "folder's counted.txt); files that cannot be read, and settings that\n"
     "cannot be used, are named on standard error and make the exit status 1.",
     runSummary},
};

// Shared by the test of the command's place and the scan of the arguments after it, so both accept
// the same two spellings.
bool isHelp(const QString &argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

// Whether the arguments ask for the usage text, anywhere before a "--".
bool asksForHelp(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        // What follows "--" is a file name even when it looks like an option: {"--", "-h"} gives
        // false, while {"-h", "--"} gives true.
        if (argument == QLatin1String("--"))
            return false;
        // The scan does not know which options take a value, so a "-h" standing as one, as in
        // {"-o", "-h"}, counts as a request for help too.
        if (isHelp(argument))
            return true;
    }
    return false;
}

} // namespace

// Builds the text in three parts: the heading, a block for each row of the table, and the closing
// notes. It stays a QString here, and runRecordCommand turns it into UTF-8 for the output.
QString usageText()
{
    QString text =
        QStringLiteral("Usage: %1 COMMAND [ARGUMENTS]\n\n"
                       "Reads and writes the record files (.gbd) of the salary calculator.\n\n")
            .arg(programName);
    for (const Command &command : commands) {
        // One call of arg fills all three places, so a percent sign in a row's text would not be
        // taken for a place to fill.
        text += QStringLiteral("  %1 %2 %3\n").arg(programName, command.name, command.arguments);
        // Decoded as UTF-8 before the split because the calendar row holds Chinese characters. The
        // three lines of encode's description come out as three lines, each indented by six
        // spaces.
        for (const QString &line : QString::fromUtf8(command.description).split(u'\n'))
            text += QStringLiteral("      ") + line + u'\n';
    }
    // The example literal and the exit statuses are written out by hand: 0, 1 and 2 have to stay
    // in step with RecordCommandStatus.
    text += QStringLiteral("  %1 --help\n"
                           "      Prints this help.\n\n"
                           "A record literal looks like\n"
                           "  {'spinBox': [2024, 1, 1000, 0, 0, 0, 0, 0.0, 0.0, 0.0], "
                           "'workingHoursList': [2.5, 0.0], 'holidayInfo': [1, 1]}\n"
                           "Texts are UTF-8. Exit status: 0 done, 1 failed, 2 usage error.\n")
                .arg(programName);
    return text;
}

} // namespace SalaryRecord

using namespace SalaryRecord;

// The order of the steps matters: the empty list is turned away before first() is called, which
// needs an element, and help is looked for before the command's name is checked. So {"decode",
// "-h"} prints the help without running decode, and an unknown name followed by "-h" prints it as
// well, with status 0.
int runRecordCommand(const QStringList &arguments, const RecordCommandStreams &streams)
{
    if (arguments.isEmpty())
        return usageError(streams, QStringLiteral("no command given"));
    const QString &name = arguments.first();
    // Empty when the name stands alone. The command itself then judges what is lacking: "decode"
    // without a FILE reaches runDecode with no arguments and ends in its usage error.
    const QStringList rest = arguments.mid(1);
    // The name is tested apart because asksForHelp sees only what follows it.
    if (isHelp(name) || asksForHelp(rest)) {
        // Help that was asked for is a result, so it goes to standard output, and a write that
        // fails there makes the run fail.
        return write(streams.out, usageText().toUtf8()) ? int(RecordCommandDone)
                                                        : failedOutput(streams);
    }
    for (const Command &command : commands) {
        // Only the full name matches: "dec" passes every row and ends as an unknown command.
        if (name == QLatin1String(command.name))
            return command.run(rest, streams);
    }
    // An option put before the command also ends here, since the first argument is always taken as
    // the name.
    return usageError(streams, QStringLiteral("unknown command %1").arg(name));
}
