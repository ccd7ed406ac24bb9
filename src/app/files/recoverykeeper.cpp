#include "recoverykeeper.h"

#include "failurebox.h"
#include "leftoverworkdialog.h"
#include "monthfields.h"
#include "nativename.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <utility>

namespace {

} // namespace

RecoveryKeeper::RecoveryKeeper(QMainWindow *window, const QString &folder,
                               std::function<std::optional<RecoveredWork>()> unsavedWork)
    : QObject(window), m_window(window), m_file(std::make_unique<RecoveryFile>(folder)),
      m_unsavedWork(std::move(unsavedWork)), m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("recoveryTimer"));
    m_timer->setSingleShot(true);
    // A coarse timer may run out up to 5 % early, two writes closer than
    // writeDelay.
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(writeDelay);
    connect(m_timer, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
}

RecoveryKeeper::~RecoveryKeeper() = default;

QString RecoveryKeeper::filePath() const
{
    return m_file->filePath();
}

void RecoveryKeeper::setFolder(const QString &folder)
{
    if (QDir(folder) == QDir(m_file->folder()))
        return;
    // Written there at once, and only then removed here: the work is never
    // without a copy.
    const std::unique_ptr<RecoveryFile> old =
        std::exchange(m_file, std::make_unique<RecoveryFile>(folder));
    writeNow();
    old->remove();
}

// Not restarted by each change: a steady typist would otherwise never be
// kept.
void RecoveryKeeper::workChanged()
{
    if (!m_timer->isActive())
        m_timer->start();
}

void RecoveryKeeper::workSettled()
{
    m_timer->stop();
    m_file->remove();
}

void RecoveryKeeper::writeNow()
{
    m_timer->stop();
    const std::optional<RecoveredWork> work = m_unsavedWork();
    if (!work) {
        m_file->remove();
        return;
    }
    QString reason;
    if (!m_file->write(*work, &reason)) {
        // Said where the clock will soon replace it: the user gave no command,
        // and a box every two seconds would stop the typing it protects.
        m_window->statusBar()->showMessage(
            QStringLiteral("恢复文件无法写入：%1（%2）")
                .arg(QDir::toNativeSeparators(m_file->folder()), reason));
        return;
    }
    emit written();
}

bool RecoveryKeeper::offerLeftOverWork(const std::function<void(const RecoveredWork &)> &takeBack)
{
    const QString folder = m_file->folder();
    purgeTrash(folder, QDateTime::currentDateTime());
    std::vector<LeftOverWork> offered;
    std::vector<RecoveredWork> works;
    std::vector<UnreachableWork> unreachable;
    for (LeftOverWork &leftOver : findLeftOverWork(folder, &unreachable)) {
        QString reason;
        std::optional<RecoveredWork> work = leftOver.read(&reason);
        if (!work) {
            setAsideDamaged(leftOver, reason);
            continue;
        }
        offered.push_back(std::move(leftOver));
        works.push_back(std::move(*work));
    }
    sayWhereUnreachableWorkIs(unreachable);
    if (offered.empty())
        return false;

    QStringList trashed;
    const auto discard = [&](std::size_t index) {
        QString why;
        const QString trashedAs =
            moveToTrash(offered.at(index).filePath(), folder, QDateTime::currentDateTime(), &why);
        if (trashedAs.isEmpty()) {
            warn(QStringLiteral("恢复文件无法移到回收站："), offered.at(index).filePath(), why);
            return false;
        }
        trashed << trashedAs;
        return true;
    };
    std::optional<std::size_t> chosen;
    if (offered.size() == 1) {
        if (askToTakeBack(works.front()))
            chosen = 0;
        else
            discard(0);
    } else {
        chosen = chooseAmong(works, discard);
    }
    sayWhereDiscardedWent(trashed);
    if (!chosen)
        return false;
    takeBack(works.at(*chosen));
    // The left file goes only once this window keeps the work itself, or
    // the record file holds it already.
    writeNow();
    if (!m_unsavedWork() ||
        (!m_file->filePath().isEmpty() && QFileInfo::exists(m_file->filePath())))
        offered.at(*chosen).remove();
    return true;
}

// Set aside, never loaded half: the reason says what is wrong with it, the
// last line where it went.
void RecoveryKeeper::setAsideDamaged(const LeftOverWork &leftOver, QString reason)
{
    QString moveFailure;
    const QString trashedAs = moveToTrash(leftOver.filePath(), m_file->folder(),
                                          QDateTime::currentDateTime(), &moveFailure);
    if (!trashedAs.isEmpty())
        reason += u'\n' + QStringLiteral("已移到 ") + QDir::toNativeSeparators(trashedAs);
    else
        reason += u'\n' + QStringLiteral("无法移到回收站：") + moveFailure;
    warn(QStringLiteral("上次未保存的数据无法恢复，恢复文件已损坏："), leftOver.filePath(), reason);
    m_window->statusBar()->showMessage(QStringLiteral("恢复文件已损坏，未恢复！"));
}

