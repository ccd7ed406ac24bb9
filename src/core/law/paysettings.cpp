/*
 * Turns one year's section of pay.ini into LeaveRules and back. On reading, readIniYear() calls
 * back into takeSetting() with a key and its value, which either lands in the rules or comes back
 * as the kind of problem. On writing, settingLines() supplies the same lines to withPaySettings()
 * and writePaySettings(), so text in memory and a file on disk cannot drift apart. A year with a
 * problem loses all its rules to the defaults, so a caller must ask usable() to tell defaults from
 * settings.
 */
#include "paysettings.h"

#include "money.h"
#include "payperiod.h"

namespace {

// methodOf() reads these two words and settingLines() writes them; sharing them keeps a written
// section readable.
const QString hoursMethod = QStringLiteral("hours");
const QString attendanceMethod = QStringLiteral("attendance");

// The comparison is exact, so "Hours" is no method.
std::optional<LeaveRules::PersonalLeave> methodOf(const QString &value)
{
    if (value == hoursMethod)
        return LeaveRules::PersonalLeave::Hours;
    if (value == attendanceMethod)
        return LeaveRules::PersonalLeave::Attendance;
    return std::nullopt;
}

// Sets the rule of one key=value of a section in `rules`; the kind of its
// problem when the value cannot be used, or the key is no setting.
std::optional<SettingProblem::Kind> takeSetting(LeaveRules &rules, const QString &key,
                                                const QString &value)
{
    // For the settings whose lowest value is 0; period_start_day has its own call below because it
    // starts at calendarStartDay.
    const auto whole = [&](int &field, int maximum, SettingProblem::Kind kind) {
        return takeIniValue(iniWholeNumber(value, 0, maximum), field, kind);
    };

    if (key == PayKey::personalLeave)
        return takeIniValue(methodOf(value), rules.personalLeave, SettingProblem::NotAMethod);
    if (key == PayKey::sickPayPercent)
        return whole(rules.sickPayPercent, 100, SettingProblem::NotAPercent);
    if (key == PayKey::minimumWage)
        return whole(rules.minimumWage, maximumMinimumWage, SettingProblem::NotAWage);
    if (key == PayKey::annualLeaveDays)
        return whole(rules.annualLeaveDays, maximumAnnualLeaveDays, SettingProblem::NotADayCount);
    if (key == PayKey::periodStartDay)
        return takeIniValue(iniWholeNumber(value, calendarStartDay, latestStartDay),
                            rules.periodStartDay, SettingProblem::NotAStartDay);
    return SettingProblem::UnknownKey;
}

// The key=value lines of `rules`, in the order a section is written.
QList<IniSetting> settingLines(const LeaveRules &rules)
{
    // Keys that hold a default are written too, so a year once written keeps its values even if a
    // default of LeaveRules changes later.
    return {{PayKey::personalLeave, rules.personalLeave == LeaveRules::PersonalLeave::Attendance
                                        ? attendanceMethod
                                        : hoursMethod},
            {PayKey::sickPayPercent, QString::number(rules.sickPayPercent)},
            {PayKey::minimumWage, QString::number(rules.minimumWage)},
            {PayKey::annualLeaveDays, QString::number(rules.annualLeaveDays)},
            {PayKey::periodStartDay, QString::number(rules.periodStartDay)}};
}

} // namespace

YearPaySettings paySettingsOfYear(const QByteArray &ini, int year)
{
    return paySettingsOfYear(IniFileText{ini, std::nullopt}, year);
}

YearPaySettings paySettingsOfYear(const IniFileText &file, int year)
{
    YearPaySettings read;
    // The callback fills `read.rules` line by line, so a section with sick_pay_percent=80 and then
    // minimum_wage=abc has already stored the 80 when the second line fails. The reset below
    // discards it.
    const IniYear section = readIniYear(file, paySettingsFileName, year,
                                        [&read](const QString &key, const QString &value) {
                                            return takeSetting(read.rules, key, value);
                                        });
    read.problems = section.problems;
    read.sectionFound = section.sectionFound;
    // The values that could be read are not used either: the year as a
    // whole takes the defaults until its section is mended.
    if (!read.usable())
        read.rules = LeaveRules();
    return read;
}

QByteArray withPaySettings(const QByteArray &ini, int year, const LeaveRules &rules)
{
    return withIniSection(ini, year, settingLines(rules));
}

bool writePaySettings(const QString &path, int year, const LeaveRules &rules, QString *error)
{
    return writeIniSection(path, paySettingsFileName, year, settingLines(rules),
                           QStringLiteral("：这不是请假与加班设置文件，请先用文本编辑器改正"),
                           error);
}

QString unusablePaySettingsText(const QList<PaySettingProblem> &problems)
{
    if (problems.isEmpty())
        return QString();
    // constFirst() needs a list with an entry, which the test above ensures.
    return QStringLiteral("请假按默认设置计算：") +
           settingProblemInFile(paySettingsFileName, problems.constFirst());
}

QString overtimeBaseWarning(int baseUsed, const LeaveRules &rules)
{
    // A base equal to the minimum wage is not below it: 2690 against 2690 gives no warning.
    if (rules.minimumWage <= 0 || baseUsed >= rules.minimumWage)
        return QString();
    // Both figures are whole yuan and the text wants cents: 2000 becomes 200000. The cast comes
    // first so that the product is formed in Cents, not in int.
    return QStringLiteral("加班基数 ") + groupedCentsText(Cents(baseUsed) * 100) +
           QStringLiteral(" 低于当地最低工资 ") + groupedCentsText(Cents(rules.minimumWage) * 100);
}

PayPeriod settingsPeriod(const PaySettingsFile &file, int year, int month)
{
    // No test of usable() is needed: a year with a problem has had its start day reset along with
    // its other rules.
    return PayPeriod(year, month, file.year(year).rules.periodStartDay,
                     file.year(year - 1).rules.periodStartDay);
}
