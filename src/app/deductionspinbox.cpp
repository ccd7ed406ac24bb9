#include "deductionspinbox.h"

namespace {

// Whether `text` is an amount typed without a sign: it starts with a digit
// or the decimal point.
bool isUnsignedAmount(const QString &text)
{
    const QString amount = text.trimmed();
    return !amount.isEmpty() && (amount.front().isDigit() || amount.front() == QLatin1Char('.'));
}

} // namespace

DeductionSpinBox::DeductionSpinBox(QWidget *parent) : QDoubleSpinBox(parent) {}

QValidator::State DeductionSpinBox::validate(QString &input, int &pos) const
{
    if (!isUnsignedAmount(input))
        return QDoubleSpinBox::validate(input, pos);
    // Judged as the deduction it stands for; the text stays as typed until
    // the field shows its value.
    QString negative = QLatin1Char('-') + input;
    int negativePos = pos + 1;
    const QValidator::State state = QDoubleSpinBox::validate(negative, negativePos);
    if (state == QValidator::Invalid)
        return QDoubleSpinBox::validate(input, pos);
    return state;
}

double DeductionSpinBox::valueFromText(const QString &text) const
{
    if (!isUnsignedAmount(text))
        return QDoubleSpinBox::valueFromText(text);
    // Read as the deduction it stands for, which lies inside the range.
    const double value = QDoubleSpinBox::valueFromText(QLatin1Char('-') + text);
    // "0" stays 0, not -0, which a record file would keep as another number.
    return value == 0 ? 0 : value;
}
