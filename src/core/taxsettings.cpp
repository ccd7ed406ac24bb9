/*
 * Reads and writes the tax settings of a year, kept as key=value lines under a section named by
 * the year. On reading, linesOf splits the text, taxSettingsOfYear picks the year's lines and
 * takeSetting checks each value; what is wrong is collected as problems instead of stopping the
 * read. Callers therefore have to look at the problems before they use the settings. On writing,
 * withTaxSettings replaces one year's section and keeps the other sections. The two text functions
 * at the end put a problem into Chinese or English.
 */
#include "taxsettings.h"

#include "atomicwrite.h"
#include "boundedread.h"

#include <QFile>
#include <QStringList>

namespace {

// A line's section name, when it is a section line ("[2025]").
std::optional<QString> sectionOf(const QString &line)
{
    // "[ 2025 ]" gives "2025". "[]" gives an empty name, which matches no year but still ends the
    // section before it.
    if (line.startsWith(u'[') && line.endsWith(u']'))
        return line.mid(1, line.size() - 2).trimmed();
    return std::nullopt;
}

bool isComment(const QString &line)
{
    // Empty lines count as comments. A ";" or "#" counts only at the start of a line: after a
    // value it is part of the value.
    return line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#');
}

std::optional<int> wholeNumber(const QString &value, int minimum, int maximum)
{
    bool ok = false;
    // With base 10 fixed, "04" is 4 and "0x4" is refused; an empty value fails as well.
    const int number = value.toInt(&ok, 10);
    if (!ok || number < minimum || number > maximum)
        return std::nullopt;
    return number;
}

std::optional<Cents> amountOf(const QString &value)
{
    const auto cents = centsOf(value);
    // The sign is tested on its own because a value such as "-0" amounts to 0 cents and would pass
    // the comparison.
    if (!cents || *cents < 0 || value.startsWith(u'-'))
        return std::nullopt;
    return cents;
}

std::optional<bool> flagOf(const QString &value)
{
    // The case matters: "True" is refused.
    if (value == QLatin1String("true"))
        return true;
    if (value == QLatin1String("false"))
        return false;
    return std::nullopt;
}

std::optional<std::array<bool, pretaxFieldCount>> pretaxOf(const QString &value)
{
    std::array<bool, pretaxFieldCount> chosen{};
    // An empty value is a valid list with nothing chosen, and a doubled comma does no harm. One
    // unknown name refuses the whole list, so that no half-read choice is used.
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
    // A value that is refused leaves its field as it was, the default or what an earlier line set,
    // and adds a problem with the line's number. When a key is given twice, the later valid value
    // wins.
    TaxSettings &settings = read.settings;
    const auto problem = [&](TaxSettingProblem::Kind kind) {
        read.problems << TaxSettingProblem{kind, key, value, line};
    };
    // The upper limit is 12 throughout; the lower one is 0 for the annual bonus, where 0 means
    // none, and 1 for the other months.
    const auto month = [&](int &field, int minimum, TaxSettingProblem::Kind kind) {
        if (const auto number = wholeNumber(value, minimum, 12))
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
        // Set before the value is checked: a line with a bad month still counts as given, so the
        // start month does not silently take its place.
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
        // A misspelled key is reported rather than skipped, since its setting would otherwise
        // quietly keep the default.
        problem(TaxSettingProblem::UnknownKey);
    }
}

QStringList linesOf(const QByteArray &ini)
{
    QString text = QString::fromUtf8(ini);
    // A byte order mark left in front of "[2025]" would keep the first line from being seen as a
    // section.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Everything after this sees "\n" alone, so a file rewritten by withTaxSettings gets "\n" line
    // breaks throughout. A text that ends in a break yields an empty last line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(u'\n');
}

QString pretaxText(const std::array<bool, pretaxFieldCount> &chosen)
{
    // The reverse of pretaxOf. Names come out in the order of pretaxNames, whatever order the file
    // had, and no choice gives an empty value, which reads back as no choice.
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

QStringList sectionLines(int year, const TaxSettings &settings)
{
    // Each setting is written, defaults included. The first record month thus becomes explicit,
    // and a later edit of the start month by hand no longer moves it. A key added to takeSetting
    // needs its line here too, or saving would lose it.
    return {QStringLiteral("[%1]").arg(year),
            TaxKey::startMonth + u'=' + QString::number(settings.startMonth),
            TaxKey::firstRecordMonth + u'=' + QString::number(settings.firstRecordMonth),
            TaxKey::priorIncome + u'=' + settingAmountText(settings.priorIncome),
            TaxKey::priorPretax + u'=' + settingAmountText(settings.priorPretax),
            TaxKey::priorTax + u'=' + settingAmountText(settings.priorTax),
            TaxKey::firstIncome + u'=' + flagText(settings.firstIncome),
            TaxKey::lowIncome + u'=' + flagText(settings.lowIncome),
            TaxKey::specialDeductions + u'=' + settingAmountText(settings.specialDeductions),
            TaxKey::otherDeductions + u'=' + settingAmountText(settings.otherDeductions),
            TaxKey::pretax + u'=' + pretaxText(settings.pretax),
            TaxKey::annualBonusMonth + u'=' + QString::number(settings.annualBonusMonth)};
}

} // namespace

// Drops decimals that say nothing: "1500.00" becomes "1500", "12.50" becomes "12.5" and "12.05"
// stays. The ".00" test comes first, as the other one would take a single zero off "1500.00".
QString settingAmountText(Cents amount)
{
    QString text = centsText(amount);
    if (text.endsWith(QLatin1String(".00")))
        text.chop(3);
    else if (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

YearTaxSettings taxSettingsOfYear(const QByteArray &ini, int year)
{
    // Starts from the defaults, so a year without a section is no problem in itself. Two sections
    // of the same year are read as if they were one.
    YearTaxSettings read;
    const QString wanted = QString::number(year);
    bool inSection = false;
    bool firstRecordGiven = false;
    const QStringList lines = linesOf(ini);
    for (int at = 0; at < lines.size(); ++at) {
        const QString line = lines.at(at).trimmed();
        if (const auto section = sectionOf(line)) {
            // Any section line switches, so the wanted section ends at the next name that differs.
            inSection = *section == wanted;
            continue;
        }
        // Lines of other years, and those before the first section, are passed over unchecked;
        // their mistakes show when their own year is read.
        if (!inSection || isComment(line))
            continue;
        const int equals = int(line.indexOf(u'='));
        // -1 means there is no "=", 0 that the name before it is missing. Only the first "="
        // separates, so a value may contain more of them.
        if (equals <= 0) {
            // The key carries the whole line here, as there is no name to give. Line numbers count
            // from 1.
            read.problems << TaxSettingProblem{TaxSettingProblem::NotKeyValue, line, QString(),
                                               at + 1};
            continue;
        }
        takeSetting(read, line.left(equals).trimmed(), line.mid(equals + 1).trimmed(), at + 1,
                    firstRecordGiven);
    }
    // Done after the loop because the start month may stand on any line of the section. With
    // start_month=4 alone, the first record month is 4 as well.
    if (!firstRecordGiven)
        read.settings.firstRecordMonth = read.settings.startMonth;
    // The rules compare settings with each other and with the year. After a refused value they
    // would judge a default the user never wrote, so they wait until the lines are free of
    // problems.
    if (read.problems.isEmpty())
        read.problems = yearRuleProblems(year, read.settings);
    return read;
}

QList<TaxSettingProblem> yearRuleProblems(int year, const TaxSettings &settings)
{
    QList<TaxSettingProblem> problems;
    // A start in month 4 with a first record in month 3 is refused; equal months are fine.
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
    TaxSettingsFile file;
    ReadFailure failure;
    // A missing file leaves the text empty and no error, so each year gets its defaults. Any other
    // failure is kept and reported by year().
    if (const auto bytes = readBoundedFile(path, &failure))
        file.m_text = *bytes;
    else if (!isMissingFile(failure))
        file.m_readError = readFailureEnglish(failure);
    return file;
}

YearTaxSettings TaxSettingsFile::year(int year) const
{
    if (m_readError) {
        // The settings returned here are mere defaults; the CannotRead problem is what tells them
        // from real ones. Its key is the file's name and its value the reason.
        YearTaxSettings unusable;
        unusable.problems << TaxSettingProblem{TaxSettingProblem::CannotRead, taxSettingsFileName,
                                               *m_readError, 0};
        return unusable;
    }
    return taxSettingsOfYear(m_text, year);
}

YearTaxSettings readTaxSettings(const QString &path, int year)
{
    // Reads the file for this one year; to ask for several years, keep a TaxSettingsFile, which
    // reads once.
    return TaxSettingsFile::read(path).year(year);
}

QByteArray withTaxSettings(const QByteArray &ini, int year, const TaxSettings &settings)
{
    const QString wanted = QString::number(year);
    QStringList kept;
    bool inSection = false;
    bool written = false;
    const QStringList lines = ini.isEmpty() ? QStringList() : linesOf(ini);
    for (const QString &line : lines) {
        if (const auto section = sectionOf(line.trimmed())) {
            // The new section goes where the old one stood. A second section of the same year is
            // dropped, or its values would win over the new ones when read.
            inSection = *section == wanted;
            if (inSection && !written) {
                kept << sectionLines(year, settings);
                written = true;
            }
        }
        // Other sections are kept line by line, with their comments and spacing. Within the
        // replaced section everything goes, comments and unknown keys included.
        if (!inSection)
            kept << line;
    }
    // A file that ended in a line break keeps one after the new section.
    while (!kept.isEmpty() && kept.last().isEmpty())
        kept.removeLast();
    // A year that has no section yet is added at the end, after an empty line: "[2024]", its
    // settings, an empty line, "[2025]". In an empty file it comes first, without that line.
    if (!written) {
        if (!kept.isEmpty())
            kept << QString();
        kept << sectionLines(year, settings);
    }
    return (kept.join(u'\n') + u'\n').toUtf8();
}

bool writeTaxSettings(const QString &path, int year, const TaxSettings &settings, QString *error)
{
    ReadFailure failure;
    const auto ini = readBoundedFile(path, &failure);
    // Only a missing file may count as empty. Going on after another read failure would write this
    // year alone and lose the other years' sections.
    if (!ini && !isMissingFile(failure)) {
        if (error)
            *error = readFailureEnglish(failure);
        return false;
    }
    return writeFileAtomically(path, withTaxSettings(ini.value_or(QByteArray()), year, settings),
                               error);
}

QString taxSettingProblemText(const TaxSettingProblem &problem)
{
    const QString where =
        problem.line > 0 ? QStringLiteral("第%1行 ").arg(problem.line) : QString();
    // Meant for problems whose key and value are a setting. CannotRead and NotKeyValue use these
    // two fields otherwise and build their text themselves.
    const QString setting = where + problem.key + u'=' + problem.value;
    switch (problem.kind) {
    case TaxSettingProblem::CannotRead:
        return QStringLiteral("无法读取 %1：%2").arg(problem.key, problem.value);
    case TaxSettingProblem::NotKeyValue:
        // Both texts go into one arg() call, which fills the places in a single pass, so a "%1" in
        // the user's line stays as it is.
        return QStringLiteral("%1%2 不是“名称=值”").arg(where, problem.key);
    case TaxSettingProblem::UnknownKey:
        return QStringLiteral("%1：没有这一项设置").arg(setting);
    case TaxSettingProblem::NotAMonth:
        return QStringLiteral("%1：应为1到12的月份").arg(setting);
    case TaxSettingProblem::NotABonusMonth:
        return QStringLiteral("%1：应为0到12（0为无）").arg(setting);
    case TaxSettingProblem::NotAnAmount:
        return QStringLiteral("%1：应为不小于0、至多两位小数的金额").arg(setting);
    case TaxSettingProblem::NotAFlag:
        return QStringLiteral("%1：应为true或false").arg(setting);
    case TaxSettingProblem::NotAPretaxList:
        return QStringLiteral("%1：应为meal、social、other中的若干项，以逗号分隔").arg(setting);
    case TaxSettingProblem::FirstRecordBeforeStart:
        return QStringLiteral("%1：不能早于开始月份start_month").arg(setting);
    case TaxSettingProblem::FlagBeforeItsYear:
        return QStringLiteral("%1：这项规定%2年起才适用")
            .arg(setting)
            .arg(problem.key == TaxKey::firstIncome ? firstIncomeFirstYear : lowIncomeFirstYear);
    case TaxSettingProblem::AnnualBonusEnded:
        return QStringLiteral("%1：全年一次性奖金单独计税只执行到%2年底")
            .arg(setting)
            .arg(annualBonusLastYear);
    }
    // Without a default in the switch, the compiler can warn when a new kind has no text; this
    // return is for values outside the enum.
    return setting;
}

// Has the same cases and the same use of key and value as taxSettingProblemText; a new kind needs
// its text in both.
QString taxSettingProblemEnglish(const TaxSettingProblem &problem)
{
    const QString where =
        problem.line > 0 ? QStringLiteral("line %1: ").arg(problem.line) : QString();
    const QString setting = where + problem.key + u'=' + problem.value;
    switch (problem.kind) {
    case TaxSettingProblem::CannotRead:
        return QStringLiteral("cannot read %1: %2").arg(problem.key, problem.value);
    case TaxSettingProblem::NotKeyValue:
        return QStringLiteral("%1%2 is no key=value").arg(where, problem.key);
    case TaxSettingProblem::UnknownKey:
        return QStringLiteral("%1: there is no such setting").arg(setting);
    case TaxSettingProblem::NotAMonth:
        return QStringLiteral("%1: a month from 1 to 12 is wanted").arg(setting);
    case TaxSettingProblem::NotABonusMonth:
        return QStringLiteral("%1: 0 (none) to 12 is wanted").arg(setting);
    case TaxSettingProblem::NotAnAmount:
        return QStringLiteral("%1: an amount of 0 or more, at most two decimals, is wanted")
            .arg(setting);
    case TaxSettingProblem::NotAFlag:
        return QStringLiteral("%1: true or false is wanted").arg(setting);
    case TaxSettingProblem::NotAPretaxList:
        return QStringLiteral("%1: a comma list of meal, social and other is wanted").arg(setting);
    case TaxSettingProblem::FirstRecordBeforeStart:
        return QStringLiteral("%1: it cannot be before start_month").arg(setting);
    case TaxSettingProblem::FlagBeforeItsYear:
        return QStringLiteral("%1: this rule applies from %2")
            .arg(setting)
            .arg(problem.key == TaxKey::firstIncome ? firstIncomeFirstYear : lowIncomeFirstYear);
    case TaxSettingProblem::AnnualBonusEnded:
        return QStringLiteral("%1: the annual bonus is taxed apart only up to the end of %2")
            .arg(setting)
            .arg(annualBonusLastYear);
    }
    return setting;
}
