#include "taxsettings.h"

#include "yearini.h"

#include <QFile>
#include <QStringList>

namespace {

// The problems of the form of the file are those every settings file of the
// folder has; the kinds they share are numbered alike.
static_assert(int(TaxSettingProblem::CannotRead) == int(IniProblem::CannotRead) &&
              int(TaxSettingProblem::NotText) == int(IniProblem::NotText) &&
              int(TaxSettingProblem::BrokenSection) == int(IniProblem::BrokenSection) &&
              int(TaxSettingProblem::OutsideSection) == int(IniProblem::OutsideSection) &&
              int(TaxSettingProblem::DuplicateKey) == int(IniProblem::DuplicateKey) &&
              int(TaxSettingProblem::NotKeyValue) == int(IniProblem::NotKeyValue) &&
              int(TaxSettingProblem::UnknownKey) == int(IniProblem::UnknownKey));

TaxSettingProblem taxProblemOf(const IniProblem &problem)
{
    return {TaxSettingProblem::Kind(problem.kind), problem.key, problem.value, problem.line};
}

QList<TaxSettingProblem> taxProblemsOf(const QList<IniProblem> &problems)
{
    QList<TaxSettingProblem> converted;
    for (const IniProblem &problem : problems)
        converted << taxProblemOf(problem);
    return converted;
}

// The problem of a kind every settings file shares, as such; none for the
// kinds of tax.ini's own values.
std::optional<IniProblem> iniProblemOf(const TaxSettingProblem &problem)
{
    if (int(problem.kind) > int(IniProblem::UnknownKey))
        return std::nullopt;
    return IniProblem{IniProblem::Kind(problem.kind), problem.key, problem.value, problem.line};
}

std::optional<Cents> amountOf(const QString &value)
{
    const auto cents = centsOf(value);
    if (!cents || *cents < 0 || value.startsWith(u'-'))
        return std::nullopt;
    return cents;
}

std::optional<bool> flagOf(const QString &value)
{
    if (value == QLatin1String("true"))
        return true;
    if (value == QLatin1String("false"))
        return false;
    return std::nullopt;
}

std::optional<std::array<bool, pretaxFieldCount>> pretaxOf(const QString &value)
{
    std::array<bool, pretaxFieldCount> chosen{};
    for (const QString &part : value.split(u',', Qt::SkipEmptyParts)) {
        const auto name = std::find(pretaxNames.begin(), pretaxNames.end(), part.trimmed());
        if (name == pretaxNames.end())
            return std::nullopt;
        chosen.at(std::size_t(name - pretaxNames.begin())) = true;
    }
    return chosen;
}

// Takes one key=value of a section into `read`.
void takeSetting(YearTaxSettings &read, const QString &key, const QString &value, int line,
                 bool &firstRecordGiven)
{
    TaxSettings &settings = read.settings;
    const auto problem = [&](TaxSettingProblem::Kind kind) {
        read.problems << TaxSettingProblem{kind, key, value, line};
    };
    const auto month = [&](int &field, int minimum, TaxSettingProblem::Kind kind) {
        if (const auto number = iniWholeNumber(value, minimum, 12))
            field = *number;
        else
            problem(kind);
    };
    const auto amount = [&](Cents &field) {
        if (const auto cents = amountOf(value))
            field = *cents;
        else
            problem(TaxSettingProblem::NotAnAmount);
    };
    const auto flag = [&](bool &field) {
        if (const auto set = flagOf(value))
            field = *set;
        else
            problem(TaxSettingProblem::NotAFlag);
    };

    if (key == TaxKey::startMonth) {
        month(settings.startMonth, 1, TaxSettingProblem::NotAMonth);
    } else if (key == TaxKey::firstRecordMonth) {
        firstRecordGiven = true;
        month(settings.firstRecordMonth, 1, TaxSettingProblem::NotAMonth);
    } else if (key == TaxKey::priorIncome) {
        amount(settings.priorIncome);
    } else if (key == TaxKey::priorPretax) {
        amount(settings.priorPretax);
    } else if (key == TaxKey::priorTax) {
        amount(settings.priorTax);
    } else if (key == TaxKey::firstIncome) {
        flag(settings.firstIncome);
    } else if (key == TaxKey::lowIncome) {
        flag(settings.lowIncome);
    } else if (key == TaxKey::specialDeductions) {
        amount(settings.specialDeductions);
    } else if (key == TaxKey::otherDeductions) {
        amount(settings.otherDeductions);
    } else if (key == TaxKey::pretax) {
        if (const auto chosen = pretaxOf(value))
            settings.pretax = *chosen;
        else
            problem(TaxSettingProblem::NotAPretaxList);
    } else if (key == TaxKey::annualBonusMonth) {
        month(settings.annualBonusMonth, 0, TaxSettingProblem::NotABonusMonth);
    } else {
        problem(TaxSettingProblem::UnknownKey);
    }
}

QString pretaxText(const std::array<bool, pretaxFieldCount> &chosen)
{
    QStringList names;
    for (std::size_t field = 0; field < chosen.size(); ++field) {
        if (chosen.at(field))
            names << pretaxNames.at(field);
    }
    return names.join(u',');
}

QString flagText(bool set)
{
    return set ? QStringLiteral("true") : QStringLiteral("false");
}

// The key=value lines of `settings`, in the order a section is written.
QList<std::pair<QString, QString>> settingLines(const TaxSettings &settings)
{
    const QList<std::pair<QString, QString>> values{
        {TaxKey::startMonth, QString::number(settings.startMonth)},
        {TaxKey::firstRecordMonth, QString::number(settings.firstRecordMonth)},
        {TaxKey::priorIncome, settingAmountText(settings.priorIncome)},
        {TaxKey::priorPretax, settingAmountText(settings.priorPretax)},
        {TaxKey::priorTax, settingAmountText(settings.priorTax)},
        {TaxKey::firstIncome, flagText(settings.firstIncome)},
        {TaxKey::lowIncome, flagText(settings.lowIncome)},
        {TaxKey::specialDeductions, settingAmountText(settings.specialDeductions)},
        {TaxKey::otherDeductions, settingAmountText(settings.otherDeductions)},
        {TaxKey::pretax, pretaxText(settings.pretax)},
        {TaxKey::annualBonusMonth, QString::number(settings.annualBonusMonth)}};
    QList<std::pair<QString, QString>> lines;
    for (const auto &[key, value] : values)
        lines.append({key, key + u'=' + value});
    return lines;
}

} // namespace

