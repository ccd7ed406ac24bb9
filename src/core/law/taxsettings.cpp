#include "taxsettings.h"

#include "atomicwrite.h"
#include "boundedread.h"
#include "plaintext.h"

#include <QFile>
#include <QStringList>

namespace {

// A line's section name, when it is a section line ("[2025]").
std::optional<QString> sectionOf(const QString &line)
{
    if (line.startsWith(u'[') && line.endsWith(u']'))
        return line.mid(1, line.size() - 2).trimmed();
    return std::nullopt;
}

bool isComment(const QString &line)
{
    return line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#');
}

// A line meant as a section header that lost a bracket: "[2025", "2025]".
// A key=value line may hold brackets in its value.
bool isBrokenSection(const QString &line)
{
    return !line.contains(u'=') && (line.startsWith(u'[') || line.endsWith(u']'));
}

// Text, as an editor writes it: valid UTF-8 without control characters but
// for the tab and the carriage return of a CRLF line end.
bool isTextLine(const QByteArray &line)
{
    for (const char byte : line) {
        const auto code = static_cast<unsigned char>(byte);
        if ((code < 0x20 && byte != '\t' && byte != '\r') || code == 0x7F)
            return false;
    }
    return utf8Text(line).has_value();
}

// A line's key and value; the whole line as the key when it holds no '='.
std::pair<QString, QString> keyAndValue(const QString &line)
{
    const int equals = int(line.indexOf(u'='));
    if (equals < 0)
        return {line, QString()};
    return {line.left(equals).trimmed(), line.mid(equals + 1).trimmed()};
}

bool isSettingKey(const QString &key)
{
    static const QStringList keys{
        TaxKey::startMonth,  TaxKey::firstRecordMonth,  TaxKey::priorIncome,
        TaxKey::priorPretax, TaxKey::priorTax,          TaxKey::firstIncome,
        TaxKey::lowIncome,   TaxKey::specialDeductions, TaxKey::otherDeductions,
        TaxKey::pretax,      TaxKey::annualBonusMonth};
    return keys.contains(key);
}

std::optional<int> wholeNumber(const QString &value, int minimum, int maximum)
{
    bool ok = false;
    const int number = value.toInt(&ok, 10);
    if (!ok || number < minimum || number > maximum)
        return std::nullopt;
    return number;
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

QStringList linesOf(const QByteArray &ini)
{
    QString text = QString::fromUtf8(ini);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(u'\n');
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
    switch (problem.kind) {
    case TaxSettingProblem::CannotRead:
    case TaxSettingProblem::NotText:
    case TaxSettingProblem::BrokenSection:
    case TaxSettingProblem::OutsideSection:
        return true;
    default:
        return false;
    }
}

QList<TaxSettingProblem> taxFileProblems(const QByteArray &ini)
{
    const QList<QByteArray> bytes = ini.split('\n');
    for (int at = 0; at < bytes.size(); ++at) {
        if (!isTextLine(bytes.at(at)))
            return {TaxSettingProblem{TaxSettingProblem::NotText, taxSettingsFileName, QString(),
                                      at + 1}};
    }
    QList<TaxSettingProblem> problems;
    bool inSection = false;
    const QStringList lines = linesOf(ini);
    for (int at = 0; at < lines.size(); ++at) {
        const QString line = lines.at(at).trimmed();
        if (sectionOf(line)) {
            inSection = true;
        } else if (isBrokenSection(line)) {
            problems << TaxSettingProblem{TaxSettingProblem::BrokenSection, line, QString(),
                                          at + 1};
        } else if (!inSection && !isComment(line)) {
            const auto [key, value] = keyAndValue(line);
            problems << TaxSettingProblem{TaxSettingProblem::OutsideSection, key, value, at + 1};
        }
    }
    return problems;
}

YearTaxSettings taxSettingsOfYear(const QByteArray &ini, int year)
{
    YearTaxSettings read;
    read.problems = taxFileProblems(ini);
    if (!read.problems.isEmpty())
        return read;
    const QString wanted = QString::number(year);
    bool inSection = false;
    bool firstRecordGiven = false;
    QStringList given;
    const QStringList lines = linesOf(ini);
    for (int at = 0; at < lines.size(); ++at) {
        const QString line = lines.at(at).trimmed();
        if (const auto section = sectionOf(line)) {
            inSection = *section == wanted;
            read.sectionFound = read.sectionFound || inSection;
            continue;
        }
        if (!inSection || isComment(line))
            continue;
        const int equals = int(line.indexOf(u'='));
        if (equals <= 0) {
            read.problems << TaxSettingProblem{TaxSettingProblem::NotKeyValue, line, QString(),
                                               at + 1};
            continue;
        }
        const auto [key, value] = keyAndValue(line);
        if (given.contains(key)) {
            read.problems << TaxSettingProblem{TaxSettingProblem::DuplicateKey, key, value, at + 1};
            continue;
        }
        given << key;
        takeSetting(read, key, value, at + 1, firstRecordGiven);
    }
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
    TaxSettingsFile file;
    ReadFailure failure;
    if (const auto bytes = readBoundedFile(path, &failure))
        file.m_text = *bytes;
    else if (!isMissingFile(failure))
        file.m_readError = readFailureEnglish(failure);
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
    const QString wanted = QString::number(year);
    const QList<std::pair<QString, QString>> settingTexts = settingLines(settings);
    QStringList kept;
    QStringList placed; // the keys written into the year's first section
    // The keys the first section lacks go after its header or its last key,
    // so that the comments and blank lines after them stay where they were.
    int missingAt = 0;
    const auto addMissingKeys = [&] {
        for (const auto &[key, line] : settingTexts) {
            if (!placed.contains(key))
                kept.insert(missingAt++, line);
        }
    };
    enum
    {
        Other,
        First,
        Later
    } section = Other;
    bool found = false;
    const QStringList lines = ini.isEmpty() ? QStringList() : linesOf(ini);
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (const auto name = sectionOf(trimmed)) {
            if (section == First)
                addMissingKeys();
            section = *name != wanted ? Other : found ? Later : First;
            found = found || section == First;
            kept << line;
            missingAt = int(kept.size());
            continue;
        }
        if (section == Other || isComment(trimmed)) {
            kept << line;
            continue;
        }
        const QString key = trimmed.contains(u'=') ? keyAndValue(trimmed).first : QString();
        if (!isSettingKey(key)) {
            kept << QStringLiteral("# ") + trimmed;
        } else if (section == First && !placed.contains(key)) {
            for (const auto &[settingKey, settingLine] : settingTexts) {
                if (settingKey == key)
                    kept << settingLine;
            }
            placed << key;
            missingAt = int(kept.size());
        }
    }
    if (section == First)
        addMissingKeys();
    // A file that ended in a line break keeps one after the new section.
    while (!kept.isEmpty() && kept.last().isEmpty())
        kept.removeLast();
    if (!found) {
        if (!kept.isEmpty())
            kept << QString();
        kept << QStringLiteral("[") + wanted + u']';
        for (const auto &setting : settingTexts)
            kept << setting.second;
    }
    return (kept.join(u'\n') + u'\n').toUtf8();
}

bool writeTaxSettings(const QString &path, int year, const TaxSettings &settings, QString *error)
{
    ReadFailure failure;
    const auto ini = readBoundedFile(path, &failure);
    if (!ini && !isMissingFile(failure)) {
        if (error)
            *error = readFailureEnglish(failure);
        return false;
    }
    const QByteArray bytes = ini.value_or(QByteArray());
    if (const QList<TaxSettingProblem> problems = taxFileProblems(bytes); !problems.isEmpty()) {
        if (error)
            *error = taxSettingProblemText(problems.first()) +
                     QStringLiteral("：这不是个税设置文件，请先用文本编辑器改正");
        return false;
    }
    return writeFileAtomically(path, withTaxSettings(bytes, year, settings), error);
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
    // Built by concatenation: a key or value from the file may hold "%1".
    const QString where = problem.line > 0 ? QStringLiteral("第") + QString::number(problem.line) +
                                                 QStringLiteral("行 ")
                                           : QString();
    const QString setting = where + problem.key + u'=' + problem.value;
    switch (problem.kind) {
    case TaxSettingProblem::CannotRead:
        return QStringLiteral("无法读取 ") + problem.key + QStringLiteral("：") + problem.value;
    case TaxSettingProblem::NotText:
        return problem.key + QStringLiteral(" 不是文本文件（第") + QString::number(problem.line) +
               QStringLiteral("行有不是文本的字节）");
    case TaxSettingProblem::BrokenSection:
        return where + problem.key + QStringLiteral("：节的标题缺少方括号，应如[2025]");
    case TaxSettingProblem::OutsideSection:
        return where + problem.key +
               (problem.value.isEmpty() && !problem.key.contains(u'=') ? QString()
                                                                       : u'=' + problem.value) +
               QStringLiteral("：不在任何年份的节（如[2025]）之内");
    case TaxSettingProblem::DuplicateKey:
        return setting + QStringLiteral("：本年的节中这一项已经给出过");
    case TaxSettingProblem::NotKeyValue:
        return where + problem.key + QStringLiteral(" 不是“名称=值”");
    case TaxSettingProblem::UnknownKey:
        return setting + QStringLiteral("：没有这一项设置");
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
    // Built by concatenation: a key or value from the file may hold "%1".
    const QString where =
        problem.line > 0
            ? QStringLiteral("line ") + QString::number(problem.line) + QStringLiteral(": ")
            : QString();
    const QString setting = where + problem.key + u'=' + problem.value;
    switch (problem.kind) {
    case TaxSettingProblem::CannotRead:
        return QStringLiteral("cannot read ") + problem.key + QStringLiteral(": ") + problem.value;
    case TaxSettingProblem::NotText:
        return problem.key + QStringLiteral(" is not a text file (line ") +
               QString::number(problem.line) + QStringLiteral(" holds bytes that are no text)");
    case TaxSettingProblem::BrokenSection:
        return where + problem.key +
               QStringLiteral(": a section header lacks a bracket (as in [2025])");
    case TaxSettingProblem::OutsideSection:
        return where + problem.key +
               (problem.value.isEmpty() && !problem.key.contains(u'=') ? QString()
                                                                       : u'=' + problem.value) +
               QStringLiteral(": outside any year's section (such as [2025])");
    case TaxSettingProblem::DuplicateKey:
        return setting + QStringLiteral(": given twice in the year's section");
    case TaxSettingProblem::NotKeyValue:
        return where + problem.key + QStringLiteral(" is no key=value");
    case TaxSettingProblem::UnknownKey:
        return setting + QStringLiteral(": there is no such setting");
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
