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

QString chooseFileToWrite(QFileDialog &dialog,
                          const std::function<bool(const QString &path)> &mayWrite)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    while (dialog.exec() == QDialog::Accepted) {
        const QString chosen = dialog.selectedFiles().value(0);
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
