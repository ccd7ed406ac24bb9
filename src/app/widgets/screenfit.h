#ifndef SCREENFIT_H
#define SCREENFIT_H

// Windows that open inside the screen: on a small or strongly scaled screen
// (1280×1024 at 150 %, a desktop panel) the window and its dialogs would
// otherwise hang off the screen's edge with their buttons out of reach.
//
// Each time a window is shown, or its frame becomes known, or it moves to
// another screen, its size is bounded by the room of the screen's available
// area less the window's frame, and it is moved inside that area. Where there
// is room a window keeps the size its form gives it.

#include <QMargins>
#include <QSize>

class QMainWindow;
class QWidget;

// Puts the main window's form into a scroll area and keeps the window inside
// the screen. The window keeps its form's fixed size where the screen has
// room for it and never grows beyond it; on a smaller screen it takes the
// room there is, and the form scrolls. `pinned`, the form's bottom band,
// stays under the scroll area, in sight whatever the room: it holds what the
// form is for, the month's result. Where the form scrolls and the screen has
// the room, the window is wider by the scroll bar, so that the form need not
// scroll sideways as well.
void fitFormToScreen(QMainWindow *window, QWidget *pinned);

// Keeps a resizable window (a dialog) inside the screen: it opens at its
// form's size, or at the room there is when that is less.
void keepInsideScreen(QWidget *window);

// The size a window's own area may take on its screen: the available area
// less the window's frame (an estimate until the window manager framed it).
QSize roomOnScreen(const QWidget *window);

#endif // SCREENFIT_H
