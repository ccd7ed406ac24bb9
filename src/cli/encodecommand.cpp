// salary-record encode: the record file of a record literal.

#include "boundedread.h"
#include "commands.h"
#include "monthrecord.h"
#include "plaintext.h"
#include "recordcodec.h"
#include "recordproblems.h"

namespace SalaryRecord {

namespace {

// What encode reads and where it writes, "-" for a standard stream.
struct EncodeArguments
{
    QString input;
    QString output;
};

std::optional<EncodeArguments> encodeArguments(const QStringList &arguments, QString *problem)
{
    QStringList inputs;
    std::optional<QString> output;
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument == QLatin1String("-o")) {
            if (output) {
                *problem = QStringLiteral("encode takes -o only once");
                return std::nullopt;
            }
            if (i + 1 == arguments.size()) {
                *problem = QStringLiteral("-o needs a file name");
                return std::nullopt;
            }
            output = arguments.at(++i);
        } else if (!optionsEnded && isOption(argument)) {
            *problem = QStringLiteral("encode has no option %1").arg(argument);
            return std::nullopt;
        } else {
            inputs << argument;
        }
    }
    if (inputs.size() > 1) {
        *problem = QStringLiteral("encode takes at most one IN");
        return std::nullopt;
    }
    return EncodeArguments{inputs.value(0, QStringLiteral("-")),
                           output.value_or(QStringLiteral("-"))};
}

// The record literal `input` holds; std::nullopt, and the reason named, when
// it cannot be read or holds none.
std::optional<MonthRecord> readLiteral(const QString &input, const Streams &streams)
{
    QString problem;
    const auto bytes = readBoundedInput(input, &streams.in, &problem);
    if (!bytes) {
        fail(streams, problem);
        return std::nullopt;
    }
    const std::optional<QString> utf8 = utf8Text(*bytes);
    if (!utf8) {
        fail(streams, QStringLiteral("%1 is not UTF-8 text").arg(displayName(input)));
        return std::nullopt;
    }
    const QString &text = *utf8;
    RecordLiteralError error;
    const auto record = readRecordLiteral(text, &error);
    if (!record) {
        fail(streams, QStringLiteral("%1 is not a record literal: %2")
                          .arg(displayName(input), literalProblem(text, error)));
    }
    return record;
}

// The first key of `record` that GBK cannot carry, if any.
std::optional<QString> keyWithoutGbk(const MonthRecord &record)
{
    for (const auto &entry : record.entries()) {
        if (!gbkBytes(entry.first))
            return entry.first;
    }
    return std::nullopt;
}

// The bytes of the record file of `record`, read from `input`; std::nullopt,
// and the reason named, when a record file cannot hold it.
std::optional<QByteArray> recordFileOf(const MonthRecord &record, const QString &input,
                                       const Streams &streams)
{
    const auto file = encodeRecordFile(record);
    if (!file) {
        // The reader lets through only keys and numbers a file can carry,
        // but for the character set of the keys.
        const QString key = keyWithoutGbk(record).value_or(QString());
        fail(streams, QStringLiteral("%1 cannot be written to a record file: "
                                     "GBK has no code for a character of the key '%2'")
                          .arg(displayName(input), key));
    }
    return file;
}

} // namespace

int runEncode(const QStringList &arguments, const Streams &streams)
{
    QString problem;
    const auto parsed = encodeArguments(arguments, &problem);
    if (!parsed)
        return usageError(streams, problem);
    const auto record = readLiteral(parsed->input, streams);
    if (!record)
        return RecordCommandFailed;
    const auto file = recordFileOf(*record, parsed->input, streams);
    if (!file)
        return RecordCommandFailed;

    const int status = writeOutput(parsed->output, *file, streams);
    // Written all the same: the command also serves to make test files.
    const auto refusal = monthProblem(*record);
    if (status == RecordCommandDone && refusal)
        writeMessage(streams,
                     QStringLiteral("warning: the window will not load this record: ") + *refusal);
    return status;
}

} // namespace SalaryRecord
