#ifndef SETTINGSCOMMAND_H
#define SETTINGSCOMMAND_H

// A command of the 设置 menu, the same for tax.ini and pay.ini: the shown
// year's section of the file in its dialog, written on 确定, what depends on
// the file renewed, and the status bar's word on how it went.

#include <QDialog>
#include <QString>
#include <functional>

class QStatusBar;

class SettingsCommand
{
public:
    // What the status bar says once the settings are written, and of a write
    // that failed.
    struct Messages
    {
        QString saved;
        QString failed;
    };

    // The dialog and the warning box of a failed write open over `parent`.
    // `followUp` renews what depends on the file besides its reader, once
    // the reader has read it again.
    SettingsCommand(QWidget *parent, QStatusBar *statusBar, Messages messages,
                    std::function<void()> followUp = {});

    QWidget *parent() const { return m_parent; }

    // Runs `dialog` (a settings dialog of a year), whose 确定 writes what it
    // shows to `fileName` with `write(fileName, year, settings, &reason)`. A
    // failed write keeps the dialog open with what was typed in it, and the
    // status bar and a warning box naming the file say why. Once a write
    // succeeds the reader of the file takes it (`reread`), then the follow-up
    // runs. Returns whether the settings were written.
    template <class Dialog, class Write>
    bool run(Dialog &dialog, const QString &fileName, Write write,
             const std::function<void()> &reread) const
    {
        dialog.setSave([this, &dialog, &fileName, write](const auto &settings) {
            QString reason;
            if (write(fileName, dialog.year(), settings, &reason))
                return true;
            tellFailure(fileName, reason);
            return false;
        });
        if (dialog.exec() != QDialog::Accepted)
            return false;
        renewAfterSave(reread);
        return true;
    }

private:
    void tellFailure(const QString &fileName, const QString &reason) const;
    void renewAfterSave(const std::function<void()> &reread) const;

    QWidget *m_parent;
    QStatusBar *m_statusBar;
    Messages m_messages;
    std::function<void()> m_followUp;
};

#endif // SETTINGSCOMMAND_H
