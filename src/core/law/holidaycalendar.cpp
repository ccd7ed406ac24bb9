#include "holidaycalendar.h"

#include "boundedread.h"
#include "numbertext.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

const QString userArrangementFileName = QStringLiteral("arrangements.txt");

namespace {

const QString newYear = QStringLiteral("元旦");
const QString springFestival = QStringLiteral("春节");
const QString qingming = QStringLiteral("清明节");
const QString labourDay = QStringLiteral("劳动节");
const QString dragonBoat = QStringLiteral("端午节");
const QString midAutumn = QStringLiteral("中秋节");
const QString nationalDay = QStringLiteral("国庆节");
const QString madeUpWorkday = QStringLiteral("调休上班");
const QString holidayNameSeparator = QStringLiteral("、");

const QString dayOffTag = QStringLiteral("休");
const QString workdayTag = QStringLiteral("班");

// The regulations in force in a year, as far as they differ.
struct Regulations
{
    int springFestivalDays;         // from lunar 1/1
    bool newYearsEve;               // the last day of the lunar year as well
    int labourDays;                 // from 1 May
    bool lunarAndSolarTermHolidays; // Qingming, Dragon Boat, Mid-Autumn
};

Regulations regulationsOf(int year)
{
    if (year < 2008)
        return {3, false, 3, false};
    if (year < 2014)
        return {2, true, 1, true};
    if (year < 2025)
        return {3, false, 1, true};
    return {3, true, 2, true};
}

constexpr double pi = 3.14159265358979323846;
constexpr double j2000 = 2451545.0; // the Julian day of 2000-01-01 12:00 TT
constexpr double daysPerCentury = 36525.0;
constexpr double tropicalYear = 365.2422;
constexpr double qingmingLongitude = 15.0; // degrees
constexpr double beijingOffsetDays = 8.0 / 24.0;
constexpr double secondsPerDay = 86400.0;

double radians(double degrees)
{
    return degrees * pi / 180.0;
}

// The sun's apparent ecliptic longitude in degrees at the Julian ephemeris
// day `jde`, by the low-precision formulae of Meeus (Astronomical
// Algorithms, chapter 25): good to about 0.01 degree, a quarter of an hour of
// the sun's motion, which Qingming from 2000 to 2099 never comes as close to
// midnight as to be in doubt but for 2071 (00:04 on 5 April).
double apparentSolarLongitude(double jde)
{
    const double t = (jde - j2000) / daysPerCentury;
    const double meanLongitude = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    const double meanAnomaly = radians(357.52911 + 35999.05029 * t - 0.0001537 * t * t);
    const double centre = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(meanAnomaly) +
                          (0.019993 - 0.000101 * t) * std::sin(2 * meanAnomaly) +
                          0.000289 * std::sin(3 * meanAnomaly);
    const double node = radians(125.04 - 1934.136 * t);
    const double apparent = meanLongitude + centre - 0.00569 - 0.00478 * std::sin(node);
    return std::fmod(std::fmod(apparent, 360.0) + 360.0, 360.0);
}

// Terrestrial time less universal time, in seconds (Espenak and Meeus).
double deltaT(int year)
{
    if (year < 2050) {
        const double t = year - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    const double u = (year - 1820) / 100.0;
    return -20 + 32 * u * u - 0.5628 * (2150 - year);
}

// The Julian ephemeris day of the new moon `k` lunations after that of
// 6 January 2000, by Meeus (Astronomical Algorithms, chapter 49): good to
// well under a minute from 2000 to 2099.
double newMoon(int k)
{
    const double t = k / 1236.85;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    const double jde =
        2451550.09766 + 29.530588861 * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;
    const double m = radians(2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3);
    const double mp =
        radians(201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4);
    const double f =
        radians(160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4);
    const double node = radians(124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3);
    using std::sin;
    const double periodic =
        -0.40720 * sin(mp) + 0.17241 * e * sin(m) + 0.01608 * sin(2 * mp) + 0.01039 * sin(2 * f) +
        0.00739 * e * sin(mp - m) - 0.00514 * e * sin(mp + m) + 0.00208 * e * e * sin(2 * m) -
        0.00111 * sin(mp - 2 * f) - 0.00057 * sin(mp + 2 * f) + 0.00056 * e * sin(2 * mp + m) -
        0.00042 * sin(3 * mp) + 0.00042 * e * sin(m + 2 * f) + 0.00038 * e * sin(m - 2 * f) -
        0.00024 * e * sin(2 * mp - m) - 0.00017 * sin(node) - 0.00007 * sin(mp + 2 * m) +
        0.00004 * sin(2 * mp - 2 * f) + 0.00004 * sin(3 * m) + 0.00003 * sin(mp + m - 2 * f) +
        0.00003 * sin(2 * mp + 2 * f) - 0.00003 * sin(mp + m + 2 * f) +
        0.00003 * sin(mp - m + 2 * f) - 0.00002 * sin(mp - m - 2 * f) - 0.00002 * sin(3 * mp + m) +
        0.00002 * sin(4 * mp);
    struct Planetary
    {
        double start, perLunation, amplitude;
    };
    static constexpr Planetary planetary[] = {
        {299.77, 0.107408, 0.000325},  {251.88, 0.016321, 0.000165}, {251.83, 26.651886, 0.000164},
        {349.42, 36.412478, 0.000126}, {84.66, 18.206239, 0.000110}, {141.74, 53.303771, 0.000062},
        {207.14, 2.453732, 0.000060},  {154.84, 7.306860, 0.000056}, {34.52, 27.261239, 0.000047},
        {207.19, 0.121824, 0.000042},  {291.34, 1.844379, 0.000040}, {161.72, 24.198154, 0.000037},
        {239.56, 25.513099, 0.000035}, {331.55, 3.592518, 0.000023},
    };
    double planets = 0;
    for (const Planetary &term : planetary) {
        double argument = term.start + term.perLunation * k;
        if (&term == planetary)
            argument -= 0.009173 * t2;
        planets += term.amplitude * sin(radians(argument));
    }
    return jde + periodic + planets;
}

// The date in Beijing of the moment `jde`.
QDate beijingDate(double jde, int year)
{
    const double beijing = jde - deltaT(year) / secondsPerDay + beijingOffsetDays;
    return QDate::fromJulianDay(qint64(std::floor(beijing + 0.5)));
}

constexpr double synodicMonth = 29.530588861;
constexpr double firstNewMoon = 2451550.09766;

// The day of the last new moon in Beijing on or before `date`: the first day
// of its lunar month.
QDate lunarMonthStart(const QDate &date)
{
    int k = int(std::floor((double(date.toJulianDay()) - firstNewMoon) / synodicMonth));
    const auto start = [&](int lunation) { return beijingDate(newMoon(lunation), date.year()); };
    while (start(k) > date)
        --k;
    while (start(k + 1) <= date)
        ++k;
    return start(k);
}
} // namespace

bool calendarCovers(int year)
{
    return year >= calendarFirstYear && year <= calendarLastYear;
}

QDate qingmingDay(int year)
{
    // From midnight of 5 April, each step corrects by the sun's mean motion.
    double jde = double(QDate(year, 4, 5).toJulianDay()) - 0.5;
    for (int step = 0; step < 20; ++step) {
        double behind = qingmingLongitude - apparentSolarLongitude(jde);
        behind = std::remainder(behind, 360.0);
        jde += behind * tropicalYear / 360.0;
        if (std::abs(behind) < 1e-9)
            break;
    }
    return beijingDate(jde, year);
}

// ---------------------------------------------------------------------------
// The arrangement

QList<int> Arrangement::read(QStringView text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QList<int> badLines;
    // Editors on Windows start a UTF-8 file with a byte order mark.
    if (text.startsWith(QChar::ByteOrderMark))
        text = text.mid(1);
    const auto lines = text.split(u'\n');
    for (int index = 0; index < lines.size(); ++index) {
        QStringView line = lines.at(index);
        const int comment = line.indexOf(u'#');
        if (comment >= 0)
            line.truncate(comment);
        const QString content = line.trimmed().toString();
        if (content.isEmpty())
            continue;
        const QStringList fields = content.split(blanks);
        const QDate date = QDate::fromString(fields.at(0), QStringLiteral("yyyy-MM-dd"));
        const QString tag = fields.value(1);
        if (!date.isValid() || (tag != dayOffTag && tag != workdayTag)) {
            badLines << index + 1;
            continue;
        }
        m_days.insert(date, {tag == dayOffTag, fields.mid(2).join(u' ')});
        m_years.insert(date.year());
    }
    return badLines;
}

Arrangement Arrangement::shipped()
{
    // The resource lives in this static library: without the call the linker
    // would leave it out of the programs.
    Q_INIT_RESOURCE(arrangements);
    QFile file(QStringLiteral(":/calendar/arrangements.txt"));
    Arrangement arrangement;
    if (file.open(QIODevice::ReadOnly))
        arrangement.read(QString::fromUtf8(file.readAll()));
    return arrangement;
}

const Arrangement::Day *Arrangement::find(const QDate &date) const
{
    const auto day = m_days.constFind(date);
    return day == m_days.constEnd() ? nullptr : &*day;
}

// ---------------------------------------------------------------------------
// The calendar

// ICU's Chinese calendar numbers the lunar months, leap months included. Its
// own new moons are a few minutes off, which moves a month's first day when
// the new moon comes close to midnight in Beijing (the lunar New Year of 2027
// and of 2030 among them), so the days of the month are counted from the new
// moon as Meeus gives it, and ICU is asked only about the middle of the month.
// ICU's days are local days of the calendar's zone, so GMT gives the civil
// date itself; it reckons the moon and the terms in China's time whatever the
// zone.
class HolidayCalendar::Lunar
{
public:
    Lunar()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_calendar.reset(icu::Calendar::createInstance(
            icu::TimeZone::getGMT()->clone(), icu::Locale("zh_CN@calendar=chinese"), status));
        if (U_FAILURE(status))
            m_calendar.reset();
    }

