/*
 * Reads, checks and rewrites INI text line by line, with shared line tests so that these steps
 * agree on what a header or a key is. Reading a year checks the whole file first, then hands the
 * settings of that year's sections to the caller's function. Writing reads the file from the disk,
 * runs the same check, rebuilds the text in memory and only then replaces the file. Line numbers
 * in problems count from 1, and 0 stands for the file as a whole.
 */
#include "yearini.h"

#include "atomicwrite.h"
#include "boundedread.h"
#include "plaintext.h"

#include <algorithm>

namespace {

// A line's section name, when it is a section line ("[2025]").
std::optional<QString> sectionOf(const QString &line)
{
    // Blanks inside the brackets are dropped, so "[ 2025 ]" names 2025 too. Callers trim the line
    // itself beforehand.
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
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without this conversion.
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

QStringList linesOf(const QByteArray &ini)
{
    QString text = QString::fromUtf8(ini);
    // A byte order mark left in front would keep the first line from starting with its bracket.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(u'\n');
}

} // namespace

QList<SettingProblem> iniFileProblems(const QByteArray &ini, const QString &fileName)
{
    // The bytes are checked before decoding, which would put replacement characters for bad ones
    // and hide them. The first line that is no text ends the check as its only problem.
    const QList<QByteArray> bytes = ini.split('\n');
    for (int at = 0; at < bytes.size(); ++at) {
        if (!isTextLine(bytes.at(at)))
            return {SettingProblem{SettingProblem::NotText, fileName, QString(), at + 1}};
    }
    QList<SettingProblem> problems;
    bool inSection = false;
    const QStringList lines = linesOf(ini);
    for (int at = 0; at < lines.size(); ++at) {
        const QString line = lines.at(at).trimmed();
        // Any year's header opens a section, but a broken one does not: with "[2025" as the first
        // line, a "pretax=1" below it is reported as outside a section too.
        if (sectionOf(line)) {
            inSection = true;
        } else if (isBrokenSection(line)) {
            problems << SettingProblem{SettingProblem::BrokenSection, line, QString(), at + 1};
        } else if (!inSection && !isComment(line)) {
            const auto [key, value] = keyAndValue(line);
            problems << SettingProblem{SettingProblem::OutsideSection, key, value, at + 1};
        }
    }
    return problems;
}

IniYear readIniYear(const IniFileText &file, const QString &fileName, int year,
                    const TakeIniSetting &take)
{
    IniYear read;
    if (file.readError) {
        read.problems << SettingProblem{SettingProblem::CannotRead, fileName, *file.readError, 0};
        return read;
    }
    read.problems = iniFileProblems(file.text, fileName);
    if (!read.problems.isEmpty())
        return read;
    // Compared as text, so "[02025]" is not a section of 2025.
    const QString wanted = QString::number(year);
    bool inSection = false;
    // Kept across all sections of the year, so a key repeated under a second "[2025]" is a
    // duplicate as well.
    QStringList given;
    const QStringList lines = linesOf(file.text);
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
        // Covers both a line without '=' (-1) and one with nothing before it (0), such as "=5".
        if (equals <= 0) {
            read.problems << SettingProblem{SettingProblem::NotKeyValue, line, QString(), at + 1};
            continue;
        }
        const auto [key, value] = keyAndValue(line);
        if (given.contains(key)) {
            read.problems << SettingProblem{SettingProblem::DuplicateKey, key, value, at + 1};
            continue;
        }
        // Noted before the value is judged, so a second line of the key is a duplicate even when
        // the first was refused.
        given << key;
        if (const auto kind = take(key, value))
            read.problems << SettingProblem{*kind, key, value, at + 1};
    }
    return read;
}

IniFileText IniFileText::read(const QString &path)
{
    IniFileText file;
    ReadFailure failure;
    // A missing file sets neither member, so it goes on as an empty text and not as an error.
    if (const auto bytes = readBoundedFile(path, &failure))
        file.text = *bytes;
    else if (!isMissingFile(failure))
        file.readError = readFailureEnglish(failure);
    return file;
}

