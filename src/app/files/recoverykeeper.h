#ifndef RECOVERYKEEPER_H
#define RECOVERYKEEPER_H

#include "recoveryfile.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMainWindow;
class QTimer;
class QWidget;

// Keeps the window's unsaved work in its recovery file (recoveryfile.h), and
// at start offers back the work a window left when it stopped without saving.
//
// A change only starts a timer: the file is written when it runs out, at
// most writeDelay after the change and never more often, so typing never
// waits for the disk. The work the window holds then is written; when it
// holds none any more, the file goes.
class RecoveryKeeper : public QObject
{
    Q_OBJECT

public:
    static constexpr int writeDelay = 2000; // ms

    // `unsavedWork` gives the work to keep, or std::nullopt when the window
    // holds none that a record file does not hold.
    RecoveryKeeper(QMainWindow *window, const QString &folder,
                   std::function<std::optional<RecoveredWork>()> unsavedWork);
    ~RecoveryKeeper() override;

    // This window's recovery file, empty until the first write.
    QString filePath() const;
    // The data folder moved: the work goes to a file there.
    void setFolder(const QString &folder);

    // Something the window shows changed.
    void workChanged();
    // The work was saved or given up: the file goes.
    void workSettled();
    // Writes the work now, as the timer does when it runs out.
    void writeNow();

    // Offers the files left in the folder by windows no longer running: one
    // in a question, several in a list where each is taken back or given up
    // by itself (leftoverworkdialog.h). The one taken back goes to `takeBack`;
    // returns whether one was. What is given up goes to the trash, and the
    // status bar says where; files neither taken back nor given up stay for
    // the next start; a damaged one is reported and set aside in the trash.
    bool offerLeftOverWork(const std::function<void(const RecoveredWork &)> &takeBack);

    // After a load of `path`, holding `year`-`month`: when another window
    // running on the folder holds unsaved work of that file or month, a
    // warning names it, so that the two do not save over each other unawares.
    void warnOfOtherWindowsWork(const QString &path, int year, int month);

signals:
    // After each write of the file, for the tests that count them.
    void written();

private:
    QWidget *boxParent() const;
    bool askToTakeBack(const RecoveredWork &work);
    std::optional<std::size_t> chooseAmong(const std::vector<RecoveredWork> &works,
                                           const std::function<bool(std::size_t)> &discard);
    void setAsideDamaged(const LeftOverWork &leftOver, QString reason);
    void sayWhereUnreachableWorkIs(const std::vector<UnreachableWork> &unreachable);
    void sayWhereDiscardedWent(const QStringList &trashed);
    void warn(const QString &what, const QString &fileName, const QString &reason);

    QMainWindow *m_window;
    std::unique_ptr<RecoveryFile> m_file;
    std::function<std::optional<RecoveredWork>()> m_unsavedWork;
    QTimer *m_timer;
};

#endif // RECOVERYKEEPER_H
