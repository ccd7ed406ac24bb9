#ifndef YEARINI_H
#define YEARINI_H

// The INI files of the data folder that hold settings by year, tax.ini and
// pay.ini: a section per year ("[2025]") of key=value lines, with blank
// lines and comments (";" or "#") anywhere. This is what they share: the
// check that a file is such a file at all, the reading of one year's
// section, and the rewriting of one section that keeps every other line.
// What each key means is the business of the file's own reader.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

// A problem of the file's form, before any key is given a meaning.
struct IniProblem
{
    enum Kind
    {
        CannotRead,     // the file exists but cannot be read (`value` says why)
        NotText,        // bytes that are no UTF-8 text (`key`: the file's name)
        BrokenSection,  // a section header without one of its brackets
        OutsideSection, // a line above the first section
        DuplicateKey,   // a key the year's section has already given
        NotKeyValue,    // a line of the section that is no key=value
        UnknownKey      // a key no setting has
    } kind = NotKeyValue;
    QString key;
    QString value;
    int line = 0; // in the file, from 1; 0 when the problem is not one line's
};

// Whether `kind` is a problem of the file as a whole, which no year's
// section can mend.
bool isIniFileProblem(IniProblem::Kind kind);

// The problems that make `ini` no settings file; empty when it is one.
// `fileName` names the file in a NotText problem.
QList<IniProblem> iniFileProblems(const QByteArray &ini, const QString &fileName);

// Hands every key=value of the sections of `year` in `ini` to `take`, with
// its line; a line that is no key=value, or a key given again, is a problem
// of its own and is not handed on. Returns whether `ini` has a section of
// the year. `ini` must be a settings file (iniFileProblems).
using TakeIniSetting = std::function<void(const QString &key, const QString &value, int line)>;
bool readIniYear(const QByteArray &ini, int year, const TakeIniSetting &take,
                 QList<IniProblem> *problems);

// A settings file as read from the disk: a missing one is empty, one that
// cannot be read says why.
struct IniFileText
{
    QByteArray text;
    std::optional<QString> readError;

    static IniFileText read(const QString &path);
};

// A key and its whole line as a section holds it ("start_month=1").
using IniSettingLine = std::pair<QString, QString>;

// `ini` with the section of `year` holding `lines`, every key written: a key
// keeps its place, a missing one is added after the section's last key, a
// key given again is dropped. The other sections, and comments, are kept as
// they are; a line of the section that is no setting (no key of `lines`) is
// kept as a comment, so that nothing the user wrote is lost and the section
// can be used. `ini` must be a settings file (iniFileProblems).
QByteArray withIniSection(const QByteArray &ini, int year, const QList<IniSettingLine> &lines);

// Writes `lines` as the section of `year` of the file at `path`, atomically;
// on failure `error` says why and the file is as it was. A file that is no
// settings file is left as it is: its first problem is the reason, followed
// by `notSettingsFile`.
bool writeIniSection(const QString &path, const QString &fileName, int year,
                     const QList<IniSettingLine> &lines, const QString &notSettingsFile,
                     QString *error);

// The text of a problem of the file's form, naming the line, the key and the
// value.
QString iniProblemText(const IniProblem &problem);    // Chinese
QString iniProblemEnglish(const IniProblem &problem); // English

// A setting as a problem names it: "第3行 key=value", "line 3: key=value",
// without the line when `line` is 0.
QString iniSettingText(const QString &key, const QString &value, int line);
QString iniSettingEnglish(const QString &key, const QString &value, int line);

// Whole numbers from `minimum` to `maximum`, in decimal digits.
std::optional<int> iniWholeNumber(const QString &value, int minimum, int maximum);

#endif // YEARINI_H