// Example: with start_month=1 and pretax=2 to write, the lines "[2025]", "pretax=1", "# x" become
// "[2025]", "pretax=2", "start_month=1", "# x". The pretax line is replaced in place and moves
// missingAt to 2, where start_month is inserted once the section ends.
QByteArray withIniSection(const QByteArray &ini, int year, const QList<IniSetting> &settings)
{
    const auto lineOf = [](const IniSetting &setting) {
        return setting.first + u'=' + setting.second;
    };
    const QString wanted = QString::number(year);
    QStringList kept;
    QStringList placed; // the keys written into the year's first section
    // The keys the first section lacks go after its header or its last key,
    // so that the comments and blank lines after them stay where they were.
    int missingAt = 0;
    // Runs at most once, when the year's first section ends. The advancing index keeps the added
    // keys in the order of `settings`.
    const auto addMissingKeys = [&] {
        for (const IniSetting &setting : settings) {
            if (!placed.contains(setting.first))
                kept.insert(missingAt++, lineOf(setting));
        }
    };
    const auto isSettingKey = [&](const QString &key) {
        return std::any_of(settings.begin(), settings.end(),
                           [&](const IniSetting &setting) { return setting.first == key; });
    };
    // First takes the settings. Later is a repeated section of the year, whose setting lines are
    // dropped, since readIniYear() would report them as duplicates. Other is copied unchanged.
    enum
    {
        Other,
        First,
        Later
    } section = Other;
    bool found = false;
    const QStringList given = ini.isEmpty() ? QStringList() : linesOf(ini);
    for (const QString &line : given) {
        const QString trimmed = line.trimmed();
        if (const auto name = sectionOf(trimmed)) {
            // Must come before missingAt moves to the new header, or the keys would land in the
            // wrong section.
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
        // A line without '=' gets an empty key, so a bare "pretax" is kept as a comment and not
        // taken for the setting.
        const QString key = trimmed.contains(u'=') ? keyAndValue(trimmed).first : QString();
        if (!isSettingKey(key)) {
            kept << QStringLiteral("# ") + trimmed;
        } else if (section == First && !placed.contains(key)) {
            for (const IniSetting &setting : settings) {
                if (setting.first == key)
                    kept << lineOf(setting);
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
    // A year without a section gets one at the end, set off by a blank line unless nothing stands
    // above it.
    if (!found) {
        if (!kept.isEmpty())
            kept << QString();
        kept << QStringLiteral("[") + wanted + u']';
        for (const IniSetting &setting : settings)
            kept << lineOf(setting);
    }
    return (kept.join(u'\n') + u'\n').toUtf8();
}

bool writeIniSection(const QString &path, const QString &fileName, int year,
                     const QList<IniSetting> &settings, const QString &notSettingsFile,
                     QString *error)
{
    const IniFileText file = IniFileText::read(path);
    if (file.readError) {
        if (error)
            *error = *file.readError;
        return false;
    }
    // Checked before the write because withIniSection() relies on sound headers to tell which
    // lines belong to the year.
    if (const QList<SettingProblem> problems = iniFileProblems(file.text, fileName);
        !problems.isEmpty()) {
        if (error)
            *error = settingProblemText(problems.first()) + notSettingsFile;
        return false;
    }
    return writeFileAtomically(path, withIniSection(file.text, year, settings), error);
}

std::optional<int> iniWholeNumber(const QString &value, int minimum, int maximum)
{
    bool ok = false;
    // Empty text, letters and numbers too large for int clear ok, so they end like a number out of
    // range. Base 10 reads "010" as 10.
    const int number = value.toInt(&ok, 10);
    if (!ok || number < minimum || number > maximum)
        return std::nullopt;
    return number;
}
