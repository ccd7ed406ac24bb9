#include "recordcommand.h"

#include "atomicwrite.h"
#include "boundedread.h"
#include "countedfiles.h"
#include "datafolder.h"
#include "employerslip.h"
#include "holidaycalendar.h"
#include "monthfields.h"
#include "monthrecord.h"
#include "nativename.h"
#include "numbertext.h"
#include "paysettings.h"
#include "plaintext.h"
#include "recordcodec.h"
#include "recordfile.h"
#include "recordfilepricing.h"
#include "recordpricing.h"
#include "recordproblems.h"
#include "slipcheck.h"
#include "taxsettings.h"
#include "yearexport.h"
#include "yearsummary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace {

const QString programName = QStringLiteral("salary-record");

using Streams = RecordCommandStreams;

// One command of salary-record: its name, the arguments it takes and what it
// does, for the usage text, and the function that runs it with the arguments
// after its name.
struct Command
{
    const char *name;
    const char *arguments;
    const char *description;
    int (*run)(const QStringList &arguments, const Streams &streams);
};

int runDecode(const QStringList &arguments, const Streams &streams);
int runEncode(const QStringList &arguments, const Streams &streams);
int runPay(const QStringList &arguments, const Streams &streams);
int runCalendar(const QStringList &arguments, const Streams &streams);
int runSummary(const QStringList &arguments, const Streams &streams);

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
     "slip_net,net_difference\n"
     "and no totals row; counted is 1 for a file in the totals, else 0;\n"
     "double_hours are the rest-day hours paid, less the time off; the slip's\n"
     "figures are empty where not entered, and net_difference (slip_net less\n"
     "net) where either is missing. The\n"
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

QString usageText()
{
    QString text =
        QStringLiteral("Usage: %1 COMMAND [ARGUMENTS]\n\n"
                       "Reads and writes the record files (.gbd) of the salary calculator.\n\n")
            .arg(programName);
    for (const Command &command : commands) {
        text += QStringLiteral("  %1 %2 %3\n").arg(programName, command.name, command.arguments);
        for (const QString &line : QString::fromUtf8(command.description).split(u'\n'))
            text += QStringLiteral("      ") + line + u'\n';
    }
    text += QStringLiteral("  %1 --help\n"
                           "      Prints this help.\n\n"
                           "A record literal looks like\n"
                           "  {'spinBox': [2024, 1, 1000, 0, 0, 0, 0, 0.0, 0.0, 0.0], "
                           "'workingHoursList': [2.5, 0.0], 'holidayInfo': [1, 1]}\n"
                           "Texts are UTF-8. Exit status: 0 done, 1 failed, 2 usage error.\n")
                .arg(programName);
    return text;
}

// A write cut short (a disk that fills up half-way) is no error to the
// system: it says why only when the rest is tried.
bool write(QIODevice &device, const QByteArray &bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 step = device.write(bytes.constData() + done, bytes.size() - done);
        if (step <= 0)
            return false;
        done += step;
    }
    return true;
}

int fail(const Streams &streams, const QString &message)
{
    write(streams.err, (programName + QStringLiteral(": ") + message + u'\n').toUtf8());
    return RecordCommandFailed;
}

// Standard output refused what it was given: a full disk, a closed pipe.
int failedOutput(const Streams &streams)
{
    return fail(streams,
                QStringLiteral("cannot write to standard output: ") + streams.out.errorString());
}

int usageError(const Streams &streams, const QString &problem)
{
    write(streams.err,
          (programName + QStringLiteral(": ") + problem + QStringLiteral("\n\n") + usageText())
              .toUtf8());
    return RecordCommandUsageError;
}

bool isHelp(const QString &argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

// Whether the arguments ask for the usage text, anywhere before a "--".
bool asksForHelp(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            return false;
        if (isHelp(argument))
            return true;
    }
    return false;
}

bool isOption(const QString &argument)
{
    return argument.size() > 1 && argument.startsWith(u'-');
}

bool isStandardStream(const QString &path)
{
    return path == QLatin1String("-");
}

