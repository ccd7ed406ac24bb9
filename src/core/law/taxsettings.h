#ifndef TAXSETTINGS_H
#define TAXSETTINGS_H

#include "incometax.h"
#include "yearini.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The tax settings of each year, kept in tax.ini in the data folder: an INI
// file with a section per year ("[2025]") of key=value lines. A missing file,
// section or key takes the default of TaxSettings; a value that cannot be
// read is reported with its key, and the year's tax is then not worked out
// rather than worked out with a default the user did not give. A file that
// is no such INI file at all (bytes that are no text, a section header
// without its bracket, a key above every section) makes every year's
// settings unusable: which section its lines meant cannot be known.

const QString taxSettingsFileName = QStringLiteral("tax.ini");

// The keys, in the order a section is written.
namespace TaxKey {
const QString startMonth = QStringLiteral("start_month");
const QString firstRecordMonth = QStringLiteral("first_record_month");
const QString priorIncome = QStringLiteral("prior_income");
const QString priorPretax = QStringLiteral("prior_pretax");
const QString priorTax = QStringLiteral("prior_tax");
const QString firstIncome = QStringLiteral("first_income");
const QString lowIncome = QStringLiteral("low_income");
const QString specialDeductions = QStringLiteral("special_deductions");
const QString otherDeductions = QStringLiteral("other_deductions");
const QString pretax = QStringLiteral("pretax");
const QString annualBonusMonth = QStringLiteral("annual_bonus_month");
} // namespace TaxKey

// The names of the deduction fields in `pretax`, in PretaxField's order.
const std::array<QString, pretaxFieldCount> pretaxNames{
    QStringLiteral("meal"), QStringLiteral("social"), QStringLiteral("other")};

// A setting that cannot be used, or a file that is no settings file: the
// problems every settings file shares, and those of tax.ini's own values.
using TaxSettingProblem = SettingProblem;

// One year's settings as the file gives them.
struct YearTaxSettings
{
    TaxSettings settings;
    QList<TaxSettingProblem> problems; // empty when the settings can be used
    bool sectionFound = false;         // the file has a section of the year
};

// The settings of `year` in the text of a tax.ini.
YearTaxSettings taxSettingsOfYear(const QByteArray &ini, int year);
// The settings of `year` in a tax.ini as read from the disk.
YearTaxSettings taxSettingsOfYear(const IniFileText &file, int year);

// The text of a whole tax.ini, read once: the settings of any of its years.
using TaxSettingsFile = YearIniFile<YearTaxSettings, taxSettingsOfYear>;

// The settings of `year` in the file at `path` (see TaxSettingsFile::read).
YearTaxSettings readTaxSettings(const QString &path, int year);

// The problems of `settings` for `year` that no single value shows: a first
// record month before the start, a flag before the year it applies from, an
// annual bonus after the rule's end.
QList<TaxSettingProblem> yearRuleProblems(int year, const TaxSettings &settings);

// `ini` with the section of `year` holding `settings`, every key written,
// the rest of the file kept as withIniSection() keeps it. `ini` must be a
// settings file (iniFileProblems).
QByteArray withTaxSettings(const QByteArray &ini, int year, const TaxSettings &settings);

// Writes `settings` as the section of `year` of the file at `path`,
// atomically; on failure `error` says why and the file is as it was. A file
// that is no settings file is left as it is, its first problem the reason.
bool writeTaxSettings(const QString &path, int year, const TaxSettings &settings,
                      QString *error = nullptr);

// Why the tax of `year` is not worked out with `problems` (not empty), in a
// line: the file's first problem when it is no settings file, else that the
// year's settings are wrong.
QString unusableTaxSettingsText(int year, const QList<TaxSettingProblem> &problems);

// The names the window and salary-record give what every settings file
// shares (settingproblem.h), when it is tax.ini's.
inline constexpr auto &isTaxFileProblem = isWholeFileProblem;
inline constexpr auto &taxSettingProblemText = settingProblemText;       // Chinese
inline constexpr auto &taxSettingProblemEnglish = settingProblemEnglish; // English

// An amount as the file holds it: "2000", "1234.5".
QString settingAmountText(Cents amount);

#endif // TAXSETTINGS_H