QString settingAmountText(Cents amount)
{
    QString text = centsText(amount);
    if (text.endsWith(QLatin1String(".00")))
        text.chop(3);
    else if (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

bool isTaxFileProblem(const TaxSettingProblem &problem)
{
    const auto shared = iniProblemOf(problem);
    return shared && isIniFileProblem(shared->kind);
}

QList<TaxSettingProblem> taxFileProblems(const QByteArray &ini)
{
    return taxProblemsOf(iniFileProblems(ini, taxSettingsFileName));
}

YearTaxSettings taxSettingsOfYear(const QByteArray &ini, int year)
{
    YearTaxSettings read;
    read.problems = taxFileProblems(ini);
    if (!read.problems.isEmpty())
        return read;
    bool firstRecordGiven = false;
    QList<IniProblem> formProblems;
    read.sectionFound = readIniYear(
        ini, year,
        [&](const QString &key, const QString &value, int line) {
            // The problems of the section stay in the order of its lines.
            read.problems << taxProblemsOf(formProblems);
            formProblems.clear();
            takeSetting(read, key, value, line, firstRecordGiven);
        },
        &formProblems);
    read.problems << taxProblemsOf(formProblems);
    if (!firstRecordGiven)
        read.settings.firstRecordMonth = read.settings.startMonth;
    if (read.problems.isEmpty())
        read.problems = yearRuleProblems(year, read.settings);
    return read;
}

QList<TaxSettingProblem> yearRuleProblems(int year, const TaxSettings &settings)
{
    QList<TaxSettingProblem> problems;
    if (settings.firstRecordMonth < settings.startMonth)
        problems << TaxSettingProblem{TaxSettingProblem::FirstRecordBeforeStart,
                                      TaxKey::firstRecordMonth,
                                      QString::number(settings.firstRecordMonth), 0};
    if (settings.firstIncome && year < firstIncomeFirstYear)
        problems << TaxSettingProblem{TaxSettingProblem::FlagBeforeItsYear, TaxKey::firstIncome,
                                      flagText(true), 0};
    if (settings.lowIncome && year < lowIncomeFirstYear)
        problems << TaxSettingProblem{TaxSettingProblem::FlagBeforeItsYear, TaxKey::lowIncome,
                                      flagText(true), 0};
    if (settings.annualBonusMonth != 0 && year > annualBonusLastYear)
        problems << TaxSettingProblem{TaxSettingProblem::AnnualBonusEnded, TaxKey::annualBonusMonth,
                                      QString::number(settings.annualBonusMonth), 0};
    return problems;
}

TaxSettingsFile TaxSettingsFile::read(const QString &path)
{
    IniFileText read = IniFileText::read(path);
    TaxSettingsFile file;
    file.m_text = read.text;
    file.m_readError = read.readError;
    return file;
}

YearTaxSettings TaxSettingsFile::year(int year) const
{
    if (m_readError) {
        YearTaxSettings unusable;
        unusable.problems << TaxSettingProblem{TaxSettingProblem::CannotRead, taxSettingsFileName,
                                               *m_readError, 0};
        return unusable;
    }
    return taxSettingsOfYear(m_text, year);
}

YearTaxSettings readTaxSettings(const QString &path, int year)
{
    return TaxSettingsFile::read(path).year(year);
}

QByteArray withTaxSettings(const QByteArray &ini, int year, const TaxSettings &settings)
{
    return withIniSection(ini, year, settingLines(settings));
}

bool writeTaxSettings(const QString &path, int year, const TaxSettings &settings, QString *error)
{
    return writeIniSection(path, taxSettingsFileName, year, settingLines(settings),
                           QStringLiteral("：这不是个税设置文件，请先用文本编辑器改正"), error);
}

QString unusableTaxSettingsText(int year, const QList<TaxSettingProblem> &problems)
{
    for (const TaxSettingProblem &problem : problems) {
        if (!isTaxFileProblem(problem))
            continue;
        // The texts of these two name the file already.
        const bool named = problem.kind == TaxSettingProblem::CannotRead ||
                           problem.kind == TaxSettingProblem::NotText;
        return QStringLiteral("个税未计算：") + (named ? QString() : taxSettingsFileName + u' ') +
               taxSettingProblemText(problem);
    }
    return taxProblemText(TaxProblem{TaxProblem::SettingsInvalid, 0}, year);
}

QString taxSettingProblemText(const TaxSettingProblem &problem)
{
    if (const auto shared = iniProblemOf(problem))
        return iniProblemText(*shared);
    const QString setting = iniSettingText(problem.key, problem.value, problem.line);
    switch (problem.kind) {
    case TaxSettingProblem::CannotRead:
    case TaxSettingProblem::NotText:
    case TaxSettingProblem::BrokenSection:
    case TaxSettingProblem::OutsideSection:
    case TaxSettingProblem::DuplicateKey:
    case TaxSettingProblem::NotKeyValue:
    case TaxSettingProblem::UnknownKey:
        break; // told above, as every settings file tells them
    case TaxSettingProblem::NotAMonth:
        return setting + QStringLiteral("：应为1到12的月份");
    case TaxSettingProblem::NotABonusMonth:
        return setting + QStringLiteral("：应为0到12（0为无）");
    case TaxSettingProblem::NotAnAmount:
        return setting + QStringLiteral("：应为不小于0、至多两位小数的金额");
    case TaxSettingProblem::NotAFlag:
        return setting + QStringLiteral("：应为true或false");
    case TaxSettingProblem::NotAPretaxList:
        return setting + QStringLiteral("：应为meal、social、other中的若干项，以逗号分隔");
    case TaxSettingProblem::FirstRecordBeforeStart:
        return setting + QStringLiteral("：不能早于开始月份start_month");
    case TaxSettingProblem::FlagBeforeItsYear:
        return setting + QStringLiteral("：这项规定") +
               QString::number(problem.key == TaxKey::firstIncome ? firstIncomeFirstYear
                                                                  : lowIncomeFirstYear) +
               QStringLiteral("年起才适用");
    case TaxSettingProblem::AnnualBonusEnded:
        return setting + QStringLiteral("：全年一次性奖金单独计税只执行到") +
               QString::number(annualBonusLastYear) + QStringLiteral("年底");
    }
    return setting;
}

QString taxSettingProblemEnglish(const TaxSettingProblem &problem)
{
    if (const auto shared = iniProblemOf(problem))
        return iniProblemEnglish(*shared);
    const QString setting = iniSettingEnglish(problem.key, problem.value, problem.line);
    switch (problem.kind) {
    case TaxSettingProblem::CannotRead:
    case TaxSettingProblem::NotText:
    case TaxSettingProblem::BrokenSection:
    case TaxSettingProblem::OutsideSection:
    case TaxSettingProblem::DuplicateKey:
    case TaxSettingProblem::NotKeyValue:
    case TaxSettingProblem::UnknownKey:
        break; // told above, as every settings file tells them
    case TaxSettingProblem::NotAMonth:
        return setting + QStringLiteral(": a month from 1 to 12 is wanted");
    case TaxSettingProblem::NotABonusMonth:
        return setting + QStringLiteral(": 0 (none) to 12 is wanted");
    case TaxSettingProblem::NotAnAmount:
        return setting +
               QStringLiteral(": an amount of 0 or more, at most two decimals, is wanted");
    case TaxSettingProblem::NotAFlag:
        return setting + QStringLiteral(": true or false is wanted");
    case TaxSettingProblem::NotAPretaxList:
        return setting + QStringLiteral(": a comma list of meal, social and other is wanted");
    case TaxSettingProblem::FirstRecordBeforeStart:
        return setting + QStringLiteral(": it cannot be before start_month");
    case TaxSettingProblem::FlagBeforeItsYear:
        return setting + QStringLiteral(": this rule applies from ") +
               QString::number(problem.key == TaxKey::firstIncome ? firstIncomeFirstYear
                                                                  : lowIncomeFirstYear);
    case TaxSettingProblem::AnnualBonusEnded:
        return setting +
               QStringLiteral(": the annual bonus is taxed apart only up to the end of ") +
               QString::number(annualBonusLastYear);
    }
    return setting;
}
