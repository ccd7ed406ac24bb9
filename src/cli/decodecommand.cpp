// salary-record decode: the record a record file holds, as a record literal.

#include "commands.h"
#include "monthrecord.h"
#include "recordfile.h"

namespace SalaryRecord {

// Each way of failing has its own exit: bad arguments reach usageError before the file is touched,
// an unreadable record reaches fail with the reader's reason, and a refused write reaches
// failedOutput.
int runDecode(const QStringList &arguments, const Streams &streams)
{
    QString problem;
    const auto paths = fileArguments("decode", arguments, &problem);
    if (!paths)
        return usageError(streams, problem);
    if (paths->size() != 1)
        return usageError(streams, QStringLiteral("decode takes exactly one FILE"));

    RecordFileFailure failure;
    const auto record =
        readRecordFile(paths->first(), RecordWanted::AnyRecord, &failure, &streams.in);
    if (!record)
        return fail(streams, failure.reason);
    // The newline joins the literal beforehand, so one write and one check cover both.
    if (!writeText(streams.out, recordLiteral(*record) + u'\n'))
        return failedOutput(streams);
    return RecordCommandDone;
}

} // namespace SalaryRecord
