// salary-record pay: what the window shows for each record file, with the
// employer's slip beside it.

#include "commands.h"
#include "countedfiles.h"
#include "employerslip.h"
#include "monthfields.h"
#include "numbertext.h"
#include "recordfile.h"
#include "recordfilepricing.h"
#include "recordpricing.h"
#include "settingsfiles.h"
#include "slipcheck.h"
#include "taxsettings.h"
#include "yearsummary.h"

#include <QFileInfo>
#include <algorithm>

namespace SalaryRecord {

namespace {

// The arguments of pay: its record files, and where their leave settings
// come from.
struct PayArguments
{
    PaySettingsSource settings;
    QStringList paths;
};

std::optional<PayArguments> payArguments(const QStringList &arguments, QString *problem)
{
    PayArguments parsed;
    QStringList options;
    QStringList rest;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--")) {
            rest = arguments.mid(i);
            break;
        }
        if (arguments.at(i) == QLatin1String("--pay-settings")) {
            if (!takePaySettings("pay", arguments, i, parsed.settings, problem))
                return std::nullopt;
        } else {
            options << arguments.at(i);
        }
    }
    const auto paths = fileArguments("pay", options + rest, problem);
    if (!paths)
        return std::nullopt;
    if (paths->isEmpty()) {
        *problem = QStringLiteral("pay needs at least one FILE");
        return std::nullopt;
    }
    parsed.paths = *paths;
    if (!parsed.settings.named) {
        const auto file = std::find_if(paths->begin(), paths->end(),
                                       [](const QString &path) { return !isStandardStream(path); });
        if (file != paths->end())
            parsed.settings.path = settingsBeside(*file, paySettingsFileName);
    }
    return parsed;
}

// A month priced, and the employer's slip its record holds.
struct PricedMonth
{
    MonthPay pay;
    EmployerSlip slip;
};

// The month of the record file `path` priced with the leave settings of its
// year, whose problems join `notes` once a year; std::nullopt, with `failure`
// saying why, when it cannot be read or priced.
std::optional<PricedMonth> priceMonth(const QString &path, const PaySettingsFile &settings,
                                      QList<YearPayNote> &notes, RecordFileFailure *failure,
                                      QIODevice *in)
{
    const std::optional<MonthRecord> record =
        readRecordFile(path, RecordWanted::Month, failure, in);
    if (!record)
        return std::nullopt;
    const int year = recordMonth(*record).year;
    const YearPaySettings rules = settings.year(year);
    if (!rules.problems.isEmpty() &&
        std::none_of(notes.begin(), notes.end(),
                     [year](const YearPayNote &note) { return note.year == year; }))
        notes << YearPayNote{year, rules.problems};
    const std::optional<MonthPay> pay = priceReadRecord(path, *record, failure, rules.rules);
    if (!pay)
        return std::nullopt;
    return PricedMonth{*pay, loadedEmployerSlip(*record)};
}

QString payBlock(const QString &path, const MonthPay &pay)
{
    const auto joined = [](const std::array<QString, 3> &texts) {
        return texts[0] + u' ' + texts[1] + u' ' + texts[2];
    };
    // One call of arg: a "%2" in the path stays as it is.
    const QString monthNumber =
        QString::number(pay.year) + u'-' + QString::number(pay.month).rightJustified(2, u'0');
    // A month without leave and without an overtime base of its own is
    // shown as it always was.
    // A month counted over a pay period of its own says its days.
    const QString month = isCalendarMonth(pay) ? monthNumber
                                               : monthNumber + QStringLiteral("\nperiod: ") +
                                                     periodIsoText(pay.periodFirst, pay.periodLast);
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

// What pay prints for the month of `path`: the window's figures, then the
// slip's, whose tax is worked out with the records beside it (only for a
// month that has a slip: it reads the folder).
QString monthText(const QString &path, const PricedMonth &month, const PaySettingsFile &settings)
{
    const QString slipLines =
        month.slip.any() ? slipBlock(month.slip, month.pay, taxBeside(path, month.pay, settings))
                         : QString();
    return payBlock(path, month.pay) + slipLines;
}

} // namespace

int runPay(const QStringList &arguments, const Streams &streams)
{
    QString problem;
    const auto parsed = payArguments(arguments, &problem);
    if (!parsed)
        return usageError(streams, problem);
    const std::optional<PaySettingsFile> settings = readPaySettings(parsed->settings, streams);
    if (!settings)
        return RecordCommandFailed;

    int status = RecordCommandDone;
    int priced = 0;
    double sum = 0;
    QList<YearPayNote> notes;
    for (const QString &path : parsed->paths) {
        RecordFileFailure failure;
        const auto month = priceMonth(path, *settings, notes, &failure, &streams.in);
        if (!month) {
            status = fail(streams, failure.reason);
            continue;
        }
        const QString separator = priced++ > 0 ? QStringLiteral("\n") : QString();
        if (!writeText(streams.out, separator + monthText(path, *month, *settings)))
            return failedOutput(streams);
        sum += textValue(month->pay.total);
    }
    if (parsed->paths.size() > 1 && priced > 0 &&
        !writeText(streams.out, QStringLiteral("\nsum: ") + fixedText(sum, 2) + u'\n'))
        return failedOutput(streams);
    if (!namePaySettingProblems(parsed->settings.path, notes, streams))
        status = RecordCommandFailed;
    return status;
}

} // namespace SalaryRecord
