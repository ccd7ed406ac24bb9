/*
 * Words the questions asked before a file is replaced, and finds a free name beside one.
 * describeFile() gathers the name, the time and, when the file can be read, the priced month into
 * a FileOnDisk; the record questions then work from that and take a shorter form when `pay` is
 * empty. The current time comes in as `now`, so the wording never reads the clock itself.
 */
#include "filequestions.h"

#include "money.h"
#include "monthfields.h"
#include "recordfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <array>

namespace {

// Indexed by kind, in the same order as the hours of a MonthPay, which are looked up with the same
// index.
const std::array<QString, 3> kindNames{QStringLiteral("单倍"), QStringLiteral("双倍"),
                                       QStringLiteral("三倍")};

QString monthText(const MonthPay &pay)
{
    return QStringLiteral("%1年%2月").arg(pay.year).arg(pay.month);
}

QString totalText(const MonthPay &pay)
{
    return QStringLiteral("合计 ") + shownAmount(pay.total);
}

// The hours of each kind in `kinds`, then the total: "单倍 13.0 小时，合计 3,949.00".
QString figuresText(const MonthPay &pay, const QList<int> &kinds)
{
    // With `kinds` empty only the total is left, as when the file and the window have the same
    // hours.
    QStringList parts;
    for (int kind : kinds)
        parts << kindNames.at(kind) + u' ' + pay.hours.at(kind) + QStringLiteral(" 小时");
    parts << totalText(pay);
    return parts.join(QStringLiteral("，"));
}

} // namespace

FileOnDisk describeFile(const QString &path, const std::function<LeaveRules(int year)> &rulesOf)
{
    const QFileInfo info(path);
    FileOnDisk file{info.fileName(), info.lastModified(), std::nullopt};
    const std::optional<MonthRecord> record = readRecordFile(path, RecordWanted::Month);
    // `rulesOf` is empty by default, and calling an empty std::function throws, so the default
    // LeaveRules stand in for it.
    if (record)
        file.pay =
            priceRecord(*record, rulesOf ? rulesOf(recordMonth(*record).year) : LeaveRules());
    return file;
}

QString writtenText(const QDateTime &written, const QDateTime &now)
{
    const QString time = written.toString(QStringLiteral("HH:mm"));
    const QDate day = written.date();
    if (day == now.date())
        return time;
    // The calendar year decides, not the time passed: a file of 31 December seen on 1 January is
    // shown with its year.
    const QString date = day.year() == now.date().year()
                             ? QStringLiteral("%1月%2日").arg(day.month()).arg(day.day())
                             : QStringLiteral("%1年%2月%3日")
                                   .arg(day.year())
                                   .arg(day.month())
                                   .arg(day.day());
    return date + u' ' + time;
}

QString replaceRecordQuestion(const FileOnDisk &file, const QDateTime &now)
{
    if (!file.pay)
        return file.name + QStringLiteral(" 已存在，不是本程序能读的记录文件。替换吗？");
    // The date always: a record saved today at 03:29 reads as of today.
    QString written = writtenText(file.written, now);
    // For today writtenText() gives only "03:29", so the month and day are put in front here; for
    // other days it has the date already.
    if (file.written.date() == now.date())
        written = QStringLiteral("%1月%2日 ")
                      .arg(file.written.date().month())
                      .arg(file.written.date().day()) +
                  written;
    // One arg() of texts: a name holding "%2" stays as it is.
    return QStringLiteral("%1 已存在，其中是%2的记录（%3，保存于 %4）。替换吗？")
        .arg(file.name, monthText(*file.pay), totalText(*file.pay), written);
}

QString replaceFileQuestion(const QString &path)
{
    return QFileInfo(path).fileName() + QStringLiteral(" 已存在。替换吗？");
}

QString outsideChangeQuestion(const FileOnDisk &file, const MonthPay &shown, const QDateTime &now)
{
    const QString changed = file.name + QStringLiteral(" 已被其他程序修改（") +
                            writtenText(file.written, now) + QStringLiteral("）");
    if (!file.pay)
        return changed + QStringLiteral("，不是本程序能读的记录文件");
    // The hours are compared as texts, so "13" and "13.0" would count as different.
    QList<int> differing;
    for (int kind = 0; kind < int(kindNames.size()); ++kind)
        if (file.pay->hours.at(kind) != shown.hours.at(kind))
            differing << kind;
    // Another month in the file is the first thing to know.
    const bool otherMonth = file.pay->year != shown.year || file.pay->month != shown.month;
    // Both sides go through the same function with the same kinds, so the two halves of the
    // question can be compared item by item.
    const auto figures = [&](const MonthPay &pay) {
        return (otherMonth ? monthText(pay) + QStringLiteral("，") : QString()) +
               figuresText(pay, differing);
    };
    return changed + QStringLiteral("：") + figures(*file.pay) + QStringLiteral("；本窗口：") +
           figures(shown);
}

QString freeNameBeside(const QString &path)
{
    const QFileInfo info(path);
    // The suffix is what follows the last dot: "a.b.gbd" gives "a.b (2).gbd". A name without one
    // gets the number at its end.
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? info.fileName() : info.completeBaseName();
    const QString dot = suffix.isEmpty() ? QString() : u'.' + suffix;
    // The count starts at 2 because `path` itself stands for the first.
    for (int number = 2;; ++number) {
        const QString candidate = info.dir().filePath(
            QStringLiteral("%1 (%2)%3").arg(base, QString::number(number), dot));
        // exists() follows links and is false for one that leads nowhere, so isSymLink() is asked
        // too: such a link still takes the name.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}
