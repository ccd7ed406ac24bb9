#include "WindowMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    WindowMain window;
    window.show();
    return app.exec();
}
