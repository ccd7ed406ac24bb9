#ifndef NUMBERTEXT_H
#define NUMBERTEXT_H

#include <QString>
#include <QStringView>

// Exact texts of numbers, shared by the displays and the record file.
//
// QString::number sends exact ties away from zero and switches to exponent
// form on its own terms, so neither text is made with it.

// `value` with exactly `decimals` digits after the point (no point for 0),
// correctly rounded from the exact binary value, exact ties to the even digit.
QString fixedText(double value, int decimals);

// The shortest digits that read back to `value`, always with a digit after
// the point ("24.0", "-0.0"); exponent form only below 1e-4 or from 1e16 on
// ("1e-05", "1.5e+16").
QString shortestText(double value);

// The same text written to `out`, which has room for shortestTextCapacity
// characters; returns the end of what was written. For writers that build a
// long text out of many numbers.
constexpr int shortestTextCapacity = 32;
char *writeShortestText(double value, char *out);

// The value of a text these functions wrote, read back as the nearest double;
// 0 for a text that is no such number. QString::toDouble gives the same, but
// through the machinery of locales, which costs many times more; the totals
// read back a pay text each.
double textValue(QStringView text);

#endif // NUMBERTEXT_H
