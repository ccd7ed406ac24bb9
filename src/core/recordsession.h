#ifndef RECORDSESSION_H
#define RECORDSESSION_H

#include "boundedread.h"
#include "monthrecord.h"
#include "recordfile.h"

#include <QString>
#include <optional>

// The record files a window works with: the current record file (the one the
// save command writes without asking, while it holds the month shown), the
// record it held when the window last read or wrote it, and config.txt, which
// names the current file across starts. It holds no widget: the window asks
// it and keeps the dialogs and the questions.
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
    // after a crash reopens the file last used.
    void makeCurrent(const QString &path);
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
    void noteCurrentFile();
    void rememberCurrentFile();

private:
    // Holds `record` as `path`'s, with the month the window's fields show for it.
    void hold(const QString &path, const MonthRecord &record);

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
    } m_held;
};

#endif // RECORDSESSION_H
