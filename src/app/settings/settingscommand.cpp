#include "settingscommand.h"

#include "failurebox.h"

#include <QStatusBar>

SettingsCommand::SettingsCommand(QWidget *parent, QStatusBar *statusBar, Messages messages,
                                 std::function<void()> followUp)
    : m_parent(parent), m_statusBar(statusBar), m_messages(std::move(messages)),
      m_followUp(std::move(followUp))
{
}

void SettingsCommand::tellFailure(const QString &fileName, const QString &reason) const
{
    m_statusBar->showMessage(m_messages.failed);
    warnFailure(m_parent, m_messages.failed, fileName, reason);
}

// The word on the saved settings comes last: the month priced again may tell
// a problem of its own, which it replaces.
void SettingsCommand::renewAfterSave(const std::function<void()> &reread) const
{
    reread();
    if (m_followUp)
        m_followUp();
    m_statusBar->showMessage(m_messages.saved);
}
