#include "paysettings.h"

#include "money.h"

namespace {

const QString hoursMethod = QStringLiteral("hours");
const QString attendanceMethod = QStringLiteral("attendance");

// Takes one key=value of a section into `read`.
void takeSetting(YearPaySettings &read, const QString &key, const QString &value, int line)
{
    LeaveRules &rules = read.rules;
    const auto problem = [&](PaySettingProblem::Kind kind) {
        read.problems << PaySettingProblem{kind, key, value, line};
    };
    const auto whole = [&](int &field, int maximum, PaySettingProblem::Kind kind) {
        if (const auto number = iniWholeNumber(value, 0, maximum))
            field = *number;
        else
            problem(kind);
    };

    if (key == PayKey::personalLeave) {
        if (value == hoursMethod)
            rules.personalLeave = LeaveRules::PersonalLeave::Hours;
        else if (value == attendanceMethod)
            rules.personalLeave = LeaveRules::PersonalLeave::Attendance;
        else
            problem(PaySettingProblem::NotAMethod);
    } else if (key == PayKey::sickPayPercent) {
        whole(rules.sickPayPercent, 100, PaySettingProblem::NotAPercent);
    } else if (key == PayKey::minimumWage) {
        whole(rules.minimumWage, maximumMinimumWage, PaySettingProblem::NotAWage);
    } else if (key == PayKey::annualLeaveDays) {
        whole(rules.annualLeaveDays, maximumAnnualLeaveDays, PaySettingProblem::NotADayCount);
    } else {
        problem(PaySettingProblem::UnknownKey);
    }
}

// The key=value lines of `rules`, in the order a section is written.
QList<IniSettingLine> settingLines(const LeaveRules &rules)
{
    const QList<std::pair<QString, QString>> values{
        {PayKey::personalLeave, rules.personalLeave == LeaveRules::PersonalLeave::Attendance
                                    ? attendanceMethod
                                    : hoursMethod},
        {PayKey::sickPayPercent, QString::number(rules.sickPayPercent)},
        {PayKey::minimumWage, QString::number(rules.minimumWage)},
        {PayKey::annualLeaveDays, QString::number(rules.annualLeaveDays)}};
    QList<IniSettingLine> lines;
    for (const auto &[key, value] : values)
        lines.append({key, key + u'=' + value});
    return lines;
}

} // namespace

QList<PaySettingProblem> payFileProblems(const QByteArray &ini)
{
    return iniFileProblems(ini, paySettingsFileName);
}

YearPaySettings paySettingsOfYear(const QByteArray &ini, int year)
{
    YearPaySettings read;
    read.problems = payFileProblems(ini);
    if (!read.problems.isEmpty())
        return read;
    read.sectionFound = readIniYear(
        ini, year,
        [&](const QString &key, const QString &value, int line) {
            takeSetting(read, key, value, line);
        },
        &read.problems);
    // The values that could be read are not used either: the year as a
    // whole takes the defaults until its section is mended.
    if (!read.problems.isEmpty())
        read.rules = LeaveRules();
    return read;
}

PaySettingsFile PaySettingsFile::read(const QString &path)
{
    IniFileText read = IniFileText::read(path);
    PaySettingsFile file;
    file.m_text = read.text;
    file.m_readError = read.readError;
    return file;
}

YearPaySettings PaySettingsFile::year(int year) const
{
    if (m_readError) {
        YearPaySettings unusable;
        unusable.problems << PaySettingProblem{PaySettingProblem::CannotRead, paySettingsFileName,
                                               *m_readError, 0};
        return unusable;
    }
    return paySettingsOfYear(m_text, year);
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
    return QStringLiteral("请假按默认设置计算：") +
           settingProblemInFile(paySettingsFileName, problems.constFirst());
}

QString overtimeBaseWarning(int baseUsed, const LeaveRules &rules)
{
    if (rules.minimumWage <= 0 || baseUsed >= rules.minimumWage)
        return QString();
    return QStringLiteral("加班基数 ") + groupedCentsText(Cents(baseUsed) * 100) +
           QStringLiteral(" 低于当地最低工资 ") + groupedCentsText(Cents(rules.minimumWage) * 100);
}
