// salary-record calendar: the kind and name of each day of a year or a month.

#include "commands.h"
#include "datafolder.h"
#include "holidaycalendar.h"

#include <QDate>
#include <QRegularExpression>
#include <memory>
#include <utility>

namespace SalaryRecord {

namespace {

// The year, and the month or 0 for the whole year, of "YEAR" or "YEAR-MM".
std::optional<std::pair<int, int>> calendarPeriod(const QString &argument)
{
    static const QRegularExpression period(QStringLiteral("^(\\d{4})(?:-(\\d{1,2}))?$"));
    const QRegularExpressionMatch match = period.match(argument);
    if (!match.hasMatch())
        return std::nullopt;
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt();
    if (month < 0 || month > 12 || (!match.captured(2).isEmpty() && month == 0))
        return std::nullopt;
    return std::pair(year, month);
}

// The period of the arguments of calendar, within the years the calendar
// covers; std::nullopt, with `problem` saying why, otherwise.
std::optional<std::pair<int, int>> calendarArguments(const QStringList &arguments, QString *problem)
{
    const auto periods = fileArguments("calendar", arguments, problem);
    if (!periods)
        return std::nullopt;
    if (periods->size() != 1) {
        *problem = QStringLiteral("calendar takes exactly one YEAR or YEAR-MM");
        return std::nullopt;
    }
    const auto period = calendarPeriod(periods->first());
    if (!period) {
        *problem = QStringLiteral("%1 is no YEAR or YEAR-MM").arg(periods->first());
        return std::nullopt;
    }
    if (!calendarCovers(period->first)) {
        *problem = QStringLiteral("the calendar covers the years %1 to %2")
                       .arg(calendarFirstYear)
                       .arg(calendarLastYear);
        return std::nullopt;
    }
    return period;
}

// The user's arrangement file, as the messages name it: under the working
// directory.
QString userFileName()
{
    return DataFolder::defaultName() + u'/' + userArrangementFileName;
}

// The calendar with the arrangements of the user's file; its lines that are
// no day of an arrangement are named and left out. None when the file is
// there and cannot be read, which is said: its days would be missing.
std::unique_ptr<HolidayCalendar> calendarWithUserFile(const Streams &streams)
{
    QList<int> badLines;
    ReadFailure failure;
    auto calendar = HolidayCalendar::withUserFile(DataFolder::defaultPath(), &badLines, &failure);
    if (failure.kind != ReadFailure::None) {
        fail(streams,
             QStringLiteral("cannot read %1: %2").arg(userFileName(), readFailureEnglish(failure)));
        return nullptr;
    }
    for (int line : badLines) {
        writeMessage(streams,
                     userFileName() + u':' + QString::number(line) +
                         QStringLiteral(": not a day of the arrangement (DATE 休|班 NAME), "
                                        "left out"));
    }
    return calendar;
}

// Says that the days of `year` are only the statutory holidays and the
// weekends, when its arrangement is not known.
void noteUnknownArrangement(const HolidayCalendar &calendar, int year, const Streams &streams)
{
    if (calendar.knowsArrangement(year))
        return;
    writeMessage(streams, QStringLiteral("the arrangement of %1 is not known: only the "
                                         "statutory holidays and the weekends are given; "
                                         "add its days to %2")
                              .arg(QString::number(year), userFileName()));
}

// A line "DATE\tKIND\tNAME" for each day of `month` of `year`, or of the
// whole year when `month` is 0.
QByteArray dayLines(const HolidayCalendar &calendar, int year, int month)
{
    const QDate first(year, month == 0 ? 1 : month, 1);
    const QDate last = month == 0 ? QDate(year, 12, 31) : first.addMonths(1).addDays(-1);
    QByteArray lines;
    for (QDate date = first; date <= last; date = date.addDays(1)) {
        const CalendarDay day = calendar.day(date);
        lines += (date.toString(Qt::ISODate) + u'\t' + QString::number(qint64(day.kind)) + u'\t' +
                  day.name + u'\n')
                     .toUtf8();
    }
    return lines;
}

} // namespace

int runCalendar(const QStringList &arguments, const Streams &streams)
{
    QString problem;
    const auto period = calendarArguments(arguments, &problem);
    if (!period)
        return usageError(streams, problem);
    const auto [year, month] = *period;

    const std::unique_ptr<HolidayCalendar> calendar = calendarWithUserFile(streams);
    if (!calendar)
        return RecordCommandFailed;
    noteUnknownArrangement(*calendar, year, streams);
    if (!writeText(streams.out, QString::fromUtf8(dayLines(*calendar, year, month))))
        return failedOutput(streams);
    return RecordCommandDone;
}

} // namespace SalaryRecord
