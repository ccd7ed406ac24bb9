#include "WindowMain.h"
#include "appsetup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    enableHighDpiScaling();
    QApplication app(argc, argv);
    installToolkitTranslations(app);
    WindowMain window;
    window.show();
    return app.exec();
}
