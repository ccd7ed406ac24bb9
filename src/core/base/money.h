#ifndef MONEY_H
#define MONEY_H

#include <QString>
#include <QtGlobal>
#include <optional>

// Amounts of money counted in whole cents, so that every sum is exact and the
// only roundings are the ones a rule asks for.
using Cents = qint64;

// An exact amount from a text of the window: "1629", "-455.80", "7159.86".
// std::nullopt for a text that is no such amount (more than two decimals, no
// digits, or too large for cents).
std::optional<Cents> centsOf(const QString &text);
// Two decimals, "-1234.50": the form of the files and of salary-record.
QString centsText(Cents amount);
// Two decimals with the thousands grouped, "24,945.00": the one form in which
// an amount is shown to a person.
QString groupedCentsText(Cents amount);
// A plain amount text ("9322.5", "65", "-455.80") in the form shown to a
// person, "9,322.50"; a text that is no amount is given back as it is.
QString shownAmount(const QString &plainAmount);

#endif // MONEY_H
