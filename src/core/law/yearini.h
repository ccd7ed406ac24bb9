#ifndef YEARINI_H
#define YEARINI_H

// The INI files of the data folder that hold settings by year, tax.ini and
// pay.ini: a section per year ("[2025]") of key=value lines, with blank
// lines and comments (";" or "#") anywhere. This is what they share: the
// check that a file is such a file at all, the reading of one year's
// section, and the rewriting of one section that keeps every other line.
// What each key means is the business of the file's own reader.

#include "settingproblem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

// The problems that make `ini` no settings file; empty when it is one.
// `fileName` names the file in a NotText problem.
QList<SettingProblem> iniFileProblems(const QByteArray &ini, const QString &fileName);

// Hands every key=value of the sections of `year` in `ini` to `take`, with
// its line; a line that is no key=value, or a key given again, is a problem
// of its own and is not handed on. Returns whether `ini` has a section of
// the year. `ini` must be a settings file (iniFileProblems).
using TakeIniSetting = std::function<void(const QString &key, const QString &value, int line)>;
bool readIniYear(const QByteArray &ini, int year, const TakeIniSetting &take,
                 QList<SettingProblem> *problems);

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

// Whole numbers from `minimum` to `maximum`, in decimal digits.
std::optional<int> iniWholeNumber(const QString &value, int minimum, int maximum);

#endif // YEARINI_H