QString displayName(const QString &path)
{
    return isStandardStream(path) ? QStringLiteral("standard input") : path;
}

// The file names among the arguments of `command`, which takes no option: a
// "--" lets names that start with "-" follow. On an option, std::nullopt and
// a message saying so.
std::optional<QStringList> fileArguments(const char *command, const QStringList &arguments,
                                         QString *problem)
{
    QStringList paths;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && isOption(argument)) {
            *problem = QStringLiteral("%1 has no option %2").arg(command, argument);
            return std::nullopt;
        } else {
            paths << argument;
        }
    }
    return paths;
}

int runDecode(const QStringList &arguments, const Streams &streams)
{
    QString problem;
    const auto paths = fileArguments("decode", arguments, &problem);
    if (!paths)
        return usageError(streams, problem);
    if (paths->size() != 1)
        return usageError(streams, QStringLiteral("decode takes exactly one FILE"));

    RecordFileFailure failure;
    const auto record =
        readRecordFile(paths->first(), RecordWanted::AnyRecord, &failure, &streams.in);
    if (!record)
        return fail(streams, failure.reason);
    if (!write(streams.out, recordLiteral(*record).toUtf8() + '\n'))
        return failedOutput(streams);
    return RecordCommandDone;
}

// The first key of `record` that GBK cannot carry, if any.
std::optional<QString> keyWithoutGbk(const MonthRecord &record)
{
    for (const auto &entry : record.entries()) {
        if (!gbkBytes(entry.first))
            return entry.first;
    }
    return std::nullopt;
}

int writeOutput(const QString &path, const QByteArray &bytes, const Streams &streams)
{
    if (isStandardStream(path)) {
        if (!write(streams.out, bytes))
            return failedOutput(streams);
        return RecordCommandDone;
    }
    QString problem;
    if (!writeFileAtomically(path, bytes, &problem))
        return fail(streams, QStringLiteral("cannot write %1: %2").arg(path, problem));
    return RecordCommandDone;
}

int runEncode(const QStringList &arguments, const Streams &streams)
{
    QStringList inputs;
    std::optional<QString> output;
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument == QLatin1String("-o")) {
            if (output)
                return usageError(streams, QStringLiteral("encode takes -o only once"));
            if (i + 1 == arguments.size())
                return usageError(streams, QStringLiteral("-o needs a file name"));
            output = arguments.at(++i);
        } else if (!optionsEnded && isOption(argument)) {
            return usageError(streams, QStringLiteral("encode has no option %1").arg(argument));
        } else {
            inputs << argument;
        }
    }
    if (inputs.size() > 1)
        return usageError(streams, QStringLiteral("encode takes at most one IN"));

    const QString input = inputs.value(0, QStringLiteral("-"));
    QString problem;
    const auto bytes = readBoundedInput(input, &streams.in, &problem);
    if (!bytes)
        return fail(streams, problem);
    const std::optional<QString> utf8 = utf8Text(*bytes);
    if (!utf8)
        return fail(streams, QStringLiteral("%1 is not UTF-8 text").arg(displayName(input)));
    const QString &text = *utf8;
    RecordLiteralError error;
    const auto record = readRecordLiteral(text, &error);
    if (!record) {
        return fail(streams, QStringLiteral("%1 is not a record literal: %2")
                                 .arg(displayName(input), literalProblem(text, error)));
    }
    const auto file = encodeRecordFile(*record);
    if (!file) {
        // The reader lets through only keys and numbers a file can carry,
        // but for the character set of the keys.
        const QString key = keyWithoutGbk(*record).value_or(QString());
        return fail(streams, QStringLiteral("%1 cannot be written to a record file: "
                                            "GBK has no code for a character of the key '%2'")
                                 .arg(displayName(input), key));
    }
    const int status = writeOutput(output.value_or(QStringLiteral("-")), *file, streams);
    // Written all the same: the command also serves to make test files.
    const auto refusal = monthProblem(*record);
    if (status == RecordCommandDone && refusal) {
        write(streams.err,
              (programName + QStringLiteral(": warning: the window will not load this record: ") +
               *refusal + u'\n')
                  .toUtf8());
    }
    return status;
}

