#include "outsidechangequestion.h"

#include "failurebox.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

QString outsideChangeText(const QString &path)
{
    return QFileInfo(path).fileName() + QStringLiteral(" 已被其他程序修改。");
}

// 另存为… is the default: Enter keeps both the other program's month and
// this one.
OutsideChangeAnswer askAboutOutsideChange(QWidget *parent, const QString &question)
{
    QMessageBox box(QMessageBox::Warning, programTitle(), question, QMessageBox::NoButton, parent);
    // A file name is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton *reload = box.addButton(QStringLiteral("重新载入"), QMessageBox::ResetRole);
    QPushButton *overwrite = box.addButton(QStringLiteral("覆盖"), QMessageBox::DestructiveRole);
    QPushButton *saveAs = box.addButton(QStringLiteral("另存为…"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(saveAs);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == reload)
        return OutsideChangeAnswer::Reload;
    if (box.clickedButton() == overwrite)
        return OutsideChangeAnswer::Overwrite;
    if (box.clickedButton() == saveAs)
        return OutsideChangeAnswer::SaveAs;
    return OutsideChangeAnswer::Cancel;
}
