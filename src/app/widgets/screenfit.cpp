#include "screenfit.h"

#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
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
    // `scrollBarWidth`: what a fixed window grows by where it is too low for
    // its form, which then scrolls.
    ScreenFit(QWidget *window, bool fixedSize, int scrollBarWidth = 0)
        : QObject(window), m_window(window), m_fixed(fixedSize),
          m_preferred(fixedSize ? window->maximumSize() : window->size()),
          m_scrollBarWidth(scrollBarWidth)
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
            QSize size = m_preferred.boundedTo(room);
            if (size.height() < m_preferred.height())
                size.setWidth(qMin(m_preferred.width() + m_scrollBarWidth, room.width()));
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
    int m_scrollBarWidth;
    QMargins m_frame;
};

// Every widget of `window` in the order Tab visits them.
QList<QWidget *> focusChain(QWidget *window)
{
    QList<QWidget *> chain;
    for (QWidget *widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain())
        chain << widget;
    return chain;
}

// Widgets taken to another parent go to the end of the tab order: each is put
// back after the widget it followed.
void restoreFocusChain(const QList<QWidget *> &chain, const QWidget *moved)
{
    for (int index = 1; index < chain.size(); ++index) {
        if (moved == chain.at(index) || moved->isAncestorOf(chain.at(index)))
            QWidget::setTabOrder(chain.at(index - 1), chain.at(index));
    }
}

} // namespace

QSize roomOnScreen(const QWidget *window)
{
    const QRect area = availableArea(window);
    return area.size().shrunkBy(frameOf(window)).expandedTo(QSize(0, 0));
}

void fitFormToScreen(QMainWindow *window, QWidget *pinned)
{
    const QList<QWidget *> tabOrder = focusChain(window);
    QWidget *form = window->takeCentralWidget();
    // The form's widgets sit at fixed places: it needs the room up to the
    // farthest of them, and scrolls when the window has less. The band keeps
    // its place under the rest, at the same distance.
    const QRect whole = form->childrenRect();
    const QPoint bandPlace = pinned->pos();
    auto *band = new QWidget;
    band->setObjectName(QStringLiteral("pinnedBand"));
    pinned->setParent(band);
    pinned->move(bandPlace.x(), 0);
    pinned->show();
    band->setMinimumSize(band->childrenRect().right() + 1, whole.bottom() + 1 - bandPlace.y());
    form->setMinimumSize(
        QSize(whole.right() + 1, qMax(bandPlace.y(), form->childrenRect().bottom() + 1)));

    auto *scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("formScrollArea"));
    scroller->setFrameShape(QFrame::NoFrame);
    // Not a stop of its own in the form's tab order; a field reached by Tab
    // is scrolled into sight all the same.
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(true);
    scroller->setWidget(form);
    // Never taller than the form, so that the band follows right under it
    // and the room left over is below the band, as it was below the form.
    scroller->setMaximumHeight(form->minimumHeight());
    // The band scrolls sideways with the form, on a screen too narrow for
    // either; only the form's scroll bar shows.
    auto *bandArea = new QScrollArea;
    bandArea->setObjectName(QStringLiteral("pinnedBandArea"));
    bandArea->setFrameShape(QFrame::NoFrame);
    bandArea->setFocusPolicy(Qt::NoFocus);
    bandArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bandArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bandArea->setWidgetResizable(true);
    bandArea->setWidget(band);
    bandArea->setFixedHeight(band->minimumHeight());
    QScrollBar *formSideways = scroller->horizontalScrollBar();
    QScrollBar *bandSideways = bandArea->horizontalScrollBar();
    QObject::connect(formSideways, &QScrollBar::valueChanged, bandSideways, &QScrollBar::setValue);
    QObject::connect(bandSideways, &QScrollBar::valueChanged, formSideways, &QScrollBar::setValue);

    auto *body = new QWidget(window);
    body->setObjectName(QStringLiteral("formBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(scroller, 1);
    column->addWidget(bandArea);
    column->addStretch();
    window->setCentralWidget(body);
    restoreFocusChain(tabOrder, pinned);
    new ScreenFit(window, true, scroller->verticalScrollBar()->sizeHint().width());
}

void keepInsideScreen(QWidget *window)
{
    new ScreenFit(window, false);
}