QString payBlock(const QString &path, const MonthPay &pay)
{
    const auto joined = [](const std::array<QString, 3> &texts) {
        return texts[0] + u' ' + texts[1] + u' ' + texts[2];
    };
    // One call of arg: a "%2" in the path stays as it is.
    const QString month =
        QString::number(pay.year) + u'-' + QString::number(pay.month).rightJustified(2, u'0');
    // A month without leave and without an overtime base of its own is
    // shown as it always was.
    QString extras;
    const QString overtimeBase = fixedText(pay.overtimeBase, 0);
    if (overtimeBase != pay.basePay)
        extras += QStringLiteral("overtime base: ") + overtimeBase + u'\n';
    const bool leave = std::any_of(pay.leaveHours.begin(), pay.leaveHours.end(),
                                   [](const QString &hours) { return textValue(hours) != 0; });
    if (leave) {
        extras += QStringLiteral("leave hours: ") + pay.leaveHours[0] + u' ' + pay.leaveHours[1] +
                  u' ' + pay.leaveHours[2] + u' ' + pay.leaveHours[3] + u'\n';
        if (textValue(pay.timeOffBeyond) != 0)
            extras +=
                QStringLiteral("time off beyond the rest-day hours: ") + pay.timeOffBeyond + u'\n';
        extras += QStringLiteral("leave deduction: ") + pay.leaveDeduction + u'\n';
    }
    return QStringLiteral("file: %1\n"
                          "month: %2\n"
                          "rates: %3\n"
                          "base: %4\n"
                          "hours: %5\n"
                          "pay: %6\n"
                          "%7"
                          "total: %8\n")
        .arg(path, month, joined(pay.rates), pay.basePay, joined(pay.hours), joined(pay.pay),
             extras, pay.total);
}

// Where the leave settings of a run come from: the file named with
// --pay-settings, else pay.ini in a folder of the records, which may be
// missing (every year takes the defaults).
struct PaySettingsSource
{
    QString path;
    bool named = false;
};

// The settings file `fileName` in the folder of `path`, or in `path` itself
// when it is a folder.
QString settingsBeside(const QString &path, const QString &fileName)
{
    const QString folder = QFileInfo(path).isDir() ? path : QFileInfo(path).path();
    return QDir(folder).filePath(fileName);
}

// The month's tax as the window works it out for a record of its data
// folder: the year's other months from the record files beside it (the
// ones counted), the month itself as `pay`, by tax.ini beside it; with the
// reason when there is none. A month read from standard input has no folder,
// and no tax.
std::optional<MonthTax> taxBeside(const QString &path, const MonthPay &pay,
                                  const PaySettingsFile &paySettings)
{
    const std::optional<TaxMonthFigures> figures = taxFiguresOf(pay);
    if (isStandardStream(path) || !figures || pay.month < 1 || pay.month > 12)
        return std::nullopt;
    const YearTaxSettings settings =
        readTaxSettings(settingsBeside(path, taxSettingsFileName), pay.year);
    if (!settings.problems.isEmpty()) {
        MonthTax tax;
        tax.problem = TaxProblem{TaxProblem::SettingsInvalid, 0};
        return tax;
    }
    YearSummary folder = countedYearSummary({QFileInfo(path).path()}, pay.year);
    folder.setPaySettings(paySettings);
    TaxYearInput months = folder.taxInput(pay.year);
    months.at(std::size_t(pay.month - 1)) = {TaxMonthInput::Counted, *figures};
    return yearTax(pay.year, settings.settings, months, pay.month).at(std::size_t(pay.month - 1));
}

