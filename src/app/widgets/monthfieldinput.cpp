#include "monthfieldinput.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QLineEdit>

namespace {

// The events through which a user changes a spin box's value. Timer events
// are the arrow buttons repeating while held down; a focus-out commits text
// typed into a field that does not track the keyboard.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Timer:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::FocusOut:
        return true;
    default:
        return false;
    }
}

} // namespace

MonthFieldInput::MonthFieldInput(QObject *parent) : QObject(parent) {}

void MonthFieldInput::watch(QAbstractSpinBox *field)
{
    // A spin box takes the focus from the wheel before any filter sees the
    // event; without that, only a field the user chose has the focus.
    field->setFocusPolicy(Qt::StrongFocus);
    // Typed digits count once committed (Enter, Tab, the focus leaving): "12"
    // is one change to December, not a change to January on the way.
    field->setKeyboardTracking(false);
    field->installEventFilter(this);
    // The text part of the field takes the mouse and the wheel first.
    if (auto *text = field->findChild<QLineEdit *>())
        text->installEventFilter(this);
}

bool MonthFieldInput::eventFilter(QObject *watched, QEvent *event)
{
    if (!isInput(event->type()))
        return false;
    auto *field = qobject_cast<QAbstractSpinBox *>(watched);
    if (!field)
        field = qobject_cast<QAbstractSpinBox *>(watched->parent());
    if (event->type() == QEvent::Wheel && field && !field->hasFocus()) {
        // Passed on to the parents, as any wheel event a widget ignores.
        event->ignore();
        return true;
    }
    // Delivered here rather than after this filter returns, so that all the
    // field does with the event, its value signals included, happens while
    // the input is marked as the user's. Whether the event goes on to the
    // parents still follows from whether the field accepted it.
    ++m_depth;
    watched->event(event);
    --m_depth;
    return true;
}
