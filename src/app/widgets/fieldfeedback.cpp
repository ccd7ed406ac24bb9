#include "fieldfeedback.h"

#include "deductionspinbox.h"
#include "money.h"

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>
#include <optional>

namespace {

const QChar fullWidthColon(0xFF1A);

struct Limits
{
    double minimum;
    double maximum;
};

Limits limitsOf(const QAbstractSpinBox *box)
{
    if (auto *whole = qobject_cast<const QSpinBox *>(box))
        return {double(whole->minimum()), double(whole->maximum())};
    auto *decimal = static_cast<const QDoubleSpinBox *>(box);
    return {decimal->minimum(), decimal->maximum()};
}

// The point as a person may type it: the ASCII one, the locale's, or the
// full-width ones of a Chinese input method.
bool isDecimalPoint(const QString &keyText, const QLocale &locale)
{
    return keyText == QLatin1String(".") || keyText == QString(locale.decimalPoint()) ||
           keyText == QString(QChar(0xFF0E)) || keyText == QString(QChar(0x3002));
}

bool isDigit(const QString &keyText)
{
    return keyText.size() == 1 && keyText.front().isDigit();
}

// The number a text of the field stands for, as the field reads it: a
// deduction typed as positive is that deduction.
std::optional<double> typedNumber(const QAbstractSpinBox *box, const QString &text)
{
    QString plain = text.trimmed();
    plain.remove(QString(box->locale().groupSeparator()));
    bool ok = false;
    double number = box->locale().toDouble(plain, &ok);
    if (!ok)
        number = QLocale::c().toDouble(plain, &ok);
    if (!ok)
        return std::nullopt;
    if (qobject_cast<const DeductionSpinBox *>(box) && number > 0)
        number = -number;
    return number;
}

// The field's text once the key is typed into it, over its selection.
QString textWithKey(const QAbstractSpinBox *box, const QString &keyText, int *pos)
{
    const auto *edit = box->findChild<const QLineEdit *>();
    if (!edit)
        return box->text() + keyText;
    QString text = edit->text();
    int at = edit->cursorPosition();
    if (edit->hasSelectedText()) {
        at = edit->selectionStart();
        text.remove(at, int(edit->selectedText().size()));
    }
    text.insert(at, keyText);
    *pos = at + int(keyText.size());
    return text;
}

// A limit as the field's kind of value is written to a person.
QString limitText(FieldFeedback::Unit unit, double limit)
{
    if (unit == FieldFeedback::Unit::Yuan)
        return groupedCentsText(qRound64(limit * 100));
    return QString::number(qint64(limit));
}

} // namespace

FieldFeedback::FieldFeedback(QObject *parent) : QObject(parent) {}

void FieldFeedback::watch(QAbstractSpinBox *field, const QLabel *caption, Unit unit)
{
    QString name = caption->text();
    if (name.endsWith(fullWidthColon))
        name.chop(1);
    m_fields.append({field, name, unit});
    field->installEventFilter(this);
    // A click into the text part starts new typing, after a refused point too.
    if (auto *text = field->findChild<QLineEdit *>())
        text->installEventFilter(this);
}

const FieldFeedback::Field *FieldFeedback::fieldOf(QObject *watched) const
{
    for (const Field &field : m_fields) {
        if (field.box == watched || field.box == watched->parent())
            return &field;
    }
    return nullptr;
}

bool FieldFeedback::eventFilter(QObject *watched, QEvent *event)
{
    const Field *field = fieldOf(watched);
    if (!field)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (watched != field->box)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_afterRefusedPoint.clear();
            committing(*field);
            return false;
        }
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
            m_afterRefusedPoint.clear();
            return false;
        }
        return keyPressed(*field, key->text());
    }
    case QEvent::FocusOut:
        if (watched != field->box)
            return false;
        m_afterRefusedPoint.clear();
        committing(*field);
        return false;
    case QEvent::MouseButtonPress:
        m_afterRefusedPoint.clear();
        return false;
    default:
        return false;
    }
}

bool FieldFeedback::keyPressed(const Field &field, const QString &keyText)
{
    // A modifier alone (Shift, on a keyboard whose digits need it) types nothing.
    if (keyText.isEmpty())
        return false;
    const bool whole = qobject_cast<QSpinBox *>(field.box) != nullptr;
    const bool afterPoint = m_afterRefusedPoint == field.box;
    if (whole &&
        (isDecimalPoint(keyText, field.box->locale()) || (afterPoint && isDigit(keyText)))) {
        m_afterRefusedPoint = field.box;
        explain(field, field.unit == Unit::Yuan
                           ? field.name + QStringLiteral("以元为单位，不能输入小数")
                           : field.name + QStringLiteral("只能是整数"));
        return true;
    }
    m_afterRefusedPoint.clear();
    if (!isDigit(keyText))
        return false;
    int pos = 0;
    QString candidate = textWithKey(field.box, keyText, &pos);
    if (field.box->validate(candidate, pos) != QValidator::Invalid)
        return false;
    // The toolkit drops the digit; only one that passes a limit is worth a word.
    const std::optional<double> number = typedNumber(field.box, candidate);
    const Limits limits = limitsOf(field.box);
    if (number && *number > limits.maximum)
        explain(field,
                field.name + QStringLiteral("最大为 ") + limitText(field.unit, limits.maximum));
    else if (number && *number < limits.minimum)
        explain(field,
                field.name + QStringLiteral("最小为 ") + limitText(field.unit, limits.minimum));
    return false;
}

// Called before the field takes the event that commits its text: a text it
// cannot take is turned back to the value it holds, which is what is said.
void FieldFeedback::committing(const Field &field)
{
    if (field.box->hasAcceptableInput())
        return;
    const QString typed = field.box->text().trimmed();
    const Limits limits = limitsOf(field.box);
    const QString minimum = limitText(field.unit, limits.minimum);
    const QString maximum = limitText(field.unit, limits.maximum);
    if (typed.isEmpty()) {
        explain(field, field.name + QStringLiteral("不能为空，应在 ") + minimum +
                           QStringLiteral(" 至 ") + maximum + QStringLiteral(" 之间"));
        return;
    }
    const QString notTaken = QStringLiteral("，输入的“") + typed + QStringLiteral("”未被采用");
    const std::optional<double> number = typedNumber(field.box, typed);
    if (number && *number < limits.minimum)
        explain(field, field.name + QStringLiteral("最小为 ") + minimum + notTaken);
    else if (number && *number > limits.maximum)
        explain(field, field.name + QStringLiteral("最大为 ") + maximum + notTaken);
    else
        explain(field, field.name + QStringLiteral("应在 ") + minimum + QStringLiteral(" 至 ") +
                           maximum + QStringLiteral(" 之间") + notTaken);
}

void FieldFeedback::explain(const Field &field, const QString &text)
{
    emit explained(text);
    // Shown once the event is over: the focus moving on would hide it at once.
    QPointer<QAbstractSpinBox> box = field.box;
    QTimer::singleShot(0, this, [box, text] {
        if (box && box->isVisible())
            QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), text, box);
    });
}
