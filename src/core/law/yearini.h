#ifndef YEARINI_H
#define YEARINI_H

// The INI files of the data folder that hold settings by year, tax.ini and
// pay.ini: a section per year ("[2025]") of key=value lines, with blank
// lines and comments (";" or "#") anywhere. This is what they share: the
// reading of the file, the check that it is such a file at all, the reading
// of one year's section with its problems, and the rewriting of one section
// that keeps every other line. What each key means is the business of the
// file's own reader.

#include "settingproblem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

// The problems that make `ini` no settings file; empty when it is one.
// `fileName` names the file in a NotText problem.
QList<SettingProblem> iniFileProblems(const QByteArray &ini, const QString &fileName);

// A settings file as read from the disk: a missing one is empty, one that
// cannot be read says why.
struct IniFileText
{
    QByteArray text;
    std::optional<QString> readError;

    static IniFileText read(const QString &path);
    bool operator==(const IniFileText &other) const
    {
        return text == other.text && readError == other.readError;
    }
};

// What a file's own reader makes of one key=value of the year's section:
// nothing when it takes the value, else the kind of its problem (UnknownKey
// for a key it has no setting of).
using TakeIniSetting =
    std::function<std::optional<SettingProblem::Kind>(const QString &key, const QString &value)>;

// The sections of a year, as far as the form of the file goes.
struct IniYear
{
    QList<SettingProblem> problems; // in the order of the lines
    bool sectionFound = false;      // the file has a section of the year
};

// Reads the sections of `year` of `file`, the settings file `fileName`:
// hands every key=value to `take`, with the problem it finds at its line; a
// line that is no key=value, or a key given again, is a problem of its own
// and is not handed on. A file that cannot be read, or is no settings file,
// hands nothing on: its one problem is every year's.
IniYear readIniYear(const IniFileText &file, const QString &fileName, int year,
                    const TakeIniSetting &take);

// Sets `field` to the value `read` from the file; the kind `problem` when
// the value could not be read.
template <typename Value>
std::optional<SettingProblem::Kind> takeIniValue(const std::optional<Value> &read, Value &field,
                                                 SettingProblem::Kind problem)
{
    if (!read)
        return problem;
    field = *read;
    return std::nullopt;
}

// The settings of any year of a whole settings file, read once; `ofYear`
// is the file's own reader.
template <typename YearSettings, YearSettings (*ofYear)(const IniFileText &, int)> class YearIniFile
{
public:
    YearIniFile() = default;
    // A missing file holds the defaults; one that cannot be read makes every
    // year's settings unusable, saying why.
    static YearIniFile read(const QString &path) { return YearIniFile(IniFileText::read(path)); }
    YearSettings year(int year) const { return ofYear(m_file, year); }

    // Whether both hold the same bytes, or fail to be read for the same reason.
    bool operator==(const YearIniFile &other) const { return m_file == other.m_file; }
    bool operator!=(const YearIniFile &other) const { return !(*this == other); }

private:
    explicit YearIniFile(const IniFileText &file) : m_file(file) {}

    IniFileText m_file;
};

// A key and its value as a section holds them: "start_month", "1".
using IniSetting = std::pair<QString, QString>;

// `ini` with the section of `year` holding `settings`, every key written: a
// key keeps its place, a missing one is added after the section's last key,
// a key given again is dropped. The other sections, and comments, are kept
// as they are; a line of the section that is no setting (no key of
// `settings`) is kept as a comment, so that nothing the user wrote is lost
// and the section can be used. `ini` must be a settings file
// (iniFileProblems).
QByteArray withIniSection(const QByteArray &ini, int year, const QList<IniSetting> &settings);

// Writes `settings` as the section of `year` of the file at `path`,
// atomically; on failure `error` says why and the file is as it was. A file
// that is no settings file is left as it is: its first problem is the
// reason, followed by `notSettingsFile`.
bool writeIniSection(const QString &path, const QString &fileName, int year,
                     const QList<IniSetting> &settings, const QString &notSettingsFile,
                     QString *error);

// Whole numbers from `minimum` to `maximum`, in decimal digits.
std::optional<int> iniWholeNumber(const QString &value, int minimum, int maximum);

#endif // YEARINI_H
