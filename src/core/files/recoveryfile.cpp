/*
 * Saves a window's unsaved month in a numbered slot file, finds such files again, and moves
 * given-up ones to a dated trash. Writing runs from the work through a month record with two extra
 * keys to encoded bytes and an atomic write; reading goes back the same way and refuses work that
 * is incomplete. Who owns a slot is settled by flock() on its lock file, so the lock has to be
 * taken before a slot is claimed or its file offered. The two scans share one directory listing
 * and differ in what they make of a lock that is held.
 */
#include "recoveryfile.h"

#include "atomicwrite.h"
#include "folderlisting.h"
#include "monthfields.h"
#include "nativename.h"
#include "recordcodec.h"
#include "recordfile.h"
#include "recordpricing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString slotPrefix = QStringLiteral(".recovery-");
const QString lockSuffix = QStringLiteral(".lock");
// purgeTrash() spells this prefix and the date format out again in its pattern, so a change here
// must be made there too, or the trashed files are never removed.
const QString trashPrefix = QStringLiteral("recovery-");
const QString trashDateFormat = QStringLiteral("yyyy-MM-dd-HHmmss");

const QString noMonth = QStringLiteral("没有完整的月份数据");
const QString noTime = QStringLiteral("没有写入时间");
const QString noCurrentFile = QStringLiteral("没有当前记录文件的路径");

// Swaps the record suffix for the lock suffix: ".recovery-3.gbd" gives ".recovery-3.lock". The
// path must end in the record suffix, since that many characters are cut without a check.
QString slotLockPath(const QString &recoveryPath)
{
    return recoveryPath.left(recoveryPath.size() - recordFileSuffix.size()) + lockSuffix;
}

} // namespace

// The lock of a slot, held with flock() on the lock file for as long as its
// window runs. The system lets go of it when the process ends, however it
// ends, so a lock file that nobody holds is no running window's: one a crash
// left, and one that a sync client or a restored backup brought back empty,
// garbled, unreadable or naming a process of another machine. The file's
// text (the process, the program and the machine, as QLockFile writes them,
// which an older window also holds with flock()) only tells a person whose
// it is.
class SlotLock
{
public:
    // Set on each return from take(), while `error` is set only with Failed. Callers pass over a
    // Held slot, but report a Failed one.
    enum Outcome
    {
        Taken,
        Held,  // a running window's
        Failed // no lock file could be made: `error`
    };

    // Opens or creates the lock file, locks it without waiting, then checks that the name still
    // leads to the locked file. The lock is held as long as the returned object lives; null means
    // it was not taken.
    static std::unique_ptr<SlotLock> take(const QString &path, Outcome *outcome, int *error)
    {
        const QByteArray native = nativePath(path);
        // Retried when the file goes or is replaced between the open and the
        // lock: its last holder removing it as it lets go.
        for (int attempt = 0; attempt < 10; ++attempt) {
            // O_NOFOLLOW makes a symbolic link fail with ELOOP, O_NONBLOCK keeps a FIFO from
            // stalling the open, and O_CLOEXEC keeps a started program from inheriting the
            // descriptor, and with it the lock, past the window's end.
            int fd =
                ::open(native.constData(),
                       O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
            int openError = errno;
            // Another user's lock opens for reading, which flock() needs.
            if (fd < 0 && openError == EACCES) {
                fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0 && errno != ENOENT)
                    openError = errno;
            }
            if (fd < 0) {
                // A link in its place, or a file nobody can open, is no
                // window's lock: it goes, and the link's target stays.
                if ((openError == ELOOP || openError == EACCES) &&
                    ::unlink(native.constData()) == 0)
                    continue;
                *outcome = Failed;
                *error = openError;
                return nullptr;
            }
            struct stat held;
            // Held rather than Failed lets claimSlot() go on to the next number instead of giving
            // up.
            if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
                // A folder or a FIFO of that name: the slot cannot be used.
                ::close(fd);
                *outcome = Held;
                return nullptr;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd);
                *outcome = Held;
                return nullptr;
            }
            // flock() locks the opened file, not its name. If the last holder unlinked the name
            // after our open, we hold a nameless file while another window could create and lock a
            // new one; comparing inode and device catches this.
            struct stat named;
            if (::lstat(native.constData(), &named) != 0 || named.st_ino != held.st_ino ||
                named.st_dev != held.st_dev) {
                ::close(fd);
                continue;
            }
            // Written only once the lock is confirmed, so that the text of another holder is never
            // cut off.
            writeOwner(fd);
            *outcome = Taken;
            return std::unique_ptr<SlotLock>(new SlotLock(native, fd));
        }
        *outcome = Held;
        return nullptr;
    }

    // The name goes while the lock is still held. Closed first, the file could be locked by
    // another window, whose lock file the unlink would then remove.
    ~SlotLock()
    {
        ::unlink(m_path.constData());
        ::close(m_fd);
    }
    // A copy would unlink the path and close the descriptor a second time.
    SlotLock(const SlotLock &) = delete;
    SlotLock &operator=(const SlotLock &) = delete;