// Several windows stopped without saving: one line each, so that the user
// tells them apart, and each taken back or given up by itself. The ones
// neither taken back nor given up stay for the next start.
std::optional<std::size_t>
RecoveryKeeper::chooseAmong(const std::vector<RecoveredWork> &works,
                            const std::function<bool(std::size_t)> &discard)
{
    const QDate today = QDate::currentDate();
    QStringList lines;
    for (const RecoveredWork &work : works)
        lines << recoveredWorkLine(work, today);
    LeftOverWorkDialog dialog(
        lines, [&](int index) { return discard(std::size_t(index)); }, boxParent());
    dialog.setWindowIcon(m_window->windowIcon());
    if (dialog.exec() != QDialog::Accepted || dialog.chosen() < 0)
        return std::nullopt;
    return std::size_t(dialog.chosen());
}

// Work that cannot be offered now stays where it is, and the user is told
// where: a start that said nothing would leave it forgotten.
void RecoveryKeeper::sayWhereUnreachableWorkIs(const std::vector<UnreachableWork> &unreachable)
{
    if (unreachable.empty())
        return;
    QStringList names;
    for (const UnreachableWork &work : unreachable) {
        warn(QStringLiteral("上次未保存的数据现在无法恢复，仍留在："), work.filePath, work.reason);
        names << displayPath(QDir::toNativeSeparators(work.filePath));
    }
    m_window->statusBar()->showMessage(QStringLiteral("上次未保存的数据现在无法恢复，仍留在 ") +
                                       names.join(QStringLiteral("、")));
}

// Where the work went, so that the user can get it back from there.
void RecoveryKeeper::sayWhereDiscardedWent(const QStringList &trashed)
{
    if (trashed.isEmpty())
        return;
    QStringList names;
    for (const QString &path : trashed)
        names << QDir::toNativeSeparators(path);
    m_window->statusBar()->showMessage(QStringLiteral("未保存的数据已移到 ") +
                                       names.join(QStringLiteral("、")));
}

void RecoveryKeeper::warnOfOtherWindowsWork(const QString &path, int year, int month)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QDate today = QDate::currentDate();
    QStringList lines;
    for (const RecoveredWork &work : runningWindowsWork(m_file->folder(), m_file->filePath())) {
        const bool sameMonth = recordMonth(work.month) == YearMonth{year, month};
        const bool sameFile = !work.currentRecordFile.isEmpty() && !canonical.isEmpty() &&
                              QFileInfo(work.currentRecordFile).canonicalFilePath() == canonical;
        if (sameMonth || sameFile)
            lines << recoveredWorkLine(work, today);
    }
    if (lines.isEmpty())
        return;
    QMessageBox box(QMessageBox::Warning, programTitle(),
                    QStringLiteral("另一个工资计算窗口有这个月份未保存的数据：") + u'\n' +
                        lines.join(u'\n') + u'\n' +
                        QStringLiteral("在两个窗口中都修改它，后保存的会被询问是否覆盖。"),
                    QMessageBox::Ok, boxParent());
    box.setWindowIcon(m_window->windowIcon());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The questions of a start come before the window shows: centred on the
// screen then, not on where the window would be.
QWidget *RecoveryKeeper::boxParent() const
{
    return m_window->isVisible() ? m_window : nullptr;
}

// 恢复 or 丢弃, nothing else: closing the box would leave the question open.
bool RecoveryKeeper::askToTakeBack(const RecoveredWork &work)
{
    const YearMonth shown = recordMonth(work.month);
    const QString question = QStringLiteral("上次未保存的%1年%2月的数据（%3）可以恢复。是否恢复？")
                                 .arg(shown.year)
                                 .arg(shown.month)
                                 .arg(work.written.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    QMessageBox box(QMessageBox::Question, programTitle(), question, QMessageBox::NoButton,
                    boxParent());
    box.setWindowIcon(m_window->windowIcon());
    QPushButton *takeBackButton = box.addButton(QStringLiteral("恢复"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("丢弃"), QMessageBox::DestructiveRole);
    box.setDefaultButton(takeBackButton);
    // One sentence, on one line where the screen has room: the box would
    // otherwise wrap it at its own width, in the middle of a word.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        const QScreen *screen = m_window->screen();
        const int room = screen ? screen->availableGeometry().width() * 9 / 10 : 800;
        const int width = std::min(box.fontMetrics().horizontalAdvance(question) +
                                       box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize) +
                                       box.fontMetrics().averageCharWidth() * 6,
                                   room);
        grid->addItem(new QSpacerItem(width, 0), grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
    return box.clickedButton() == takeBackButton;
}

void RecoveryKeeper::warn(const QString &what, const QString &fileName, const QString &reason)
{
    warnFailure(boxParent(), what, fileName, reason, m_window->windowIcon());
}
