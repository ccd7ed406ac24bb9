#ifndef SETTINGPROBLEM_H
#define SETTINGPROBLEM_H

#include <QString>

// Why a setting of tax.ini or pay.ini cannot be used, or why the file is no
// settings file at all. The problems of the file's form are the same in both
// files and told alike; each file adds the kinds of its own values. Every
// kind's text, in the window's Chinese and in salary-record's English, comes
// from one table (settingproblem.cpp).
struct SettingProblem
{
    enum Kind
    {
        // The file's form, before any key is given a meaning.
        CannotRead,             // the file exists but cannot be read (`value` says why)
        NotText,                // bytes that are no UTF-8 text (`key`: the file's name)
        BrokenSection,          // a section header without one of its brackets
        OutsideSection,         // a line above the first section
        DuplicateKey,           // a key the year's section has already given
        NotKeyValue,            // a line of the section that is no key=value
        UnknownKey,             // a key no setting has
                                // tax.ini's values.
        NotAMonth,              // start_month, first_record_month: 1 to 12
        NotABonusMonth,         // annual_bonus_month: 0 to 12
        NotAnAmount,            // an amount: 0 or more, at most two decimals
        NotAFlag,               // true or false
        NotAPretaxList,         // a comma list of meal, social, other
        FirstRecordBeforeStart, // first_record_month before start_month
        FlagBeforeItsYear,      // first_income before 2020, low_income before 2021
        AnnualBonusEnded,       // annual_bonus_month after 2027
                                // pay.ini's values.
        NotAMethod,             // personal_leave: hours or attendance
        NotAPercent,            // sick_pay_percent: a whole number 0 to 100
        NotAWage,               // minimum_wage: whole yuan, 0 (not set) to maximumMinimumWage
        NotADayCount,           // annual_leave_days: a whole number 0 to 366
        NotAStartDay            // period_start_day: a whole number 1 to 28
    } kind = NotKeyValue;
    QString key;
    QString value;
    int line = 0; // in the file, from 1; 0 when the problem is not one line's
};

// Whether `problem` is one of the file as a whole, which no year's section
// can mend: the file must be corrected by hand, and is never rewritten.
bool isWholeFileProblem(const SettingProblem &problem);

// The problem as a short text naming the line, the key and the value, in
// the window's Chinese and in salary-record's English ("line 3:
// sick_pay_percent=120: a whole number from 0 to 100 is wanted").
QString settingProblemText(const SettingProblem &problem);
QString settingProblemEnglish(const SettingProblem &problem);

// The Chinese text of `problem` of the file `fileName`, led by the file's
// name where the text does not name the file already.
QString settingProblemInFile(const QString &fileName, const SettingProblem &problem);

#endif // SETTINGPROBLEM_H
