#ifndef PAYSLIP_H
#define PAYSLIP_H

// The shown month as a one-page pay slip, for a PDF file or a printer. The
// window fills a PaySlipView with the texts and colours it shows, and the slip
// is made from that view alone: neither the slip nor its drawing knows the
// window, and the slip says exactly what the window says.

#include "employerslip.h"
#include "incometax.h"
#include "monthfields.h"
#include "payperiod.h"
#include "recordpricing.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPen>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class HolidayCalendar;
class QPainter;
class QPrinter;
class QRect;
class QStatusBar;
class QWidget;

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
    int day; // of the pay period, from 1
    QDate date;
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
    // The days counted; a period other than the calendar month is named
    // under the title, "计发时段：2025年9月26日至10月25日".
    PayPeriod period;
    QString periodLine;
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

// The shown month as the window shows it: filled by the window from its form
// (formparts.h), so that the slip is made without reaching a widget.
struct PaySlipView
{
    int year = 2000;
    int month = 1;
    PayPeriod period;     // the grid's
    QString recordFile;   // the current record file, empty when there is none
    QStringList weekdays; // the grid's column titles, Monday first
    // Day by day, as the grid holds and shades them.
    QList<double> hours;
    NumberList kinds;
    QList<QColor> shades;
    MonthLeave leave;
    // Names the statutory holidays, for the notes of those priced as another
    // kind; without it no day is noted.
    const HolidayCalendar *calendar = nullptr;
    // The captions of the hours of each kind, in the order of dayKinds,
    // without their colons, as all captions here.
    std::array<QString, 3> kindCaptions;
    // The form's group boxes as sections: their titles, and their rows with
    // the captions and values the window shows.
    QList<PaySlipSection> leftSections;
    QList<PaySlipSection> rightSections;
    PaySlipLine total;
};

// What the slip says of the shown month that the window's form does not:
// the tax line's figures, and the month priced with what the employer's slip
// of it says.
struct PaySlipFacts
{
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

// The slip of the month `view` shows, with the texts and colours it shows
// them in.
PaySlip paySlipOf(const PaySlipView &view, const PaySlipFacts &facts);

// The file name the export proposes: the month's own name in `folder`.
QString paySlipFileName(const QString &folder, int year, int month);

// The slip's commands of the 工具 menu: a PDF file or a printer, with the
// status bar's message, and a warning box when the slip could not be made.
class PaySlipCommands : public QObject
{
    Q_OBJECT

public:
    // `paySlip` makes the slip of the shown month once a file or a printer
    // is chosen, `proposedFile` names the file the export proposes; both
    // dialogs and the warning box open over `parent`.
    PaySlipCommands(std::function<PaySlip()> paySlip, std::function<QString()> proposedFile,
                    QWidget *parent, QStatusBar *statusBar);

    // Asks for a PDF file, proposing the month's own name in the data folder.
    void exportPdf();
    // Asks for a printer in the print dialog.
    void print();

private:
    std::function<PaySlip()> m_paySlip;
    std::function<QString()> m_proposedFile;
    QWidget *m_parent;
    QStatusBar *m_statusBar;
};

#endif // PAYSLIP_H