// The employer's slip of a month beside the program's figures, a line per
// figure entered, with the overtime base its overtime pay implies; empty
// without a slip.
QString slipBlock(const EmployerSlip &slip, const MonthPay &pay, const std::optional<MonthTax> &tax)
{
    if (!slip.any())
        return QString();
    static const std::array<QString, slipFigureCount> labels{
        QStringLiteral("slip gross: "), QStringLiteral("slip overtime: "),
        QStringLiteral("slip tax: "), QStringLiteral("slip net: ")};
    const SlipComparison comparison = compareSlip(slip, pay, tax ? &*tax : nullptr);
    QString text;
    for (std::size_t figure = 0; figure < labels.size(); ++figure) {
        const SlipLine &line = comparison.lines.at(figure);
        if (!line.slip)
            continue;
        text += labels.at(figure) + centsText(*line.slip);
        if (line.difference)
            text += QStringLiteral(" (difference ") + centsText(*line.difference) + u')';
        else if (tax && tax->problem)
            text += QStringLiteral(" (no tax worked out: ") +
                    taxProblemEnglish(*tax->problem, pay.year) + u')';
        text += u'\n';
        if (SlipFigure(figure) == SlipFigure::Overtime && comparison.impliedOvertimeBase)
            text += QStringLiteral("implied overtime base: ") +
                    fixedText(double(*comparison.impliedOvertimeBase), 0) +
                    QStringLiteral(" (priced on ") + fixedText(comparison.overtimeBase, 0) +
                    QStringLiteral(")\n");
    }
    return text;
}

// The settings file a run reads; std::nullopt, and the reason named, when the
// file named with --pay-settings is not there.
std::optional<PaySettingsFile> readPaySettings(const PaySettingsSource &source,
                                               const Streams &streams)
{
    if (source.path.isEmpty())
        return PaySettingsFile();
    if (source.named && !QFileInfo::exists(source.path)) {
        fail(streams, QStringLiteral("cannot read ") + source.path +
                          QStringLiteral(": there is no such file"));
        return std::nullopt;
    }
    return PaySettingsFile::read(source.path);
}

// Names each problem of the leave settings of `years` once, as the tax
// settings' problems are named; returns whether there was none.
bool namePaySettingProblems(const QString &path, const QList<YearPayNote> &notes,
                            const Streams &streams)
{
    QStringList named;
    for (const YearPayNote &note : notes) {
        for (const PaySettingProblem &problem : note.problems) {
            // A problem of the file as a whole is every year's.
            const bool wholeFile = isPayFileProblem(problem);
            const QString where = wholeFile ? path + QStringLiteral(": ")
                                            : path + QStringLiteral(": [") +
                                                  QString::number(note.year) + QStringLiteral("] ");
            const QString message = where + paySettingProblemEnglish(problem);
            if (named.contains(message))
                continue;
            named << message;
            fail(streams, message);
        }
    }
    return named.isEmpty();
}

// Takes "--pay-settings FILE" at `at` of `arguments` into `source`; false,
// with `problem` saying why, when it has no FILE or was given before.
bool takePaySettings(const char *command, const QStringList &arguments, int &at,
                     PaySettingsSource &source, QString *problem)
{
    if (at + 1 == arguments.size()) {
        *problem = QStringLiteral("--pay-settings needs a file name");
        return false;
    }
    if (source.named) {
        *problem = QStringLiteral("%1 takes --pay-settings only once").arg(command);
        return false;
    }
    source = {arguments.at(++at), true};
    return true;
}

