#ifndef PAYSLIP_H
#define PAYSLIP_H

// The shown month as a one-page pay slip, for a PDF file or a printer. The
// window fills a PaySlip with the texts and colours it shows; the drawing
// knows nothing of the window, so the slip says exactly what the window says.

#include "employerslip.h"
#include "incometax.h"
#include "monthfields.h"
#include "recordpricing.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPen>
#include <QString>
#include <QStringList>
#include <optional>

class HolidayCalendar;
class QPainter;
class QPrinter;
class QRect;
class WindowMain;

struct PaySlipLine
{
    QString caption;
    QString value;
    // In a section with columns, the line's figure of each column; `value`
    // is then empty.
    QStringList columns = {};
};

struct PaySlipSection
{
    QString title;
    QList<PaySlipLine> lines;
    // The titles of the figures' columns, for a section that compares
    // figures; empty for a section of captions and values.
    QStringList columnTitles = {};
};

struct PaySlipDay
{
    int day;
    QColor color;
    QString hours; // empty for a day without overtime
    QString leave; // the day cell's mark, "事8"; empty for a day without leave
    // Drawn over the shade as the window's grid draws it: the statutory
    // holiday's frame, Qt::NoPen for the other days.
    QPen frame = QPen(Qt::NoPen);
};

struct PaySlipKind
{
    QString caption;
    QColor color;
    QPen frame = QPen(Qt::NoPen); // as the kind's days have it
};

struct PaySlip
{
    QString title;
    // A line naming the record file by its file name, empty when the month
    // has none.
    QString source;
    int year = 2000;
    int month = 1;
    QStringList weekdays; // the grid's column titles, Monday first
    QList<PaySlipDay> days;
    QList<PaySlipKind> legend;
    // Under the legend: the statutory holidays priced as another kind,
    // "10月1日 国庆节，按工作日计".
    QStringList notes;
    // Under them: each day's leave, "7月1日 事假 8 小时", and what the time
    // off beyond the rest-day hours changed (nothing).
    QStringList leave;
    QList<PaySlipSection> leftSections;
    QList<PaySlipSection> rightSections;
    PaySlipLine total;
    // Under the total: the income tax and the take-home pay, or why there is
    // none (a line without a caption: the reason names the tax itself).
    QList<PaySlipLine> takeHome;
    // Last, side by side under them: the tax's working, and the employer's
    // slip beside the program's figures when one is entered.
    QList<PaySlipSection> closingSections;
};

// Draws the slip to fill `page` (in the painter's device coordinates) as far
// as the proportions of an A4 page allow.
void drawPaySlip(QPainter &painter, const QRect &page, const PaySlip &slip);

// The slip as a one-page A4 PDF, or nothing when it cannot be drawn.
std::optional<QByteArray> paySlipPdf(const PaySlip &slip);

// Writes the slip as a one-page A4 PDF; an existing file is replaced only
// once the new one is complete. Returns whether the file was written; on
// failure `errorString` says why.
bool writePaySlipPdf(const QString &fileName, const PaySlip &slip, QString *errorString = nullptr);

// Prints the slip on `printer` as it is set up (by the print dialog).
bool printPaySlip(QPrinter &printer, const PaySlip &slip);

// What the slip says of the shown month that the window's form does not:
// each day's hours and leave, the calendar that names the statutory
// holidays, the time off beyond the rest-day hours, and the tax line's
// figures.
struct PaySlipFacts
{
    QList<double> hours;                         // day by day
    MonthLeave leave;                            // day by day
    QString timeOffBeyond = QStringLiteral("0"); // as MonthPay has it
    const HolidayCalendar *calendar = nullptr;
    std::optional<MonthTax> tax;
    QString taxProblem; // why there is no tax, when there is none
    // The month priced, and what the employer's slip of it says: the slip
    // is checked against the pay and the tax above.
    std::optional<MonthPay> pay = std::nullopt;
    EmployerSlip employerSlip = {};
};

// The slip's last sections: the tax's working when the tax is worked out,
// then, with a figure of the employer's slip entered, each entered figure
// beside the program's and the difference, and the overtime base the slip's
// 加班费 implies.
QList<PaySlipSection> paySlipClosingSections(const PaySlipFacts &facts);

// The slip of the month `window` shows, with the texts and colours it shows
// them in; the window recomputes the month first.
PaySlip paySlipOf(const WindowMain &window, const PaySlipFacts &facts);

// The slip's commands of the 工具 menu: a PDF file or a printer, with the
// status bar's message, and a warning box when the slip could not be made.
class PaySlipCommands : public QObject
{
    Q_OBJECT

public:
    explicit PaySlipCommands(WindowMain *window);

    // Asks for a PDF file, proposing the month's own name in the data folder.
    void exportPdf();
    // Asks for a printer in the print dialog.
    void print();

private:
    WindowMain *m_window;
};

#endif // PAYSLIP_H
