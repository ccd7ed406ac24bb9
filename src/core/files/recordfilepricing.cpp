/*
 * Reading and pricing are separate steps, so a record already in hand can be priced without
 * opening its file again; `path` then serves only to name the file in the failure.
 */
#include "recordfilepricing.h"

#include "nativename.h"

std::optional<MonthPay> priceRecordFile(const QString &path, RecordFileFailure *failure,
                                        QIODevice *standardInput)
{
    const std::optional<MonthRecord> record =
        readRecordFile(path, RecordWanted::Month, failure, standardInput);
    // readRecordFile() has already filled `failure` with the reason here.
    if (!record)
        return std::nullopt;
    return priceReadRecord(path, *record, failure);
}

std::optional<MonthPay> priceReadRecord(const QString &path, const MonthRecord &record,
                                        RecordFileFailure *failure, const LeaveRules &rules)
{
    std::optional<MonthPay> pay = priceRecord(record, rules);
    if (!pay && failure)
        *failure = {RecordFileFailure::NoMonth,
                    QStringLiteral("%1 holds no month: it cannot be priced").arg(displayPath(path)),
                    QString()};
    return pay;
}
