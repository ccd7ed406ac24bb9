#ifndef YEAREXPORT_H
#define YEAREXPORT_H

// The year summary written out for spreadsheet programs: as CSV, and as an
// xlsx workbook through libxlsxwriter, which is loaded only when a workbook
// is written. Both take the texts of the summary's rows and totals
// (yearsummary.h) and look as SummaryExport says.

#include "yearsummary.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The rows as CSV, UTF-8, without the left-out columns: a header line, one line per row (files that
// share a month included), then the totals line when asked for; fields holding a comma, a quote or
// a line break are quoted; lines end in "\n".
QByteArray summaryCsv(const YearSummary &summary, const SummaryExport &format = {});

// The rows as the bytes of an .xlsx workbook of one sheet, without the
// left-out columns: the header, then
// one row per file with numbers as numbers, then, when asked for, the totals
// row as SUM formulas over the counted rows (with their values, for readers
// that do not compute). std::nullopt on failure, with `error` saying why.
std::optional<QByteArray> summaryXlsx(const YearSummary &summary, const SummaryExport &format = {},
                                      QString *error = nullptr);

// The same workbook written over `path` (or nothing is written). On failure
// `error`, when given, says why.
bool writeSummaryXlsx(const YearSummary &summary, const QString &path,
                      const SummaryExport &format = {}, QString *error = nullptr);

#endif // YEAREXPORT_H
