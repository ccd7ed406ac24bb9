#ifndef RECORDSESSION_H
#define RECORDSESSION_H

#include "boundedread.h"
#include "monthrecord.h"
#include "recordfile.h"

#include <QByteArray>
#include <QString>
#include <optional>

// What a file held, told apart without keeping its bytes: another program's
// write gives another size or another hash. A file that cannot be read has
// no fingerprint.
struct FileFingerprint
{
    qint64 size = 0;
    QByteArray hash; // SHA-256 of the bytes
    friend bool operator==(const FileFingerprint &a, const FileFingerprint &b)
    {
        return a.size == b.size && a.hash == b.hash;
    }
    friend bool operator!=(const FileFingerprint &a, const FileFingerprint &b) { return !(a == b); }
};

FileFingerprint fingerprintOf(const QByteArray &bytes);
std::optional<FileFingerprint> fileFingerprint(const QString &path);

// The record files a window works with: the current record file (the one the
// save command writes without asking, while it holds the month shown), the
// record it held when the window last read or wrote it with the fingerprint of
// its bytes then, and config.txt, which names the current file across starts.
// It holds no widget: the window asks it and keeps the dialogs and the
// questions.
//
// Another window, salary-record or a sync client may write the current file
// while the window has it open. checkCurrentFile() looks at the disk (the
// window asks when it is activated and before it writes over the file);
// until the next check, read or write the session then compares the window
// with what the disk held, so that the window's month counts as unsaved
// work wherever it differs from the file.
class RecordFileSession
{
public:
    // `configName`: the path of config.txt, relative to the working directory
    // or absolute.
    explicit RecordFileSession(const QString &configName = QStringLiteral("config.txt"));

    // The current record file, empty when there is none.
    const QString &dataFileName() const { return m_current; }
    const QString &configName() const { return m_configName; }

    // Reads the month record of `path`; when there is one, the session holds
    // it as `path`'s, though `path` becomes current only by makeCurrent().
    std::optional<MonthRecord> read(const QString &path, RecordFileFailure *failure = nullptr);
    // Writes `record` to `path` atomically and holds it as `path`'s. A failed
    // write makes a current file of that path current no longer: the next
    // save asks for a file rather than fail the same way without a dialog.
    bool write(const QString &path, const MonthRecord &record, QString *reason = nullptr);
    // Makes `path` current and notes it in config.txt at once, so that a start
    // after a crash reopens the file last used. Returns false when config.txt
    // could not be written, `configProblem` saying why: the file is current
    // all the same, but the next start would not reopen it.
    bool makeCurrent(const QString &path, QString *configProblem = nullptr);
    // Makes `path` current again after a restart, holding what it holds now
    // when that is a month: the recovery of unsaved work.
    void resume(const QString &path);

    // Whether the current file held the month `year`-`month` when this
    // session last read or wrote it.
    bool currentFileHolds(int year, int month) const;
    // The record of the current file as this session last read or wrote it;
    // null when there is no current file or the session never held it.
    const MonthRecord *heldRecord() const;
    // The record last read or written, of whatever file; empty before any.
    const MonthRecord &lastRecord() const { return m_held.record; }
    // The current file's record as the disk holds it now: a file deleted or
    // changed behind the window's back holds no longer what was written.
    std::optional<MonthRecord> currentRecord() const;
    // Looks at the current file on the disk: returns whether another program
    // wrote, replaced or removed it since this session last read or wrote it.
    // False when there is no current file or the session never held it.
    bool checkCurrentFile();
    // What the last check found; a read or a write of the current file and a
    // new current file settle it.
    bool currentFileChanged() const { return m_outside.has_value(); }
    // Whether the last check found the current file changed and still there:
    // a write now would destroy what another program put there.
    bool currentFileReplaced() const { return m_outside && m_outside->exists; }
    // The current file's record the window's month is compared with: as this
    // session last read or wrote it, or, once a check found the file changed,
    // as the disk held it then (null when it is gone or holds no record).
    const MonthRecord *comparedRecord() const;
    // Whether `shown` differs from the current file as the disk holds it: a
    // list of `shown` the file lacks or holds otherwise, or no readable file.
    bool differsFromFile(const MonthRecord &shown) const;

    // The file config.txt names, if it names one: its text without one
    // trailing line break and the spaces around it. When config.txt is there
    // but cannot be read (a folder, a FIFO, a file too large for a note),
    // `failure` says why; otherwise it is left without a failure.
    std::optional<QString> rememberedFile(ReadFailure *failure = nullptr);
    // Writes the current file to config.txt when it differs from what the
    // file was last known to name; rememberCurrentFile() writes it always.
    // Each returns false when the write failed, `problem` saying why.
    bool noteCurrentFile(QString *problem = nullptr);
    bool rememberCurrentFile(QString *problem = nullptr);

private:
    // Holds `record` as `path`'s, with the month the window's fields show for
    // it and the fingerprint of the bytes it came from or went to.
    void hold(const QString &path, const MonthRecord &record,
              const std::optional<FileFingerprint> &fingerprint);

    QString m_configName;
    QString m_current;
    // The path config.txt holds, as this session last wrote or read it.
    QString m_noted;
    // The file last read or written, and the month it held then.
    struct HeldMonth
    {
        QString fileName;
        int year = 0;
        int month = 0;
        MonthRecord record; // as read or written
        std::optional<FileFingerprint> fingerprint;
    } m_held;
    // The current file as the last check found it, when it was no longer
    // what the session held.
    struct OutsideChange
    {
        bool exists = false;
        std::optional<FileFingerprint> fingerprint;
        std::optional<MonthRecord> record;
    };
    std::optional<OutsideChange> m_outside;
};

#endif // RECORDSESSION_H
