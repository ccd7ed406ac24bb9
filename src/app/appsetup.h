#ifndef APPSETUP_H
#define APPSETUP_H

// What the program settles about the toolkit around its application object.

class QCoreApplication;
class QSettings;
class QString;

// Before the application object: the window is drawn at the screen's scale as
// a whole, so its fixed layout reads the same at any resolution. Must run
// before QApplication is constructed.
void enableHighDpiScaling();

// After it: the toolkit's own texts (message box buttons, file dialogs, the
// editing menus) in Chinese, like every other text of the window, whatever the
// system locale. Returns whether the translations were found.
bool installToolkitTranslations(QCoreApplication &app);

// Where the window keeps the choices of its menus across starts.
QSettings windowSettings();

// Writes `settings` to their file now: false when they could not be, with
// `problem` saying why in the window's words. A choice the file does not
// keep would be forgotten at the next start without a word.
bool settingsKept(QSettings &settings, QString *problem);

// The program's version, the project's own in CMake: "1.0".
QString programVersion();

#endif // APPSETUP_H
