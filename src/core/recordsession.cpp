#include "recordsession.h"

#include "atomicwrite.h"
#include "encryption.h"
#include "monthfields.h"
#include "plaintext.h"

#include <QFile>

namespace {

// config.txt is in the system's 8-bit encoding; a path that encoding cannot
// hold is kept in UTF-8, and read back as such.
QByteArray noteBytes(const QString &path)
{
    return localBytes(path).value_or(path.toUtf8());
}

std::optional<QString> noteText(const QByteArray &bytes)
{
    if (const auto text = localText(bytes))
        return text;
    return utf8Text(bytes);
}

} // namespace

RecordFileSession::RecordFileSession(const QString &configName) : m_configName(configName) {}

std::optional<MonthRecord> RecordFileSession::read(const QString &path, RecordFileFailure *failure)
{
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
    m_held = {path, 0, 0, record};
    if (holdsMonth(record)) {
        const NumberList &fields = *record.find(fieldsKey);
        m_held.year = int(loadedFieldValue(MonthField::Year, fields.at(0)));
        m_held.month = int(loadedFieldValue(MonthField::Month, fields.at(1)));
    }
}

bool RecordFileSession::makeCurrent(const QString &path, QString *configProblem)
{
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

std::optional<QString> RecordFileSession::rememberedFile()
{
    QFile note(m_configName);
    if (!note.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<QString> path = noteText(note.readAll());
    if (!path || path->isEmpty())
        return std::nullopt;
    m_noted = *path;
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