int runPay(const QStringList &arguments, const Streams &streams)
{
    QString problem;
    PaySettingsSource source;
    QStringList options;
    QStringList rest;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--")) {
            rest = arguments.mid(i);
            break;
        }
        if (arguments.at(i) == QLatin1String("--pay-settings")) {
            if (!takePaySettings("pay", arguments, i, source, &problem))
                return usageError(streams, problem);
        } else {
            options << arguments.at(i);
        }
    }
    const auto paths = fileArguments("pay", options + rest, &problem);
    if (!paths)
        return usageError(streams, problem);
    if (paths->isEmpty())
        return usageError(streams, QStringLiteral("pay needs at least one FILE"));

    if (!source.named) {
        const auto file = std::find_if(paths->begin(), paths->end(),
                                       [](const QString &path) { return !isStandardStream(path); });
        if (file != paths->end())
            source.path = settingsBeside(*file, paySettingsFileName);
    }
    const std::optional<PaySettingsFile> settings = readPaySettings(source, streams);
    if (!settings)
        return RecordCommandFailed;

    int status = RecordCommandDone;
    int priced = 0;
    double sum = 0;
    QList<YearPayNote> notes;
    for (const QString &path : *paths) {
        RecordFileFailure failure;
        const std::optional<MonthRecord> record =
            readRecordFile(path, RecordWanted::Month, &failure, &streams.in);
        std::optional<MonthPay> pay;
        if (record) {
            const int year = recordMonth(*record).year;
            const YearPaySettings rules = settings->year(year);
            if (!rules.problems.isEmpty() &&
                std::none_of(notes.begin(), notes.end(),
                             [year](const YearPayNote &note) { return note.year == year; }))
                notes << YearPayNote{year, rules.problems};
            pay = priceReadRecord(path, *record, &failure, rules.rules);
        }
        if (!pay) {
            status = fail(streams, failure.reason);
            continue;
        }
        const QString separator = priced++ > 0 ? QStringLiteral("\n") : QString();
        const EmployerSlip slip = loadedEmployerSlip(*record);
        const QString slipLines =
            slip.any() ? slipBlock(slip, *pay, taxBeside(path, *pay, *settings)) : QString();
        if (!write(streams.out, (separator + payBlock(path, *pay) + slipLines).toUtf8()))
            return failedOutput(streams);
        sum += textValue(pay->total);
    }
    if (paths->size() > 1 && priced > 0 &&
        !write(streams.out, (QStringLiteral("\nsum: ") + fixedText(sum, 2) + u'\n').toUtf8()))
        return failedOutput(streams);
    if (!namePaySettingProblems(source.path, notes, streams))
        status = RecordCommandFailed;
    return status;
}

// The year, and the month or 0 for the whole year, of "YEAR" or "YEAR-MM".
std::optional<std::pair<int, int>> calendarPeriod(const QString &argument)
{
    static const QRegularExpression period(QStringLiteral("^(\\d{4})(?:-(\\d{1,2}))?$"));
    const QRegularExpressionMatch match = period.match(argument);
    if (!match.hasMatch())
        return std::nullopt;
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt();
    if (month < 0 || month > 12 || (!match.captured(2).isEmpty() && month == 0))
        return std::nullopt;
    return std::pair(year, month);
}

int runCalendar(const QStringList &arguments, const Streams &streams)
{
    QString problem;
    const auto periods = fileArguments("calendar", arguments, &problem);
    if (!periods)
        return usageError(streams, problem);
    if (periods->size() != 1)
        return usageError(streams, QStringLiteral("calendar takes exactly one YEAR or YEAR-MM"));
    const auto period = calendarPeriod(periods->first());
    if (!period)
        return usageError(streams,
                          QStringLiteral("%1 is no YEAR or YEAR-MM").arg(periods->first()));
    const auto [year, month] = *period;
    if (!calendarCovers(year))
        return usageError(streams, QStringLiteral("the calendar covers the years %1 to %2")
                                       .arg(calendarFirstYear)
                                       .arg(calendarLastYear));

    const QString dataDirectory = DataFolder::defaultName();
    QList<int> badLines;
    const auto calendar =
        HolidayCalendar::withUserFile(QDir::current().filePath(dataDirectory), &badLines);
    const QString userFile = dataDirectory + u'/' + userArrangementFileName;
    for (int line : badLines) {
        write(streams.err,
              (programName + QStringLiteral(": ") + userFile + u':' + QString::number(line) +
               QStringLiteral(": not a day of the arrangement (DATE 休|班 NAME), "
                              "left out\n"))
                  .toUtf8());
    }
    if (!calendar->knowsArrangement(year)) {
        write(streams.err, QStringLiteral("%1: the arrangement of %2 is not known: only the "
                                          "statutory holidays and the weekends are given; "
                                          "add its days to %3\n")
                               .arg(programName, QString::number(year), userFile)
                               .toUtf8());
    }

    const QDate first(year, month == 0 ? 1 : month, 1);
    const QDate last = month == 0 ? QDate(year, 12, 31) : first.addMonths(1).addDays(-1);
    QByteArray lines;
    for (QDate date = first; date <= last; date = date.addDays(1)) {
        const CalendarDay day = calendar->day(date);
        lines += (date.toString(Qt::ISODate) + u'\t' + QString::number(qint64(day.kind)) + u'\t' +
                  day.name + u'\n')
                     .toUtf8();
    }
    if (!write(streams.out, lines))
        return failedOutput(streams);
    return RecordCommandDone;
}

