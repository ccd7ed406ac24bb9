#ifndef HOLIDAYCALENDAR_H
#define HOLIDAYCALENDAR_H

#include "boundedread.h"
#include "pay.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>

// The calendar of the law: which days are statutory holidays (paid 3 times),
// which the year's arrangement gives off (2 times) or makes working days
// (1.5 times), and what each is called.
//
// The statutory days follow the national holiday regulations of each year and
// are computed: the lunar dates by ICU's Chinese calendar, Qingming from the
// sun's position. The arrangement is announced by the State Council every year
// and cannot be computed: it is read from calendar/arrangements.txt, shipped
// with the program, and from the user's data/arrangements.txt for the years
// announced since.

// The years the calendar answers for: its rules start with the regulations of
// 2000, and its astronomy is checked up to 2099.
constexpr int calendarFirstYear = 2000;
constexpr int calendarLastYear = 2099;
bool calendarCovers(int year);

// The day of Qingming (the sun's apparent longitude reaching 15 degrees) in
// Beijing time.
QDate qingmingDay(int year);

// A date of the Chinese lunisolar calendar.
struct LunarDate
{
    int month = 0; // 1 to 12
    int day = 0;   // 1 to 30
    bool leapMonth = false;
};

// The days a year's arrangement names, read from the plain text form of
// arrangements.txt: one day a line, "DATE 休|班 NAME", blanks between,
// "#" starting a comment.
class Arrangement
{
public:
    struct Day
    {
        bool dayOff = false; // 休; otherwise a working day, 班
        QString name;        // the holiday the day belongs to
    };

    // Reads `text` over what the arrangement holds: a day read again takes the
    // new line. Returns the numbers (from 1) of the lines that are no day.
    QList<int> read(QStringView text);
    // The arrangement shipped with the program.
    static Arrangement shipped();

    const Day *find(const QDate &date) const;
    bool knowsYear(int year) const { return m_years.contains(year); }

private:
    QHash<QDate, Day> m_days;
    QSet<int> m_years;
};

// The name of the user's arrangement file in the data folder.
extern const QString userArrangementFileName;

// Why a day has its kind.
enum class DayOrigin
{
    Weekday,
    Weekend,
    Statutory,
    ArrangedDayOff,  // a weekday the arrangement gives off (调休)
    ArrangedWorkday, // a weekend day the arrangement makes a working day
};

struct CalendarDay
{
    DayKind kind = DayKind::Single;
    DayOrigin origin = DayOrigin::Weekday;
    // "国庆节", "中秋节、国庆节", "调休上班"; empty for an ordinary day.
    QString name;
};

class HolidayCalendar
{
public:
    explicit HolidayCalendar(Arrangement arrangement = Arrangement::shipped());
    ~HolidayCalendar();
    HolidayCalendar(const HolidayCalendar &) = delete;
    HolidayCalendar &operator=(const HolidayCalendar &) = delete;

    // The shipped arrangement read over by the user's file in `dataDirectory`,
    // when there is one; `badLines` gets the numbers of its lines that are no day,
    // and `failure` why the file is there and cannot be read (a folder, a
    // FIFO, UTF-16), when it cannot.
    static std::unique_ptr<HolidayCalendar> withUserFile(const QString &dataDirectory,
                                                         QList<int> *badLines = nullptr,
                                                         ReadFailure *failure = nullptr);

    // For a year the calendar does not cover, only the weekends count.
    CalendarDay day(const QDate &date) const;
    // The statutory holidays on `date`, in the order the regulations list them
    // (two holidays can fall on one day); empty for any other day.
    QStringList statutoryHolidays(const QDate &date) const;
    LunarDate lunarDate(const QDate &date) const;
    bool knowsArrangement(int year) const { return m_arrangement.knowsYear(year); }

private:
    class Lunar;
    Arrangement m_arrangement;
    std::unique_ptr<Lunar> m_lunar;
};

// The tooltip of a day cell whose kind is `shown`: the kind and its rate
// ("休息日 · 2倍"), after the calendar's name of the day where it still fits
// ("国庆节 · 法定假日 · 3倍", "国庆节 · 调休 · 2倍", "调休上班 · 1.5倍").
// A statutory holiday shown as another kind says so: "国庆节，按工作日计 · 1.5倍".
QString dayToolTip(const CalendarDay &day, DayKind shown);

// What a statutory holiday shown as another kind is priced as: "国庆节，按工作日计";
// empty for any other day, and for a holiday shown as one.
QString holidayPricedAsNote(const CalendarDay &day, DayKind shown);

// The name of a kind of day as the window says it: "工作日", "休息日", "法定假日".
QString dayKindName(DayKind kind);
// A kind's overtime rate as the window says it: "1.5倍", "2倍", "3倍".
QString multiplierText(DayKind kind);

#endif // HOLIDAYCALENDAR_H