    LunarDate at(const QDate &date)
    {
        if (!m_calendar)
            return {};
        constexpr int middleOfMonth = 14;
        const QDate start = lunarMonthStart(date);
        // ICU reckons a whole lunar year for each question: a month's days
        // ask it once.
        auto month = m_months.constFind(start);
        if (month == m_months.constEnd())
            month = m_months.insert(start, monthAt(start.addDays(middleOfMonth)));
        LunarDate lunar = *month;
        lunar.day = int(start.daysTo(date)) + 1;
        return lunar;
    }

private:
    LunarDate monthAt(const QDate &date)
    {
        constexpr qint64 unixEpoch = 2440588; // the Julian day of 1970-01-01
        constexpr double millisecondsPerDay = 86400000.0;
        UErrorCode status = U_ZERO_ERROR;
        m_calendar->setTime((double(date.toJulianDay() - unixEpoch) + 0.5) * millisecondsPerDay,
                            status);
        LunarDate lunar;
        lunar.month = m_calendar->get(UCAL_MONTH, status) + 1;
        lunar.day = m_calendar->get(UCAL_DATE, status);
        lunar.leapMonth = m_calendar->get(UCAL_IS_LEAP_MONTH, status) != 0;
        return U_SUCCESS(status) ? lunar : LunarDate();
    }

