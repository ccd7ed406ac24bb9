// salary-record: reads, writes, prices and sums up record files from the
// command line. The commands live in recordcommand.cpp, over the same core
// the window uses; nothing here needs a widget or a display.

#include "nativename.h"
#include "recordcommand.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);

    QFile in;
    QFile out;
    QFile err;
    in.open(stdin, QIODevice::ReadOnly);
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);

    // Taken as the system gives them rather than from the toolkit's list,
    // which turns a file name that is not UTF-8 into one that does not open.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << pathFromNative(QByteArray(argv[i]));
    return runRecordCommand(arguments, {in, out, err});
}
