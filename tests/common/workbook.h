#ifndef WORKBOOK_H
#define WORKBOOK_H

// Reads an xlsx workbook back in the tests: a workbook is a zip archive of
// XML parts, opened here with unzip.

#include <QByteArray>
#include <QProcess>
#include <QString>

// The part `member` of the workbook `archive` ("xl/worksheets/sheet1.xml"),
// or "<unzip failed>" when it cannot be read.
inline QByteArray unzipped(const QString &archive, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return QByteArray("<unzip failed>");
    return unzip.readAllStandardOutput();
}

#endif // WORKBOOK_H
