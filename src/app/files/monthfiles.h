#ifndef MONTHFILES_H
#define MONTHFILES_H

#include "leave.h"
#include "monthfields.h"
#include "monthrecord.h"
#include "recordsession.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QMainWindow;
class QStatusBar;
class RecordFolderIndex;
class RecoveryKeeper;
struct RecoveredWork;

// What the month's files see of the window: the month the widgets show and
// the few things a file command does to them. The files never reach a
// widget of the month themselves, so that they can be driven without one.
struct MonthView
{
    // The parent of the questions and dialogs, and the window whose work the
    // recovery file keeps.
    QMainWindow *window = nullptr;
    QStatusBar *statusBar = nullptr;
    // The year and month the fields show.
    std::function<int()> shownYear;
    std::function<int()> shownMonth;
    // The month as the widgets hold it, and setting the widgets to a record.
    std::function<MonthRecord()> shownRecord;
    std::function<void(const MonthRecord &)> applyRecord;
    // The kinds the shown month has before anything is typed.
    std::function<const NumberList &()> untouchedKinds;
    // The data folder, where the dialogs start.
    std::function<QString()> dataFolder;
    // The leave settings of a year, with which the questions price a record
    // file as the window would show it; left out, the defaults.
    std::function<LeaveRules(int year)> leaveRules;
    // A month no record file holds is shown: it takes the calendar's kinds
    // when the user wants them.
    std::function<void()> markNewMonth;
    // The month's work or its file changed: the window prices it and renews
    // the title and the recovery file.
    std::function<void()> workChanged;
    // A record file of the folder was written (named) or read (no name):
    // figures worked out from the folder's files are read again.
    std::function<void(const QString &writtenFile)> folderFilesChanged;
};

// The month's record files: the current file and config.txt (a
// RecordFileSession), the save, save as and load commands, the questions
// before unsaved work is left or the window closes, the check of changes
// made by others, and the recovery file of the work no file holds.
//
// Each command prices the month once, at its end, through
// MonthView::workChanged.
class MonthFiles : public QObject
{
    Q_OBJECT

public:
    // The start's amounts are taken from the view now: the untouched month
    // keeps them until a record file brings others.
    MonthFiles(MonthView view, RecordFolderIndex *folderIndex, QObject *parent = nullptr);
    ~MonthFiles() override;

    // The current record file, empty when there is none.
    const QString &dataFileName() const { return m_session.dataFileName(); }
    RecoveryKeeper *recoveryKeeper() const { return m_recoveryKeeper; }
    // Whether the month question is open: changes of the month fields then
    // wait for its answer.
    bool asking() const { return m_asking; }

    // The save command. Returns whether the month was written: false when
    // the dialog was cancelled or the file could not be written.
    bool selectSaveDataFileName();
    bool selectSaveAsDataFileName();
    // Writes the shown month to `fileName`, when given, without making it
    // current; returns the shown month.
    MonthRecord saveData(const QString &fileName = QString());
    // The load command: asks about unsaved work, then for a file.
    void selectLoadDataFileName();
    // The load command once it has a file: loads it and makes it current.
    void loadRecordFile(const QString &fileName);
    // Returns whether the file held a month record and the widgets took it;
    // when not, `reason` (when given) says why, for the person who chose it.
    bool loadData(const QString &fileName, QString *reason = nullptr);
    // Shows the shown month as the data folder holds it; see WindowMain.
    QString showFolderMonth();

    // Whether the grid may be thrown away: it holds no work the current
    // record file does not hold, or the user saved it or let it go.
    bool leaveShownMonth();
    // The question of a closing window; returns whether it may close.
    bool mayClose();
    // Looks at the current file on the disk and says in the status bar when
    // another window or program wrote it.
    void noticeOutsideChange();
    // The window came to the front: a change of the current file found now
    // is asked about (重新载入, 覆盖, 另存为… or 取消) once the events of the
    // activation are handled.
    void windowActivated();
    // Shows the current file as the disk holds it now; the window's unsaved
    // work goes to the trash of the data folder first, where it can be taken
    // back. Returns whether the file was shown.
    bool reloadCurrentFile();

    bool saveWritesCurrentFile() const;
    bool holdsUnsavedWork() const;
    bool checkDataChanged() const;

    // config.txt: the file of the last run reopened, the current file noted.
    void recentlyData();
    void saveDataRecentlyData();

    void keepWorkForRecovery();
    bool takeBackLeftOverWork();

private:
    bool writeRecordFile(const QString &fileName, const MonthRecord &record,
                         QString *reason = nullptr);
    bool saveTo(QString fileName);
    void makeCurrent(const QString &fileName);
    bool readRecordFile(const QString &fileName, QString *reason);
    void takeLoadedFile(const QString &fileName);
    QString askSaveFileName(const QString &proposed);
    bool mayWriteRecordFile(const QString &path);
    bool answerOutsideChange(const QString &cancelledMessage);
    void offerOutsideChange();
    bool trashUnsavedWork(QString *trashedAs);
    LeaveRules leaveRules(int year) const;
    UnsavedWork shownUnsavedWork(const MonthRecord *saved) const;
    MonthRecord untouchedShownMonth() const;
    void dropRecoveredWork();
    std::optional<RecoveredWork> workToRecover() const;
    void takeBackWork(const RecoveredWork &work);

    MonthView m_view;
    RecordFolderIndex *m_folderIndex;
    // The current record file, what it held when last read or written, and
    // config.txt.
    RecordFileSession m_session;
    RecoveryKeeper *m_recoveryKeeper = nullptr;
    // The eight amounts the window started with, before any file.
    NumberList m_startAmounts;
    int m_startOvertimeBase = 0;
    bool m_asking = false;
};

#endif // MONTHFILES_H
