// Any bytes as a record file: cryption::decryption() must return a record or
// a rejection without harm, and every record it returns must write back into
// a record file that reads as the identical record.

#include "fuzzcheck.h"
#include "recordcodec.h"

#include <cstddef>
#include <cstdint>

namespace {

bool isRecordFileAlphabet(const QByteArray &file)
{
    for (const char c : file) {
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                              (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!alphabet)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));

    RecordFileError why = RecordFileError::None;
    const auto record = decodeRecordFile(file, &why);
    require(record.has_value() == (why == RecordFileError::None),
            "a rejection names its layer, an accepted file none");
    const auto read = cryption::decryption(file);
    require(read.has_value() == record.has_value(), "decryption() agrees with decodeRecordFile()");
    if (!record)
        return 0;
    require(identicalRecords(*read, *record), "decryption() agrees with decodeRecordFile()");

    // A record read from a file has keys a file can carry and finite numbers.
    const QByteArray written = cryption::encryption(*record);
    require(!written.isEmpty(), "an accepted record writes back");
    require(written.size() % 48 == 0 && isRecordFileAlphabet(written),
            "a written file is whole groups of the Base64 alphabet");
    const auto again = cryption::decryption(written);
    require(again.has_value(), "a written file reads back");
    require(identicalRecords(*again, *record), "a written file reads back as the same record");
    require(cryption::encryption(*again) == written, "writing is stable");
    return 0;
}
