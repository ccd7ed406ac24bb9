#ifndef TERMINATIONSIGNALS_H
#define TERMINATIONSIGNALS_H

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGHUP (a log-out, a shutdown, a closed terminal) as a Qt
// signal, so that the program keeps its unsaved work before it ends instead
// of being cut off by the system's default action.
//
// The handler may call only what is safe inside a signal handler: it writes
// the signal's number to one end of a socket pair, and the other end's
// QSocketNotifier hands it to the event loop, where received() is emitted.
// One object at a time handles the signals; on other systems than Unix it
// does nothing.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // The signal last received, 0 before any: one that came while nothing
    // was connected (during the window's start) is not lost.
    int receivedSignal() const { return m_received; }

signals:
    void received(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
    int m_received = 0;
};

#endif // TERMINATIONSIGNALS_H
