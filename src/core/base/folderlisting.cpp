/*
 * Lists folders and tests paths through the POSIX calls, with file names handled as raw bytes.
 * Each path passes through nativePath(), and isCallablePath() has to accept the bytes before
 * opendir, stat or lstat gets them. The record listing filters on those bytes and turns only
 * accepted names back into text; isRecordFileName() shares its name test.
 */
#include "folderlisting.h"

#include "nativename.h"

#include <QDir>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool isRecordName(const QByteArray &name)
{
    static const QByteArray suffix = recordFileSuffix.toLatin1();
    // Only the name's end is lowered, so recordFileSuffix has to stay in lower case: "2025-10.GBD"
    // passes, "2025-10.gbd.bak" does not.
    return !name.startsWith('.') && name.size() > suffix.size() &&
           name.right(suffix.size()).toLower() == suffix;
}

// A folder entry the listing does not take: only a subfolder. Whatever
// cannot be looked at is taken, for its reading to say why.
bool isSubfolder(int folder, const char *name)
{
    struct stat status;
    // Flag 0 follows symbolic links: a link to a folder is left out, while a dangling one fails
    // the call and stays listed.
    return ::fstatat(folder, name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

QStringList recordFilesOf(const QString &folder)
{
    const QByteArray native = nativePath(folder);
    DIR *const listing = isCallablePath(native) ? ::opendir(native.constData()) : nullptr;
    if (!listing)
        return {folder};
    QStringList names;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!isRecordName(name) || isSubfolder(::dirfd(listing), entry->d_name))
            continue;
        names << pathFromNative(name);
    }
    ::closedir(listing);
    // readdir() promises no order. The sort is by characters, not numbers: "2025-10.gbd" comes
    // before "2025-9.gbd".
    std::sort(names.begin(), names.end());
    const QDir dir(folder);
    QStringList paths;
    paths.reserve(names.size());
    for (const QString &name : names)
        paths << dir.filePath(name);
    return paths;
}

QStringList entryNamesOf(const QString &folder)
{
    const QByteArray native = nativePath(folder);
    DIR *const listing = isCallablePath(native) ? ::opendir(native.constData()) : nullptr;
    if (!listing)
        return {};
    QStringList names;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << pathFromNative(name);
    }
    ::closedir(listing);
    return names;
}

bool isRecordFileName(const QString &name)
{
    return isRecordName(nativePath(name));
}

bool entryExists(const QString &path)
{
    const QByteArray native = nativePath(path);
    struct stat entry;
    return isCallablePath(native) && ::lstat(native.constData(), &entry) == 0;
}

bool isFolder(const QString &path)
{
    const QByteArray native = nativePath(path);
    struct stat status;
    return isCallablePath(native) && ::stat(native.constData(), &status) == 0 &&
           S_ISDIR(status.st_mode);
}
