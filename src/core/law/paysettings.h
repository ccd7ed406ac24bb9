#ifndef PAYSETTINGS_H
#define PAYSETTINGS_H

#include "leave.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The leave settings of each year, kept in pay.ini in the data folder beside
// tax.ini and read the same way: a section per year ("[2025]") of key=value
// lines. A missing file, section or key takes the default of LeaveRules; a
// value that cannot be read is reported with its file, line and reason, and
// is never replaced by a default the user did not give.

const QString paySettingsFileName = QStringLiteral("pay.ini");

// The keys, in the order a section is written.
namespace PayKey {
const QString personalLeave = QStringLiteral("personal_leave");
const QString sickPayPercent = QStringLiteral("sick_pay_percent");
const QString minimumWage = QStringLiteral("minimum_wage");
const QString annualLeaveDays = QStringLiteral("annual_leave_days");
} // namespace PayKey

// A setting that cannot be used, or a file that is no settings file.
struct PaySettingProblem
{
    enum Kind
    {
        CannotRead,       // the file exists but cannot be read (`value` says why)
        NotText,          // bytes that are no UTF-8 text
        BrokenSection,    // a section header without one of its brackets
        OutsideSection,   // a line above the first section
        DuplicateKey,     // a key the year's section has already given
        NotKeyValue,      // a line of the section that is no key=value
        UnknownKey,       // a key no setting has
        NotAMethod,       // personal_leave: hours or attendance
        NotAPercent,      // sick_pay_percent: a whole number 0 to 100
        NotAWage,         // minimum_wage: a whole number of yuan, 0 or more
        NotADayCount      // annual_leave_days: a whole number 0 to 366
    } kind = NotKeyValue;
    QString key;
    QString value;
    int line = 0; // in the file, from 1; 0 when the problem is not one line's
};

// One year's settings as the file gives them.
struct YearPaySettings
{
    LeaveRules rules;
    QList<PaySettingProblem> problems; // empty when the settings can be used
    bool sectionFound = false;
};

// The text of a whole pay.ini, read once: the settings of any of its years.
class PaySettingsFile
{
public:
    PaySettingsFile() = default;
    // A missing file holds the defaults; one that cannot be read makes every
    // year's settings unusable, saying why.
    static PaySettingsFile read(const QString &path);
    YearPaySettings year(int year) const;

private:
    QByteArray m_text;
    std::optional<QString> m_readError;
};

// `ini` with the section of `year` holding `rules`, as withTaxSettings()
// keeps the rest of a tax.ini.
QByteArray withPaySettings(const QByteArray &ini, int year, const LeaveRules &rules);

// Writes `rules` as the section of `year` of the file at `path`, atomically;
// on failure `error` says why and the file is as it was.
bool writePaySettings(const QString &path, int year, const LeaveRules &rules,
                      QString *error = nullptr);

// A problem in a line naming the file's line, the key and the value.
QString paySettingProblemText(const PaySettingProblem &problem);    // Chinese
QString paySettingProblemEnglish(const PaySettingProblem &problem); // English

#endif // PAYSETTINGS_H
