#include "paysettings.h"

// Not yet read: every year takes the defaults.

PaySettingsFile PaySettingsFile::read(const QString &)
{
    return PaySettingsFile();
}

YearPaySettings PaySettingsFile::year(int) const
{
    return YearPaySettings();
}

QByteArray withPaySettings(const QByteArray &ini, int, const LeaveRules &)
{
    return ini;
}

bool writePaySettings(const QString &, int, const LeaveRules &, QString *)
{
    return false;
}

QString paySettingProblemText(const PaySettingProblem &)
{
    return QString();
}

QString paySettingProblemEnglish(const PaySettingProblem &)
{
    return QString();
}
