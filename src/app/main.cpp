#include "WindowMain.h"
#include "appsetup.h"
#include "recoverykeeper.h"
#include "terminationsignals.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    enableHighDpiScaling();
    QApplication app(argc, argv);
    installToolkitTranslations(app);
    // Taken before the window, whose start may wait in a question: a log-out
    // meanwhile is handled once the start is over.
    TerminationSignals termination;
    WindowMain window;
    // A log-out or a shutdown: the unsaved work goes to the recovery file at
    // once, not at the end of the keeper's two seconds, and the program ends
    // without a close prompt nobody is there to answer.
    const auto keepWorkAndEnd = [&window](int signalNumber) {
        window.recoveryKeeper()->writeNow();
        QCoreApplication::exit(128 + signalNumber);
    };
    if (const int early = termination.receivedSignal()) {
        window.recoveryKeeper()->writeNow();
        return 128 + early;
    }
    QObject::connect(&termination, &TerminationSignals::received, &window, keepWorkAndEnd);
    window.show();
    return app.exec();
}