// The arguments of summary.
struct SummaryArguments
{
    std::optional<int> year;
    enum Output
    {
        Table,
        Csv,
        Xlsx
    } output = Table;
    QString outputPath;
    std::optional<QString> taxSettingsPath;
    PaySettingsSource paySettings;
    QStringList paths;
};

// A year the window can show: the range of its year field.
std::optional<int> yearArgument(const QString &text)
{
    bool ok = false;
    const int year = text.toInt(&ok, 10);
    const FieldRange &range = fieldRanges[std::size_t(MonthField::Year)];
    if (!ok || year < range.minimum || year > range.maximum)
        return std::nullopt;
    return year;
}

std::optional<SummaryArguments> summaryArguments(const QStringList &arguments, QString *problem)
{
    SummaryArguments parsed;
    bool optionsEnded = false;
    bool yearGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (optionsEnded || !isOption(argument)) {
            parsed.paths << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const bool isYear = argument == QLatin1String("--year");
        const bool isCsv = argument == QLatin1String("--csv");
        const bool isXlsx = argument == QLatin1String("--xlsx");
        const bool isTaxSettings = argument == QLatin1String("--tax-settings");
        if (argument == QLatin1String("--pay-settings")) {
            if (!takePaySettings("summary", arguments, i, parsed.paySettings, problem))
                return std::nullopt;
            continue;
        }
        if (!isYear && !isCsv && !isXlsx && !isTaxSettings) {
            *problem = QStringLiteral("summary has no option %1").arg(argument);
            return std::nullopt;
        }
        if (i + 1 == arguments.size()) {
            *problem =
                QStringLiteral("%1 needs %2").arg(argument, isYear ? "a year" : "a file name");
            return std::nullopt;
        }
        const QString &value = arguments.at(++i);
        if (isTaxSettings) {
            if (parsed.taxSettingsPath) {
                *problem = QStringLiteral("summary takes --tax-settings only once");
                return std::nullopt;
            }
            parsed.taxSettingsPath = value;
        } else if (isYear) {
            if (yearGiven) {
                *problem = QStringLiteral("summary takes --year only once");
                return std::nullopt;
            }
            yearGiven = true;
            parsed.year = yearArgument(value);
            if (!parsed.year) {
                const FieldRange &years = fieldRanges[std::size_t(MonthField::Year)];
                *problem =
                    QStringLiteral("--year takes a year from %1 to %2, not %3")
                        .arg(QString::number(years.minimum), QString::number(years.maximum), value);
                return std::nullopt;
            }
        } else {
            if (parsed.output != SummaryArguments::Table) {
                *problem = QStringLiteral("summary takes one of --csv and --xlsx, once");
                return std::nullopt;
            }
            parsed.output = isCsv ? SummaryArguments::Csv : SummaryArguments::Xlsx;
            parsed.outputPath = value;
        }
    }
    if (parsed.paths.isEmpty()) {
        *problem = QStringLiteral("summary needs at least one PATH");
        return std::nullopt;
    }
    if (!parsed.paySettings.named)
        parsed.paySettings.path = settingsBeside(parsed.paths.first(), paySettingsFileName);
    return parsed;
}

// Why months have no tax, but for settings that cannot be used, which are
// named apart (addTaxSettings).
QStringList taxNotes(const YearSummary &summary)
{
    QStringList notes;
    for (const YearTaxNote &note : summary.taxNotes()) {
        if (note.problem && note.problem->kind != TaxProblem::SettingsInvalid)
            notes << QStringLiteral("tax: ") + taxProblemEnglish(*note.problem, note.year);
    }
    return notes;
}

