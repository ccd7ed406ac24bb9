#include "deductionspinbox.h"

namespace {

// Whether `text` is an amount typed as positive: it starts with a digit, the
// decimal point or a plus sign.
bool isPositiveAmount(const QString &text)
{
    const QString amount = text.trimmed();
    return !amount.isEmpty() && (amount.front().isDigit() || amount.front() == QLatin1Char('.') ||
                                 amount.front() == QLatin1Char('+'));
}

// The deduction a positive amount stands for, as text: its sign made a minus.
// `pos`, a place in `text`, is moved along when a sign is added.
QString negated(const QString &text, int *pos)
{
    int start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    QString negative = text;
    if (start < text.size() && text.at(start) == QLatin1Char('+')) {
        negative[start] = QLatin1Char('-');
        return negative;
    }
    if (pos && *pos >= start)
        ++*pos;
    return negative.insert(start, QLatin1Char('-'));
}

} // namespace

DeductionSpinBox::DeductionSpinBox(QWidget *parent) : QDoubleSpinBox(parent) {}

QValidator::State DeductionSpinBox::validate(QString &input, int &pos) const
{
    if (!isPositiveAmount(input))
        return QDoubleSpinBox::validate(input, pos);
    // Judged as the deduction it stands for; the text stays as typed until
    // the field shows its value.
    int negativePos = pos;
    QString negative = negated(input, &negativePos);
    const QValidator::State state = QDoubleSpinBox::validate(negative, negativePos);
    if (state == QValidator::Invalid)
        return QDoubleSpinBox::validate(input, pos);
    return state;
}

double DeductionSpinBox::valueFromText(const QString &text) const
{
    if (!isPositiveAmount(text))
        return QDoubleSpinBox::valueFromText(text);
    // Read as the deduction it stands for, which lies inside the range.
    const double value = QDoubleSpinBox::valueFromText(negated(text, nullptr));
    // "0" stays 0, not -0, which a record file would keep as another number.
    return value == 0 ? 0 : value;
}
