#ifndef OUTSIDECHANGEQUESTION_H
#define OUTSIDECHANGEQUESTION_H

#include <QString>

class QWidget;

// The question before a save writes over a record file that another window
// or program changed since the window read or wrote it: the file is
// overwritten only when the user says so.
enum class OutsideChangeAnswer
{
    Reload,    // 重新载入: the file as it is now
    Overwrite, // 覆盖
    SaveAs,    // 另存为…
    Cancel     // 取消, Escape, or the box closed
};

// The status bar's note for the file at `path`: its name, then the sentence.
QString outsideChangeText(const QString &path);
// `question` says what the file holds now (filequestions.h).
OutsideChangeAnswer askAboutOutsideChange(QWidget *parent, const QString &question);

#endif // OUTSIDECHANGEQUESTION_H
