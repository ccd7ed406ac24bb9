/*
 * Failure codes from the codec, the literal reader and the month check become English phrases
 * here. The phrases for files and months leave out the file's name, so a caller can put it in
 * front. A file whose text is not a literal is decoded a second time to find the place of the
 * error, which then goes through the same wording as a literal read on its own.
 */
#include "recordproblems.h"

#include "monthfields.h"

namespace {

QString lineAndColumn(QStringView text, qsizetype position)
{
    qsizetype line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < position && i < text.size(); ++i) {
        if (text[i] == u'\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(position - lineStart + 1);
}

} // namespace

QString literalProblem(QStringView text, const RecordLiteralError &error)
{
    const QString where = lineAndColumn(text, error.position);
    switch (error.kind) {
    case RecordLiteralError::IntegerRange:
        return QStringLiteral("the integer at %1 is beyond the 64-bit range").arg(where);
    case RecordLiteralError::DoubleOverflow:
        return QStringLiteral("the number at %1 is too large for a double").arg(where);
    case RecordLiteralError::Syntax:
        break;
    }
    // This has to come before the indexing below, since an error at the end of the text has no
    // character to show.
    if (error.position >= text.size())
        return QStringLiteral("the text ends before the record does");
    const QChar c = text[error.position];
    // A space or an unprintable character would be invisible between quotes, so its code is shown:
    // a line feed gives U+000A.
    const QString shown =
        c.isPrint() && c != u' '
            ? QStringLiteral("\"%1\"").arg(c)
            : QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("unexpected %1 at %2").arg(shown, where);
}

QString recordFileProblem(const QByteArray &file, RecordFileError error)
{
    // Tested first because an empty file decodes to one empty token, which the codec rejects as
    // BadToken, a misleading reason here.
    if (file.isEmpty())
        return QStringLiteral("it is empty");
    switch (error) {
    case RecordFileError::None:
        break;
    case RecordFileError::OuterBase64:
        return QStringLiteral("its Base64 text ends in the middle of a group of four characters");
    case RecordFileError::NotAscii:
        return QStringLiteral("its Base64 text does not decode to a token list "
                              "(it holds a byte above 127)");
    case RecordFileError::BadToken:
        return QStringLiteral("its token list holds an entry that is not a hexadecimal number");
    case RecordFileError::CodeOutOfRange:
        return QStringLiteral("its token list holds a character code outside 0 to 127");
    case RecordFileError::InnerBase64:
        return QStringLiteral("the characters of its token list are not complete Base64 text");
    case RecordFileError::TooLarge:
        return QStringLiteral("it is larger than any record file can be");
    case RecordFileError::NotGbk:
        return QStringLiteral("its record text is not valid GBK");
    case RecordFileError::NotRecordLiteral: {
        // The error code carries no position, so the layers are undone again. `file` must be the
        // content that gave `error`, or the position would describe another text.
        const QString text =
            gbkText(unwrapRecordFile(file).value_or(QByteArray())).value_or(QString());
        RecordLiteralError literalError;
        readRecordLiteral(text, &literalError);
        return QStringLiteral("its record text is not a record literal: ") +
               literalProblem(text, literalError);
    }
    }
    return QStringLiteral("it cannot be read");
}

std::optional<QString> monthProblem(const MonthRecord &record)
{
    switch (monthShapeFault(record)) {
    case MonthShapeFault::None:
        return std::nullopt;
    case MonthShapeFault::NoFields:
        return QStringLiteral("it has no '%1' list").arg(fieldsKey);
    case MonthShapeFault::TooFewFields:
        return QStringLiteral("its '%1' list holds %2 numbers, fewer than %3")
            .arg(fieldsKey)
            .arg(record.find(fieldsKey)->size())
            .arg(fieldCount);
    case MonthShapeFault::NoHours:
        return QStringLiteral("it has no '%1' list").arg(hoursKey);
    case MonthShapeFault::NoKinds:
        return QStringLiteral("it has no '%1' list").arg(kindsKey);
    }
    return std::nullopt;
}
