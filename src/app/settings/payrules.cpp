/*
 * Caches at two levels: the file as last read, and the settings of the one year last asked for,
 * which are dropped whenever the file is replaced. Reads go through readAgain(), so the two stay
 * in step.
 */
#include "payrules.h"

#include "paysettingsdialog.h"
#include "settingscommand.h"

#include <QDir>

PayRules::PayRules(const QString &folder, QObject *parent) : QObject(parent)
{
    setFolder(folder);
}

bool PayRules::setFolder(const QString &folder)
{
    m_folder = folder;
    return readAgain();
}

QString PayRules::settingsPath() const
{
    return QDir(m_folder).filePath(paySettingsFileName);
}

bool PayRules::readAgain()
{
    PaySettingsFile file = PaySettingsFile::read(settingsPath());
    // While no year has been worked out since the last reset, even an unchanged file returns true.
    if (file == m_file && m_year)
        return false;
    m_file = std::move(file);
    m_year.reset();
    return true;
}

const YearPaySettings &PayRules::settings(int year)
{
    if (!m_year || m_yearNumber != year) {
        m_year = m_file.year(year);
        m_yearNumber = year;
    }
    return *m_year;
}

bool PayRules::selectSettings(int year, int savedMonths, const SettingsCommand &command)
{
    // What the dialog shows is the file as it is now, whatever the watch
    // has not told yet.
    readAgain();
    PaySettingsDialog dialog(year, settings(year), command.parent());
    dialog.setSavedMonths(savedMonths);
    return command.run(dialog, settingsPath(), writePaySettings, [this] { readAgain(); });
}
