/*
 * Compares and presents the shown month from two sources, the pay kept by the last setPay and the
 * tax line's figures read at each call, so setPay must run before either.
 */
#include "monthslip.h"

#include "payslip.h"
#include "payslipcheckdialog.h"
#include "takehomeline.h"

MonthSlip::MonthSlip(const TakeHomeLine *takeHome, QObject *parent)
    : QObject(parent), m_takeHome(takeHome)
{
}

bool MonthSlip::check(QWidget *parent)
{
    PaySlipCheckDialog dialog(m_slip, m_pay, m_takeHome->shownTax(), m_takeHome->problem(), parent);
    // Confirming an unchanged slip counts as no change, so the caller sees true only when m_slip
    // is replaced.
    if (dialog.exec() != QDialog::Accepted || dialog.slip() == m_slip)
        return false;
    m_slip = dialog.slip();
    return true;
}

PaySlip MonthSlip::paySlip(const PaySlipView &view) const
{
    return paySlipOf(view, {m_takeHome->shownTax(), m_takeHome->problem(), m_pay, m_slip});
}
