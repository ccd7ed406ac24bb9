#include "paysettings.h"

#include "money.h"
#include "yearini.h"

namespace {

// The problems of the form of the file are those every settings file of the
// folder has; the kinds they share are numbered alike.
static_assert(int(PaySettingProblem::CannotRead) == int(IniProblem::CannotRead) &&
              int(PaySettingProblem::NotText) == int(IniProblem::NotText) &&
              int(PaySettingProblem::BrokenSection) == int(IniProblem::BrokenSection) &&
              int(PaySettingProblem::OutsideSection) == int(IniProblem::OutsideSection) &&
              int(PaySettingProblem::DuplicateKey) == int(IniProblem::DuplicateKey) &&
              int(PaySettingProblem::NotKeyValue) == int(IniProblem::NotKeyValue) &&
              int(PaySettingProblem::UnknownKey) == int(IniProblem::UnknownKey));

QList<PaySettingProblem> payProblemsOf(const QList<IniProblem> &problems)
{
    QList<PaySettingProblem> converted;
    for (const IniProblem &problem : problems)
        converted << PaySettingProblem{PaySettingProblem::Kind(problem.kind), problem.key,
                                       problem.value, problem.line};
    return converted;
}

// The problem of a kind every settings file shares, as such; none for the
// kinds of pay.ini's own values.
std::optional<IniProblem> iniProblemOf(const PaySettingProblem &problem)
{
    if (int(problem.kind) > int(IniProblem::UnknownKey))
        return std::nullopt;
    return IniProblem{IniProblem::Kind(problem.kind), problem.key, problem.value, problem.line};
}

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

bool isPayFileProblem(const PaySettingProblem &problem)
{
    const auto shared = iniProblemOf(problem);
    return shared && isIniFileProblem(shared->kind);
}

QList<PaySettingProblem> payFileProblems(const QByteArray &ini)
{
    return payProblemsOf(iniFileProblems(ini, paySettingsFileName));
}

YearPaySettings paySettingsOfYear(const QByteArray &ini, int year)
{
    YearPaySettings read;
    read.problems = payFileProblems(ini);
    if (!read.problems.isEmpty())
        return read;
    QList<IniProblem> formProblems;
    read.sectionFound = readIniYear(
        ini, year,
        [&](const QString &key, const QString &value, int line) {
            // The problems of the section stay in the order of its lines.
            read.problems << payProblemsOf(formProblems);
            formProblems.clear();
            takeSetting(read, key, value, line);
        },
        &formProblems);
    read.problems << payProblemsOf(formProblems);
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

QString paySettingProblemText(const PaySettingProblem &problem)
{
    if (const auto shared = iniProblemOf(problem))
        return iniProblemText(*shared);
    const QString setting = iniSettingText(problem.key, problem.value, problem.line);
    switch (problem.kind) {
    case PaySettingProblem::NotAMethod:
        return setting + QStringLiteral("：应为hours（按小时）或attendance（按出勤天数）");
    case PaySettingProblem::NotAPercent:
        return setting + QStringLiteral("：应为0到100的整数");
    case PaySettingProblem::NotAWage:
        return setting + QStringLiteral("：应为0到") + QString::number(maximumMinimumWage) +
               QStringLiteral("的整数（元，0为未设置）");
    case PaySettingProblem::NotADayCount:
        return setting + QStringLiteral("：应为0到") + QString::number(maximumAnnualLeaveDays) +
               QStringLiteral("的整数（天）");
    default:
        break;
    }
    return setting;
}

QString paySettingProblemEnglish(const PaySettingProblem &problem)
{
    if (const auto shared = iniProblemOf(problem))
        return iniProblemEnglish(*shared);
    const QString setting = iniSettingEnglish(problem.key, problem.value, problem.line);
    switch (problem.kind) {
    case PaySettingProblem::NotAMethod:
        return setting + QStringLiteral(": hours or attendance is wanted");
    case PaySettingProblem::NotAPercent:
        return setting + QStringLiteral(": a whole number from 0 to 100 is wanted");
    case PaySettingProblem::NotAWage:
        return setting + QStringLiteral(": a whole number of yuan from 0 (not set) to ") +
               QString::number(maximumMinimumWage) + QStringLiteral(" is wanted");
    case PaySettingProblem::NotADayCount:
        return setting + QStringLiteral(": a whole number of days from 0 to ") +
               QString::number(maximumAnnualLeaveDays) + QStringLiteral(" is wanted");
    default:
        break;
    }
    return setting;
}

QString unusablePaySettingsText(const QList<PaySettingProblem> &problems)
{
    if (problems.isEmpty())
        return QString();
    const PaySettingProblem &first = problems.constFirst();
    // The texts of these two name the file already.
    const bool named =
        first.kind == PaySettingProblem::CannotRead || first.kind == PaySettingProblem::NotText;
    return QStringLiteral("请假按默认设置计算：") +
           (named ? QString() : paySettingsFileName + u' ') + paySettingProblemText(first);
}

QString overtimeBaseWarning(int baseUsed, const LeaveRules &rules)
{
    if (rules.minimumWage <= 0 || baseUsed >= rules.minimumWage)
        return QString();
    return QStringLiteral("加班基数 ") + groupedCentsText(Cents(baseUsed) * 100) +
           QStringLiteral(" 低于当地最低工资 ") + groupedCentsText(Cents(rules.minimumWage) * 100);
}
