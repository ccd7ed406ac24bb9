#ifndef PAYRULES_H
#define PAYRULES_H

// The leave rules the window prices a month with: the year's section of
// pay.ini in the data folder. The file is kept as it was read and read
// again when it may have changed (the folder watcher, the dialog's save,
// another folder); its settings are worked out again only when its bytes
// changed. A year whose section has a problem is priced with the defaults,
// never with part of what it gave, and problem() says so, naming the file,
// the line and the reason, for the window to show while it stands.

#include "paysettings.h"

#include <QObject>
#include <QString>
#include <optional>

class SettingsCommand;

class PayRules : public QObject
{
    Q_OBJECT

public:
    explicit PayRules(const QString &folder, QObject *parent = nullptr);

    // Another data folder: its pay.ini counts from now on. Returns whether
    // the rules may differ from the old folder's.
    bool setFolder(const QString &folder);
    QString settingsPath() const;

    // pay.ini may have changed: it is read again now. Returns whether its
    // bytes changed, so that the month is priced again only then.
    bool readAgain();

    // The settings of `year` as pay.ini held them when last read.
    const YearPaySettings &settings(int year);
    // The rules a month of `year` is priced with.
    LeaveRules rules(int year) { return settings(year).rules; }
    // The days pay month `month` of `year` counts, by the start days pay.ini
    // gives that year and the one before.
    PayPeriod period(int year, int month) const { return settingsPeriod(m_file, year, month); }
    // Why `year` is priced with the default rules; empty while its section
    // can be used.
    QString problem(int year) { return unusablePaySettingsText(settings(year).problems); }

    // The settings command: the year's section of pay.ini in its dialog, run
    // by `command`. Returns whether the settings were written; the rules then
    // follow them.
    // `savedMonths` months of the year have record files.
    bool selectSettings(int year, int savedMonths, const SettingsCommand &command);

private:
    QString m_folder;
    PaySettingsFile m_file;
    // The year last asked for and its settings, worked out from m_file.
    std::optional<YearPaySettings> m_year;
    int m_yearNumber = 0;
};

#endif // PAYRULES_H
