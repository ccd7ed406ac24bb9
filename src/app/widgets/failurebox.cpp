/*
 * Puts up the warning for a failed command; both overloads end in the same box, the shorter one
 * handing on a null icon.
 */
#include "failurebox.h"

#include "nativename.h"

#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QString>

QString programTitle()
{
    return QStringLiteral("工资计算");
}

void warnFailure(QWidget *parent, const QString &what, const QString &fileName,
                 const QString &reason)
{
    warnFailure(parent, what, fileName, reason, QIcon());
}

void warnFailure(QWidget *parent, const QString &what, const QString &fileName,
                 const QString &reason, const QIcon &icon)
{
    QMessageBox box(QMessageBox::Warning, programTitle(),
                    what + u'\n' + displayPath(QDir::toNativeSeparators(fileName)) + u'\n' + reason,
                    QMessageBox::Ok, parent);
    // A file name is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    // Setting a null icon would not name one for this box, so the window's default stays.
    if (!icon.isNull())
        box.setWindowIcon(icon);
    // Blocks in a nested event loop until the box is closed, so the caller resumes only
    // afterwards.
    box.exec();
}
