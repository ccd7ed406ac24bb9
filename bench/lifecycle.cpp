// One start and close of a window, run as a child process by salary-bench;
// prints the peak resident memory of the run, in KiB, as the kernel counted it.
//
//   salary-lifecycle window        the program's own start-up: the same four
//                                  steps as its main() (application object,
//                                  WindowMain, show, event loop), then a close
//                                  as a user makes it, answering "No" to the
//                                  save prompt as a user who entered nothing does.
//   salary-lifecycle bare LOOK     the same with a bare window: the program's
//                                  form and a grid of the same cells for today's
//                                  month, in the look salary-bench read off a window.
//
// This stands in for salary-calc because salary-calc can only be closed from
// inside: on the offscreen platform there is no window manager to ask it, and
// a signal would end it without the close, its prompt and its note. Both modes
// live in this one executable, linked with the program's library, so that the
// code mapped into each run is the same and only what a run touches differs.
// Under Xvfb, with a window manager to close it, salary-calc itself and
// `salary-lifecycle window` peaked within 1% of each other (about 90 MiB).
//
// The peak is read here, from /proc/self/status, because the figure a parent
// gets for its child (wait4, getrusage) starts from the parent's own peak
// when the child is spawned.

#include "WindowMain.h"
#include "barewindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

// Long enough for the window to be shown and painted on any machine.
constexpr int closeAfter = 300;    // ms
constexpr int giveUpAfter = 20000; // ms

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QString mode = arguments.value(1);

    std::unique_ptr<QMainWindow> window;
    if (mode == QLatin1String("window")) {
        window = std::make_unique<WindowMain>();
    } else if (mode == QLatin1String("bare") && arguments.size() == 3) {
        auto bare = std::make_unique<BareWindow>(
            GridLook::fromBytes(QByteArray::fromBase64(arguments.at(2).toLatin1())));
        const QDate today = QDate::currentDate();
        bare->fillGrid(today.year(), today.month());
        window = std::move(bare);
    } else {
        std::fprintf(stderr, "usage: salary-lifecycle window | bare LOOK\n");
        return 2;
    }
    window->show();

    // Both modes poll for the prompt, so that both pay for the same timer.
    QTimer answerPrompt;
    QObject::connect(&answerPrompt, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::No)->click();
    });
    answerPrompt.start(10);
    QTimer::singleShot(closeAfter, window.get(), &QWidget::close);
    QTimer::singleShot(giveUpAfter, &app, [] { QCoreApplication::exit(3); });
    const int status = app.exec();
    window.reset();
    if (status != 0)
        return status;

    QFile self(QStringLiteral("/proc/self/status"));
    if (!self.open(QIODevice::ReadOnly))
        return 4;
    for (const QByteArray &line : self.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            std::printf("%s\n", line.mid(6).trimmed().split(' ').value(0).constData());
            return 0;
        }
    }
    return 4;
}
