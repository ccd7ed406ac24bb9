#ifndef PAYSETTINGS_H
#define PAYSETTINGS_H

#include "leave.h"
#include "payperiod.h"
#include "yearini.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The leave settings of each year, kept in pay.ini in the data folder beside
// tax.ini and read the same way (yearini.h): a section per year ("[2025]")
// of key=value lines. A missing file, section or key takes the default of
// LeaveRules; a value that cannot be read is reported with its file, line
// and reason, and is never replaced by a default the user did not give: a
// year whose settings have a problem is unusable (YearPaySettings::usable()),
// and what its caller does then is the caller's to say. A file that is no
// such INI file at all makes every year's settings unusable.

const QString paySettingsFileName = QStringLiteral("pay.ini");

// The keys, in the order a section is written.
namespace PayKey {
const QString personalLeave = QStringLiteral("personal_leave");
const QString sickPayPercent = QStringLiteral("sick_pay_percent");
const QString minimumWage = QStringLiteral("minimum_wage");
const QString annualLeaveDays = QStringLiteral("annual_leave_days");
const QString periodStartDay = QStringLiteral("period_start_day");
} // namespace PayKey

// A setting that cannot be used, or a file that is no settings file: the
// problems every settings file shares, and those of pay.ini's own values.
using PaySettingProblem = SettingProblem;

// One year's settings as the file gives them.
struct YearPaySettings
{
    LeaveRules rules;                  // the defaults where a problem stands
    QList<PaySettingProblem> problems; // empty when the settings can be used
    bool sectionFound = false;

    bool usable() const { return problems.isEmpty(); }
};

// The largest minimum wage a year may set, as large as the largest base salary.
constexpr int maximumMinimumWage = 1000000;
// The most days of paid annual leave a year may give.
constexpr int maximumAnnualLeaveDays = 366;

// The settings of `year` in the text of a pay.ini.
YearPaySettings paySettingsOfYear(const QByteArray &ini, int year);
// The settings of `year` in a pay.ini as read from the disk.
YearPaySettings paySettingsOfYear(const IniFileText &file, int year);

// The text of a whole pay.ini, read once: the settings of any of its years.
using PaySettingsFile = YearIniFile<YearPaySettings, paySettingsOfYear>;

// The period of pay month `month` of `year` by the start days of that year
// and of the year before (January starts where December ended). A year
// whose settings cannot be used counts calendar months, as its leave counts
// with the defaults.
PayPeriod settingsPeriod(const PaySettingsFile &file, int year, int month);

// `ini` with the section of `year` holding `rules`, every key written, the
// rest of the file kept as withIniSection() keeps it. `ini` must be a
// settings file (iniFileProblems).
QByteArray withPaySettings(const QByteArray &ini, int year, const LeaveRules &rules);

// Writes `rules` as the section of `year` of the file at `path`, atomically;
// on failure `error` says why and the file is as it was. A file that is no
// settings file is left as it is, its first problem the reason.
bool writePaySettings(const QString &path, int year, const LeaveRules &rules,
                      QString *error = nullptr);

// The names the window and salary-record give what every settings file
// shares (settingproblem.h), when it is pay.ini's.
inline constexpr auto &isPayFileProblem = isWholeFileProblem;
inline constexpr auto &paySettingProblemText = settingProblemText;       // Chinese
inline constexpr auto &paySettingProblemEnglish = settingProblemEnglish; // English

// Why the year's leave is priced with the defaults, in a line naming the
// file and its first problem; empty when `problems` is.
QString unusablePaySettingsText(const QList<PaySettingProblem> &problems);

// What the overtime base field says when the base the rates come from
// (`baseUsed`: the overtime base, or the base salary when that is 0) is
// below the minimum wage `rules` set: "加班基数 2,000.00 低于当地最低工资 2,690.00".
// Empty when it is not, or when no minimum wage is set.
QString overtimeBaseWarning(int baseUsed, const LeaveRules &rules);

#endif // PAYSETTINGS_H
