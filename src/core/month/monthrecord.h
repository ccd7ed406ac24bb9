#ifndef MONTHRECORD_H
#define MONTHRECORD_H

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>
#include <QVector>
#include <initializer_list>
#include <optional>
#include <variant>

// One month as it is saved: ordered keys, each with a list of numbers, and
// the record literal, the text notation a record file scrambles.
//
// A number is a 64-bit integer or a double, and stays what it is through the
// literal and the file: the whole-number fields and the day kinds are
// integers, the deductions and the hours are doubles even when whole.

using RecordNumber = std::variant<qint64, double>;
// Sixteen bytes a number, side by side: a list of separately allocated
// numbers took three times as much, and a large file's lists are most of
// what decoding it holds. Both alternatives are plain bytes, so the vector
// may grow by moving its block.
Q_DECLARE_TYPEINFO(RecordNumber, Q_PRIMITIVE_TYPE);
using NumberList = QVector<RecordNumber>;

class MonthRecord
{
public:
    MonthRecord() = default;
    // The entries in order, as insert() takes them one by one.
    MonthRecord(std::initializer_list<QPair<QString, NumberList>> entries);

    // A key already present keeps its position and takes the new list.
    void insert(const QString &key, const NumberList &list);
    // nullptr when the record has no such key.
    const NumberList *find(const QString &key) const;
    const QList<QPair<QString, NumberList>> &entries() const { return m_entries; }
    int size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    int indexOf(const QString &key) const;

    QList<QPair<QString, NumberList>> m_entries;
    // Positions by key, kept only once a record grows past a few keys: a
    // record of the window has three, a hostile file may have thousands.
    QHash<QString, int> m_index;
};

// By value, as the close check compares: the integer 1 equals the double 1.0,
// and an integer beyond 2^53 equals only the double that is exactly it.
bool equalNumbers(const RecordNumber &a, const RecordNumber &b);
// A number as a double, the way the window's fields take it.
double numberValue(const RecordNumber &number);
bool equalLists(const NumberList &a, const NumberList &b);

// The same kind and the same bits: the integer 1 is not the double 1.0, and
// -0.0 is not 0.0. What writing and reading a record must keep.
bool identicalNumbers(const RecordNumber &a, const RecordNumber &b);
// The same keys in the same order, each with a list of identical numbers.
bool identicalRecords(const MonthRecord &a, const MonthRecord &b);

// The writer's form: {'key': [1, 2.5], 'other': []}. Integers in plain
// decimal, doubles in their shortest form ("0.0", "-0.0", "1e-05"). Keys are
// written as they are, so a key holding a single quote, a backslash or a line
// break gives a text the reader rejects; encodeRecordFile() refuses those.
QString recordLiteral(const MonthRecord &record);

// Reads a record literal as data: a record of keys with lists of numbers and
// nothing else. Accepts whitespace between symbols; rejects anything the
// writer could not have written in spirit (other values, stray commas, keys in
// double quotes, text after the closing brace, integers beyond 64 bits,
// doubles that overflow). A key given twice keeps its first position and
// takes the later list.
std::optional<MonthRecord> readRecordLiteral(QStringView text);

// Where and why readRecordLiteral() rejected a text, for messages to people
// repairing one by hand.
struct RecordLiteralError
{
    enum Kind
    {
        Syntax,        // the character at `position` cannot stand there
        IntegerRange,  // the integer at `position` is beyond 64 bits
        DoubleOverflow // the number at `position` is too large for a double
    };
    Kind kind = Syntax;
    qsizetype position = 0; // in UTF-16 units; the text's size when it ends early
};
std::optional<MonthRecord> readRecordLiteral(QStringView text, RecordLiteralError *error);

#endif // MONTHRECORD_H
