#ifndef RECORDFOLDERWATCHER_H
#define RECORDFOLDERWATCHER_H

#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QTimer;

// Tells when the files the figures come from change in the data folder,
// whoever changes them (another window, salary-record, a sync client, an
// editor): its record files, tax.ini, pay.ini and counted.txt. A burst of
// changes (a save writes a temporary file and renames it) is told once,
// shortly after it ends. Files replaced by a rename leave the system's watch list; each
// change arms the watch again for the files there are then. A folder that is
// gone (removed, a sync client making it anew, an unplugged disk) is looked
// for until it is back, and then watched again and told of.
class RecordFolderWatcher : public QObject
{
    Q_OBJECT

public:
    explicit RecordFolderWatcher(QObject *parent = nullptr);

    // Watches `folder` instead; an empty one, nothing.
    void setFolder(const QString &folder);
    QString folder() const { return m_folder; }

    // How long a burst of changes is waited out before it is told.
    static constexpr int settleTime = 200; // ms
    // How often a folder that is gone is looked for.
    static constexpr int returnCheckTime = 500; // ms

signals:
    void folderChanged();

private:
    void arm();
    void changeSeen();

    QString m_folder;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_settle = nullptr;
    QTimer *m_return = nullptr;
};

#endif // RECORDFOLDERWATCHER_H