private:
    SlotLock(const QByteArray &path, int fd) : m_path(path), m_fd(fd) {}

    // Nothing hangs on the text: a full disk leaves the file empty, and the
    // lock is still held.
    static void writeOwner(int fd)
    {
        // The zeroed array and the length one short of its size keep the name terminated even when
        // gethostname() cuts it.
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        const QByteArray owner =
            QByteArray::number(qint64(::getpid())) + "\nsalary-calc\n" + QByteArray(host) + '\n';
        // Emptied first, so that a longer text from before leaves no tail. On a descriptor opened
        // for reading only, ftruncate() fails and the old text stays.
        if (::ftruncate(fd, 0) == 0 && ::write(fd, owner.constData(), size_t(owner.size())) < 0)
            return;
    }

    QByteArray m_path;
    int m_fd;
};

namespace {

// For a caller that needs no reason: a held lock and a failed one both give null.
std::unique_ptr<SlotLock> takeLock(const QString &path)
{
    SlotLock::Outcome outcome;
    int error = 0;
    return SlotLock::take(path, &outcome, &error);
}

// Refuses fractions, zero, surrogates (0xD800 to 0xDFFF) and numbers above 0x10FFFF, none of which
// can stand for a character of a path. An empty list is valid and gives an empty path: the window
// had no current file.
std::optional<QString> pathOf(const NumberList &codePoints)
{
    QVector<char32_t> units;
    for (const RecordNumber &number : codePoints) {
        const qint64 *point = std::get_if<qint64>(&number);
        if (!point || *point <= 0 || *point > 0x10FFFF || (*point >= 0xD800 && *point <= 0xDFFF))
            return std::nullopt;
        units << char32_t(*point);
    }
    return QString::fromUcs4(units.constData(), units.size());
}

// Needs exactly six whole numbers. The range check makes the narrowing to int harmless, and QDate
// and QTime then refuse values such as 31 February or hour 24.
std::optional<QDateTime> timeOf(const NumberList &parts)
{
    if (parts.size() != 6)
        return std::nullopt;
    int values[6];
    for (int part = 0; part < 6; ++part) {
        const qint64 *value = std::get_if<qint64>(&parts.at(part));
        if (!value || *value < 0 || *value > 9999)
            return std::nullopt;
        values[part] = int(*value);
    }
    const QDate date(values[0], values[1], values[2]);
    const QTime time(values[3], values[4], values[5]);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

QString trashFolder(const QString &folder)
{
    return QDir(folder).filePath(trashFolderName);
}

// The recovery files of `folder`, the last written first.
QStringList recoveryFilesOf(const QString &folder)
{
    const QDir dir(folder);
    std::vector<std::pair<qint64, QString>> found;
    for (const QString &name : entryNamesOf(folder)) {
        if (!name.startsWith(slotPrefix) || !name.endsWith(recordFileSuffix))
            continue;
        const QString path = dir.filePath(name);
        // lstat() looks at the entry itself, so a symbolic link is passed over like a folder,
        // whatever it points to.
        struct stat entry;
        // Seconds and nanoseconds are joined into one number, 2 s and 5 ns giving 2000000005, so
        // files written within the same second still sort by time.
        if (::lstat(nativePath(path).constData(), &entry) == 0 && S_ISREG(entry.st_mode))
            found.emplace_back(qint64(entry.st_mtim.tv_sec) * 1000000000 + entry.st_mtim.tv_nsec,
                               path);
    }
    std::sort(found.begin(), found.end(),
              [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList paths;
    for (const auto &file : found)
        paths << file.second;
    return paths;
}

} // namespace

MonthRecord recoveryRecord(const RecoveredWork &work)
{
    MonthRecord record = work.month;
    NumberList path;
    // toUcs4() gives one number for each code point; UTF-16 units would split a character beyond
    // 0xFFFF into surrogates, which pathOf() refuses.
    for (uint point : work.currentRecordFile.toUcs4())
        path << qint64(point);
    const QDate date = work.written.date();
    const QTime time = work.written.time();
    record.insert(recoveryFileKey, path);
    record.insert(recoveryTimeKey,
                  {qint64(date.year()), qint64(date.month()), qint64(date.day()),
                   qint64(time.hour()), qint64(time.minute()), qint64(time.second())});
    return record;
}

// The reverse of recoveryRecord(). The month, the time and the path are checked in that order, and
// the first that is lacking gives the reason.
std::optional<RecoveredWork> recoveredWork(const MonthRecord &record, QString *reason)
{
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    if (!holdsMonth(record))
        return fail(noMonth);
    const NumberList *timeParts = record.find(recoveryTimeKey);
    const std::optional<QDateTime> written = timeParts ? timeOf(*timeParts) : std::nullopt;
    if (!written)
        return fail(noTime);
    // A missing key is a failure, while a key with an empty list means that no file was current.
    const NumberList *codePoints = record.find(recoveryFileKey);
    const std::optional<QString> path = codePoints ? pathOf(*codePoints) : std::nullopt;
    if (!path)
        return fail(noCurrentFile);

    RecoveredWork work{{}, *path, *written};
    // The two extra keys are left out, so that they do not travel with the month into a record
    // file saved later.
    for (const auto &[key, values] : record.entries()) {
        if (key != recoveryFileKey && key != recoveryTimeKey)
            work.month.insert(key, values);
    }
    return work;
}

// Accepts any record at first, because recoveredWork() checks for the month itself and gives its
// own reason.
std::optional<RecoveredWork> readRecoveryFile(const QString &path, QString *reason)
{
    RecordFileFailure failure;
    const std::optional<MonthRecord> record =
        readRecordFile(path, RecordWanted::AnyRecord, &failure);
    if (!record) {
        if (reason)
            *reason = recordFileFailureText(failure);
        return std::nullopt;
    }
    return recoveredWork(*record, reason);
}

QString recoveredWorkLine(const RecoveredWork &work, const QDate &today)
{
    const QString separator = QStringLiteral("，");
    // A month that cannot be priced still gets its line, with "？" in place of both the month and
    // the total.
    const std::optional<MonthPay> pay = priceRecord(work.month);
    const QString month = pay ? QString::number(pay->year) + QStringLiteral("年") +
                                    QString::number(pay->month) + QStringLiteral("月")
                              : QStringLiteral("？");
    const QString time =
        work.written.toString(work.written.date() == today ? QStringLiteral("HH:mm:ss")
                                                           : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString file = work.currentRecordFile.isEmpty()
                             ? QStringLiteral("（未保存）")
                             : QFileInfo(work.currentRecordFile).fileName();
    const QString total = QStringLiteral("合计 ") + (pay ? pay->total : QStringLiteral("？"));
    return month + separator + time + separator + file + separator + total;
}

QString moveToTrash(const QString &path, const QString &folder, const QDateTime &now,
                    QString *reason)
{
    const QString trash = trashFolder(folder);
    // EEXIST is no failure: another window may have made the folder between the check and the
    // mkdir().
    if (!isFolder(trash) && ::mkdir(nativePath(trash).constData(), 0700) != 0 && errno != EEXIST) {
        if (reason)
            *reason =
                QStringLiteral("无法建立文件夹 %1（%2）")
                    .arg(displayPath(QDir::toNativeSeparators(trash)), qt_error_string(errno));
        return QString();
    }
    const QString stem = trashPrefix + now.toString(trashDateFormat);
    QString target = QDir(trash).filePath(stem + recordFileSuffix);
    // rename() would replace an existing file, so a second move within the same second gets "-2":
    // "recovery-2024-11-05-130526.gbd", then "recovery-2024-11-05-130526-2.gbd".
    for (int copy = 2; entryExists(target); ++copy)
        target = QDir(trash).filePath(stem + u'-' + QString::number(copy) + recordFileSuffix);
    if (::rename(nativePath(path).constData(), nativePath(target).constData()) != 0) {
        if (reason)
            *reason = qt_error_string(errno);
        return QString();
    }
    return target;
}

void purgeTrash(const QString &folder, const QDateTime &now)
{
    // The age is read from the name, not from the file's times. The optional last group admits the
    // numbered copies that moveToTrash() makes.
    static const QRegularExpression trashed(
        QStringLiteral("^recovery-(\\d{4}-\\d{2}-\\d{2})-\\d{6}(-\\d+)?\\.gbd$"));
    const QDir trash(trashFolder(folder));
    for (const QString &name : entryNamesOf(trash.path())) {
        const QRegularExpressionMatch match = trashed.match(name);
        if (!match.hasMatch())
            continue;
        const QDate day = QDate::fromString(match.captured(1), Qt::ISODate);
        // The pattern also lets through digits that are no date, such as month 13, hence
        // isValid(). With 30 days, a file dated 1 March stays on 31 March and goes on 1 April.
        if (day.isValid() && day.daysTo(now.date()) > trashDays)
            ::unlink(nativePath(trash.filePath(name)).constData());
    }
}

LeftOverWork::LeftOverWork(const QString &filePath, std::unique_ptr<SlotLock> lock)
    : m_filePath(filePath), m_lock(std::move(lock))
{
}

// Defaulted here and not in the header, where SlotLock is only declared: unique_ptr needs the
// whole type to delete it.
LeftOverWork::LeftOverWork(LeftOverWork &&other) noexcept = default;
LeftOverWork &LeftOverWork::operator=(LeftOverWork &&other) noexcept = default;
LeftOverWork::~LeftOverWork() = default;

std::optional<RecoveredWork> LeftOverWork::read(QString *reason) const
{
    return readRecoveryFile(m_filePath, reason);
}

// Removes the recovery file alone; the lock stays until this object goes. Also false when the file
// was already gone.
bool LeftOverWork::remove()
{
    return ::unlink(nativePath(m_filePath).constData()) == 0;
}

std::vector<LeftOverWork> findLeftOverWork(const QString &folder,
                                           std::vector<UnreachableWork> *unreachable)
{
    std::vector<LeftOverWork> found;
    for (const QString &path : recoveryFilesOf(folder)) {
        SlotLock::Outcome outcome;
        int error = 0;
        // The lock moves into the result, so the slot stays taken until the caller drops that
        // entry. A held slot is passed over without a report.
        if (auto lock = SlotLock::take(slotLockPath(path), &outcome, &error))
            found.emplace_back(path, std::move(lock));
        else if (outcome == SlotLock::Failed && unreachable)
            unreachable->push_back({path, qt_error_string(error)});
    }
    return found;
}

// A slot whose lock cannot be taken while its lock file is there belongs to
// a running window; one whose lock can be taken is left-over work, which
// findLeftOverWork() offers.
std::vector<RecoveredWork> runningWindowsWork(const QString &folder, const QString &ownFile)
{
    std::vector<RecoveredWork> found;
    for (const QString &path : recoveryFilesOf(folder)) {
        // The window's own lock would look held here as well, since flock() conflicts between two
        // opens even within one process.
        if (!ownFile.isEmpty() &&
            QFileInfo(path).absoluteFilePath() == QFileInfo(ownFile).absoluteFilePath())
            continue;
        const QString lockPath = slotLockPath(path);
        // The existence check comes first because taking a lock creates its file. A lock taken
        // here is a temporary that is released, and its file removed, at the end of the condition.
        if (!entryExists(lockPath) || takeLock(lockPath))
            continue;
        if (std::optional<RecoveredWork> work = readRecoveryFile(path))
            found.push_back(std::move(*work));
    }
    return found;
}

RecoveryFile::RecoveryFile(const QString &folder) : m_folder(folder) {}

// Lets go of the lock but leaves the recovery file, which findLeftOverWork() can then offer.
RecoveryFile::~RecoveryFile() = default;

// The first slot that no running window holds and no window left work in.
bool RecoveryFile::claimSlot(QString *reason)
{
    const QDir dir(m_folder);
    if (!isFolder(m_folder)) {
        if (reason)
            *reason = QStringLiteral("文件夹不存在");
        return false;
    }
    for (int slot = 1; slot < 1000; ++slot) {
        const QString path = dir.filePath(slotPrefix + QString::number(slot) + recordFileSuffix);
        SlotLock::Outcome outcome;
        int error = 0;
        auto lock = SlotLock::take(slotLockPath(path), &outcome, &error);
        if (outcome == SlotLock::Held)
            continue; // a running window's
        if (outcome == SlotLock::Failed) {
            if (reason)
                *reason =
                    QStringLiteral("无法在文件夹中建立文件（%1）").arg(qt_error_string(error));
            return false;
        }
        // Checked under the lock, so no other window can be claiming this slot meanwhile. Going on
        // drops the lock and leaves the earlier work untouched.
        if (entryExists(path))
            continue;
        // Path and lock are set together, so a path that is not empty means the slot is held.
        m_filePath = path;
        m_lock = std::move(lock);
        return true;
    }
    if (reason)
        *reason = QStringLiteral("文件夹中的恢复文件太多");
    return false;
}

bool RecoveryFile::write(const RecoveredWork &work, QString *reason)
{
    // A failed claim leaves the path empty, so the next write searches for a slot again.
    if (m_filePath.isEmpty() && !claimSlot(reason))
        return false;
    const std::optional<QByteArray> bytes = encodeRecordFile(recoveryRecord(work));
    if (!bytes) {
        if (reason)
            *reason = recordFileFailureText({RecordFileFailure::NotRecordFile, {}, {}});
        return false;
    }
    return writeOwnFileAtomically(m_filePath, *bytes, reason);
}

// Path and lock are kept, so a later write() uses the same slot. Before the first write there is
// nothing to remove.
void RecoveryFile::remove()
{
    if (!m_filePath.isEmpty())
        ::unlink(nativePath(m_filePath).constData());
}
