#ifndef RECORDCOMMAND_H
#define RECORDCOMMAND_H

#include <QStringList>

class QIODevice;

// salary-record, the command-line companion for inspecting, repairing and
// scripting record files:
//
//   salary-record decode FILE           the record literal held by FILE
//   salary-record encode [IN] [-o OUT]  the record file of a record literal
//   salary-record pay FILE...           what the window shows for each file
//   salary-record calendar YEAR[-MM]    the kind and name of each day
//   salary-record summary [--year YYYY] [--csv|--xlsx FILE] [--tax-settings FILE] PATH...
//                                       the months of the files side by side,
//                                       with the income tax and take-home pay
//
// Texts on the terminal and in IN are UTF-8. Keys beyond ASCII are printed in
// UTF-8 and written to files through GBK, so that decode and encode invert
// each other for every record a file can hold.

// The standard streams of one run.
struct RecordCommandStreams
{
    QIODevice &in;
    QIODevice &out;
    QIODevice &err;
};

// Exit statuses of salary-record.
enum RecordCommandStatus
{
    RecordCommandDone = 0,
    RecordCommandFailed = 1,
    RecordCommandUsageError = 2
};

// Runs salary-record with `arguments` (without the program's name) and
// returns its exit status.
int runRecordCommand(const QStringList &arguments, const RecordCommandStreams &streams);

#endif // RECORDCOMMAND_H
