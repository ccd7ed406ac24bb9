#include "recoverykeeper.h"

#include "monthfields.h"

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

const QString programTitle = QStringLiteral("工资计算");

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
    for (LeftOverWork &leftOver : findLeftOverWork(folder)) {
        QString reason;
        const std::optional<RecoveredWork> work = leftOver.read(&reason);
        if (!work) {
            // Set aside, never loaded half: the reason says what is wrong
            // with it, the last line where it went.
            QString moveFailure;
            const QString trashedAs = moveToTrash(leftOver.filePath(), folder,
                                                  QDateTime::currentDateTime(), &moveFailure);
            if (!trashedAs.isEmpty())
                reason += u'\n' + QStringLiteral("已移到 ") + QDir::toNativeSeparators(trashedAs);
            else
                reason += u'\n' + QStringLiteral("无法移到回收站：") + moveFailure;
            warn(QStringLiteral("上次未保存的数据无法恢复，恢复文件已损坏："), leftOver.filePath(),
                 reason);
            m_window->statusBar()->showMessage(QStringLiteral("恢复文件已损坏，未恢复！"));
            continue;
        }
        if (askToTakeBack(*work)) {
            takeBack(*work);
            // The left file goes only once this window keeps the work itself.
            writeNow();
            if (!m_file->filePath().isEmpty() && QFileInfo::exists(m_file->filePath()))
                leftOver.remove();
            return true;
        }
        QString why;
        if (moveToTrash(leftOver.filePath(), folder, QDateTime::currentDateTime(), &why)
                .isEmpty()) {
            warn(QStringLiteral("恢复文件无法移到回收站："), leftOver.filePath(), why);
        }
    }
    return false;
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
    const NumberList &fields = *work.month.find(fieldsKey);
    const QString question = QStringLiteral("上次未保存的%1年%2月的数据（%3）可以恢复。是否恢复？")
                                 .arg(int(loadedFieldValue(MonthField::Year, fields.at(0))))
                                 .arg(int(loadedFieldValue(MonthField::Month, fields.at(1))))
                                 .arg(work.written.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    QMessageBox box(QMessageBox::Question, programTitle, question, QMessageBox::NoButton,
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
    QMessageBox box(QMessageBox::Warning, programTitle,
                    what + u'\n' + QDir::toNativeSeparators(fileName) + u'\n' + reason,
                    QMessageBox::Ok, boxParent());
    box.setWindowIcon(m_window->windowIcon());
    // A file name is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
