/*
 * Turns a month's leave lists into one day's leave, words it for display, and offers it for change
 * in a day's menu. The mark and the longer text share one wording of the hours, and both are empty
 * for a day without leave. The menu entries remember what each action means, so the action picked
 * can be turned back into a choice. A choice of AskHours carries no hours; askLeaveHours supplies
 * them.
 */
#include "dayleave.h"

#include "numbertext.h"

#include <QInputDialog>
#include <QMenu>

DayLeave dayLeaveOf(const MonthLeave &leave, int day)
{
    // Both lists are checked, since they are indexed separately below; day 1 is index 0.
    if (day < 1 || day > leave.hours.size() || day > leave.kinds.size())
        return {};
    const std::optional<LeaveKind> kind = leaveKindOf(leave.kinds.at(day - 1));
    if (!kind)
        return {};
    return {*kind, leave.hours.at(day - 1)};
}

QString leaveHoursText(double hours)
{
    // Leave comes in half hours, so one decimal says it whole; a whole
    // number of hours is said without it, as a worker says "8 小时".
    QString text = fixedText(hours, 1);
    // 8 becomes "8.0" and then "8", while 0.5 keeps its decimal.
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}

QString dayLeaveMark(const DayLeave &leave)
{
    if (!leave.any())
        return QString();
    return leaveKindMark(leave.kind) + leaveHoursText(leave.hours);
}

QString dayLeaveText(const DayLeave &leave)
{
    if (!leave.any())
        return QString();
    return leaveKindName(leave.kind) + u' ' + leaveHoursText(leave.hours) + QStringLiteral(" 小时");
}

QString timeOffBeyondNote(const QString &hours)
{
    return QStringLiteral("调休超出双倍加班 ") + hours + QStringLiteral(" 小时，不影响工资");
}

DayLeaveEntries::DayLeaveEntries(QMenu *menu, const DayLeave &current)
{
    QMenu *leaveMenu = menu->addMenu(QStringLiteral("请假"));
    for (LeaveKind kind : leaveKinds) {
        QMenu *kindMenu = leaveMenu->addMenu(leaveKindName(kind));
        using Action = DayLeaveChoice::Action;
        m_choices.insert(kindMenu->addAction(QStringLiteral("全天")),
                         {Action::Set, kind, fullDayLeaveHours});
        m_choices.insert(kindMenu->addAction(QStringLiteral("半天")),
                         {Action::Set, kind, halfDayLeaveHours});
        m_choices.insert(kindMenu->addAction(QStringLiteral("时数…")), {Action::AskHours, kind, 0});
    }
    QAction *cancel = menu->addAction(QStringLiteral("取消请假"));
    cancel->setEnabled(current.any());
    m_choices.insert(cancel, {DayLeaveChoice::Action::Cancel, LeaveKind::None, 0});
}

std::optional<DayLeaveChoice> DayLeaveEntries::choiceOf(const QAction *action) const
{
    // The action is compared by address and not dereferenced, so a null or foreign one simply
    // finds nothing.
    const auto found = m_choices.constFind(action);
    if (found == m_choices.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<double> askLeaveHours(QWidget *parent, LeaveKind kind, double proposed)
{
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::DoubleInput);
    dialog.setWindowTitle(leaveKindName(kind) + QStringLiteral("时数"));
    dialog.setLabelText(QStringLiteral("请假小时数（0.5 至 24，以半小时计）："));
    dialog.setDoubleDecimals(1);
    dialog.setDoubleRange(leaveHoursMinimum, leaveHoursMaximum);
    // The step binds the arrows, not the typing: with one decimal allowed, 1.3 can still be
    // entered, hence the rounding at the end.
    dialog.setDoubleStep(leaveHoursStep);
    // With no hours to propose, the dialog opens at a full day.
    dialog.setDoubleValue(proposed > 0 ? proposed : fullDayLeaveHours);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // A typed 1.3 is taken as the half hour nearest it, as a record's hours are.
    return std::max(leaveHoursMinimum, loadedLeaveHours(dialog.doubleValue()));
}
