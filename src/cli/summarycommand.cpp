// salary-record summary: the months of record files side by side, as a table
// or exported as CSV or xlsx.

#include "commands.h"
#include "countedfiles.h"
#include "monthfields.h"
#include "nativename.h"
#include "settingsfiles.h"
#include "summarytable.h"
#include "taxsettings.h"
#include "yearexport.h"
#include "yearsummary.h"

#include <QFileInfo>

namespace SalaryRecord {

namespace {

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

// Takes the year of --year into `parsed`; false, with `problem` saying why,
// when it is no year the window can show or a year was given before (a year
// taken is always a good one: a bad one ends the reading).
bool takeYear(const QString &value, SummaryArguments &parsed, QString *problem)
{
    if (parsed.year) {
        *problem = QStringLiteral("summary takes --year only once");
        return false;
    }
    parsed.year = yearArgument(value);
    if (!parsed.year) {
        const FieldRange &years = fieldRanges[std::size_t(MonthField::Year)];
        *problem = QStringLiteral("--year takes a year from %1 to %2, not %3")
                       .arg(QString::number(years.minimum), QString::number(years.maximum), value);
        return false;
    }
    return true;
}

// The options of summary that take a value, but for --pay-settings.
bool takesValue(const QString &option)
{
    return option == QLatin1String("--year") || option == QLatin1String("--csv") ||
           option == QLatin1String("--xlsx") || option == QLatin1String("--tax-settings");
}

// Takes `value`, given to `option` (one that takesValue()), into `parsed`;
// false, with `problem` saying why, when it cannot be taken.
bool takeValue(const QString &option, const QString &value, SummaryArguments &parsed,
               QString *problem)
{
    if (option == QLatin1String("--tax-settings")) {
        if (parsed.taxSettingsPath) {
            *problem = QStringLiteral("summary takes --tax-settings only once");
            return false;
        }
        parsed.taxSettingsPath = value;
        return true;
    }
    if (option == QLatin1String("--year"))
        return takeYear(value, parsed, problem);
    if (parsed.output != SummaryArguments::Table) {
        *problem = QStringLiteral("summary takes one of --csv and --xlsx, once");
        return false;
    }
    parsed.output =
        option == QLatin1String("--csv") ? SummaryArguments::Csv : SummaryArguments::Xlsx;
    parsed.outputPath = value;
    return true;
}

std::optional<SummaryArguments> summaryArguments(const QStringList &arguments, QString *problem)
{
    SummaryArguments parsed;
    bool optionsEnded = false;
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
        if (argument == QLatin1String("--pay-settings")) {
            if (!takePaySettings("summary", arguments, i, parsed.paySettings, problem))
                return std::nullopt;
            continue;
        }
        if (!takesValue(argument)) {
            *problem = QStringLiteral("summary has no option %1").arg(argument);
            return std::nullopt;
        }
        if (i + 1 == arguments.size()) {
            *problem =
                QStringLiteral("%1 needs %2")
                    .arg(argument, argument == QLatin1String("--year") ? "a year" : "a file name");
            return std::nullopt;
        }
        if (!takeValue(argument, arguments.at(++i), parsed, problem))
            return std::nullopt;
    }
    if (parsed.paths.isEmpty()) {
        *problem = QStringLiteral("summary needs at least one PATH");
        return std::nullopt;
    }
    if (!parsed.paySettings.named)
        parsed.paySettings.path = settingsBeside(parsed.paths.first(), paySettingsFileName);
    return parsed;
}

// Gives the summary its leave settings; false when they cannot be read or
// used, each problem named.
bool addPaySettings(YearSummary &summary, const PaySettingsSource &source, const Streams &streams)
{
    if (const std::optional<PaySettingsFile> settings = readPaySettings(source, streams)) {
        summary.setPaySettings(*settings);
        return namePaySettingProblems(source.path, summary.payNotes(), streams);
    }
    // Named above; the months keep the defaults, and no year's annual
    // leave is worked out from settings that were not read.
    summary.setPaySettings([](int) {
        YearPaySettings unread;
        unread.problems << PaySettingProblem{PaySettingProblem::CannotRead, QString(),
                                             QStringLiteral("there is no such file"), 0};
        return unread;
    });
    return false;
}

// The settings file of a summary: the one named, or tax.ini beside the
// first PATH's record files.
QString taxSettingsPathOf(const SummaryArguments &arguments)
{
    if (arguments.taxSettingsPath)
        return *arguments.taxSettingsPath;
    return settingsBeside(arguments.paths.first(), taxSettingsFileName);
}

// Gives the summary its tax settings; false when a year's settings cannot be
// used, each problem named.
bool addTaxSettings(YearSummary &summary, const SummaryArguments &arguments, const Streams &streams)
{
    const QString path = taxSettingsPathOf(arguments);
    if (arguments.taxSettingsPath && !QFileInfo::exists(path)) {
        fail(streams, QStringLiteral("cannot read %1: there is no such file").arg(path));
        return false;
    }
    summary.setTaxSettings(TaxSettingsFile::read(path));
    return nameTaxSettingProblems(path, summary.taxNotes(), streams);
}

// The bytes of the export asked for; std::nullopt, and the reason named,
// when the workbook cannot be made.
std::optional<QByteArray> exported(const YearSummary &summary, SummaryArguments::Output output,
                                   const Streams &streams)
{
    if (output == SummaryArguments::Csv)
        return summaryCsv(summary);
    // Copied into the label, not moved: GCC 12 takes the move into an
    // empty optional for a read of uninitialized memory under the sanitizers.
    SummaryExport format;
    const QString totalsLabel = QStringLiteral("total");
    format.totalsLabel = totalsLabel;
    QString problem;
    const auto workbook = summaryXlsx(summary, format, &problem);
    if (!workbook)
        fail(streams, QStringLiteral("cannot make the workbook: %1").arg(problem));
    return workbook;
}

} // namespace

int runSummary(const QStringList &arguments, const Streams &streams)
{
    QString problem;
    const auto parsed = summaryArguments(arguments, &problem);
    if (!parsed)
        return usageError(streams, problem);

    QMap<QString, ReadFailure> unreadableChoices;
    YearSummary summary = countedYearSummary(parsed->paths, parsed->year, &unreadableChoices);
    int status = RecordCommandDone;
    for (auto choice = unreadableChoices.cbegin(); choice != unreadableChoices.cend(); ++choice)
        status =
            fail(streams, QStringLiteral("cannot read %1: %2")
                              .arg(displayPath(choice.key()), readFailureEnglish(choice.value())));
    for (const PricedFile &file : summary.unreadable())
        status = fail(streams, file.failure.reason);
    if (!addPaySettings(summary, parsed->paySettings, streams))
        status = RecordCommandFailed;
    if (!addTaxSettings(summary, *parsed, streams))
        status = RecordCommandFailed;

    if (parsed->output == SummaryArguments::Table)
        return writeText(streams.out, summaryTable(summary)) ? status : failedOutput(streams);
    // The table says why a month has no tax under it; an export's empty
    // cells are explained here.
    for (const QString &note : taxNotes(summary))
        writeMessage(streams, note);
    const std::optional<QByteArray> bytes = exported(summary, parsed->output, streams);
    if (!bytes)
        return RecordCommandFailed;
    const int written = writeOutput(parsed->outputPath, *bytes, streams);
    return written != RecordCommandDone ? written : status;
}

} // namespace SalaryRecord
