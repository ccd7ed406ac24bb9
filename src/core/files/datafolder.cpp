/*
 * Holds the path of the folder in use, picked from the settings at construction and replaced by
 * choose(). A stored folder that is not there goes into m_missing while the default takes its
 * place, and the setting is left alone. choose() changes the members and the setting only after
 * folderTakesFiles() has managed to write a probe file.
 */
#include "datafolder.h"

#include "folderlisting.h"
#include "nativename.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace {

// A relative folder is resolved against currentFolderPath(), which keeps working folders that are
// not UTF-8 usable.
QString absolutePath(const QString &folder)
{
    return QDir::isAbsolutePath(folder)
               ? QDir::cleanPath(folder)
               : QDir::cleanPath(QDir(currentFolderPath()).filePath(folder));
}

} // namespace

const QString DataFolder::settingsKey = QStringLiteral("files/dataFolder");

DataFolder::DataFolder(const QSettings &settings)
{
    // A folder whose name is not UTF-8 is kept as its bytes, which a text
    // setting would not hold.
    const QVariant value = settings.value(settingsKey);
    // The stored type tells the two forms apart: choose() writes a byte array for a path with
    // undecoded bytes and a string for the others.
    const QString chosen = value.userType() == QMetaType::QByteArray
                               ? pathFromNative(value.toByteArray())
                               : value.toString();
    if (!chosen.isEmpty() && isFolder(chosen)) {
        m_path = absolutePath(chosen);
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
    return QDir(currentFolderPath()).filePath(defaultName());
}

QString DataFolder::path() const
{
    return m_path;
}

bool DataFolder::choose(const QString &folder, QSettings &settings, QString *reason)
{
    if (!folderTakesFiles(folder, reason))
        return false;
    // Made absolute before it is stored, so that the setting means the same folder when the
    // program starts from another one.
    m_path = absolutePath(folder);
    m_missing.clear();
    if (hasUndecodedBytes(m_path))
        settings.setValue(settingsKey, nativePath(m_path));
    else
        settings.setValue(settingsKey, m_path);
    return true;
}

// Tried rather than read from the permissions, which say nothing of a
// read-only mount, an access list or a full disk's quota.
bool folderTakesFiles(const QString &folder, QString *reason)
{
    QString why;
    if (!entryExists(folder)) {
        why = QStringLiteral("文件夹不存在");
    } else if (!isFolder(folder)) {
        why = QStringLiteral("不是文件夹");
    } else {
        // mkstemp() writes the final name over the X's in this array, and unlink() needs that name
        // afterwards.
        QByteArray probe =
            nativePath(QDir(folder).filePath(QStringLiteral(".salary-calc-probe-XXXXXX")));
        const int fd = ::mkstemp(probe.data());
        const bool written = fd >= 0 && ::write(fd, "x", 1) == 1;
        // Saved at once, because close() and unlink() may overwrite errno before the reason is
        // worded.
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.constData());
        }
        if (written)
            return true;
        why = qt_error_string(error);
    }
    if (reason)
        *reason = why;
    return false;
}
