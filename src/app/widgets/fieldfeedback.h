#ifndef FIELDFEEDBACK_H
#define FIELDFEEDBACK_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractSpinBox;
class QLabel;

// Says why a spin box of the form did not take what was typed, where the
// toolkit alone would turn the text back or drop the key without a word: a
// value outside the field's range when the field is left or Enter pressed, a
// digit that would pass its maximum, a decimal point in a field of whole
// yuan or a count. A decimal point is refused together with the digits typed
// after it, so that "88.88" leaves 88 rather than 8888. Each explanation is
// emitted for the status bar and shown as a tooltip at the field.
class FieldFeedback : public QObject
{
    Q_OBJECT

public:
    enum class Unit
    {
        Yuan,  // an amount: its limits are written as money
        Count, // a year or a month: a whole number
    };

    explicit FieldFeedback(QObject *parent);

    // `caption` is the field's label in the form, whose text names it.
    // Watch a field after any other filter that takes its events, so that
    // this one sees them first.
    void watch(QAbstractSpinBox *field, const QLabel *caption, Unit unit);

signals:
    void explained(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Field
    {
        QAbstractSpinBox *box;
        QString name;
        Unit unit;
    };

    const Field *fieldOf(QObject *watched) const;
    // Returns whether the key is refused here.
    bool keyPressed(const Field &field, const QString &keyText);
    void committing(const Field &field);
    void explain(const Field &field, const QString &text);

    QList<Field> m_fields;
    // The field whose decimal point was refused, while digits follow it.
    QPointer<QAbstractSpinBox> m_afterRefusedPoint;
};

#endif // FIELDFEEDBACK_H
