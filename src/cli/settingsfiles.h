#ifndef SETTINGSFILES_H
#define SETTINGSFILES_H

// The settings files pay and summary read: tax.ini and pay.ini beside the
// record files, or the leave settings that --pay-settings names.

#include "commandline.h"
#include "paysettings.h"

#include <QList>
#include <QString>
#include <optional>

struct YearPayNote;
struct YearTaxNote;

namespace SalaryRecord {

// Where the leave settings of a run come from: the file named with
// --pay-settings, else pay.ini in a folder of the records, which may be
// missing (every year takes the defaults).
struct PaySettingsSource
{
    QString path;
    bool named = false;
};

// The settings file `fileName` in the folder of `path`, or in `path` itself
// when it is a folder.
QString settingsBeside(const QString &path, const QString &fileName);

// Takes "--pay-settings FILE" at `at` of `arguments` into `source`; false,
// with `problem` saying why, when it has no FILE or was given before.
bool takePaySettings(const char *command, const QStringList &arguments, int &at,
                     PaySettingsSource &source, QString *problem);

// The settings file a run reads; std::nullopt, and the reason named, when the
// file named with --pay-settings is not there.
std::optional<PaySettingsFile> readPaySettings(const PaySettingsSource &source,
                                               const Streams &streams);

// Name each problem of the settings file `path` in the notes of its years
// once: a problem of the file as a whole is every year's. They return
// whether there was none.
bool namePaySettingProblems(const QString &path, const QList<YearPayNote> &notes,
                            const Streams &streams);
bool nameTaxSettingProblems(const QString &path, const QList<YearTaxNote> &notes,
                            const Streams &streams);

} // namespace SalaryRecord

#endif // SETTINGSFILES_H
