#ifndef FAILUREBOX_H
#define FAILUREBOX_H

class QString;
class QWidget;

// The warning box of a command that failed: what failed, the file it failed
// on, and why.
void warnFailure(QWidget *parent, const QString &what, const QString &fileName,
                 const QString &reason);

#endif // FAILUREBOX_H
