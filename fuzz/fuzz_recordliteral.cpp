// Any text as a record literal: readRecordLiteral() must return a record or a
// rejection without harm, and every record it returns must write a literal
// that reads back as the identical record. The input bytes are read both as
// UTF-8 and as Latin-1, so that keys meet every kind of character.

#include "fuzzcheck.h"
#include "monthrecord.h"

#include <cstddef>
#include <cstdint>

namespace {

void checkText(const QString &text)
{
    const auto record = readRecordLiteral(text);
    RecordLiteralError error;
    error.position = -1;
    const auto explained = readRecordLiteral(text, &error);
    require(explained.has_value() == record.has_value(),
            "readRecordLiteral() decides the same with or without an error to fill");
    if (!record) {
        require(error.position >= 0 && error.position <= text.size(),
                "a rejection points into the text");
        return;
    }
    require(error.position == -1, "an accepted text reports no error");
    require(identicalRecords(*explained, *record),
            "readRecordLiteral() reads the same with or without an error to fill");

    const QString literal = recordLiteral(*record);
    const auto again = readRecordLiteral(literal);
    require(again.has_value(), "a written literal reads back");
    require(identicalRecords(*again, *record), "a written literal reads back as the same record");
    require(recordLiteral(*again) == literal, "writing is stable");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    const QString utf8 = QString::fromUtf8(bytes, int(size));
    checkText(utf8);
    const QString latin1 = QString::fromLatin1(bytes, int(size));
    if (latin1 != utf8)
        checkText(latin1);
    return 0;
}
