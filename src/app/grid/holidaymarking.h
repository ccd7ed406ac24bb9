#ifndef HOLIDAYMARKING_H
#define HOLIDAYMARKING_H

// The law's calendar over the grid: 按法定节假日标记本月 gives every day of
// the month shown the calendar's kind, asking first when that would undo
// kinds set by hand, and with 新月份自动标记 on (the default, remembered
// across starts) a month no record file holds comes marked. It also knows
// the kinds a month gets before anyone touches it, which tell work from an
// untouched month.

#include "boundedread.h"
#include "monthrecord.h"
#include "pay.h"
#include "payperiod.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class HolidayCalendar;
class MonthGridWidget;
class QAction;
class QWidget;

class HolidayMarking : public QObject
{
    Q_OBJECT

public:
    // `window` is where the question opens; the two actions are the menu's.
    HolidayMarking(MonthGridWidget *grid, QAction *autoMark, QAction *markMonth,
                   const QString &dataFolder, QWidget *window);
    ~HolidayMarking() override;

    // The user's own calendar file is the folder's.
    void setFolder(const QString &dataFolder);
    // Loaded at the first question, not at the start: ICU's calendar data
    // cost more than the whole window.
    const HolidayCalendar &calendar() const;
    // The kinds the days of `period` get when shown anew.
    const NumberList &untouchedKinds(const PayPeriod &period) const;

    void markMonthHolidays();
    // A month no record file holds, just shown.
    void autoMarkNewMonth();

signals:
    // The grid's kinds are the calendar's now; `message` says what was marked.
    void marked(const QString &message);

private:
    bool confirmReplacingHandSetKinds(const QList<DayKind> &marked);
    // The bytes of the user's own arrangements file as they are now; none
    // when it cannot be read.
    std::optional<QByteArray> userFileBytes(ReadFailure *failure) const;
    // The calendar as the user's file now makes it: built again only when
    // that file changed since it was last read.
    const HolidayCalendar &currentCalendar() const;

    MonthGridWidget *m_grid;
    QAction *m_autoMark;
    QWidget *m_window;
    QString m_dataFolder;
    // The statutory holidays and the year's arrangement, the lines of the
    // user's file it could not read, and that file as it was read: a marking
    // builds the calendar again when the user has changed the file, so that
    // a year just added counts.
    mutable std::unique_ptr<HolidayCalendar> m_calendar;
    mutable QList<int> m_badLines;
    mutable ReadFailure m_userFileFailure;
    mutable std::optional<QByteArray> m_calendarUserFile;
    // The untouched kinds, for the year, month and auto-mark choice they
    // were worked out for.
    mutable struct
    {
        std::optional<PayPeriod> period;
        bool autoMark = false;
        NumberList kinds;
    } m_untouchedKinds;
};

#endif // HOLIDAYMARKING_H
