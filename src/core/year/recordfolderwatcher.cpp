#include "recordfolderwatcher.h"

#include "countedfiles.h"
#include "folderlisting.h"
#include "paysettings.h"
#include "taxsettings.h"
#include "yearsummary.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

RecordFolderWatcher::RecordFolderWatcher(QObject *parent)
    : QObject(parent), m_watcher(new QFileSystemWatcher(this)), m_settle(new QTimer(this)),
      m_return(new QTimer(this))
{
    m_settle->setSingleShot(true);
    m_settle->setInterval(settleTime);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &RecordFolderWatcher::changeSeen);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &RecordFolderWatcher::changeSeen);
    connect(m_settle, &QTimer::timeout, this, [this] {
        arm();
        emit folderChanged();
    });
    // The system cannot watch a folder that is not there: it is looked for.
    m_return->setInterval(returnCheckTime);
    connect(m_return, &QTimer::timeout, this, [this] {
        if (isFolder(m_folder))
            changeSeen();
    });
}

void RecordFolderWatcher::setFolder(const QString &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    arm();
}

void RecordFolderWatcher::changeSeen()
{
    // The watch is armed again at once, so that a change made while the
    // burst is waited out is not missed.
    arm();
    m_settle->start();
}

// The folder itself tells of files added, removed and renamed into place; a
// file written where it stands tells only its own watch.
void RecordFolderWatcher::arm()
{
    const bool there = !m_folder.isEmpty() && isFolder(m_folder);
    if (!there && !m_folder.isEmpty())
        m_return->start();
    else
        m_return->stop();
    if (!there)
        return;
    // The record files as the year summary lists them.
    QStringList wanted = QStringList(m_folder) + recordFilesIn({m_folder});
    const QDir folder(m_folder);
    for (const QString &name : {taxSettingsFileName, paySettingsFileName, countedFilesName()}) {
        if (QFileInfo::exists(folder.filePath(name)))
            wanted << folder.filePath(name);
    }
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    QStringList missing;
    for (const QString &path : std::as_const(wanted)) {
        if (!watched.contains(path))
            missing << path;
    }
    if (!missing.isEmpty())
        m_watcher->addPaths(missing);
}
