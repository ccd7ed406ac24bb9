#include "appsetup.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QString>
#include <QTranslator>

void enableHighDpiScaling()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 always scales, and draws pixmaps at the screen's resolution.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
    // A scale of 1.5 stays 1.5: rounded up to 2, the fonts would shrink to fit
    // and the window would no longer look as it does at 1.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

bool installToolkitTranslations(QCoreApplication &app)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#else
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QSettings windowSettings()
{
    return QSettings(QStringLiteral("salary-calc"), QStringLiteral("salary-calc"));
}

bool settingsKept(QSettings &settings, QString *problem)
{
    settings.sync();
    switch (settings.status()) {
    case QSettings::NoError:
        return true;
    case QSettings::AccessError:
        *problem = QStringLiteral("设置文件无法写入");
        break;
    case QSettings::FormatError:
        *problem = QStringLiteral("设置文件的格式无法识别");
        break;
    }
    return false;
}

QString programVersion()
{
    return QStringLiteral(SALARY_VERSION);
}
