/*
 * Keeps track of the current record file, of the record last read or written, and of the path
 * noted in config.txt. read() and write() pass a record that succeeded to hold(), while
 * makeCurrent() decides which path is current and has it noted. The held record speaks for the
 * current file only while both paths are equal. currentRecord() and differsFromFile() go back to
 * the disk instead.
 */
#include "recordsession.h"

#include "atomicwrite.h"
#include "boundedread.h"
#include "encryption.h"
#include "monthfields.h"
#include "nativename.h"
#include "plaintext.h"

#include <QFile>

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
    // The reverse of noteBytes: the system's encoding is tried first, then UTF-8, and bytes that
    // are neither become a path that keeps them.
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
    // Tested before the lone "\n": otherwise the "\r" would stay in the path, since isBlank does
    // not count it.
    if (note.endsWith("\r\n"))
        note.chop(2);
    else if (note.endsWith('\n'))
        note.chop(1);
    // For " a.dat " begin stops at 1 and end at 6, which leaves the five characters between. A
    // note of blanks alone gives an empty path.
    qsizetype begin = 0;
    qsizetype end = note.size();
    while (begin < end && isBlank(note.at(begin)))
        ++begin;
    while (end > begin && isBlank(note.at(end - 1)))
        --end;
    return note.mid(begin, end - begin);
}

} // namespace

RecordFileSession::RecordFileSession(const QString &configName) : m_configName(configName) {}

std::optional<MonthRecord> RecordFileSession::read(const QString &path, RecordFileFailure *failure)
{
    // A failed read leaves the record held before in place.
    std::optional<MonthRecord> record = readRecordFile(path, RecordWanted::Month, failure);
    if (record)
        hold(path, *record);
    return record;
}

bool RecordFileSession::write(const QString &path, const MonthRecord &record, QString *reason)
{
    if (!writeFileAtomically(path, cryption::encryption(record), reason)) {
        if (path == m_current)
            m_current.clear();
        return false;
    }
    hold(path, record);
    return true;
}

void RecordFileSession::hold(const QString &path, const MonthRecord &record)
{
    // Year and month start at 0, so a record without a month does not match a real one in
    // currentFileHolds.
    m_held = {path, 0, 0, record};
    if (holdsMonth(record)) {
        const NumberList &fields = *record.find(fieldsKey);
        m_held.year = int(loadedFieldValue(MonthField::Year, fields.at(0)));
        m_held.month = int(loadedFieldValue(MonthField::Month, fields.at(1)));
    }
}

void RecordFileSession::makeCurrent(const QString &path)
{
    m_current = path;
    noteCurrentFile();
}

void RecordFileSession::resume(const QString &path)
{
    // Dropped first because read() keeps the old record when it fails, and that record could then
    // pass for what the file holds now.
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
    // Before any read both names are empty and therefore equal, so the test for an empty current
    // path is needed.
    return !m_current.isEmpty() && m_held.fileName == m_current ? &m_held.record : nullptr;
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
    // Goes by the lists of `shown`; a list that only the file has makes no difference.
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
    // A missing config.txt is the normal state of a first start and is not reported.
    if (failure)
        *failure = note || isMissingFile(readFailure) ? ReadFailure() : readFailure;
    if (!note)
        return std::nullopt;
    const QString path = noteText(notedPath(*note));
    if (path.isEmpty())
        return std::nullopt;
    // Remembered so that making this same path current writes nothing. The path is not current
    // yet; that takes makeCurrent() or resume().
    m_noted = path;
    return path;
}

void RecordFileSession::noteCurrentFile()
{
    if (m_current != m_noted)
        rememberCurrentFile();
}

void RecordFileSession::rememberCurrentFile()
{
    // m_noted changes only after a successful write, so the next noteCurrentFile() tries again
    // after a failure. With no current file, config.txt keeps the name it has.
    if (!m_current.isEmpty() && writeFileAtomically(m_configName, noteBytes(m_current)))
        m_noted = m_current;
}