    std::unique_ptr<icu::Calendar> m_calendar;
    // The lunar month of each month's first day asked for so far.
    QHash<QDate, LunarDate> m_months;
};

HolidayCalendar::HolidayCalendar(Arrangement arrangement)
    : m_arrangement(std::move(arrangement)), m_lunar(std::make_unique<Lunar>())
{
}

HolidayCalendar::~HolidayCalendar() = default;

std::unique_ptr<HolidayCalendar> HolidayCalendar::withUserFile(const QString &dataDirectory,
                                                               QList<int> *badLines,
                                                               ReadFailure *failure)
{
    Arrangement arrangement = Arrangement::shipped();
    // Read at every start: a FIFO or a device in its place must not hold it up.
    ReadFailure readFailure;
    const auto text =
        readTextFile(QDir(dataDirectory).filePath(userArrangementFileName), &readFailure);
    if (failure)
        *failure = text || isMissingFile(readFailure) ? ReadFailure() : readFailure;
    QList<int> bad;
    if (text)
        bad = arrangement.read(QString::fromUtf8(*text));
    if (badLines)
        *badLines = bad;
    return std::make_unique<HolidayCalendar>(std::move(arrangement));
}

LunarDate HolidayCalendar::lunarDate(const QDate &date) const
{
    return m_lunar->at(date);
}

