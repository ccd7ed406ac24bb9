#ifndef TEXTFIT_H
#define TEXTFIT_H

// Whether every text of a window is shown whole: each caption, button text,
// group-box title and field text measured with its widget's own font against
// the room its widget gives it. Measured, not looked at in pixels, so that a
// text cut by one letter at some screen scale is found as surely as a
// vanished one.

#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

// A line edit keeps this much space on each side of its text.
constexpr int lineEditTextMargin = 2;

inline QString fitProblem(const QWidget *widget, const QString &text, int need, int room)
{
    if (need <= room)
        return QString();
    return QStringLiteral("%1 \"%2\" needs %3 px, has %4")
        .arg(widget->objectName().isEmpty() ? widget->metaObject()->className()
                                            : widget->objectName(),
             text)
        .arg(need)
        .arg(room);
}

inline QString labelProblem(const QLabel *label)
{
    const QString text = label->text();
    if (text.isEmpty())
        return QString();
    const QFontMetrics metrics = label->fontMetrics();
    const QRect room = label->contentsRect();
    const QString wide = fitProblem(
        label, text, metrics.horizontalAdvance(text) + 2 * label->margin(), room.width());
    return wide.isEmpty() ? fitProblem(label, text, metrics.height(), room.height()) : wide;
}

inline QString buttonProblem(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QRect room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    int need = button->fontMetrics().horizontalAdvance(button->text());
    if (!button->icon().isNull())
        need += button->iconSize().width() + 4; // the style's gap between icon and text
    return fitProblem(button, button->text(), need, room.width());
}

inline QString groupBoxProblem(const QGroupBox *box)
{
    const int need = box->fontMetrics().horizontalAdvance(box->title());
    return fitProblem(box, box->title(), need, box->contentsRect().width());
}

inline QString editProblem(const QWidget *owner, const QLineEdit *edit)
{
    const QString text = edit->text();
    if (text.isEmpty())
        return QString();
    const QMargins margins = edit->textMargins();
    const int room = edit->contentsRect().width() - margins.left() - margins.right();
    const int need = edit->fontMetrics().horizontalAdvance(text) + 2 * lineEditTextMargin;
    return fitProblem(owner, text, need, room);
}

// Every text of `window` that its widget cuts, one line each; empty when all
// are whole. Hidden widgets show nothing and are passed over.
inline QStringList clippedTexts(const QWidget *window)
{
    QStringList problems;
    const auto add = [&](const QString &problem) {
        if (!problem.isEmpty())
            problems << problem;
    };
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (auto *label = qobject_cast<const QLabel *>(widget))
            add(labelProblem(label));
        else if (auto *button = qobject_cast<const QPushButton *>(widget))
            add(buttonProblem(button));
        else if (auto *box = qobject_cast<const QGroupBox *>(widget))
            add(groupBoxProblem(box));
        else if (auto *field = qobject_cast<const QAbstractSpinBox *>(widget))
            add(editProblem(field, field->findChild<QLineEdit *>()));
        else if (auto *edit = qobject_cast<const QLineEdit *>(widget);
                 edit && !qobject_cast<const QAbstractSpinBox *>(edit->parentWidget()))
            add(editProblem(edit, edit));
        else if (auto *status = qobject_cast<const QStatusBar *>(widget))
            add(fitProblem(status, QStringLiteral("(height)"), status->fontMetrics().height(),
                           status->contentsRect().height()));
    }
    return problems;
}

// Every pair of widgets that a layout places side by side or one above the
// other and that overlap, one line each; empty when none do.
inline QStringList overlappingWidgets(const QWidget *window)
{
    QStringList problems;
    for (const QWidget *host : window->findChildren<QWidget *>()) {
        const QLayout *layout = host->layout();
        if (!layout || !host->isVisible())
            continue;
        QList<const QWidget *> placed;
        for (int index = 0; index < layout->count(); ++index) {
            const QWidget *widget = layout->itemAt(index)->widget();
            if (widget && widget->isVisible())
                placed << widget;
        }
        for (int first = 0; first < placed.size(); ++first) {
            for (int second = first + 1; second < placed.size(); ++second) {
                if (placed.at(first)->geometry().intersects(placed.at(second)->geometry()))
                    problems << QStringLiteral("%1 overlaps %2")
                                    .arg(placed.at(first)->objectName(),
                                         placed.at(second)->objectName());
            }
        }
    }
    return problems;
}

#endif // TEXTFIT_H