// What each year's unused paid annual leave would be owed on top of the
// wage: a note, in no total.
QStringList annualLeaveNotes(const YearSummary &summary)
{
    QStringList notes;
    for (const YearAnnualLeave &leave : summary.annualLeave()) {
        notes << QStringLiteral("annual leave ") + QString::number(leave.year) +
                     QStringLiteral(": ") + shortestText(leave.balance.daysTaken) +
                     QStringLiteral(" of ") + QString::number(leave.entitledDays) +
                     QStringLiteral(" days taken, ") + shortestText(leave.balance.daysUnused) +
                     QStringLiteral(" unused, owed on top of the wage: ") +
                     centsText(leave.balance.owedCents) + QStringLiteral(" (in no total)");
    }
    return notes;
}

// The summary as a table for the terminal: one line per file, numbers
// aligned on the right, the file last; then the totals, and a note on the
// months that more than one file holds. The slip's columns are there when a
// month has a slip, so that a year without one reads as it always did.
QString summaryTable(const YearSummary &summary)
{
    constexpr int fileColumn = int(SummaryColumn::File);
    const bool slips = std::any_of(summary.rows().begin(), summary.rows().end(),
                                   [](const SummaryRow &row) { return row.slip.any(); });
    const int end = slips ? summaryColumnCount : int(SummaryColumn::SlipGross);
    const auto line = [end](const QStringList &texts, const QString &month) {
        QStringList cells{month};
        for (int column = int(SummaryColumn::Base); column < end; ++column)
            cells << texts.at(column);
        cells << texts.at(fileColumn);
        return cells;
    };
    QList<QStringList> lines;
    lines << line(summaryColumnNames(), QStringLiteral("month"));
    bool shared = false;
    for (const SummaryRow &row : summary.rows()) {
        const QString month = QStringLiteral("%1-%2%3")
                                  .arg(row.pay.year)
                                  .arg(row.pay.month, 2, 10, QLatin1Char('0'))
                                  .arg(row.sharesMonth ? QStringLiteral("*") : QString());
        lines << line(summaryRowTexts(row), month);
        shared = shared || row.sharesMonth;
    }
    lines << line(summaryTotalsTexts(summary.totals(), QString()), QStringLiteral("total"));
    lines.last().removeLast(); // the totals have no file

    QList<int> widths;
    for (const QStringList &cells : lines) {
        for (int i = 0; i < cells.size(); ++i) {
            if (i == widths.size())
                widths << 0;
            widths[i] = std::max(widths.at(i), int(cells.at(i).size()));
        }
    }
    QString text;
    for (const QStringList &cells : lines) {
        QStringList padded;
        for (int i = 0; i < cells.size(); ++i) {
            const bool last = i + 1 == widths.size();
            padded << (i == 0 ? cells.at(i).leftJustified(widths.at(i))
                       : last ? cells.at(i)
                              : cells.at(i).rightJustified(widths.at(i)));
        }
        QString line = padded.join(QStringLiteral("  "));
        while (line.endsWith(u' '))
            line.chop(1); // the totals' empty cells at the end
        text += line + u'\n';
    }
    if (shared)
        text += QStringLiteral("* more than one file holds this month; only the one counted (1) "
                               "is in the totals, as chosen with 计入所选文件 in the year "
                               "summary (%1 in its folder)\n")
                    .arg(countedFilesName());
    for (const QString &note : taxNotes(summary))
        text += note + u'\n';
    for (const QString &note : annualLeaveNotes(summary))
        text += note + u'\n';
    return text;
}

// The settings file of a summary: the one named, or tax.ini beside the
// first PATH's record files.
QString taxSettingsPathOf(const SummaryArguments &arguments)
{
    if (arguments.taxSettingsPath)
        return *arguments.taxSettingsPath;
    return settingsBeside(arguments.paths.first(), taxSettingsFileName);
}

