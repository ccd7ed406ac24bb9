#ifndef REPLACEQUESTION_H
#define REPLACEQUESTION_H

#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

// The program asks before a save replaces a file, never the dialog: the
// desktop's own dialogs (GTK's, KDE's, a typed path) do not all ask, and
// those that do know nothing of what the file holds.

// 替换 or 取消 under `question`; 取消 is the default, and Escape and the
// box's close button answer it. Returns whether the user said 替换.
bool askToReplace(QWidget *parent, const QString &question);

// Runs the save dialog until the user chooses a file `mayWrite` lets be
// written, or cancels (an empty text). The dialog's own question is turned
// off; a file `mayWrite` refuses brings the dialog back with its name. A
// name without a suffix takes the dialog's default suffix, whichever dialog
// the desktop gives.
QString chooseFileToWrite(QFileDialog &dialog,
                          const std::function<bool(const QString &path)> &mayWrite);

// For the exports: a path no file has may be written, one that exists only
// once the user says 替换 to a question naming it.
bool mayReplaceFile(QWidget *parent, const QString &path);

#endif // REPLACEQUESTION_H
