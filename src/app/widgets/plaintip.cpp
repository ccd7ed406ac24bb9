/*
 * Escapes text only when Qt's own rich-text guess would match it.
 */
#include "plaintip.h"

#include <QString>
#include <QTextDocument>

QString plainToolTip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
}
