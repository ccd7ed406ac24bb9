#include "recordsession.h"

#include "atomicwrite.h"
#include "boundedread.h"
#include "folderlisting.h"
#include "monthfields.h"
#include "nativename.h"
#include "plaintext.h"
#include "recordcodec.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace {

// config.txt is in the system's 8-bit encoding; a path that encoding cannot
// hold is kept in UTF-8, and read back as such. A name that is no text at
// all (a GBK name copied from Windows) is kept as its bytes.
QByteArray noteBytes(const QString &path)
{
    if (hasUndecodedBytes(path))
        return nativePath(path);
    return localBytes(path).value_or(path.toUtf8());
}

QString noteText(const QByteArray &bytes)
{
    if (const auto text = localText(bytes))
        return *text;
    if (const auto text = utf8Text(bytes))
        return *text;
    return pathFromNative(bytes);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The path in a note as an editor leaves it: the line break most editors end
// the last line with, and spaces around the path, are not part of it.
QByteArray notedPath(QByteArray note)
{
    if (note.endsWith("\r\n"))
        note.chop(2);
    else if (note.endsWith('\n'))
        note.chop(1);
    qsizetype begin = 0;
    qsizetype end = note.size();
    while (begin < end && isBlank(note.at(begin)))
        ++begin;
    while (end > begin && isBlank(note.at(end - 1)))
        --end;
    return note.mid(begin, end - begin);
}

} // namespace

FileFingerprint fingerprintOf(const QByteArray &bytes)
{
    return {bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

// Read as a record is read, so that a file no record reader takes (not a
// regular file, too large, unreadable) has no fingerprint and never matches
// one, and a name that is not UTF-8 is looked at like any other.
std::optional<FileFingerprint> fileFingerprint(const QString &path)
{
    const std::optional<QByteArray> bytes = readBoundedFile(path);
    if (!bytes)
        return std::nullopt;
    return fingerprintOf(*bytes);
}

RecordFileSession::RecordFileSession(const QString &configName) : m_configName(configName) {}

// The fingerprint is taken before the record is read: a file written in
// between then counts as changed, and the save asks, rather than the other
// way round.
std::optional<MonthRecord> RecordFileSession::read(const QString &path, RecordFileFailure *failure)
{
    const std::optional<FileFingerprint> fingerprint = fileFingerprint(path);
    std::optional<MonthRecord> record = readRecordFile(path, RecordWanted::Month, failure);
    if (record)
        hold(path, *record, fingerprint);
    return record;
}

bool RecordFileSession::write(const QString &path, const MonthRecord &record, QString *reason)
{
    const QByteArray bytes = cryption::encryption(record);
    if (!writeFileAtomically(path, bytes, reason)) {
        if (path == m_current) {
            m_current.clear();
            m_outside.reset();
        }
        return false;
    }
    hold(path, record, fingerprintOf(bytes));
    return true;
}

void RecordFileSession::hold(const QString &path, const MonthRecord &record,
                             const std::optional<FileFingerprint> &fingerprint)
{
    m_held = {path, 0, 0, record, fingerprint};
    if (path == m_current)
        m_outside.reset();
    if (holdsMonth(record)) {
        const YearMonth held = recordMonth(record);
        m_held.year = held.year;
        m_held.month = held.month;
    }
}

bool RecordFileSession::makeCurrent(const QString &path, QString *configProblem)
{
    if (path != m_current)
        m_outside.reset();
    m_current = path;
    return noteCurrentFile(configProblem);
}

void RecordFileSession::resume(const QString &path)
{
    m_held = {};
    read(path);
    makeCurrent(path);
}

bool RecordFileSession::currentFileHolds(int year, int month) const
{
    return heldRecord() && m_held.year == year && m_held.month == month;
}

const MonthRecord *RecordFileSession::heldRecord() const
{
    return !m_current.isEmpty() && m_held.fileName == m_current ? &m_held.record : nullptr;
}

bool RecordFileSession::checkCurrentFile()
{
    if (!heldRecord())
        return false;
    const std::optional<FileFingerprint> now = fileFingerprint(m_current);
    if (now && now == m_held.fingerprint) {
        m_outside.reset();
        return false;
    }
    // The same change seen again is not read again.
    if (m_outside && m_outside->fingerprint == now)
        return true;
    // Whatever took the file's place (a FIFO, a folder) is another
    // program's, and a save would destroy it as much as a changed file.
    OutsideChange change{entryExists(m_current), now, std::nullopt};
    if (now)
        change.record = readRecordFile(m_current, RecordWanted::AnyRecord);
    m_outside = std::move(change);
    return true;
}

const MonthRecord *RecordFileSession::comparedRecord() const
{
    if (m_outside)
        return m_outside->record ? &*m_outside->record : nullptr;
    return heldRecord();
}

std::optional<MonthRecord> RecordFileSession::currentRecord() const
{
    if (m_current.isEmpty())
        return std::nullopt;
    return readRecordFile(m_current, RecordWanted::AnyRecord);
}

bool RecordFileSession::differsFromFile(const MonthRecord &shown) const
{
    const std::optional<MonthRecord> saved = currentRecord();
    if (!saved)
        return true;
    for (const auto &[key, values] : shown.entries()) {
        const NumberList *savedValues = saved->find(key);
        if (!savedValues || !equalLists(values, *savedValues))
            return true;
    }
    return false;
}

std::optional<QString> RecordFileSession::rememberedFile(ReadFailure *failure)
{
    ReadFailure readFailure;
    const std::optional<QByteArray> note = readBoundedFile(m_configName, &readFailure);
    if (failure)
        *failure = note || isMissingFile(readFailure) ? ReadFailure() : readFailure;
    if (!note)
        return std::nullopt;
    const QString path = noteText(notedPath(*note));
    if (path.isEmpty())
        return std::nullopt;
    m_noted = path;
    return path;
}

bool RecordFileSession::noteCurrentFile(QString *problem)
{
    return m_current == m_noted || rememberCurrentFile(problem);
}

bool RecordFileSession::rememberCurrentFile(QString *problem)
{
    if (m_current.isEmpty())
        return true;
    if (!writeFileAtomically(m_configName, noteBytes(m_current), problem))
        return false;
    m_noted = m_current;
    return true;
}
