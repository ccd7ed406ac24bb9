#ifndef RECOVERYFILE_H
#define RECOVERYFILE_H

#include "monthrecord.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class SlotLock;

// Work that no record file holds yet, kept beside the record files so that a
// crash, a power cut or a forced log-out loses at most its last two seconds.
//
// Each running window owns a slot of the data folder: its recovery file
// ".recovery-N.gbd" and the lock ".recovery-N.lock" that it holds while it
// runs. A recovery file whose lock nobody holds was left by a window that
// stopped without saving, and the next start offers it back. Neither is ever
// written through a symbolic link, so neither leaves the data folder. The
// names start with "." so that the year summary, salary-record summary and
// the file dialogs, which list the visible *.gbd files, never show them.
//
// A recovery file is a record file, so salary-record decode reads it: the
// month's keys, then two of its own: the window's current record file (the
// code points of its path) and the local time it was written (year, month,
// day, hour, minute, second). What is given up goes to the hidden trash
// ".trash" of the data folder under a dated name, and is removed from there
// after trashDays days.

// The month a window had not saved, and what it needs to take it back.
struct RecoveredWork
{
    MonthRecord month;         // as the window captured it
    QString currentRecordFile; // empty when the window had none
    QDateTime written;         // local time, to the second
};

const QString recoveryFileKey = QStringLiteral("recoveryCurrentFile");
const QString recoveryTimeKey = QStringLiteral("recoveryWritten");
const QString trashFolderName = QStringLiteral(".trash");
constexpr int trashDays = 30;

// The record a recovery file holds: the month's keys, then the two extras.
MonthRecord recoveryRecord(const RecoveredWork &work);
// The work a recovery file's record holds, or std::nullopt when the window
// cannot take it whole; `reason` (when given) then says why, in the words the
// window shows.
std::optional<RecoveredWork> recoveredWork(const MonthRecord &record, QString *reason = nullptr);
std::optional<RecoveredWork> readRecoveryFile(const QString &path, QString *reason = nullptr);

// One line that tells the work apart from other left-over work: its month,
// the time it was written to the second (with the day when that is not
// `today`), the name of its current record file and its total, as in
// "2024年11月，13:05:26，2024-11.gbd，合计 6510.00".
QString recoveredWorkLine(const RecoveredWork &work, const QDate &today);

// Moves `path` into the trash of `folder` under a name dated `now`; returns
// the new path, or an empty text with `reason` when it could not be moved.
QString moveToTrash(const QString &path, const QString &folder, const QDateTime &now,
                    QString *reason = nullptr);
// Removes from the trash of `folder` what went there more than trashDays days
// before `now`. Files of other names are the user's and stay.
void purgeTrash(const QString &folder, const QDateTime &now);

// A recovery file left by a window that no longer runs. While this object
// lives its lock is held, so no other window starting meanwhile offers it.
class LeftOverWork
{
public:
    LeftOverWork(const QString &filePath, std::unique_ptr<SlotLock> lock);
    LeftOverWork(LeftOverWork &&other) noexcept;
    LeftOverWork &operator=(LeftOverWork &&other) noexcept;
    ~LeftOverWork();

    QString filePath() const { return m_filePath; }
    std::optional<RecoveredWork> read(QString *reason = nullptr) const;
    // The work was taken back by a window that keeps it in its own file.
    bool remove();

private:
    QString m_filePath;
    std::unique_ptr<SlotLock> m_lock;
};

// Left-over work that cannot be offered now, and why: its lock cannot be
// taken (a full disk, a folder that cannot be written). It stays where it is.
struct UnreachableWork
{
    QString filePath;
    QString reason;
};

// The recovery files in `folder` left by windows no longer running, the last
// written first; those that cannot be offered now go to `unreachable`.
std::vector<LeftOverWork> findLeftOverWork(const QString &folder,
                                           std::vector<UnreachableWork> *unreachable = nullptr);

// The unsaved work of the other windows running on `folder` now, as their
// recovery files hold it; `ownFile` is the asking window's recovery file.
std::vector<RecoveredWork> runningWindowsWork(const QString &folder, const QString &ownFile);

// The recovery file of one running window. The slot is taken at the first
// write and kept until this object goes; a file written and never removed
// then stays for the next start, as after a crash.
class RecoveryFile
{
public:
    explicit RecoveryFile(const QString &folder);
    ~RecoveryFile();
    RecoveryFile(const RecoveryFile &) = delete;
    RecoveryFile &operator=(const RecoveryFile &) = delete;

    QString folder() const { return m_folder; }
    // Empty until the first write has taken a slot.
    QString filePath() const { return m_filePath; }
    // Atomic and flushed to the disk: the file holds the work whole or the
    // work written before.
    bool write(const RecoveredWork &work, QString *reason = nullptr);
    // The work was saved or given up.
    void remove();

private:
    bool claimSlot(QString *reason);

    QString m_folder;
    QString m_filePath;
    std::unique_ptr<SlotLock> m_lock;
};

#endif // RECOVERYFILE_H
