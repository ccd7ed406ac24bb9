#include "datafoldercommands.h"

#include "appsetup.h"
#include "datafolder.h"
#include "failurebox.h"
#include "folderlisting.h"
#include "nativename.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>
#include <sys/stat.h>

DataFolderCommands::DataFolderCommands(std::function<QString()> folder, QWidget *parent,
                                       QStatusBar *statusBar)
    : QObject(parent), m_folder(std::move(folder)), m_parent(parent), m_statusBar(statusBar)
{
}

QString DataFolderCommands::startFolder(QStatusBar *statusBar)
{
    const DataFolder dataFolder(windowSettings());
    const QString folder = dataFolder.path();
    // When data cannot be made (a file of that name, a read-only folder) the
    // window still opens; a save there then fails with its own message. A
    // chosen folder is in use only when it is there.
    if (!isFolder(folder))
        ::mkdir(nativePath(folder).constData(), 0777);
    if (!dataFolder.missingChoice().isEmpty())
        statusBar->showMessage(QStringLiteral("数据文件夹%1不存在，使用%2")
                                   .arg(QDir::toNativeSeparators(dataFolder.missingChoice()),
                                        QDir::toNativeSeparators(folder)));
    return folder;
}

void DataFolderCommands::choose()
{
    QFileDialog dialog(m_parent, QStringLiteral("数据文件夹"), m_folder());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString picked = dialog.selectedFiles().constFirst();
    DataFolder dataFolder(windowSettings());
    QSettings settings = windowSettings();
    QString reason;
    if (!dataFolder.choose(picked, settings, &reason)) {
        const QString message = QStringLiteral("数据文件夹无法使用，仍使用原来的文件夹！");
        m_statusBar->showMessage(message);
        warnFailure(m_parent, message, picked, reason);
        return;
    }
    emit chosen(dataFolder.path());
    const QString shown = displayPath(QDir::toNativeSeparators(dataFolder.path()));
    QString problem;
    if (!settingsKept(settings, &problem)) {
        // In use now all the same: the worker chose it, and only the next
        // start would not know.
        const QString message =
            QStringLiteral("数据文件夹：%1（无法记住，下次启动时不会保留）").arg(shown);
        m_statusBar->showMessage(message);
        warnFailure(m_parent, QStringLiteral("数据文件夹的选择无法保存，下次启动时不会保留："),
                    settings.fileName(), problem);
        return;
    }
    m_statusBar->showMessage(QStringLiteral("数据文件夹：%1").arg(shown));
}

void DataFolderCommands::open()
{
    // The address from the folder's bytes: QUrl::fromLocalFile() would take
    // a name that is not UTF-8 for another.
    const QUrl folder =
        QUrl::fromEncoded("file://" + nativePath(m_folder()).toPercentEncoding("/"));
    if (!QDesktopServices::openUrl(folder)) {
        const QString message = QStringLiteral("无法打开数据文件夹！");
        m_statusBar->showMessage(message);
        warnFailure(m_parent, message, m_folder(), QStringLiteral("桌面没有打开文件夹的程序"));
    }
}
