#ifndef FAILUREBOX_H
#define FAILUREBOX_H

class QIcon;
class QString;
class QWidget;

// The program's name, the title of its own boxes.
QString programTitle();

// The warning box of a command that failed: what failed, the file it failed
// on, and why. A box of no window (one of the start, before the window
// shows) takes `icon` for the task bar.
void warnFailure(QWidget *parent, const QString &what, const QString &fileName,
                 const QString &reason, const QIcon &icon);
void warnFailure(QWidget *parent, const QString &what, const QString &fileName,
                 const QString &reason);

#endif // FAILUREBOX_H
