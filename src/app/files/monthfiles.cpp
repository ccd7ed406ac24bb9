#include "monthfiles.h"

#include "failurebox.h"
#include "filequestions.h"
#include "folderlisting.h"
#include "monthfields.h"
#include "nativename.h"
#include "outsidechangequestion.h"
#include "recordfile.h"
#include "recordfolderindex.h"
#include "recoverykeeper.h"
#include "replacequestion.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <utility>

namespace {

const QString messageSaved = QStringLiteral("数据保存成功");
const QString messageSaveCancelled = QStringLiteral("数据保存失败，未选中文件！");
const QString messageSaveFailed = QStringLiteral("数据保存失败，文件无法写入！");
const QString messageSaveCancelledOverChange = QStringLiteral("数据未保存，文件已被其他程序修改！");
const QString messageLoadCancelled = QStringLiteral("未选中文件，数据读取失败！");
const QString messageLoadFailed = QStringLiteral("数据读取失败，文件无法识别！");

QString reopenFailedMessage(const QString &fileName, const QString &reason)
{
    return QStringLiteral("上次的文件无法重新打开：") +
           displayPath(QDir::toNativeSeparators(fileName)) + QStringLiteral("（") + reason +
           QStringLiteral("）");
}
const QString recordFileFilter = QStringLiteral("text(*") + recordFileSuffix + u')';

// A note beside the message of a load or a save: config.txt could not take
// the current file, so the next start would open another month.
QString configNotWrittenNote(const QString &configName, const QString &reason)
{
    return QStringLiteral("无法写入 ") + QDir::toNativeSeparators(configName) +
           QStringLiteral("（") + reason + QStringLiteral("），下次启动不会重新打开当前文件");
}

// A note after a load: the record held hours for days its month lacks.
QString hoursLeftOutNote(int days)
{
    return QStringLiteral("记录的加班时数多于本月天数，多出的 %1 天已略去").arg(days);
}

// The directory part and the last component of a path, the way the platform
// splits it: trailing separators leave the directory part unless it is
// nothing but separators.
std::pair<QString, QString> splitPath(const QString &path)
{
#ifdef Q_OS_WIN
    const QString separators = QStringLiteral("/\\");
#else
    const QString separators = QStringLiteral("/");
#endif
    int cut = path.size();
    while (cut > 0 && !separators.contains(path.at(cut - 1)))
        --cut;
    QString directory = path.left(cut);
    int end = directory.size();
    while (end > 0 && separators.contains(directory.at(end - 1)))
        --end;
    if (end > 0)
        directory.truncate(end);
    return {directory, path.mid(cut)};
}

} // namespace

MonthFiles::MonthFiles(MonthView view, RecordFolderIndex *folderIndex, QObject *parent)
    : QObject(parent), m_view(std::move(view)), m_folderIndex(folderIndex)
{
    m_recoveryKeeper =
        new RecoveryKeeper(m_view.window, m_view.dataFolder(), [this] { return workToRecover(); });
    const MonthRecord start = m_view.shownRecord();
    m_startAmounts = start.find(fieldsKey)->mid(firstAmountField);
    m_startOvertimeBase = loadedOvertimeBase(start);
}

// The keeper belongs to the window, but asks this object for the work: it
// goes first, so that it never asks an object that is gone.
MonthFiles::~MonthFiles()
{
    delete m_recoveryKeeper;
}

MonthRecord MonthFiles::saveData(const QString &fileName)
{
    const MonthRecord record = m_view.shownRecord();
    if (!fileName.isEmpty()) {
        writeRecordFile(fileName, record);
        m_view.workChanged();
    }
    return record;
}

bool MonthFiles::writeRecordFile(const QString &fileName, const MonthRecord &record,
                                 QString *reason)
{
    if (!m_session.write(fileName, record, reason)) {
        m_view.statusBar->showMessage(messageSaveFailed);
        return false;
    }
    m_view.statusBar->showMessage(messageSaved);
    m_view.folderFilesChanged(fileName);
    return true;
}

// One month, one file: the current file is written over only while it holds
// the month shown, so that saving November never replaces October.
bool MonthFiles::selectSaveDataFileName()
{
    if (!saveWritesCurrentFile())
        return selectSaveAsDataFileName();
    // Looked at on the disk right before the write: what another window or
    // program put there is replaced only when the user says so.
    noticeOutsideChange();
    if (m_session.currentFileReplaced())
        return answerOutsideChange(messageSaveCancelledOverChange);
    return saveTo(dataFileName());
}

