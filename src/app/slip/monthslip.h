#ifndef MONTHSLIP_H
#define MONTHSLIP_H

// The employer's slip of the shown month and the pay slip of it, both over
// the pricing the window made last, so that neither prices the month again.

#include "employerslip.h"
#include "recordpricing.h"

#include <QObject>

class QWidget;
class TakeHomeLine;
struct PaySlip;
struct PaySlipView;

// Keeps what the employer's slip of the shown month says: none for a new
// month, the record's for a loaded one. The window hands it each pricing of
// the month; the tax beside the slip is the tax line's.
class MonthSlip : public QObject
{
    Q_OBJECT

public:
    explicit MonthSlip(const TakeHomeLine *takeHome, QObject *parent = nullptr);

    const EmployerSlip &employerSlip() const { return m_slip; }
    // The slip a loaded record brings.
    void setEmployerSlip(const EmployerSlip &slip) { m_slip = slip; }
    // A slip belongs to its month: another month starts without one.
    void clear() { m_slip = EmployerSlip(); }

    // The month as the window priced it last.
    void setPay(const MonthPay &pay) { m_pay = pay; }

    // The 工资条核对 dialog over `parent`, the slip beside the figures priced
    // last. Returns whether 确定 kept another slip.
    bool check(QWidget *parent);
    // The pay slip of the month `view` shows, with the figures priced last.
    PaySlip paySlip(const PaySlipView &view) const;

private:
    const TakeHomeLine *m_takeHome;
    EmployerSlip m_slip;
    MonthPay m_pay{};
};

#endif // MONTHSLIP_H
