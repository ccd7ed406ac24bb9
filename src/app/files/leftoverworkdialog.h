#ifndef LEFTOVERWORKDIALOG_H
#define LEFTOVERWORKDIALOG_H

// The offer of several left-over recovery files at once, one line each
// (recoveredWorkLine(), recoveryfile.h), so that the user can tell them
// apart: each is taken back or given up by itself. The dialog only asks; the
// recovery keeper moves the files.
//
// What drives what:
// - takeBackButton, or a double-click on a line -> the dialog closes with
//   that line chosen.
// - discardButton -> `discard` is called with the line's index; when the
//   file went, its line goes, and with the last line the dialog closes.
// - laterButton, Escape -> the dialog closes; the files stay for the next
//   start.

#include <QDialog>
#include <QScopedPointer>
#include <functional>

namespace Ui {
class LeftOverWorkDialog;
}

class LeftOverWorkDialog : public QDialog
{
    Q_OBJECT

public:
    // `discard` gets the index in `lines` of the work to give up and returns
    // whether it went.
    LeftOverWorkDialog(const QStringList &lines, std::function<bool(int)> discard,
                       QWidget *parent = nullptr);
    ~LeftOverWorkDialog() override;

    // The index in `lines` of the work to take back, once the dialog is
    // accepted; -1 otherwise.
    int chosen() const { return m_chosen; }

private:
    void takeBackSelected();
    void discardSelected();
    // The index in `lines` of the selected line, -1 when none is.
    int selected() const;

    QScopedPointer<Ui::LeftOverWorkDialog> ui;
    std::function<bool(int)> m_discard;
    int m_chosen = -1;
};

#endif // LEFTOVERWORKDIALOG_H
