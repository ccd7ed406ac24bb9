#ifndef RECORDFILES_H
#define RECORDFILES_H

// Month records for tests, written as record files by the program's own codec.

#include "monthfields.h"
#include "monthgrid.h"
#include "monthrecord.h"
#include "recordcodec.h"

#include <QFile>
#include <QMap>
#include <QString>

struct MonthSample
{
    int year = 2024;
    int month = 1;
    int baseSalary = 4500;
    // The four bonuses, then the three deductions (zero or negative).
    QList<double> amounts = {200, 0, 100, 50, -300.0, -455.8, -12.34};
    QMap<int, double> hours;      // by day; other days hold 0
    QMap<int, qint64> kinds = {}; // by day; other days keep the grid's default kind
};

inline MonthRecord monthRecord(const MonthSample &sample)
{
    NumberList fields = {qint64(sample.year), qint64(sample.month), qint64(sample.baseSalary)};
    for (int bonus = 0; bonus < 4; ++bonus)
        fields << qint64(sample.amounts.at(bonus));
    for (int deduction = 4; deduction < 7; ++deduction)
        fields << sample.amounts.at(deduction);
    NumberList hours;
    NumberList kinds;
    for (int day = 1; day <= monthLength(sample.year, sample.month); ++day) {
        hours << sample.hours.value(day, 0.0);
        const bool rest = isRestDayColumn(dayCell(sample.year, sample.month, day).column);
        kinds << sample.kinds.value(day, rest ? 2 : 1);
    }
    return MonthRecord({{"spinBox", fields}, {"workingHoursList", hours}, {"holidayInfo", kinds}});
}

// `record` with the employer's slip: gross, overtime, tax and net, -1 for a
// figure not entered.
inline MonthRecord withSlip(MonthRecord record, const QList<double> &figures)
{
    NumberList slip;
    for (double figure : figures)
        slip << figure;
    record.insert(paySlipKey, slip);
    return record;
}

inline bool writeRecordFile(const QString &path, const MonthRecord &record)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(cryption::encryption(record)) > 0;
}

#endif // RECORDFILES_H
