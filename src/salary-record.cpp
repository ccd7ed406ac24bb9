// salary-record: reads and writes record files from the command line. The
// commands themselves live in recordcommand.cpp, in the library the window
// uses, so both read and write files with the same code.

#include "recordcommand.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    // For the arguments and file names in the system's encoding; no window.
    QCoreApplication application(argc, argv);

    QFile in;
    QFile out;
    QFile err;
    in.open(stdin, QIODevice::ReadOnly);
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);

    return runRecordCommand(QCoreApplication::arguments().mid(1), {in, out, err});
}
