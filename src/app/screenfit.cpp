#include "screenfit.h"

#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>

namespace {

// The frame a window manager draws around a window: what the window shows
// once it is framed, and before that an estimate from the style's title bar.
QMargins frameOf(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    if (outer != inner)
        return {inner.left() - outer.left(), inner.top() - outer.top(),
                outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return {border, title + border, border, border};
}

QRect availableArea(const QWidget *window)
{
    const QScreen *screen = window->screen();
    return screen ? screen->availableGeometry() : QRect();
}

// Fits its window to the room on its screen whenever that may have changed.
class ScreenFit : public QObject
{
public:
    ScreenFit(QWidget *window, bool fixedSize)
        : QObject(window), m_window(window), m_fixed(fixedSize),
          m_preferred(fixedSize ? window->maximumSize() : window->size())
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            switch (event->type()) {
            case QEvent::Show:
                if (const QWindow *handle = m_window->windowHandle())
                    connect(handle, &QWindow::screenChanged, this, &ScreenFit::fitOnScreen,
                            Qt::UniqueConnection);
                fit();
                break;
            case QEvent::Move:
                // The window manager framed the window: its real frame may
                // leave less room than the estimate did.
                if (frameOf(m_window) != m_frame)
                    fit();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void fitOnScreen(QScreen *) { fit(); }

    void fit()
    {
        const QRect area = availableArea(m_window);
        if (area.isEmpty())
            return;
        m_frame = frameOf(m_window);
        const QSize room = roomOnScreen(m_window);
        if (m_fixed) {
            const QSize size = m_preferred.boundedTo(room);
            if (m_window->minimumSize() != size || m_window->maximumSize() != size)
                m_window->setFixedSize(size);
        } else {
            const QSize size = m_window->size().boundedTo(room).expandedTo(
                m_window->minimumSizeHint().boundedTo(room));
            if (size != m_window->size())
                m_window->resize(size);
        }
        const QSize outer = m_window->size().grownBy(m_frame);
        QPoint place = m_window->pos();
        place.setX(qMax(area.left(), qMin(place.x(), area.right() + 1 - outer.width())));
        place.setY(qMax(area.top(), qMin(place.y(), area.bottom() + 1 - outer.height())));
        if (place != m_window->pos())
            m_window->move(place);
    }

    QWidget *m_window;
    bool m_fixed;
    QSize m_preferred;
    QMargins m_frame;
};

} // namespace

QSize roomOnScreen(const QWidget *window)
{
    const QRect area = availableArea(window);
    return area.size().shrunkBy(frameOf(window)).expandedTo(QSize(0, 0));
}

void fitFormToScreen(QMainWindow *window)
{
    QWidget *form = window->takeCentralWidget();
    // The form's widgets sit at fixed places: it needs the room up to the
    // farthest of them, and scrolls when the window has less.
    form->setMinimumSize(
        QSize(form->childrenRect().right() + 1, form->childrenRect().bottom() + 1));
    auto *scroller = new QScrollArea(window);
    scroller->setObjectName(QStringLiteral("formScrollArea"));
    scroller->setFrameShape(QFrame::NoFrame);
    // Not a stop of its own in the form's tab order; a field reached by Tab
    // is scrolled into sight all the same.
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(true);
    scroller->setWidget(form);
    window->setCentralWidget(scroller);
    new ScreenFit(window, true);
}

void keepInsideScreen(QWidget *window)
{
    new ScreenFit(window, false);
}
