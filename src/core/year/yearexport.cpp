// The year summary's exports: CSV, and xlsx through libxlsxwriter.

#include "yearexport.h"

#include "atomicwrite.h"
#include "boundedread.h"
#include "numbertext.h"

#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <type_traits>
#include <xlsxwriter.h>

namespace {

// The summary columns an export writes, in order.
QList<int> exportedColumns(const SummaryExport &format)
{
    QList<int> columns;
    for (int column = 0; column < summaryColumnCount; ++column) {
        if (!format.leftOut.contains(SummaryColumn(column)))
            columns << column;
    }
    return columns;
}

QString csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString csvLine(const QStringList &fields, const QList<int> &columns)
{
    QStringList quoted;
    for (int column : columns)
        quoted << csvField(fields.value(column));
    return quoted.join(u',') + u'\n';
}

} // namespace

QByteArray summaryCsv(const YearSummary &summary, const SummaryExport &format)
{
    const QList<int> columns = exportedColumns(format);
    QString text = csvLine(format.header, columns);
    for (const SummaryRow &row : summary.rows())
        text += csvLine(summaryRowTexts(row, format), columns);
    if (format.totalsLabel)
        text += csvLine(summaryTotalsTexts(summary.totals(), *format.totalsLabel), columns);
    QByteArray bytes = format.byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    return bytes + text.toUtf8();
}

namespace {

// The columns an xlsx sheet keeps as text; the others hold numbers.
bool isTextColumn(int column)
{
    return column == int(SummaryColumn::File);
}

// Columns shown with two decimals, as the window shows these amounts.
bool isTwoDecimalColumn(int column)
{
    return (column >= int(SummaryColumn::Bonuses) && column <= int(SummaryColumn::Net) &&
            isSummedColumn(column)) ||
           column >= int(SummaryColumn::LeaveDeduction);
}

// "A".."Z", then "AA"..."ZZ": the sheet has far fewer columns.
QByteArray columnLetter(int column)
{
    constexpr int letters = 26;
    const QByteArray last(1, char('A' + column % letters));
    return column < letters ? last : QByteArray(1, char('A' + column / letters - 1)) + last;
}

// =SUM over the counted rows of the sheet's `column`, as runs of adjacent rows
// ("D2:D5,D7:D13"); rows are counted from `firstRow` (0-based sheet rows).
QByteArray sumFormula(const QVector<SummaryRow> &rows, int column, int firstRow)
{
    const QByteArray letter = columnLetter(column);
    QList<QByteArray> ranges;
    for (int i = 0; i < rows.size();) {
        if (!rows.at(i).counted) {
            ++i;
            continue;
        }
        int end = i;
        while (end + 1 < rows.size() && rows.at(end + 1).counted)
            ++end;
        const QByteArray from = letter + QByteArray::number(firstRow + i + 1);
        const QByteArray to = letter + QByteArray::number(firstRow + end + 1);
        ranges << (i == end ? from : from + ':' + to);
        i = end + 1;
    }
    // A function takes at most 255 arguments; longer lists add several sums.
    QList<QByteArray> sums;
    for (int at = 0; at < ranges.size(); at += 255)
        sums << "SUM(" + ranges.mid(at, 255).join(',') + ')';
    return sums.isEmpty() ? QByteArray("=0") : '=' + sums.join('+');
}

// A formula longer than this is refused by spreadsheet programs; the value
// alone is written instead.
constexpr int longestFormula = 8192;

// libxlsxwriter, loaded when the first workbook is written. Linked in, it
// brought OpenSSL's libcrypto and minizip into every run of salary-record,
// which made `salary-record decode` a fifth slower for a library it never uses.
struct XlsxWriter
{
    decltype(&::workbook_new) workbook_new;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_close) workbook_close;
    decltype(&::format_set_bold) format_set_bold;
    decltype(&::format_set_num_format) format_set_num_format;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::worksheet_write_formula_num) worksheet_write_formula_num;
    decltype(&::worksheet_set_column) worksheet_set_column;
    decltype(&::lxw_strerror) lxw_strerror;

    // nullptr, and `error` saying why, when the library cannot be loaded.
    static const XlsxWriter *load(QString *error);
};

