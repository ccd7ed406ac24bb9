// salary-record: reads, writes and prices record files from the command line.
// The commands themselves live in recordcommand.cpp, in the library the window
// uses, so both read, write and price files with the same code.

#include "recordcommand.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <memory>

// The command line reports in its own words; the toolkit's warnings (such as
// the offscreen platform's) are not part of its output.
static void dropToolkitMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

int main(int argc, char *argv[])
{
    qInstallMessageHandler(dropToolkitMessages);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // Pricing runs the window itself, which is never shown.
    std::unique_ptr<QCoreApplication> application;
    if (recordCommandNeedsWidgets(arguments)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }

    QFile in;
    QFile out;
    QFile err;
    in.open(stdin, QIODevice::ReadOnly);
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);

    return runRecordCommand(QCoreApplication::arguments().mid(1), {in, out, err});
}