void MonthFiles::noticeOutsideChange()
{
    const bool known = m_session.currentFileChanged();
    if (!m_session.checkCurrentFile()) {
        if (known)
            m_view.workChanged();
        return;
    }
    if (!known)
        m_view.statusBar->showMessage(outsideChangeText(dataFileName()));
    // The window may now hold work no file holds: the title and the recovery
    // file follow.
    m_view.workChanged();
}

// The question names what the file holds now and what the window holds:
// the worker keeps one, the other or both. Returns whether the window's
// month was written.
bool MonthFiles::answerOutsideChange(const QString &cancelledMessage)
{
    const QString current = dataFileName();
    const std::optional<MonthPay> shown =
        priceRecord(m_view.shownRecord(), leaveRules(m_view.shownYear()));
    const QString question =
        shown ? outsideChangeQuestion(
                    describeFile(current, [this](int year) { return leaveRules(year); }), *shown,
                    QDateTime::currentDateTime())
              : outsideChangeText(current);
    switch (askAboutOutsideChange(m_view.window, question)) {
    case OutsideChangeAnswer::Reload:
        reloadCurrentFile();
        return false;
    case OutsideChangeAnswer::Overwrite:
        return saveTo(current);
    case OutsideChangeAnswer::SaveAs: {
        // Never the file the question warned about: a free name beside it.
        const QString chosen = askSaveFileName(freeNameBeside(current));
        if (chosen.isEmpty()) {
            m_view.statusBar->showMessage(messageSaveCancelled);
            return false;
        }
        return saveTo(chosen);
    }
    case OutsideChangeAnswer::Cancel:
        if (!cancelledMessage.isEmpty())
            m_view.statusBar->showMessage(cancelledMessage);
        return false;
    }
    return false;
}

void MonthFiles::windowActivated()
{
    const bool known = m_session.currentFileChanged();
    noticeOutsideChange();
    if (!known && m_session.currentFileReplaced())
        QTimer::singleShot(0, this, &MonthFiles::offerOutsideChange);
}

// Asked only while the window is the worker's: not over another question or
// dialog, not once the change was settled meanwhile, and not while the window
// shows another month than the file, which 覆盖 must never write there.
void MonthFiles::offerOutsideChange()
{
    if (m_asking || QApplication::activeModalWidget() || !m_session.currentFileReplaced() ||
        !saveWritesCurrentFile())
        return;
    m_asking = true;
    answerOutsideChange(QString());
    m_asking = false;
}

bool MonthFiles::reloadCurrentFile()
{
    const QString fileName = dataFileName();
    QString trashedAs;
    if (!trashUnsavedWork(&trashedAs))
        return false;
    QString reason;
    m_view.statusBar->clearMessage();
    if (!readRecordFile(fileName, &reason)) {
        warnFailure(m_view.window, messageLoadFailed, fileName, reason);
        keepWorkForRecovery();
        return false;
    }
    takeLoadedFile(fileName);
    QString message = QStringLiteral("已重新载入 ") + QFileInfo(fileName).fileName();
    if (!trashedAs.isEmpty())
        message += QStringLiteral("；本窗口未保存的数据已移到 ") +
                   displayPath(QDir::toNativeSeparators(trashedAs));
    m_view.statusBar->showMessage(message);
    return true;
}

// The work is kept in the recovery file and that file goes to the trash,
// where the start's left-over work goes when it is given up: taken back from
// there like any recovery file. Returns false, having said why, when the
// work could not be put there.
bool MonthFiles::trashUnsavedWork(QString *trashedAs)
{
    if (!holdsUnsavedWork())
        return true;
    const QString folder = m_view.dataFolder();
    m_recoveryKeeper->writeNow();
    const QString kept = m_recoveryKeeper->filePath();
    QString reason = QStringLiteral("恢复文件无法写入");
    if (!kept.isEmpty() && QFileInfo::exists(kept)) {
        const QDateTime now = QDateTime::currentDateTime();
        purgeTrash(folder, now);
        *trashedAs = moveToTrash(kept, folder, now, &reason);
        if (!trashedAs->isEmpty())
            return true;
    }
    warnFailure(m_view.window, QStringLiteral("未重新载入：本窗口未保存的数据无法移到回收站"),
                kept.isEmpty() ? folder : kept, reason);
    return false;
}

