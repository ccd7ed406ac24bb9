#ifndef MONTHFIELDINPUT_H
#define MONTHFIELDINPUT_H

#include <QObject>

class QAbstractSpinBox;

// Tells a change of the year or month field that the user makes (keys, the
// arrows, the wheel, typing, the field's own menu) from one that code makes
// with setValue(): only the user's may ask before the grid is thrown away.
// Also keeps the wheel from turning a field that has no keyboard focus, so
// that scrolling over the window never changes the month by accident, and
// takes a typed value only once it is committed.
class MonthFieldInput : public QObject
{
public:
    explicit MonthFieldInput(QObject *parent);

    void watch(QAbstractSpinBox *field);
    // Whether the user's input to a watched field is being handled right now.
    bool isUserInput() const { return m_depth > 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_depth = 0;
};

#endif // MONTHFIELDINPUT_H
