// salary-record: reads, writes, prices and sums up record files from the
// command line. The commands live in recordcommand.cpp, over the same core
// the window uses; nothing here needs a widget or a display.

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

    return runRecordCommand(QCoreApplication::arguments().mid(1), {in, out, err});
}
