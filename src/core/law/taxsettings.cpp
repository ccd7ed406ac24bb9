/*
 * Turns one year's section of tax.ini into TaxSettings and back. takeSetting() judges a line by
 * itself; taxSettingsOfYear() then fills in a first record month that was not given and, if no
 * line failed, runs yearRuleProblems() for the rules that tie settings to each other or to the
 * year. settingLines() is the way back, shared by withTaxSettings() and writeTaxSettings(). A year
 * with problems still carries the values that could be read, so a caller must look at `problems`
 * before using them.
 */
#include "taxsettings.h"

#include <QStringList>

namespace {

// The text's sign is tested as well as the number's, because zero has no sign once it is in cents:
// "-0" would get past the test for less than 0.
std::optional<Cents> amountOf(const QString &value)
{
    const auto cents = centsOf(value);
    if (!cents || *cents < 0 || value.startsWith(u'-'))
        return std::nullopt;
    return cents;
}

// Exact and in lower case: "True" and "1" are no flags.
std::optional<bool> flagOf(const QString &value)
{
    if (value == QLatin1String("true"))
        return true;
    if (value == QLatin1String("false"))
        return false;
    return std::nullopt;
}

// An empty value is valid and chooses no field, which is also how pretaxText() writes that choice.
// Order and repeats make no difference: "social,,social" reads as "social". A single unknown name
// rejects the whole list.
std::optional<std::array<bool, pretaxFieldCount>> pretaxOf(const QString &value)
{
    std::array<bool, pretaxFieldCount> chosen{};
    // Empty parts are dropped before the trimming, so a part made of blanks alone is still looked
    // up.
    for (const QString &part : value.split(u',', Qt::SkipEmptyParts)) {
        const auto name = std::find(pretaxNames.begin(), pretaxNames.end(), part.trimmed());
        if (name == pretaxNames.end())
            return std::nullopt;
        // The place of a name in pretaxNames is used as the index of its field, so the names must
        // stand in the order of PretaxField.
        chosen.at(std::size_t(name - pretaxNames.begin())) = true;
    }
    return chosen;
}

// Sets the setting of one key=value of a section in `settings`; the kind of
// its problem when the value cannot be used, or the key is no setting.
std::optional<SettingProblem::Kind> takeSetting(TaxSettings &settings, const QString &key,
                                                const QString &value)
{
    // The minimum is a parameter because annual_bonus_month takes 0 for none, while the other two
    // months start at 1.
    const auto month = [&](int &field, int minimum, SettingProblem::Kind kind) {
        return takeIniValue(iniWholeNumber(value, minimum, 12), field, kind);
    };
    const auto amount = [&](Cents &field) {
        return takeIniValue(amountOf(value), field, SettingProblem::NotAnAmount);
    };
    const auto flag = [&](bool &field) {
        return takeIniValue(flagOf(value), field, SettingProblem::NotAFlag);
    };

    if (key == TaxKey::startMonth)
        return month(settings.startMonth, 1, SettingProblem::NotAMonth);
    if (key == TaxKey::firstRecordMonth)
        return month(settings.firstRecordMonth, 1, SettingProblem::NotAMonth);
    if (key == TaxKey::priorIncome)
        return amount(settings.priorIncome);
    if (key == TaxKey::priorPretax)
        return amount(settings.priorPretax);
    if (key == TaxKey::priorTax)
        return amount(settings.priorTax);
    if (key == TaxKey::firstIncome)
        return flag(settings.firstIncome);
    if (key == TaxKey::lowIncome)
        return flag(settings.lowIncome);
    if (key == TaxKey::specialDeductions)
        return amount(settings.specialDeductions);
    if (key == TaxKey::otherDeductions)
        return amount(settings.otherDeductions);
    if (key == TaxKey::pretax)
        return takeIniValue(pretaxOf(value), settings.pretax, SettingProblem::NotAPretaxList);
    if (key == TaxKey::annualBonusMonth)
        return month(settings.annualBonusMonth, 0, SettingProblem::NotABonusMonth);
    return SettingProblem::UnknownKey;
}

// Names come out in the order of the fields, whatever order the user typed them in.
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
QList<IniSetting> settingLines(const TaxSettings &settings)
{
    // The first record month is written even when it equals the start month. From then on it no
    // longer follows start_month: with both written as 3, editing only start_month to 5 gives
    // FirstRecordBeforeStart.
    return {{TaxKey::startMonth, QString::number(settings.startMonth)},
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
}

} // namespace

QString settingAmountText(Cents amount)
{
    QString text = centsText(amount);
    // Relies on centsText() giving two decimals: 1500.00 becomes 1500, 1500.50 becomes 1500.5 and
    // 1500.05 stays. The ".00" must be tested first, or 1500.00 would lose just one zero. A text
    // without decimals would lose a digit of its yuan.
    if (text.endsWith(QLatin1String(".00")))
        text.chop(3);
    else if (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

YearTaxSettings taxSettingsOfYear(const QByteArray &ini, int year)
{
    return taxSettingsOfYear(IniFileText{ini, std::nullopt}, year);
}

YearTaxSettings taxSettingsOfYear(const IniFileText &file, int year)
{
    YearTaxSettings read;
    // The value cannot tell this, since a 1 may be the default or the user's own.
    bool firstRecordGiven = false;
    const IniYear section =
        readIniYear(file, taxSettingsFileName, year, [&](const QString &key, const QString &value) {
            // Noted before the value is parsed, so an unreadable first_record_month still counts
            // as given and is not replaced by the start month.
            if (key == TaxKey::firstRecordMonth)
                firstRecordGiven = true;
            return takeSetting(read.settings, key, value);
        });
    read.problems = section.problems;
    read.sectionFound = section.sectionFound;
    // Done after the whole section is read, since start_month may stand on any of its lines.
    // Without it, start_month=4 alone would leave the first record month at 1 and break the rule
    // that it is not before the start.
    if (!firstRecordGiven)
        read.settings.firstRecordMonth = read.settings.startMonth;
    // Held back when a line failed, because that field still has its default: start_month=4 with
    // first_record_month=13 would also be blamed for a first record in month 1.
    if (read.problems.isEmpty())
        read.problems = yearRuleProblems(year, read.settings);
    return read;
}

// Works on settings alone, not on a file, so the line is 0 and the problem's text names no line;
// the value shown is rebuilt from the setting. Every broken rule is listed, not just the first.
QList<TaxSettingProblem> yearRuleProblems(int year, const TaxSettings &settings)
{
    QList<TaxSettingProblem> problems;
    if (settings.firstRecordMonth < settings.startMonth)
        problems << TaxSettingProblem{SettingProblem::FirstRecordBeforeStart,
                                      TaxKey::firstRecordMonth,
                                      QString::number(settings.firstRecordMonth), 0};
    // The key decides more than the wording: limitOf() picks the year to name, 2020 or 2021, by
    // comparing it with TaxKey::firstIncome.
    if (settings.firstIncome && year < firstIncomeFirstYear)
        problems << TaxSettingProblem{SettingProblem::FlagBeforeItsYear, TaxKey::firstIncome,
                                      flagText(true), 0};
    if (settings.lowIncome && year < lowIncomeFirstYear)
        problems << TaxSettingProblem{SettingProblem::FlagBeforeItsYear, TaxKey::lowIncome,
                                      flagText(true), 0};
    // The last year itself still passes: month 12 is accepted for 2027 and refused for 2028, where
    // only 0 is left.
    if (settings.annualBonusMonth != 0 && year > annualBonusLastYear)
        problems << TaxSettingProblem{SettingProblem::AnnualBonusEnded, TaxKey::annualBonusMonth,
                                      QString::number(settings.annualBonusMonth), 0};
    return problems;
}

// Reads the file anew at each call; for several years of one file, keep a TaxSettingsFile and ask
// it for each.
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
    // The whole list is searched, because a problem of the file as a whole is told in preference
    // to one of the year, wherever it stands.
    for (const TaxSettingProblem &problem : problems) {
        if (isWholeFileProblem(problem))
            return QStringLiteral("个税未计算：") +
                   settingProblemInFile(taxSettingsFileName, problem);
    }
    // Month 0, since the problem belongs to the year and not to one of its months.
    return taxProblemText(TaxProblem{TaxProblem::SettingsInvalid, 0}, year);
}
