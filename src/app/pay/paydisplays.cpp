#include "paydisplays.h"

#include "dayleave.h"
#include "leave.h"
#include "money.h"
#include "pay.h"
#include "paysettings.h"
#include "plaintip.h"
#include "recordpricing.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>

namespace {

// A display is set only when its text changes: most of a recomputation's
// figures stay as they were, and setting a text lays it out again.
void showText(QLineEdit *display, const QString &text)
{
    if (display->text() != text)
        display->setText(text);
}

// The 双倍 display shows the rest-day hours paid; its tooltip the hours
// worked and the time off taken for them, which the display has subtracted.
QString doubleHoursToolTip(const MonthPay &pay)
{
    const QString timeOff = pay.leaveHours.at(std::size_t(LeaveKind::TimeOff) - 1);
    QString tip = QStringLiteral("双倍加班 ") + pay.workedDoubleHours +
                  QStringLiteral(" 小时，调休 ") + timeOff + QStringLiteral(" 小时");
    if (pay.timeOffBeyond != QLatin1String("0"))
        tip += QStringLiteral("\n") + timeOffBeyondNote(pay.timeOffBeyond);
    return tip;
}

} // namespace

PayDisplays::PayDisplays(const PayDisplayWidgets &widgets, QObject *parent)
    : QObject(parent), m_widgets(widgets)
{
}

// The pricing's texts are the files' plain numbers; the amounts among them
// are shown in the one form of money, the hours as they are.
void PayDisplays::show(const MonthPay &pay, const LeaveRules &rules, const QString &rulesProblem)
{
    for (std::size_t kind = 0; kind < dayKinds.size(); ++kind) {
        showText(m_widgets.rates.at(kind), shownAmount(pay.rates.at(kind)));
        showText(m_widgets.hours.at(kind), pay.hours.at(kind));
        showText(m_widgets.pay.at(kind), shownAmount(pay.pay.at(kind)));
    }
    showText(m_widgets.basePay, shownAmount(pay.basePay));
    showText(m_widgets.leaveDeduction, shownAmount(pay.leaveDeduction));
    QLineEdit *const doubleHours = m_widgets.hours.at(1);
    const QString doubleHoursTip = doubleHoursToolTip(pay);
    if (doubleHours->toolTip() != doubleHoursTip)
        doubleHours->setToolTip(doubleHoursTip);
    showResult(shownAmount(pay.total));
    showPayRulesProblem(rulesProblem);
    showOvertimeBaseWarning(overtimeBaseWarning(pay.overtimeBase, rules));
}

void PayDisplays::clearHours()
{
    for (QLineEdit *hours : m_widgets.hours)
        hours->clear();
}

// The result's font shrinks until the text fits the label's share of its row,
// so that a long total neither pushes the caption and the button aside nor
// loses its minus sign. It starts from the caption's font, which the form
// gives both.
void PayDisplays::showResult(const QString &text)
{
    QLabel *const result = m_widgets.result;
    // The label's width is its share of the row, whatever total it shows, so
    // the row is laid out here only before the window is first shown.
    if (!result->isVisible())
        m_widgets.resultRow->activate();
    const int room = result->contentsRect().width();
    QFont font = m_widgets.resultCaption->font();
    while (font.pointSize() > 1 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPointSize(font.pointSize() - 1);
    if (result->font() != font)
        result->setFont(font);
    result->setText(text);
}

// While the year's leave is priced with the defaults, the total says why in
// its tooltip; the status bar tells it once, when it first stands.
void PayDisplays::showPayRulesProblem(const QString &problem)
{
    const QString tip = plainToolTip(problem);
    if (tip == m_widgets.result->toolTip())
        return;
    m_widgets.result->setToolTip(tip);
    if (!problem.isEmpty())
        m_widgets.statusBar->showMessage(problem);
}

// The mark goes before the field's caption, where it is seen whatever the
// field shows (同基本工资 included), and the tooltips of both say why; without
// a warning both are as the form has them.
void PayDisplays::showOvertimeBaseWarning(const QString &warning)
{
    static const QString warningMark = QStringLiteral("⚠");
    if (!m_overtimeBaseCaption.isNull() && warning == m_overtimeBaseWarning)
        return;
    m_overtimeBaseWarning = warning;
    QLabel *const caption = m_widgets.overtimeBaseCaption;
    if (m_overtimeBaseCaption.isNull()) {
        m_overtimeBaseCaption = caption->text();
        m_overtimeBaseToolTip = m_widgets.overtimeBase->toolTip();
    }
    const bool warned = !warning.isEmpty();
    caption->setText(warned ? warningMark + m_overtimeBaseCaption : m_overtimeBaseCaption);
    const QString tip = warned ? m_overtimeBaseToolTip + u'\n' + warning : m_overtimeBaseToolTip;
    m_widgets.overtimeBase->setToolTip(plainToolTip(tip));
    caption->setToolTip(plainToolTip(warned ? warning : QString()));
}
