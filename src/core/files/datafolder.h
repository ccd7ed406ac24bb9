#ifndef DATAFOLDER_H
#define DATAFOLDER_H

#include <QString>

class QSettings;

// Where the record files live: the folder the user chose (a synced folder,
// say), remembered in the settings, or else "data" under the working
// directory. The save and load dialogs, the year summary, the calendar's user
// file, the tax settings and the recovery file all follow it.
class DataFolder
{
public:
    // The settings key of the chosen folder.
    static const QString settingsKey;

    // Reads the choice from `settings`.
    explicit DataFolder(const QSettings &settings);

    // The folder's name when none is chosen: "data", under the working
    // directory.
    static QString defaultName();
    // The default folder, as an absolute path.
    static QString defaultPath();

    // The folder in use: the chosen one, or the default when there is no
    // choice or the chosen folder is not there (an unplugged disk, a sync
    // folder removed); the choice is kept for when it is back.
    QString path() const;
    // The chosen folder when it is not there and the default is in use,
    // otherwise empty.
    QString missingChoice() const { return m_missing; }

    // Makes `folder` the data folder and remembers it in `settings` when a
    // file can be made in it; otherwise `reason` says why and nothing changes.
    bool choose(const QString &folder, QSettings &settings, QString *reason = nullptr);

private:
    QString m_path;
    QString m_missing;
};

// Whether a file can be made in `folder`; when not, `reason` says why.
bool folderTakesFiles(const QString &folder, QString *reason = nullptr);

#endif // DATAFOLDER_H
