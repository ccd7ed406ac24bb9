#ifndef DATAFOLDERCOMMANDS_H
#define DATAFOLDERCOMMANDS_H

// The data folder's commands of the 工具 menu: another folder chosen in a
// dialog and remembered in the settings, and the folder opened on the
// desktop. A folder that cannot be used or opened is told in the status bar
// and in a warning box; the window follows a folder chosen (chosen()).

#include <QObject>
#include <QString>
#include <functional>

class QStatusBar;
class QWidget;

class DataFolderCommands : public QObject
{
    Q_OBJECT

public:
    // `folder` gives the data folder in use; the dialogs open over `parent`.
    DataFolderCommands(std::function<QString()> folder, QWidget *parent, QStatusBar *statusBar);

    // The folder the window starts with, made when it is not there: the
    // chosen one, or the default while the chosen one is missing, which
    // `statusBar` then says.
    static QString startFolder(QStatusBar *statusBar);

    // Asks for another folder.
    void choose();
    // Opens the folder in use on the desktop.
    void open();

signals:
    // `folder` is the data folder from now on; the status bar names it once
    // the window follows it.
    void chosen(const QString &folder);

private:
    std::function<QString()> m_folder;
    QWidget *m_parent;
    QStatusBar *m_statusBar;
};

#endif // DATAFOLDERCOMMANDS_H
