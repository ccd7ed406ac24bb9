#ifndef PAYDISPLAYS_H
#define PAYDISPLAYS_H

// The month's pricing as the window shows it: the rates, hours and pay of
// each kind, the base pay, the leave deduction and the total, with the
// warnings that go with them. The displays are the form's; this object only
// writes them, from the MonthPay the window hands it, and never prices.

#include <QObject>
#include <QString>
#include <array>

class QLabel;
class QLayout;
class QLineEdit;
class QSpinBox;
class QStatusBar;
struct LeaveRules;
struct MonthPay;

// The form's widgets the displays write, each kind in the order of dayKinds.
struct PayDisplayWidgets
{
    std::array<QLineEdit *, 3> rates;
    std::array<QLineEdit *, 3> hours;
    std::array<QLineEdit *, 3> pay;
    QLineEdit *basePay;
    QLineEdit *leaveDeduction;
    // The total, its caption, whose font it starts from, and their row.
    QLabel *result;
    QLabel *resultCaption;
    QLayout *resultRow;
    // The 加班基数 field and its caption, marked while the base is warned of.
    QSpinBox *overtimeBase;
    QLabel *overtimeBaseCaption;
    // Tells a problem of the leave rules once, when it first stands.
    QStatusBar *statusBar;
};

class PayDisplays : public QObject
{
    Q_OBJECT

public:
    explicit PayDisplays(const PayDisplayWidgets &widgets, QObject *parent = nullptr);

    // The month as priced with `rules`; `rulesProblem` says why they are the
    // defaults, while they are.
    void show(const MonthPay &pay, const LeaveRules &rules, const QString &rulesProblem);
    // Another month is shown and not yet priced: its hours are not known.
    void clearHours();

    // The total, its font shrunk to fit the label.
    void showResult(const QString &text);
    // Why the year's leave is priced with the default rules, while it is.
    void showPayRulesProblem(const QString &problem);
    // Marks the 加班基数 field and says `warning` in its tooltip, or, when
    // `warning` is empty, shows the field as the form has it.
    void showOvertimeBaseWarning(const QString &warning);

private:
    PayDisplayWidgets m_widgets;
    // The 加班基数 caption and tooltip as the form gives them, under any warning.
    QString m_overtimeBaseCaption;
    QString m_overtimeBaseToolTip;
    // The warning shown, so that the widgets change only when it does.
    QString m_overtimeBaseWarning;
};

#endif // PAYDISPLAYS_H
