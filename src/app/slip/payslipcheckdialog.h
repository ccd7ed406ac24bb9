#ifndef PAYSLIPCHECKDIALOG_H
#define PAYSLIPCHECKDIALOG_H

// The employer's slip of the shown month beside the program's figures: the
// worker types what the slip says, each figure optional, and sees the
// difference of each as he types, the overtime base a 加班费 implies, and the
// month's tax worked out line by line (the form, payslipcheckdialog.ui,
// holds the texts). The dialog only edits: its opener keeps slip() on 确定.

#include "employerslip.h"
#include "incometax.h"
#include "recordpricing.h"

#include <QDialog>
#include <QScopedPointer>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;

namespace Ui {
class PaySlipCheckDialog;
}

class PaySlipCheckDialog : public QDialog
{
    Q_OBJECT

public:
    // `pay` is the shown month as priced, `tax` its tax when it could be
    // worked out, and `taxProblem` why it could not.
    PaySlipCheckDialog(const EmployerSlip &slip, const MonthPay &pay,
                       const std::optional<MonthTax> &tax, const QString &taxProblem,
                       QWidget *parent = nullptr);
    ~PaySlipCheckDialog() override;

    // The slip as typed: an empty field is a figure not entered.
    EmployerSlip slip() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct FigureRow
    {
        QLineEdit *slip;
        QLabel *program;
        QLabel *difference;
    };
    void showSlip(const EmployerSlip &slip);
    void showTaxWorking(const QString &taxProblem);
    // The differences of what is typed now.
    void compare();
    void growToFit();

    QScopedPointer<Ui::PaySlipCheckDialog> ui;
    std::array<FigureRow, slipFigureCount> m_rows;
    MonthPay m_pay;
    std::optional<MonthTax> m_tax;
};

#endif // PAYSLIPCHECKDIALOG_H
