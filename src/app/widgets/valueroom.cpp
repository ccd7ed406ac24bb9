#include "valueroom.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>
#include <cstdlib>

namespace {

// A line edit keeps this much space on each side of its text.
constexpr int lineEditTextMargin = 2;

// The width of the field's widest value: as many of the widest digit as the
// largest value has, its sign, its prefix and suffix. The digits are measured
// as one text, since their advances are fractional and add up past the sum
// of each one's rounded width.
int widestValueWidth(const QSpinBox *field)
{
    const QFontMetrics metrics = field->fontMetrics();
    const int largest = std::max(std::abs(field->minimum()), std::abs(field->maximum()));
    const int length = int(QString::number(largest).size());
    int digits = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        digits = std::max(digits, metrics.horizontalAdvance(QString(length, QLatin1Char(digit))));
    int width = digits + metrics.horizontalAdvance(field->prefix() + field->suffix());
    if (field->minimum() < 0)
        width += metrics.horizontalAdvance(QLatin1Char('-'));
    return std::max(width, metrics.horizontalAdvance(field->specialValueText()));
}

class ValueRoom : public QObject
{
public:
    ValueRoom(QSpinBox *field, QLineEdit *text) : QObject(field), m_field(field), m_text(text)
    {
        text->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_text && event->type() == QEvent::Resize)
            widen();
        return QObject::eventFilter(watched, event);
    }

private:
    void widen()
    {
        const QMargins margins = m_text->textMargins();
        const int room = m_text->contentsRect().width() - margins.left() - margins.right();
        const int missing = widestValueWidth(m_field) + 2 * lineEditTextMargin - room;
        if (missing > 0)
            m_field->setMinimumWidth(m_field->width() + missing);
    }

    QSpinBox *m_field;
    QLineEdit *m_text;
};

} // namespace

void keepValuesWhole(QSpinBox *field)
{
    if (auto *text = field->findChild<QLineEdit *>())
        new ValueRoom(field, text);
}
