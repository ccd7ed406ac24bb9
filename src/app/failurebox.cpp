#include "failurebox.h"

#include "nativename.h"

#include <QDir>
#include <QMessageBox>
#include <QString>

namespace {

const QString programTitle = QStringLiteral("工资计算");

} // namespace

void warnFailure(QWidget *parent, const QString &what, const QString &fileName,
                 const QString &reason)
{
    QMessageBox box(QMessageBox::Warning, programTitle,
                    what + u'\n' + displayPath(QDir::toNativeSeparators(fileName)) + u'\n' + reason,
                    QMessageBox::Ok, parent);
    // A file name is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
