// Any record through a record file and back: every record that
// cryption::encryption() turns into bytes, cryption::decryption() must turn
// back into the identical record, and a record it refuses must be one no file
// can carry. The records come from the input twice over: read as a record
// literal (as UTF-8 and as Latin-1, as `salary-record encode` takes them),
// and built directly from the bytes, so that keys meet every UTF-16 unit
// (NUL, lone surrogates) and doubles every bit pattern.

#include "fuzzcheck.h"
#include "monthrecord.h"
#include "recordcodec.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Whether a file can carry `record` by the codec's own rules: keys without a
// quote, backslash or line break and in GBK, every double finite.
bool isCarriable(const MonthRecord &record)
{
    for (const auto &entry : record.entries()) {
        for (const QChar c : entry.first) {
            if (c == u'\'' || c == u'\\' || c == u'\r' || c == u'\n')
                return false;
        }
        if (!gbkBytes(entry.first))
            return false;
        for (const RecordNumber &number : entry.second) {
            const double *d = std::get_if<double>(&number);
            if (d && !std::isfinite(*d))
                return false;
        }
    }
    return true;
}

void checkRoundTrip(const MonthRecord &record)
{
    const QByteArray file = cryption::encryption(record);
    require(file.isEmpty() != isCarriable(record),
            "encryption() writes exactly the records a file can carry");
    if (file.isEmpty())
        return;
    const auto read = cryption::decryption(file);
    require(read.has_value(), "a written record file reads back");
    require(identicalRecords(*read, record), "a written record file reads back as the same record");
}

// Reads the input front to back; past its end every read gives zeros.
class Bytes
{
public:
    Bytes(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_read >= m_size; }
    std::uint8_t byte() { return m_read < m_size ? m_data[m_read++] : 0; }
    std::uint64_t word()
    {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value = value << 8 | byte();
        return value;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_read = 0;
};

// Entries of a key (UTF-16 units, two bytes each) and a list of numbers
// (a tag byte, then eight bytes of an integer or of a double's bits).
MonthRecord builtRecord(const std::uint8_t *data, std::size_t size)
{
    Bytes bytes(data, size);
    MonthRecord record;
    while (!bytes.atEnd()) {
        QString key;
        const int keyLength = bytes.byte() % 16;
        for (int i = 0; i < keyLength; ++i)
            key += QChar(char16_t(bytes.byte() << 8 | bytes.byte()));
        NumberList list;
        const int count = bytes.byte() % 16;
        for (int i = 0; i < count; ++i) {
            const bool isDouble = bytes.byte() & 1;
            const std::uint64_t word = bytes.word();
            if (isDouble) {
                double value;
                std::memcpy(&value, &word, sizeof value);
                list << RecordNumber(value);
            } else {
                list << RecordNumber(qint64(word));
            }
        }
        record.insert(key, list);
    }
    return record;
}

void checkLiteral(const QString &text)
{
    if (const auto record = readRecordLiteral(text))
        checkRoundTrip(*record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    const QString utf8 = QString::fromUtf8(bytes, int(size));
    checkLiteral(utf8);
    const QString latin1 = QString::fromLatin1(bytes, int(size));
    if (latin1 != utf8)
        checkLiteral(latin1);
    checkRoundTrip(builtRecord(data, size));
    return 0;
}