LeaveRules MonthFiles::leaveRules(int year) const
{
    return m_view.leaveRules ? m_view.leaveRules(year) : LeaveRules();
}

bool MonthFiles::selectSaveAsDataFileName()
{
    // Named after the month it holds; the dialog adds ".gbd".
    const QString chosen =
        askSaveFileName(QDir(m_view.dataFolder())
                            .filePath(monthFileBaseName(m_view.shownYear(), m_view.shownMonth())));
    if (chosen.isEmpty()) {
        m_view.statusBar->showMessage(messageSaveCancelled);
        return false;
    }
    return saveTo(chosen);
}

// The file becomes current only once the month is in it. `fileName` is a
// copy: a failed write empties dataFileName(), which may be what was passed.
bool MonthFiles::saveTo(QString fileName)
{
    QString reason;
    if (!writeRecordFile(fileName, m_view.shownRecord(), &reason)) {
        // A failed write may leave no current file: the title says so while
        // the warning is read.
        m_view.workChanged();
        warnFailure(m_view.window, messageSaveFailed, fileName, reason);
        return false;
    }
    makeCurrent(fileName);
    dropRecoveredWork();
    m_view.workChanged();
    return true;
}

// The status bar keeps the message of what just happened and adds the
// failed config.txt write to it.
void MonthFiles::makeCurrent(const QString &fileName)
{
    QString reason;
    if (m_session.makeCurrent(fileName, &reason))
        return;
    const QString shown = m_view.statusBar->currentMessage();
    const QString note = configNotWrittenNote(m_session.configName(), reason);
    m_view.statusBar->showMessage(shown.isEmpty() ? note : shown + QStringLiteral("；") + note);
}

bool MonthFiles::saveWritesCurrentFile() const
{
    return m_session.currentFileHolds(m_view.shownYear(), m_view.shownMonth());
}

// Against the current record file as this window last read or wrote it:
// the title follows every key, so the file is not read again for it; the
// questions before the grid goes read it from the disk.
bool MonthFiles::holdsUnsavedWork() const
{
    return shownUnsavedWork(m_session.comparedRecord()).any();
}

// One rule for the title and the questions: `saved` is the current record
// file's record, or null when there is none.
UnsavedWork MonthFiles::shownUnsavedWork(const MonthRecord *saved) const
{
    return unsavedWork(m_view.shownRecord(), saved, untouchedShownMonth());
}

// The shown month as the window shows it before anything is typed: no
// hours and no leave, the kinds a new month gets, and the amounts and the
// overtime base of the record last read or written (the fields keep them
// across a change of month), or else those the window started with.
MonthRecord MonthFiles::untouchedShownMonth() const
{
    const NumberList &kinds = m_view.untouchedKinds();
    NumberList fields{qint64(m_view.shownYear()), qint64(m_view.shownMonth())};
    int overtimeBase = m_startOvertimeBase;
    const MonthRecord &last = m_session.lastRecord();
    if (const NumberList *held = last.find(fieldsKey); held && held->size() >= fieldCount) {
        fields += held->mid(firstAmountField, fieldCount - firstAmountField);
        overtimeBase = loadedOvertimeBase(last);
    } else {
        fields += m_startAmounts;
    }
    MonthRecord month;
    month.insert(fieldsKey, fields);
    month.insert(hoursKey, NumberList(kinds.size(), 0.0));
    month.insert(kindsKey, kinds);
    insertMonthExtras(&month, overtimeBase, noLeave(int(kinds.size())));
    return month;
}

QString MonthFiles::askSaveFileName(const QString &proposed)
{
    QFileDialog dialog(m_view.window, QStringLiteral("保存文件"), proposed, recordFileFilter);
    // The toolkit's own dialog adds no extension, and a record without one
    // would not show under the load dialog's filter.
    dialog.setDefaultSuffix(recordFileSuffix.mid(1));
    return chooseFileToWrite(dialog,
                             [this](const QString &path) { return mayWriteRecordFile(path); });
}

// The file the save command writes without asking is written without
// asking here too, while no other program wrote it; any other file that
// exists is replaced only when the worker says so, knowing what it holds.
bool MonthFiles::mayWriteRecordFile(const QString &path)
{
    const QFileInfo chosen(path);
    if (!chosen.exists() && !chosen.isSymLink())
        return true;
    const QFileInfo current(dataFileName());
    if (!dataFileName().isEmpty() && current.absoluteFilePath() == chosen.absoluteFilePath() &&
        saveWritesCurrentFile() && !m_session.currentFileReplaced())
        return true;
    const FileOnDisk file = describeFile(path, [this](int year) { return leaveRules(year); });
    return askToReplace(m_view.window, replaceRecordQuestion(file, QDateTime::currentDateTime()));
}

