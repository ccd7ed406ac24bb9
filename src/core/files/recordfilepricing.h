#ifndef RECORDFILEPRICING_H
#define RECORDFILEPRICING_H

#include "recordfile.h"
#include "recordpricing.h"

#include <QString>
#include <optional>

class QIODevice;

// The pay of the record file at `path` (recordfile.h reads it; "-" stands
// for `standardInput` when one is given); on failure `failure`, when given,
// says why.
std::optional<MonthPay> priceRecordFile(const QString &path, RecordFileFailure *failure = nullptr,
                                        QIODevice *standardInput = nullptr);
// The pay of `record`, read from the file at `path`, with the leave settings
// of its year: priceRecordFile() once the file is read. On failure
// `failure`, when given, says why.
std::optional<MonthPay> priceReadRecord(const QString &path, const MonthRecord &record,
                                        RecordFileFailure *failure = nullptr,
                                        const LeaveRules &rules = LeaveRules());

#endif // RECORDFILEPRICING_H
