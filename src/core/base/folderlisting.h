#ifndef FOLDERLISTING_H
#define FOLDERLISTING_H

#include <QString>
#include <QStringList>

// The one listing of a folder's record files, which the year summary, the
// window's tax line and `salary-record summary` all go through. It reads the
// names as the system holds them (nativename.h): the toolkit's own listing
// leaves out a name that is not UTF-8, and a total missing a month is wrong
// without a word.

// How the name of a record file ends.
const QString recordFileSuffix = QStringLiteral(".gbd");

// The paths of the record files in `folder` (names ending in ".gbd" in any
// case, not hidden, not its subfolders), by name. An entry that cannot be
// looked at (a symbolic link that leads nowhere or in a loop, a name the
// system refuses) is listed too, so that reading it says why; so is the
// folder itself when it cannot be listed.
QStringList recordFilesOf(const QString &folder);

// The names of every entry of `folder` but "." and "..", hidden ones too,
// as the system holds them; none when it cannot be listed.
QStringList entryNamesOf(const QString &folder);

// Whether the listing takes an entry of this name, when it is no folder.
bool isRecordFileName(const QString &name);

// Whether anything at all is at `path`: a FIFO, a device, a link that leads
// nowhere still takes the name.
bool entryExists(const QString &path);

// Whether `path` names a folder, following symbolic links.
bool isFolder(const QString &path);

#endif // FOLDERLISTING_H