QStringList HolidayCalendar::statutoryHolidays(const QDate &date) const
{
    const int year = date.year();
    if (!calendarCovers(year))
        return {};
    const Regulations rules = regulationsOf(year);
    const LunarDate lunar = lunarDate(date);
    const auto isLunar = [](const LunarDate &day, int month, int dayOfMonth) {
        return !day.leapMonth && day.month == month && day.day == dayOfMonth;
    };
    // The lunar year's last day is the 29th or the 30th of its last month.
    const auto isNewYearsEve = [&] {
        return lunar.month == 12 && lunar.day >= 29 && isLunar(lunarDate(date.addDays(1)), 1, 1);
    };
    const bool springFestivalDay =
        !lunar.leapMonth && lunar.month == 1 && lunar.day <= rules.springFestivalDays;
    const int month = date.month();
    const int day = date.day();

    QStringList names;
    if (month == 1 && day == 1)
        names << newYear;
    if (springFestivalDay || (rules.newYearsEve && isNewYearsEve()))
        names << springFestival;
    if (rules.lunarAndSolarTermHolidays && month == 4 && date == qingmingDay(year))
        names << qingming;
    if (month == 5 && day <= rules.labourDays)
        names << labourDay;
    if (rules.lunarAndSolarTermHolidays && isLunar(lunar, 5, 5))
        names << dragonBoat;
    if (rules.lunarAndSolarTermHolidays && isLunar(lunar, 8, 15))
        names << midAutumn;
    if (month == 10 && day <= 3)
        names << nationalDay;
    return names;
}

CalendarDay HolidayCalendar::day(const QDate &date) const
{
    const QStringList statutory = statutoryHolidays(date);
    if (!statutory.isEmpty())
        return {DayKind::Triple, DayOrigin::Statutory, statutory.join(holidayNameSeparator)};
    const bool weekend = date.dayOfWeek() >= Qt::Saturday;
    const Arrangement::Day *arranged = m_arrangement.find(date);
    if (arranged && !arranged->dayOff && weekend)
        return {DayKind::Single, DayOrigin::ArrangedWorkday, madeUpWorkday};
    if (arranged && arranged->dayOff) {
        return {DayKind::Double, weekend ? DayOrigin::Weekend : DayOrigin::ArrangedDayOff,
                arranged->name};
    }
    if (weekend)
        return {DayKind::Double, DayOrigin::Weekend, QString()};
    return {DayKind::Single, DayOrigin::Weekday, QString()};
}

// ---------------------------------------------------------------------------
// The tooltip

QString dayKindName(DayKind kind)
{
    switch (kind) {
    case DayKind::Single:
        return QStringLiteral("工作日");
    case DayKind::Double:
        return QStringLiteral("休息日");
    case DayKind::Triple:
        return QStringLiteral("法定假日");
    }
    return QString();
}

QString multiplierText(DayKind kind)
{
    return fixedText(overtimeMultiplier(kind), kind == DayKind::Single ? 1 : 0) +
           QStringLiteral("倍");
}

QString dayToolTip(const CalendarDay &day, DayKind shown)
{
    const QString separator = QStringLiteral(" · ");
    const QString rate = multiplierText(shown);
    QString label = dayKindName(shown);
    const bool calendarsKind = shown == day.kind;
    // A statutory holiday the user prices otherwise says so, lest it look
    // like a slip of the calendar.
    if (const QString note = holidayPricedAsNote(day, shown); !note.isEmpty())
        return note + separator + rate;
    // A made-up working day names its kind itself; shown as another kind the
    // name would contradict it. A holiday's name is a fact of the date and
    // stays whatever kind the user gives the day.
    if (day.origin == DayOrigin::ArrangedWorkday)
        return calendarsKind ? day.name + separator + rate : label + separator + rate;
    if (day.origin == DayOrigin::ArrangedDayOff && calendarsKind)
        label = QStringLiteral("调休");
    const QString text = label + separator + rate;
    return day.name.isEmpty() ? text : day.name + separator + text;
}

QString holidayPricedAsNote(const CalendarDay &day, DayKind shown)
{
    if (day.origin != DayOrigin::Statutory || shown == day.kind || day.name.isEmpty())
        return QString();
    return day.name + QStringLiteral("，按") + dayKindName(shown) + QStringLiteral("计");
}
