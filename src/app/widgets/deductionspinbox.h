#ifndef DEDUCTIONSPINBOX_H
#define DEDUCTIONSPINBOX_H

#include <QDoubleSpinBox>

// A deduction field: it holds zero or less, and an amount typed as positive
// ("300", "+300") is taken as that deduction, as people write one (-300.00),
// rather than brought to the range's 0.00. The range stays the form's.
class DeductionSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit DeductionSpinBox(QWidget *parent = nullptr);

    QValidator::State validate(QString &input, int &pos) const override;
    double valueFromText(const QString &text) const override;
};

#endif // DEDUCTIONSPINBOX_H