const XlsxWriter *XlsxWriter::load(QString *error)
{
    static QLibrary library(QStringLiteral(SALARY_XLSXWRITER));
    static XlsxWriter functions{};
    static bool loaded = false;
    if (loaded)
        return &functions;
    if (!library.load()) {
        *error = library.errorString();
        return nullptr;
    }
    bool all = true;
    const auto resolve = [&all](auto &function, const char *name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        all = all && function;
    };
    resolve(functions.workbook_new, "workbook_new");
    resolve(functions.workbook_add_worksheet, "workbook_add_worksheet");
    resolve(functions.workbook_add_format, "workbook_add_format");
    resolve(functions.workbook_close, "workbook_close");
    resolve(functions.format_set_bold, "format_set_bold");
    resolve(functions.format_set_num_format, "format_set_num_format");
    resolve(functions.worksheet_write_string, "worksheet_write_string");
    resolve(functions.worksheet_write_number, "worksheet_write_number");
    resolve(functions.worksheet_write_formula_num, "worksheet_write_formula_num");
    resolve(functions.worksheet_set_column, "worksheet_set_column");
    resolve(functions.lxw_strerror, "lxw_strerror");
    if (!all) {
        *error = QStringLiteral("%1 lacks a function this program needs")
                     .arg(QStringLiteral(SALARY_XLSXWRITER));
        return nullptr;
    }
    loaded = true;
    return &functions;
}

// The one sheet of a workbook being written, with its cell formats. It keeps
// the first error of its writes, which closing the workbook reports.
class Sheet
{
public:
    Sheet(const XlsxWriter &library, lxw_workbook *workbook);

    void writeString(lxw_row_t row, int column, const QByteArray &text, lxw_format *look);
    void writeNumber(lxw_row_t row, int column, double value, lxw_format *look);
    void writeFormula(lxw_row_t row, int column, const QByteArray &formula, lxw_format *look,
                      double value);
    void setWidth(int column, double width);
    // Closes the workbook, which writes its file; false, with `error` saying
    // why, when that or a write before it failed.
    bool close(QString *error);

    lxw_format *bold = nullptr;
    lxw_format *twoDecimals = nullptr;
    lxw_format *boldTwoDecimals = nullptr;

private:
    void keep(lxw_error result);

    const XlsxWriter &x;
    lxw_workbook *m_workbook;
    lxw_worksheet *m_sheet;
    lxw_error m_status = LXW_NO_ERROR;
};

Sheet::Sheet(const XlsxWriter &library, lxw_workbook *workbook)
    : x(library), m_workbook(workbook), m_sheet(x.workbook_add_worksheet(workbook, nullptr))
{
    bold = x.workbook_add_format(workbook);
    x.format_set_bold(bold);
    twoDecimals = x.workbook_add_format(workbook);
    x.format_set_num_format(twoDecimals, "0.00");
    boldTwoDecimals = x.workbook_add_format(workbook);
    x.format_set_bold(boldTwoDecimals);
    x.format_set_num_format(boldTwoDecimals, "0.00");
}

void Sheet::keep(lxw_error result)
{
    if (m_status == LXW_NO_ERROR)
        m_status = result;
}

void Sheet::writeString(lxw_row_t row, int column, const QByteArray &text, lxw_format *look)
{
    keep(x.worksheet_write_string(m_sheet, row, lxw_col_t(column), text.constData(), look));
}

void Sheet::writeNumber(lxw_row_t row, int column, double value, lxw_format *look)
{
    keep(x.worksheet_write_number(m_sheet, row, lxw_col_t(column), value, look));
}

void Sheet::writeFormula(lxw_row_t row, int column, const QByteArray &formula, lxw_format *look,
                         double value)
{
    keep(x.worksheet_write_formula_num(m_sheet, row, lxw_col_t(column), formula.constData(), look,
                                       value));
}

void Sheet::setWidth(int column, double width)
{
    keep(x.worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr));
}

bool Sheet::close(QString *error)
{
    // The library names a failed write of the zip file only by its own
    // code; the system's reason (a full disk) is left in errno.
    errno = 0;
    const lxw_error closed = x.workbook_close(m_workbook);
    const int systemError = closed != LXW_NO_ERROR ? errno : 0;
    keep(closed);
    if (m_status != LXW_NO_ERROR) {
        *error = QString::fromUtf8(x.lxw_strerror(m_status));
        if (systemError != 0)
            *error += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(systemError));
        return false;
    }
    return true;
}

