#include "taxsettings.h"

#include <QFile>
#include <QStringList>

namespace {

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

QList<TaxSettingProblem> taxFileProblems(const QByteArray &ini)
{
    return iniFileProblems(ini, taxSettingsFileName);
}

YearTaxSettings taxSettingsOfYear(const QByteArray &ini, int year)
{
    YearTaxSettings read;
    read.problems = taxFileProblems(ini);
    if (!read.problems.isEmpty())
        return read;
    bool firstRecordGiven = false;
    read.sectionFound = readIniYear(
        ini, year,
        [&](const QString &key, const QString &value, int line) {
            takeSetting(read, key, value, line, firstRecordGiven);
        },
        &read.problems);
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
        if (isWholeFileProblem(problem))
            return QStringLiteral("个税未计算：") +
                   settingProblemInFile(taxSettingsFileName, problem);
    }
    return taxProblemText(TaxProblem{TaxProblem::SettingsInvalid, 0}, year);
}