// Gives the summary its tax settings; returns the exit status of the
// settings: failed when a year's settings cannot be used, each problem named.
int addTaxSettings(YearSummary &summary, const SummaryArguments &arguments, const Streams &streams)
{
    const QString path = taxSettingsPathOf(arguments);
    if (arguments.taxSettingsPath && !QFileInfo::exists(path))
        return fail(streams, QStringLiteral("cannot read %1: there is no such file").arg(path));
    summary.setTaxSettings(TaxSettingsFile::read(path));
    int status = RecordCommandDone;
    // A problem of the file as a whole is every year's: it is named once.
    QStringList named;
    for (const YearTaxNote &note : summary.taxNotes()) {
        for (const TaxSettingProblem &problem : note.settingProblems) {
            const QString where =
                isTaxFileProblem(problem)
                    ? path + QStringLiteral(": ")
                    : QStringLiteral("%1: [%2] ").arg(path, QString::number(note.year));
            const QString message = where + taxSettingProblemEnglish(problem);
            if (named.contains(message))
                continue;
            named << message;
            status = fail(streams, message);
        }
    }
    return status;
}

int runSummary(const QStringList &arguments, const Streams &streams)
{
    QString problem;
    const auto parsed = summaryArguments(arguments, &problem);
    if (!parsed)
        return usageError(streams, problem);

    YearSummary summary = countedYearSummary(parsed->paths, parsed->year);
    int status = RecordCommandDone;
    for (const PricedFile &file : summary.unreadable())
        status = fail(streams, file.failure.reason);
    const std::optional<PaySettingsFile> paySettings =
        readPaySettings(parsed->paySettings, streams);
    if (paySettings) {
        summary.setPaySettings(*paySettings);
        if (!namePaySettingProblems(parsed->paySettings.path, summary.payNotes(), streams))
            status = RecordCommandFailed;
    } else {
        // Named above; the months keep the defaults, and no year's annual
        // leave is worked out from settings that were not read.
        summary.setPaySettings([](int) {
            YearPaySettings unread;
            unread.problems << PaySettingProblem{PaySettingProblem::CannotRead, QString(),
                                                 QStringLiteral("there is no such file"), 0};
            return unread;
        });
        status = RecordCommandFailed;
    }
    if (addTaxSettings(summary, *parsed, streams) != RecordCommandDone)
        status = RecordCommandFailed;

    QByteArray output;
    if (parsed->output != SummaryArguments::Table) {
        // The table says why a month has no tax under it; an export's
        // empty cells are explained here.
        for (const QString &note : taxNotes(summary))
            write(streams.err, (programName + QStringLiteral(": ") + note + u'\n').toUtf8());
    }
    switch (parsed->output) {
    case SummaryArguments::Table:
        if (!write(streams.out, summaryTable(summary).toUtf8()))
            return failedOutput(streams);
        return status;
    case SummaryArguments::Csv:
        output = summaryCsv(summary);
        break;
    case SummaryArguments::Xlsx: {
        // Copied into the label, not moved: GCC 12 takes the move into an
        // empty optional for a read of uninitialized memory under the sanitizers.
        SummaryExport format;
        const QString totalsLabel = QStringLiteral("total");
        format.totalsLabel = totalsLabel;
        const auto workbook = summaryXlsx(summary, format, &problem);
        if (!workbook)
            return fail(streams, QStringLiteral("cannot make the workbook: %1").arg(problem));
        output = *workbook;
        break;
    }
    }
    const int written = writeOutput(parsed->outputPath, output, streams);
    return written != RecordCommandDone ? written : status;
}

} // namespace

int runRecordCommand(const QStringList &arguments, const RecordCommandStreams &streams)
{
    if (arguments.isEmpty())
        return usageError(streams, QStringLiteral("no command given"));
    const QString &name = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (isHelp(name) || asksForHelp(rest)) {
        return write(streams.out, usageText().toUtf8()) ? int(RecordCommandDone)
                                                        : failedOutput(streams);
    }
    for (const Command &command : commands) {
        if (name == QLatin1String(command.name))
            return command.run(rest, streams);
    }
    return usageError(streams, QStringLiteral("unknown command %1").arg(name));
}
