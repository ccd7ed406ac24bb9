#ifndef DAYLEAVE_H
#define DAYLEAVE_H

// A day's leave as the window shows and takes it: the short mark of its day
// cell ("事8"), the words of its tooltip and of the pay slip ("事假 8 小时"),
// and the 请假 entries of the day's menu with the hours dialog behind 时数….

#include "leave.h"
#include "monthfields.h"

#include <QHash>
#include <QString>
#include <optional>

class QAction;
class QMenu;
class QWidget;

// A day's leave: no leave when the kind is None.
struct DayLeave
{
    LeaveKind kind = LeaveKind::None;
    double hours = 0;
    bool any() const { return kind != LeaveKind::None && hours > 0; }
};

// The leave of `day` (from 1) of a month's leave; none outside its days.
DayLeave dayLeaveOf(const MonthLeave &leave, int day);

// Leave hours as a worker says them: "8", "0.5", "23.5".
QString leaveHoursText(double hours);
// "事8": the mark a day cell shows.
QString dayLeaveMark(const DayLeave &leave);
// "事假 8 小时".
QString dayLeaveText(const DayLeave &leave);

// What the window and the pay slip say of time off beyond the rest-day
// hours worked, `hours` as the pricing gives them ("8.0").
QString timeOffBeyondNote(const QString &hours);

// What was chosen from the day menu's leave entries.
struct DayLeaveChoice
{
    enum class Action
    {
        Set,      // the kind, for `hours`
        AskHours, // the kind, for the hours the dialog asks
        Cancel    // 取消请假
    } action = Action::Cancel;
    LeaveKind kind = LeaveKind::None;
    double hours = 0;
};

// Adds the submenu 请假 (each kind × 全天 / 半天 / 时数…) and 取消请假 to a
// day's menu, and tells which of them an action of the menu is.
class DayLeaveEntries
{
public:
    // 取消请假 is enabled only when the day has leave.
    DayLeaveEntries(QMenu *menu, const DayLeave &current);

    // std::nullopt for an action that is none of these entries.
    std::optional<DayLeaveChoice> choiceOf(const QAction *action) const;

private:
    QHash<const QAction *, DayLeaveChoice> m_choices;
};

// Asks for the hours of a day's leave of `kind` in a small dialog, from
// half an hour to 24 in halves; std::nullopt when it is cancelled.
std::optional<double> askLeaveHours(QWidget *parent, LeaveKind kind, double proposed);

#endif // DAYLEAVE_H
