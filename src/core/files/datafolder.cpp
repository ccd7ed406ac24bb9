#include "datafolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

const QString DataFolder::settingsKey = QStringLiteral("files/dataFolder");

DataFolder::DataFolder(const QSettings &settings)
{
    const QString chosen = settings.value(settingsKey).toString();
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir()) {
        m_path = QFileInfo(chosen).absoluteFilePath();
        return;
    }
    m_missing = chosen;
    m_path = defaultPath();
}

QString DataFolder::defaultName()
{
    return QStringLiteral("data");
}

QString DataFolder::defaultPath()
{
    return QDir::current().filePath(defaultName());
}

QString DataFolder::path() const
{
    return m_path;
}

bool DataFolder::choose(const QString &folder, QSettings &settings, QString *reason)
{
    if (!folderTakesFiles(folder, reason))
        return false;
    m_path = QFileInfo(folder).absoluteFilePath();
    m_missing.clear();
    settings.setValue(settingsKey, m_path);
    return true;
}

// Tried rather than read from the permissions, which say nothing of a
// read-only mount, an access list or a full disk's quota.
bool folderTakesFiles(const QString &folder, QString *reason)
{
    const QFileInfo info(folder);
    QString why;
    if (!info.exists()) {
        why = QStringLiteral("文件夹不存在");
    } else if (!info.isDir()) {
        why = QStringLiteral("不是文件夹");
    } else {
        QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".salary-calc-probe-XXXXXX")));
        if (probe.open() && probe.write("x", 1) == 1 && probe.flush())
            return true;
        why = probe.errorString();
    }
    if (reason)
        *reason = why;
    return false;
}
