// The settings files pay and summary read, and the naming of their problems.

#include "settingsfiles.h"

#include "yearsummary.h"

#include <QDir>
#include <QFileInfo>

namespace SalaryRecord {

// A path that does not exist is treated as a file, so its parent folder is used: "2024/a.gbd"
// gives "2024/pay.ini" whether or not a.gbd is there, while the existing folder "2024" gives the
// same file.
QString settingsBeside(const QString &path, const QString &fileName)
{
    const QString folder = QFileInfo(path).isDir() ? path : QFileInfo(path).path();
    return QDir(folder).filePath(fileName);
}

bool takePaySettings(const char *command, const QStringList &arguments, int &at,
                     PaySettingsSource &source, QString *problem)
{
    // Expects `at` to stand on the option itself. Both refusals come before anything is changed,
    // so `at` and `source` keep their values on false.
    if (at + 1 == arguments.size()) {
        *problem = QStringLiteral("--pay-settings needs a file name");
        return false;
    }
    if (source.named) {
        *problem = QStringLiteral("%1 takes --pay-settings only once").arg(command);
        return false;
    }
    // Moves `at` onto the FILE, so that the caller's loop steps past it: with the option at 0,
    // `at` ends at 1 and the loop goes on at 2. The word is taken whatever it looks like, even
    // "--".
    source = {arguments.at(++at), true};
    return true;
}

std::optional<PaySettingsFile> readPaySettings(const PaySettingsSource &source,
                                               const Streams &streams)
{
    // No path is set when, for instance, pay reads only standard input and no settings were named.
    if (source.path.isEmpty())
        return PaySettingsFile();
    // Only a file the user named has to exist; a missing pay.ini beside the records goes on to the
    // read below.
    if (source.named && !QFileInfo::exists(source.path)) {
        fail(streams, QStringLiteral("cannot read ") + source.path +
                          QStringLiteral(": there is no such file"));
        return std::nullopt;
    }
    return PaySettingsFile::read(source.path);
}

namespace {

// Where a problem of the settings file `path` lies: the file, for a problem
// of the file as a whole, else the section of `year`.
QString problemPlace(const QString &path, int year, bool wholeFile)
{
    // Gives "pay.ini: " for the whole file, or "pay.ini: [2024] " for a year's section.
    return wholeFile ? path + QStringLiteral(": ")
                     : path + QStringLiteral(": [") + QString::number(year) + QStringLiteral("] ");
}

// Names each of `messages` once; returns whether there was none.
bool nameEachOnce(const QStringList &messages, const Streams &streams)
{
    // Messages are compared as finished text. A problem of the whole file carries no year, so the
    // notes of 2023 and 2024 yield the same words and it is named once, while problems of a
    // section stay apart by their year.
    QStringList named;
    for (const QString &message : messages) {
        if (named.contains(message))
            continue;
        named << message;
        fail(streams, message);
    }
    return named.isEmpty();
}

} // namespace

// runPay turns a false result into a failed exit status, after the priced months have been
// printed.
bool namePaySettingProblems(const QString &path, const QList<YearPayNote> &notes,
                            const Streams &streams)
{
    QStringList messages;
    for (const YearPayNote &note : notes) {
        for (const PaySettingProblem &problem : note.problems)
            messages << problemPlace(path, note.year, isPayFileProblem(problem)) +
                            paySettingProblemEnglish(problem);
    }
    return nameEachOnce(messages, streams);
}

// Works as namePaySettingProblems does, but takes only the settingProblems of each note.
bool nameTaxSettingProblems(const QString &path, const QList<YearTaxNote> &notes,
                            const Streams &streams)
{
    QStringList messages;
    for (const YearTaxNote &note : notes) {
        for (const TaxSettingProblem &problem : note.settingProblems)
            messages << problemPlace(path, note.year, isTaxFileProblem(problem)) +
                            taxSettingProblemEnglish(problem);
    }
    return nameEachOnce(messages, streams);
}

} // namespace SalaryRecord