void MonthFiles::selectLoadDataFileName()
{
    if (!leaveShownMonth())
        return;
    const QString chosen =
        QFileDialog::getOpenFileName(m_view.window, QStringLiteral("请选择文件（*.dbd）"),
                                     m_view.dataFolder(), recordFileFilter);
    if (chosen.isEmpty()) {
        m_view.statusBar->showMessage(messageLoadCancelled);
        // After 不保存 the work is still on screen: it is kept again.
        keepWorkForRecovery();
        return;
    }
    loadRecordFile(chosen);
}

void MonthFiles::loadRecordFile(const QString &fileName)
{
    QString reason;
    // What the status bar said belongs to the month before.
    m_view.statusBar->clearMessage();
    if (!readRecordFile(fileName, &reason)) {
        warnFailure(m_view.window, messageLoadFailed, fileName, reason);
        keepWorkForRecovery();
        return;
    }
    takeLoadedFile(fileName);
}

// A file the window shows now is its current file: the work no file held is
// given up, and the user learns of another window's unsaved work on it.
void MonthFiles::takeLoadedFile(const QString &fileName)
{
    makeCurrent(fileName);
    dropRecoveredWork();
    m_view.workChanged();
    m_recoveryKeeper->warnOfOtherWindowsWork(fileName, m_view.shownYear(), m_view.shownMonth());
}

// A file that is not a month record changes nothing, so it never becomes the
// current record file that the next save would overwrite.
bool MonthFiles::loadData(const QString &fileName, QString *reason)
{
    if (!readRecordFile(fileName, reason))
        return false;
    m_view.workChanged();
    return true;
}

// The record goes to the widgets unpriced: the command that read it prices
// the month once it is done with the file.
bool MonthFiles::readRecordFile(const QString &fileName, QString *reason)
{
    RecordFileFailure failure;
    const std::optional<MonthRecord> record = m_session.read(fileName, &failure);
    if (!record) {
        m_view.statusBar->showMessage(messageLoadFailed);
        if (reason)
            *reason = recordFileFailureText(failure);
        return false;
    }
    // The folder may have changed since the tax last read it.
    m_view.folderFilesChanged(QString());
    m_view.applyRecord(*record);
    if (const int leftOut = hoursBeyondMonth(*record))
        m_view.statusBar->showMessage(hoursLeftOutNote(leftOut));
    return true;
}