// The sheet's first row holds the header; the files' rows follow.
constexpr int firstRow = 1;

// Each summary column of `columns` is written at its place among them.
void writeHeader(Sheet &sheet, const QStringList &header, const QList<int> &columns)
{
    for (int at = 0; at < columns.size(); ++at)
        sheet.writeString(0, at, header.value(columns.at(at)).toUtf8(), sheet.bold);
}

// A row per file, with numbers as numbers.
void writeRows(Sheet &sheet, const QVector<SummaryRow> &rows, const SummaryExport &format,
               const QList<int> &columns)
{
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList texts = summaryRowTexts(rows.at(i), format);
        const auto row = lxw_row_t(firstRow + i);
        for (int at = 0; at < columns.size(); ++at) {
            const int column = columns.at(at);
            const QByteArray text = texts.at(column).toUtf8();
            if (text.isEmpty() && !isTextColumn(column))
                continue; // a month without a tax or a slip
            bool number = false;
            text.toDouble(&number);
            if (isTextColumn(column) || !number)
                sheet.writeString(row, at, text, nullptr);
            else
                sheet.writeNumber(row, at, text.toDouble(),
                                  isTwoDecimalColumn(column) ? sheet.twoDecimals : nullptr);
        }
    }
}

// The totals under the rows: SUM formulas over the counted rows, with their
// values.
void writeTotals(Sheet &sheet, const YearSummary &summary, const QString &label,
                 const QList<int> &columns)
{
    const QVector<SummaryRow> &rows = summary.rows();
    const auto row = lxw_row_t(firstRow + rows.size());
    const QStringList texts = summaryTotalsTexts(summary.totals(), label);
    sheet.writeString(row, 0, texts.at(0).toUtf8(), sheet.bold);
    for (int at = 0; at < columns.size(); ++at) {
        const int column = columns.at(at);
        if (!isSummedColumn(column))
            continue;
        lxw_format *look = isTwoDecimalColumn(column) ? sheet.boldTwoDecimals : sheet.bold;
        const double value = textValue(texts.at(column));
        const QByteArray formula = sumFormula(rows, at, firstRow);
        if (formula.size() < longestFormula)
            sheet.writeFormula(row, at, formula, look, value);
        else
            sheet.writeNumber(row, at, value, look);
    }
}

bool writeXlsxFile(const YearSummary &summary, const QByteArray &fileName,
                   const SummaryExport &format, QString *error)
{
    const XlsxWriter *const x = XlsxWriter::load(error);
    if (!x)
        return false;
    lxw_workbook *workbook = x->workbook_new(fileName.constData());
    if (!workbook) {
        *error = QStringLiteral("cannot create the workbook");
        return false;
    }
    Sheet sheet(*x, workbook);
    const QList<int> columns = exportedColumns(format);
    writeHeader(sheet, format.header, columns);
    writeRows(sheet, summary.rows(), format, columns);
    if (format.totalsLabel)
        writeTotals(sheet, summary, *format.totalsLabel, columns);
    if (columns.contains(int(SummaryColumn::File)))
        sheet.setWidth(int(columns.indexOf(int(SummaryColumn::File))), 30);
    return sheet.close(error);
}

} // namespace

std::optional<QByteArray> summaryXlsx(const YearSummary &summary, const SummaryExport &format,
                                      QString *error)
{
    // The library writes to a file of its own as it goes, so the workbook is
    // made in a folder of its own and read back.
    QString problem;
    QTemporaryDir aside;
    const QString made = aside.filePath(QStringLiteral("summary.xlsx"));
    std::optional<QByteArray> bytes;
    if (!aside.isValid()) {
        problem = QStringLiteral("cannot make a temporary folder: %1").arg(aside.errorString());
    } else if (writeXlsxFile(summary, QFile::encodeName(made), format, &problem)) {
        ReadFailure failure;
        bytes = readBoundedFile(made, &failure);
        if (!bytes)
            problem = readFailureEnglish(failure);
    }
    if (!bytes && error)
        *error = problem;
    return bytes;
}

bool writeSummaryXlsx(const YearSummary &summary, const QString &path, const SummaryExport &format,
                      QString *error)
{
    const auto bytes = summaryXlsx(summary, format, error);
    return bytes && writeFileAtomically(path, *bytes, error);
}
