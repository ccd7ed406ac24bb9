#include "replacequestion.h"

#include "failurebox.h"
#include "filequestions.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

bool askToReplace(QWidget *parent, const QString &question)
{
    QMessageBox box(QMessageBox::Question, programTitle(), question, QMessageBox::NoButton, parent);
    // A file name is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton *replace = box.addButton(QStringLiteral("替换"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == replace;
}

namespace {

// The dialog's suffix on a name that has none, as Qt's own dialog adds it:
// Qt 5 leaves it to the desktop's dialog, and GTK's does not add it, so that
// "2025-11" typed there would miss the question about 2025-11.gbd.
QString withDefaultSuffix(const QString &path, const QString &suffix)
{
    if (suffix.isEmpty() || QFileInfo(path).fileName().contains(u'.'))
        return path;
    return path + u'.' + suffix;
}

} // namespace

QString chooseFileToWrite(QFileDialog &dialog,
                          const std::function<bool(const QString &path)> &mayWrite)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    while (dialog.exec() == QDialog::Accepted) {
        const QString chosen =
            withDefaultSuffix(dialog.selectedFiles().value(0), dialog.defaultSuffix());
        if (chosen.isEmpty())
            return QString();
        if (mayWrite(chosen))
            return chosen;
        // Not this one: the worker picks another, or cancels.
        dialog.selectFile(chosen);
    }
    return QString();
}

bool mayReplaceFile(QWidget *parent, const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists() && !file.isSymLink())
        return true;
    return askToReplace(parent, replaceFileQuestion(path));
}