// Whether the grid may be thrown away: it holds no work that the current
// record file does not hold, or the user saved it or let it go.
bool MonthFiles::leaveShownMonth()
{
    // Read from the disk here, where the grid is about to go: a file deleted
    // or changed behind the window's back holds no longer what it wrote.
    const std::optional<MonthRecord> saved = m_session.currentRecord();
    if (!shownUnsavedWork(saved ? &*saved : nullptr).grid)
        return true;

    QMessageBox box(
        QMessageBox::Question, QStringLiteral("提示"),
        QStringLiteral("是否保存%1年%2月的数据？").arg(m_view.shownYear()).arg(m_view.shownMonth()),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_view.window);
    box.button(QMessageBox::Save)->setText(QStringLiteral("保存"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("不保存"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    m_asking = true;
    box.exec();
    m_asking = false;
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Discard:
        dropRecoveredWork();
        return true;
    case QMessageBox::Save:
        // A save that does not happen leaves the month as a cancel does.
        return selectSaveDataFileName();
    default:
        return false;
    }
}

// Going back to a month saved shows what was saved, and the next save writes
// that file: a month is its file. The folder's files are known by the index,
// which reads only those that changed since it last looked.
QString MonthFiles::showFolderMonth()
{
    const int year = m_view.shownYear();
    const int month = m_view.shownMonth();
    // What the status bar said belongs to the month before.
    m_view.statusBar->clearMessage();
    m_folderIndex->update();
    const RecordFolderIndex::MonthFile found =
        m_folderIndex->monthFile(year, month, dataFileName());
    if (!found.path.isEmpty() && readRecordFile(found.path, nullptr)) {
        takeLoadedFile(found.path);
        return QString();
    }
    m_view.markNewMonth();
    m_view.workChanged();
    if (found.candidates.size() < 2)
        return QString();
    QStringList names;
    for (const QString &file : found.candidates)
        names << QFileInfo(file).fileName();
    const QString message =
        QStringLiteral(
            "%1年%2月有%3个记录文件（%4），未加载；请在年度汇总中用“计入所选文件”选定一个")
            .arg(QString::number(year), QString::number(month),
                 QString::number(found.candidates.size()), names.join(QStringLiteral("、")));
    m_view.statusBar->showMessage(message);
    return message;
}

// The start says which file kept it from reopening the last one, and why:
// config.txt itself, or the file it names.
void MonthFiles::recentlyData()
{
    ReadFailure noteFailure;
    const std::optional<QString> path = m_session.rememberedFile(&noteFailure);
    if (!path) {
        if (noteFailure.kind != ReadFailure::None)
            m_view.statusBar->showMessage(
                reopenFailedMessage(m_session.configName(), readFailureText(noteFailure)));
        return;
    }
    QString reason;
    if (readRecordFile(*path, &reason)) {
        makeCurrent(*path);
        m_recoveryKeeper->warnOfOtherWindowsWork(*path, m_view.shownYear(), m_view.shownMonth());
    } else {
        m_view.statusBar->showMessage(reopenFailedMessage(*path, reason));
    }
    m_view.workChanged();
}

// At closing the window is going: the status bar is the only place left,
// and the note written at the last load or save stands.
void MonthFiles::saveDataRecentlyData()
{
    QString reason;
    if (!m_session.rememberCurrentFile(&reason))
        m_view.statusBar->showMessage(configNotWrittenNote(m_session.configName(), reason));
}

bool MonthFiles::checkDataChanged() const
{
    return m_session.differsFromFile(m_view.shownRecord());
}

// Asks exactly when the title shows the modified mark: one rule for the
// title, the questions and the close.
bool MonthFiles::mayClose()
{
    noticeOutsideChange();
    if (holdsUnsavedWork()) {
        // The file 是 writes without a dialog, if any; a name is text, never markup.
        const auto [directory, file] = splitPath(dataFileName());
        const QString fileLine = !saveWritesCurrentFile()
                                     ? QStringLiteral("文件名：（未保存）")
                                     : QStringLiteral("文件名：") + directory.toHtmlEscaped() +
                                           QStringLiteral("/<font color='red' size=6>") +
                                           file.toHtmlEscaped() + QStringLiteral("</font></b>");
        const QString question =
            fileLine + QStringLiteral("<br><b>是否保存<font color='red' size=10>") +
            QString::number(m_view.shownYear()) +
            QStringLiteral("</font>年<font color='red' size=10>") +
            QString::number(m_view.shownMonth()) + QStringLiteral("</font>月的数据？");
        const auto answer =
            QMessageBox::question(m_view.window, QStringLiteral("提示"), question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Cancel, Escape and the box's close button keep the window, and so
        // does a Yes whose month was not written: nothing is lost unasked.
        const bool closing =
            answer == QMessageBox::No || (answer == QMessageBox::Yes && selectSaveDataFileName());
        if (!closing)
            return false;
    }
    dropRecoveredWork();
    saveDataRecentlyData();
    return true;
}

// Only starts the keeper's timer: the keystroke never waits for the disk.
void MonthFiles::keepWorkForRecovery()
{
    if (m_recoveryKeeper)
        m_recoveryKeeper->workChanged();
}

void MonthFiles::dropRecoveredWork()
{
    if (m_recoveryKeeper)
        m_recoveryKeeper->workSettled();
}

std::optional<RecoveredWork> MonthFiles::workToRecover() const
{
    if (!holdsUnsavedWork())
        return std::nullopt;
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return RecoveredWork{m_view.shownRecord(), dataFileName(), now};
}

bool MonthFiles::takeBackLeftOverWork()
{
    return m_recoveryKeeper->offerLeftOverWork(
        [this](const RecoveredWork &work) { takeBackWork(work); });
}

// The month comes back as the unsaved work it was, over the record file that
// was current then; a save writes that file without a dialog only while it
// still holds the month shown.
void MonthFiles::takeBackWork(const RecoveredWork &work)
{
    m_view.applyRecord(work.month);
    m_session.resume(work.currentRecordFile);
    m_view.workChanged();
}
