#ifndef RECORDPRICING_H
#define RECORDPRICING_H

#include <QString>
#include <array>
#include <optional>

// What the window shows for a month, as texts.
struct MonthPay
{
    int year;
    int month;
    std::array<QString, 3> rates; // single, double, triple
    QString basePay;
    std::array<QString, 3> hours;
    std::array<QString, 3> pay;
    QString total;
};

// What a freshly started window with no recent file shows after loading the
// record file at `path` and pressing the calculate button, computed by that
// window itself; std::nullopt when the window cannot load the file. Needs a
// QApplication.
std::optional<MonthPay> priceRecordFile(const QString &path);

#endif // RECORDPRICING_H
