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

// The program's version, the project's own in CMake: "1.0".
QString programVersion();

#endif // APPSETUP_H
