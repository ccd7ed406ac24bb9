#include "settingproblem.h"

#include "incometax.h"
#include "payperiod.h"
#include "paysettings.h"
#include "taxsettings.h"
#include "twolanguages.h"

namespace {

// In a pattern {line} is the line's number, {where} the line's place
// ("line 3: ", or nothing for a problem that is not one line's), {setting}
// the place and the line's key=value, {entry} the key and the value the line
// had, {limit} the bound or the year the rule names, and {key} and {value}
// themselves.
struct Message
{
    SettingProblem::Kind kind;
    TwoLanguages text;
};

constexpr TwoLanguages linePlace{u"第{line}行 ", u"line {line}: "};

constexpr Message messages[] = {
    {SettingProblem::CannotRead, {u"无法读取 {key}：{value}", u"cannot read {key}: {value}"}},
    {SettingProblem::NotText,
     {u"{key} 不是文本文件（第{line}行有不是文本的字节）",
      u"{key} is not a text file (line {line} holds bytes that are no text)"}},
    {SettingProblem::BrokenSection,
     {u"{where}{key}：节的标题缺少方括号，应如[2025]",
      u"{where}{key}: a section header lacks a bracket (as in [2025])"}},
    {SettingProblem::OutsideSection,
     {u"{where}{entry}：不在任何年份的节（如[2025]）之内",
      u"{where}{entry}: outside any year's section (such as [2025])"}},
    {SettingProblem::DuplicateKey,
     {u"{setting}：本年的节中这一项已经给出过", u"{setting}: given twice in the year's section"}},
    {SettingProblem::NotKeyValue, {u"{where}{key} 不是“名称=值”", u"{where}{key} is no key=value"}},
    {SettingProblem::UnknownKey,
     {u"{setting}：没有这一项设置", u"{setting}: there is no such setting"}},
    {SettingProblem::NotAMonth,
     {u"{setting}：应为1到12的月份", u"{setting}: a month from 1 to 12 is wanted"}},
    {SettingProblem::NotABonusMonth,
     {u"{setting}：应为0到12（0为无）", u"{setting}: 0 (none) to 12 is wanted"}},
    {SettingProblem::NotAnAmount,
     {u"{setting}：应为不小于0、至多两位小数的金额",
      u"{setting}: an amount of 0 or more, at most two decimals, is wanted"}},
    {SettingProblem::NotAFlag,
     {u"{setting}：应为true或false", u"{setting}: true or false is wanted"}},
    {SettingProblem::NotAPretaxList,
     {u"{setting}：应为meal、social、other中的若干项，以逗号分隔",
      u"{setting}: a comma list of meal, social and other is wanted"}},
    {SettingProblem::FirstRecordBeforeStart,
     {u"{setting}：不能早于开始月份start_month", u"{setting}: it cannot be before start_month"}},
    {SettingProblem::FlagBeforeItsYear,
     {u"{setting}：这项规定{limit}年起才适用", u"{setting}: this rule applies from {limit}"}},
    {SettingProblem::AnnualBonusEnded,
     {u"{setting}：全年一次性奖金单独计税只执行到{limit}年底",
      u"{setting}: the annual bonus is taxed apart only up to the end of {limit}"}},
    {SettingProblem::NotAMethod,
     {u"{setting}：应为hours（按小时）或attendance（按出勤天数）",
      u"{setting}: hours or attendance is wanted"}},
    {SettingProblem::NotAPercent,
     {u"{setting}：应为0到100的整数", u"{setting}: a whole number from 0 to 100 is wanted"}},
    {SettingProblem::NotAWage,
     {u"{setting}：应为0到{limit}的整数（元，0为未设置）",
      u"{setting}: a whole number of yuan from 0 (not set) to {limit} is wanted"}},
    {SettingProblem::NotADayCount,
     {u"{setting}：应为0到{limit}的整数（天）",
      u"{setting}: a whole number of days from 0 to {limit} is wanted"}},
    {SettingProblem::NotAStartDay,
     {u"{setting}：应为1到{limit}的整数（日）",
      u"{setting}: a day of the month from 1 to {limit} is wanted"}},
};

// A row for every kind, in the order of the kinds, so that a kind is the
// index of its row.
constexpr bool everyKindInOrder()
{
    int kind = 0;
    for (const Message &message : messages) {
        if (message.kind != kind++)
            return false;
    }
    return kind == SettingProblem::NotAStartDay + 1;
}
static_assert(everyKindInOrder(), "messages has a row for each kind, in the order of the kinds");

// The bound or the year that the rule broken by `problem` names.
int limitOf(const SettingProblem &problem)
{
    switch (problem.kind) {
    case SettingProblem::FlagBeforeItsYear:
        return problem.key == TaxKey::firstIncome ? firstIncomeFirstYear : lowIncomeFirstYear;
    case SettingProblem::AnnualBonusEnded:
        return annualBonusLastYear;
    case SettingProblem::NotAWage:
        return maximumMinimumWage;
    case SettingProblem::NotADayCount:
        return maximumAnnualLeaveDays;
    case SettingProblem::NotAStartDay:
        return latestStartDay;
    default:
        return 0;
    }
}

QString textOf(const SettingProblem &problem, Language language)
{
    const QString line = QString::number(problem.line);
    const QString where =
        problem.line > 0 ? filled(in(language, linePlace), {{u"line", line}}) : QString();
    // A line above every section is shown as it was written: a key alone
    // stays alone.
    const bool valueGiven = !problem.value.isEmpty() || problem.key.contains(u'=');
    const QString entry = valueGiven ? problem.key + u'=' + problem.value : problem.key;
    return filled(in(language, messages[problem.kind].text),
                  {{u"where", where},
                   {u"setting", where + problem.key + u'=' + problem.value},
                   {u"entry", entry},
                   {u"key", problem.key},
                   {u"value", problem.value},
                   {u"line", line},
                   {u"limit", QString::number(limitOf(problem))}});
}

} // namespace

bool isWholeFileProblem(const SettingProblem &problem)
{
    switch (problem.kind) {
    case SettingProblem::CannotRead:
    case SettingProblem::NotText:
    case SettingProblem::BrokenSection:
    case SettingProblem::OutsideSection:
        return true;
    default:
        return false;
    }
}

QString settingProblemText(const SettingProblem &problem)
{
    return textOf(problem, Language::Chinese);
}

QString settingProblemEnglish(const SettingProblem &problem)
{
    return textOf(problem, Language::English);
}

QString settingProblemInFile(const QString &fileName, const SettingProblem &problem)
{
    // The texts of these two name the file already.
    const bool named =
        problem.kind == SettingProblem::CannotRead || problem.kind == SettingProblem::NotText;
    return (named ? QString() : fileName + u' ') + settingProblemText(problem);
}
