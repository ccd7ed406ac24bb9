/*
 * Turns a month's texts, colours and figures into a PaySlip value and paints it on one page, for a
 * PDF or a printer. paySlipOf builds the value, and paySlipClosingSections adds the tax working
 * and the slip check. Both outputs go through drawOn and drawPaySlip to drawSheet, where each
 * block starts at the y the one above returned and hands back its own. The drawing functions share
 * the painter's state: they expect the ink pen on entry and put it back before they return.
 * PaySlipCommands joins this to the dialogs, the status bar and the warning box.
 */
#include "payslip.h"

#include "atomicwrite.h"
#include "dayleave.h"
#include "failurebox.h"
#include "holidaycalendar.h"
#include "money.h"
#include "monthfields.h"
#include "monthgrid.h"
#include "monthgridwidget.h"
#include "numbertext.h"
#include "replacequestion.h"
#include "slipcheck.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <algorithm>

namespace {

// The slip is laid out on a sheet of these logical units, A4's proportions,
// and scaled to whatever page the device has.
constexpr int sheetWidth = 1000;
// This is the least height of the sheet: drawPaySlip raises it when the content runs longer, while
// the width stays fixed.
constexpr int sheetHeight = 1414;
constexpr int margin = 60;
// This gives 1000 - 2 * 60 = 880 units; side by side, two columns get (880 - 60) / 2 = 410 each.
constexpr int contentWidth = sheetWidth - 2 * margin;

constexpr int headerHeight = 34;
constexpr int dayHeight = 62;
constexpr int lineHeight = 32;
constexpr int sectionGap = 24;
constexpr int columnGap = 60;

const QColor ink(0x20, 0x20, 0x20);
const QColor rule(0x90, 0x90, 0x90);
const QColor faint(0x60, 0x60, 0x60);

// Sizes are in pixels, which here means sheet units, so the painter's scale enlarges text and
// boxes alike. A size in points would follow the device's resolution instead and break the layout.
QFont fontOf(int pixels, bool bold = false)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The frame inside `cell`, over its shade, as the window's grid draws it.
void drawFrame(QPainter &painter, const QRect &cell, const QPen &frame)
{
    if (frame.style() == Qt::NoPen)
        return;
    painter.save();
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    // The stroke straddles the outline, so half its width plus one keeps it within the cell. A pen
    // of width 2 gives an inset of 2: the left and top edges move in by 2, the right and bottom
    // ones by 3.
    const int inset = frame.width() / 2 + 1;
    painter.drawRect(cell.adjusted(inset, inset, -inset - 1, -inset - 1));
    painter.restore();
}

// The font of the painter made smaller until `text` fits `width`: a figure
// of a hundred million yuan in a column of the slip check, say.
QFont fittedFont(const QFont &font, const QString &text, int width)
{
    QFont fitted = font;
    // The size falls one pixel at a time and stops at 8, so a very long text may still be wider
    // than `width`. The loop needs a font sized in pixels, as fontOf makes them, because
    // pixelSize() is -1 for one sized in points.
    while (fitted.pixelSize() > 8 && QFontMetrics(fitted).horizontalAdvance(text) > width)
        fitted.setPixelSize(fitted.pixelSize() - 1);
    return fitted;
}

// Puts the painter's font back afterwards, so one shrunken figure does not shrink the next, and
// drawSection can go on measuring at its normal size.
void drawFitted(QPainter &painter, const QRect &room, int alignment, const QString &text)
{
    const QFont font = painter.font();
    painter.setFont(fittedFont(font, text, room.width()));
    painter.drawText(room, alignment, text);
    painter.setFont(font);
}

// Returns the y below what it drew.
int drawTitle(QPainter &painter, const PaySlip &slip, int y)
{
    painter.setFont(fontOf(40, true));
    painter.drawText(QRect(margin, y, contentWidth, 56), Qt::AlignLeft | Qt::AlignVCenter,
                     slip.title);
    y += 60;
    // The optional lines take up height only when they have text. Starting at 60, a slip with
    // neither returns 60 + 60 + 12 = 132, and one with both returns 132 + 30 + 28 = 190.
    if (!slip.periodLine.isEmpty()) {
        painter.setFont(fontOf(18, true));
        painter.drawText(QRect(margin, y, contentWidth, 26), Qt::AlignLeft | Qt::AlignVCenter,
                         slip.periodLine);
        y += 30;
    }
    if (!slip.source.isEmpty()) {
        painter.setPen(faint);
        painter.setFont(fontOf(16));
        // Eliding in the middle keeps both the start of the name and its extension readable.
        const QString source =
            painter.fontMetrics().elidedText(slip.source, Qt::ElideMiddle, contentWidth);
        painter.drawText(QRect(margin, y, contentWidth, 24), Qt::AlignLeft | Qt::AlignVCenter,
                         source);
        painter.setPen(ink);
        y += 28;
    }
    return y + 12;
}

// Draws the header row, then the day cells, and the rules last, since the cells' fills would cover
// rules drawn earlier. Returns the y below the grid.
int drawGrid(QPainter &painter, const PaySlip &slip, int y)
{
    const double columnWidth = double(contentWidth) / gridColumns;
    // Both edges are rounded from the exact column width, so neighbours share an edge and no gap
    // adds up. With seven columns of 125.71 units the first spans 60 to 185 and the second 185 to
    // 311, one unit wider.
    auto columnRect = [&](int column, int top, int height) {
        const int left = margin + int(column * columnWidth);
        const int right = margin + int((column + 1) * columnWidth);
        return QRect(left, top, right - left, height);
    };

    painter.setFont(fontOf(18, true));
    for (int column = 0; column < gridColumns; ++column) {
        const QRect cell = columnRect(column, y, headerHeight);
        painter.fillRect(cell, QColor(0xEE, 0xEE, 0xEE));
        painter.drawText(cell, Qt::AlignCenter, slip.weekdays.value(column));
    }
    y += headerHeight;

    // periodDayCell counts two rows to a week, hence the halving here and in the cell's top below.
    // A last day in row 8 belongs to week index 4, which makes five weeks; a slip without days has
    // none, and only the header is drawn.
    int weeks = 0;
    for (const PaySlipDay &day : slip.days)
        weeks = std::max(weeks, periodDayCell(slip.period, day.day - 1).row / 2 + 1);
    const QFont dayFont = fontOf(16, true);
    const QFont hoursFont = fontOf(24, true);
    for (const PaySlipDay &day : slip.days) {
        const GridCell place = periodDayCell(slip.period, day.day - 1);
        const QRect cell = columnRect(place.column, y + place.row / 2 * dayHeight, dayHeight);
        // The shade goes first, then the frame, then the texts, so that nothing is painted over.
        painter.fillRect(cell, day.color);
        drawFrame(painter, cell, day.frame);
        painter.setFont(dayFont);
        // Where the months change inside a period the day says its month.
        const bool monthMark =
            !slip.period.isCalendarMonth() && (day.day == 1 || day.date.day() == 1);
        // In a period that starts on September 26 the first cell reads 9/26, the next 27, and
        // October 1 reads 10/1. In a calendar month each cell has the bare day number.
        painter.drawText(cell.adjusted(8, 4, -8, -4), Qt::AlignLeft | Qt::AlignTop,
                         monthMark
                             ? QStringLiteral("%1/%2").arg(day.date.month()).arg(day.date.day())
                             : QString::number(day.date.day()));
        if (!day.leave.isEmpty())
            painter.drawText(cell.adjusted(8, 4, -8, -4), Qt::AlignRight | Qt::AlignTop, day.leave);
        painter.setFont(hoursFont);
        // The top is cut by 12 and the bottom by 4, which moves the centred hours 4 units below
        // the middle of the cell, away from the date and the leave mark.
        painter.drawText(cell.adjusted(8, 12, -8, -4), Qt::AlignCenter, day.hours);
    }

    painter.setPen(QPen(rule, 1));
    const int bottom = y + weeks * dayHeight;
    for (int week = 0; week <= weeks; ++week)
        painter.drawLine(margin, y + week * dayHeight, margin + contentWidth, y + week * dayHeight);
    // The positions are rounded the same way as in columnRect, so the rules fall exactly on the
    // edges of the fills. They start at y - headerHeight because y already stands below the
    // header.
    for (int column = 0; column <= gridColumns; ++column) {
        const int x = margin + int(column * columnWidth);
        painter.drawLine(x, y - headerHeight, x, bottom);
    }
    painter.drawLine(margin, y - headerHeight, margin + contentWidth, y - headerHeight);
    painter.setPen(ink);
    return bottom + 14;
}

// Draws the kinds in one row of swatches and captions, then the notes and the leave as wrapped
// paragraphs. Returns the y below them.
int drawLegend(QPainter &painter, const PaySlip &slip, int y)
{
    painter.setFont(fontOf(18));
    int x = margin;
    for (const PaySlipKind &kind : slip.legend) {
        painter.fillRect(QRect(x, y + 4, 28, 20), kind.color);
        painter.setPen(QPen(rule, 1));
        // This only outlines the swatch: no brush is set on the painter, so the colour filled
        // before stays visible.
        painter.drawRect(QRect(x, y + 4, 28, 20));
        painter.setPen(ink);
        drawFrame(painter, QRect(x, y + 4, 28, 20), kind.frame);
        const int width = painter.fontMetrics().horizontalAdvance(kind.caption);
        painter.drawText(QRect(x + 36, y, width + 4, 28), Qt::AlignLeft | Qt::AlignVCenter,
                         kind.caption);
        // The next entry starts after the caption's offset of 36, its measured width and a gap of
        // 40. A caption 100 units wide moves x by 176.
        x += 36 + width + 40;
    }
    y += 28 + 12;
    for (const QStringList *paragraph : {&slip.notes, &slip.leave}) {
        if (paragraph->isEmpty())
            continue;
        painter.setFont(fontOf(18));
        // The height of 400 is just room for wrapping. y advances by the height the text really
        // took, and an empty paragraph is skipped, so it leaves no gap.
        const QRect room(margin, y, contentWidth, 400);
        const QString text = paragraph->join(QStringLiteral("；"));
        const QRect used = painter.boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, text);
        painter.drawText(room, Qt::AlignLeft | Qt::TextWordWrap, text);
        y += used.height() + 12;
    }
    return y + 16;
}

// Draws one section in the given column, as rows of caption and value or, with column titles, as a
// small table. Returns the y below it including the gap, so calls can be chained.
int drawSection(QPainter &painter, const PaySlipSection &section, int left, int width, int y)
{
    painter.setFont(fontOf(22, true));
    painter.drawText(QRect(left, y, width, lineHeight + 4), Qt::AlignLeft | Qt::AlignVCenter,
                     section.title);
    y += lineHeight + 4;
    painter.setPen(QPen(ink, 2));
    painter.drawLine(left, y, left + width, y);
    painter.setPen(ink);
    y += 4;
    painter.setFont(fontOf(20));
    // A section that compares figures gives its captions three tenths of the
    // width and each column of figures an equal share of the rest.
    const int captionWidth = section.columnTitles.isEmpty() ? width : width * 3 / 10;
    const int columns = int(section.columnTitles.size());
    auto columnRect = [&](int column, int top, int height) {
        // With a width of 410 and three columns the captions get 123 units and each column (410 -
        // 123) / 3 = 95; the 2 units left over stay at the right edge. The max keeps the divisor
        // from being zero.
        const int share = (width - captionWidth) / std::max(columns, 1);
        return QRect(left + captionWidth + column * share, top, share, height);
    };
    if (columns > 0) {
        painter.setPen(faint);
        for (int column = 0; column < columns; ++column)
            drawFitted(painter, columnRect(column, y, lineHeight).adjusted(8, 0, 0, 0),
                       Qt::AlignRight | Qt::AlignVCenter, section.columnTitles.at(column));
        painter.setPen(ink);
        y += lineHeight;
    }
    for (const PaySlipLine &line : section.lines) {
        QRect row(left, y, width, lineHeight);
        drawFitted(painter, QRect(left, y, captionWidth, lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, line.caption);
        // The smaller count is used, so a line with fewer figures than titles leaves its last
        // cells blank, and surplus figures are not drawn.
        for (int column = 0; column < std::min(columns, int(line.columns.size())); ++column)
            drawFitted(painter, columnRect(column, y, lineHeight).adjusted(8, 0, 0, 0),
                       Qt::AlignRight | Qt::AlignVCenter, line.columns.at(column));
        const QFontMetrics metrics = painter.fontMetrics();
        // Caption and value share the row only with at least 16 units between them: in a column of
        // 410 their widths may add up to 394. Lines with figures in columns have an empty value,
        // so nothing more is drawn for them here.
        if (metrics.horizontalAdvance(line.caption + line.value) + 16 <= width) {
            painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, line.value);
        } else {
            // A value too long for the caption's row goes under it, wrapped
            // and set off to the right, rather than drawn over the caption.
            const QRect room(left + 40, y + lineHeight, width - 40, 400);
            const QRect used =
                painter.boundingRect(room, Qt::AlignRight | Qt::TextWordWrap, line.value);
            painter.drawText(room, Qt::AlignRight | Qt::TextWordWrap, line.value);
            // The row grows by the wrapped text's height plus 4, so the separator and the next
            // line come below the value.
            row.setHeight(lineHeight + used.height() + 4);
        }
        y += row.height();
        painter.setPen(QPen(QColor(0xD0, 0xD0, 0xD0), 1));
        painter.drawLine(left, y, left + width, y);
        painter.setPen(ink);
    }
    return y + sectionGap;
}

// Stacks the sections, each starting where the one before it ended; without sections y comes back
// unchanged.
int drawColumn(QPainter &painter, const QList<PaySlipSection> &sections, int left, int width, int y)
{
    for (const PaySlipSection &section : sections)
        y = drawSection(painter, section, left, width, y);
    return y;
}

// Returns the y below what it drew.
int drawTotal(QPainter &painter, const PaySlip &slip, int y)
{
    painter.setPen(QPen(ink, 3));
    painter.drawLine(margin, y, margin + contentWidth, y);
    painter.setPen(ink);
    painter.setFont(fontOf(36, true));
    const QRect row(margin, y + 8, contentWidth, 56);
    painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, slip.total.caption);
    painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, slip.total.value);
    y += 8 + 56 + 4;
    painter.setFont(fontOf(24));
    for (const PaySlipLine &line : slip.takeHome) {
        const QRect lineRow(margin, y, contentWidth, 40);
        // The value gets what the caption leaves, less a gap of 40: beside a caption 50 units wide
        // it may take 880 - 50 - 40 = 790 before it is cut with an ellipsis.
        const QString value = painter.fontMetrics().elidedText(
            line.value, Qt::ElideRight,
            contentWidth - painter.fontMetrics().horizontalAdvance(line.caption) - 40);
        painter.drawText(lineRow, Qt::AlignLeft | Qt::AlignVCenter, line.caption);
        // A line without a caption, why there is no tax, reads from the left.
        painter.drawText(
            lineRow, (line.caption.isEmpty() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
            value);
        y += 40;
    }
    return y + sectionGap;
}

// One section takes the width of the page, two stand side by side.
int drawClosing(QPainter &painter, const QList<PaySlipSection> &sections, int y)
{
    // An empty list falls through to the loop, which then does nothing, and y is returned as it
    // came.
    if (sections.size() == 1)
        return drawSection(painter, sections.constFirst(), margin, contentWidth, y);
    const int columnWidth = (contentWidth - columnGap) / 2;
    // Both sections start at the same y, at left edges 60 and 530, and the taller one decides the
    // result. This suits the two sections at most that paySlipClosingSections makes; more would
    // need a second row.
    int bottom = y;
    for (int index = 0; index < sections.size(); ++index)
        bottom = std::max(bottom, drawSection(painter, sections.at(index),
                                              margin + index % 2 * (columnWidth + columnGap),
                                              columnWidth, y));
    return bottom;
}

// Draws the whole slip on the sheet's units; returns the y below it.
int drawSheet(QPainter &painter, const PaySlip &slip)
{
    painter.setPen(ink);
    int y = drawTitle(painter, slip, margin);
    y = drawGrid(painter, slip, y);
    y = drawLegend(painter, slip, y);
    // The two columns start level and may differ in length, so the total goes below the longer
    // one.
    const int columnWidth = (contentWidth - columnGap) / 2;
    const int leftEnd = drawColumn(painter, slip.leftSections, margin, columnWidth, y);
    const int rightEnd =
        drawColumn(painter, slip.rightSections, margin + columnWidth + columnGap, columnWidth, y);
    y = drawTotal(painter, slip, std::max(leftEnd, rightEnd));
    return drawClosing(painter, slip.closingSections, y);
}

// Paints the slip on a device as a single page. The width and height are those of the area inside
// the page margins, so drawing from 0, 0 keeps clear of them. Returns false when painting cannot
// start or finish.
bool drawOn(QPagedPaintDevice &device, const PaySlip &slip)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    drawPaySlip(painter, QRect(0, 0, device.width(), device.height()), slip);
    return painter.end();
}

} // namespace

void drawPaySlip(QPainter &painter, const QRect &page, const PaySlip &slip)
{
    // The slip is drawn once aside to learn its height: the tax's working and
    // the slip check make it longer than A4 holds at the sheet's scale, and
    // a pay slip stays one page.
    QPicture measured;
    int height = sheetHeight;
    {
        // The inner scope ends this painter before the real drawing starts. The result covers the
        // content plus a bottom margin: content ending at 1900 gives a height of 1960, while a
        // short slip keeps 1414.
        QPainter measuring(&measured);
        height = std::max(height, drawSheet(measuring, slip) + margin);
    }
    painter.save();
    // Keep A4's proportions inside whatever page the device offers.
    const double scale =
        std::min(double(page.width()) / sheetWidth, double(page.height()) / height);
    // The slip is centred across the page but starts at its top. On a page of 2000 by 2828 a
    // height of 1960 gives a scale of about 1.44, so the sheet is 1443 wide and moves right by
    // about 279. Translating before scaling keeps that shift in device units.
    painter.translate(page.x() + (page.width() - sheetWidth * scale) / 2, page.y());
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    drawSheet(painter, slip);
    painter.restore();
}

// The document is made whole in memory first and written through the one
// whole-file writer: QPdfWriter reports no failed write of its own device, so
// writing it straight into the file would leave a cut PDF in place of a good
// one on a full disk, and call it done.
std::optional<QByteArray> paySlipPdf(const PaySlip &slip)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own scope so that it is finished with the buffer before the
        // bytes are read.
        QPdfWriter pdf(&buffer);
        pdf.setTitle(slip.title);
        pdf.setCreator(programTitle());
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        if (!drawOn(pdf, slip))
            return std::nullopt;
    }
    const QByteArray &bytes = buffer.data();
    // A complete PDF starts with its header and ends with the end-of-file marker, possibly
    // followed by white space. Bytes lacking either count as a failed drawing and are not handed
    // on.
    if (!bytes.startsWith("%PDF-") || !bytes.trimmed().endsWith("%%EOF"))
        return std::nullopt;
    return bytes;
}

// The document is made before the file is touched, so a slip that cannot be drawn leaves an
// existing file as it was. The reason then comes from here, otherwise from the file writer.
bool writePaySlipPdf(const QString &fileName, const PaySlip &slip, QString *errorString)
{
    const std::optional<QByteArray> pdf = paySlipPdf(slip);
    if (!pdf) {
        if (errorString)
            *errorString = QStringLiteral("无法绘制工资单页面");
        return false;
    }
    return writeFileAtomically(fileName, *pdf, errorString);
}

bool printPaySlip(QPrinter &printer, const PaySlip &slip)
{
    // The name has to be set before painting begins, because that is when the print job starts.
    printer.setDocName(slip.title);
    return drawOn(printer, slip);
}

namespace {

const QString messageSlipWritten = QStringLiteral("工资单导出成功");
const QString messageSlipFailed = QStringLiteral("工资单导出失败，文件无法写入！");
const QString messageSlipPrinted = QStringLiteral("工资单已送往打印机");
const QString messageSlipNotPrinted = QStringLiteral("工资单打印失败！");

// "累计收入 90,000.00" as its caption and its value.
PaySlipLine workingLine(const QString &line)
{
    // Only the first space splits the line, so a value may contain spaces itself. A line without
    // one becomes a caption with an empty value.
    const int space = int(line.indexOf(u' '));
    if (space < 0)
        return {line, QString()};
    return {line.left(space), line.mid(space + 1)};
}

// A missing amount shows as a dash, which keeps it apart from a real zero.
QString comparedText(const std::optional<Cents> &amount)
{
    return amount ? groupedCentsText(*amount) : QStringLiteral("—");
}

} // namespace

PaySlip paySlipOf(const PaySlipView &view, const PaySlipFacts &facts)
{
    PaySlip slip;
    slip.year = view.year;
    slip.month = view.month;
    slip.title = QStringLiteral("%1年%2月工资单").arg(slip.year).arg(slip.month);
    // A view that names no period of its month counts the calendar month.
    slip.period = view.period.year() == view.year && view.period.month() == view.month
                      ? view.period
                      : PayPeriod(view.year, view.month);
    if (!slip.period.isCalendarMonth())
        slip.periodLine = QStringLiteral("计发时段：") + periodText(slip.period);
    // The file's name says which record it is; its folder would be cut short
    // on the page and tell a reader of the slip nothing.
    if (!view.recordFile.isEmpty())
        slip.source = QStringLiteral("记录文件：") + QFileInfo(view.recordFile).fileName();
    slip.weekdays = view.weekdays;
    // Days count from 1 and the lists from 0, hence day - 1 throughout. The number of hours
    // decides how many days the slip has; a shorter list of shades or kinds is filled in with
    // white or the default value.
    for (int day = 1; day <= view.hours.size(); ++day) {
        const double hours = view.hours.at(day - 1);
        const DayLeave leave = dayLeaveOf(view.leave, day);
        const std::optional<DayKind> kind = dayKindOf(view.kinds.value(day - 1));
        const QDate date = slip.period.date(day - 1);
        const QString dateText = monthDayText(date) + u' ';
        slip.days << PaySlipDay{day,
                                date,
                                view.shades.value(day - 1, Qt::white),
                                hours > 0 ? fixedText(hours, 1) : QString(),
                                dayLeaveMark(leave),
                                kind ? MonthGridWidget::frameOf(*kind) : QPen(Qt::NoPen)};
        if (leave.any())
            slip.leave << dateText + dayLeaveText(leave);
        // A statutory holiday priced as another kind is said on the slip, as
        // its tooltip says it.
        if (kind && view.calendar) {
            const QString note = holidayPricedAsNote(view.calendar->day(date), *kind);
            if (!note.isEmpty())
                slip.notes << dateText + note;
        }
    }
    // The amount is compared as text, so only the exact string 0 counts as none. The note follows
    // the leave of the single days because the loop above has already added those.
    if (facts.pay && facts.pay->timeOffBeyond != QLatin1String("0"))
        slip.leave << timeOffBeyondNote(facts.pay->timeOffBeyond);
    // Captions are matched to kinds by index, so dayKinds may not have more entries than the three
    // captions: at() throws beyond the end.
    for (std::size_t kind = 0; kind < dayKinds.size(); ++kind)
        slip.legend << PaySlipKind{view.kindCaptions.at(kind),
                                   MonthGridWidget::colorOf(dayKinds.at(kind)),
                                   MonthGridWidget::frameOf(dayKinds.at(kind))};
    slip.leftSections = view.leftSections;
    slip.rightSections = view.rightSections;
    slip.total = view.total;
    // With neither a tax nor a reason the list stays empty, and drawTotal draws just the total.
    if (facts.tax)
        slip.takeHome = {{QStringLiteral("个税"), groupedCentsText(facts.tax->tax)},
                         {QStringLiteral("实发"), groupedCentsText(facts.tax->takeHome)}};
    else if (!facts.taxProblem.isEmpty())
        slip.takeHome = {{QString(), facts.taxProblem}};
    slip.closingSections = paySlipClosingSections(facts);
    return slip;
}

QList<PaySlipSection> paySlipClosingSections(const PaySlipFacts &facts)
{
    QList<PaySlipSection> sections;
    // Stricter than the test in paySlipOf: a tax that is present but not computed still fills the
    // lines under the total, yet gets no working here and reaches compareSlip as null. The pointer
    // refers into `facts` and is valid only during this call.
    const MonthTax *tax = facts.tax && facts.tax->computed() ? &*facts.tax : nullptr;
    if (tax) {
        PaySlipSection working{QStringLiteral("个税计算"), {}};
        for (const QString &line : taxWorkingLines(*tax))
            working.lines << workingLine(line);
        sections << working;
    }
    // The check needs both a priced month and at least one entered figure; without them the result
    // is the working alone, or nothing.
    if (!facts.pay || !facts.employerSlip.any())
        return sections;
    const SlipComparison comparison = compareSlip(facts.employerSlip, *facts.pay, tax);
    PaySlipSection check{
        QStringLiteral("工资条核对"),
        {},
        {QStringLiteral("工资条"), QStringLiteral("本程序"), QStringLiteral("差额")}};
    // The cast relies on the figures being numbered from 0 without gaps. Figures not entered on
    // the employer's slip are left out, whereas one the program lacks still gets its row, with a
    // dash.
    for (int figure = 0; figure < slipFigureCount; ++figure) {
        const SlipLine &line = comparison.line(SlipFigure(figure));
        if (line.slip)
            check.lines << PaySlipLine{slipFigureName(SlipFigure(figure)),
                                       QString(),
                                       {comparedText(line.slip), comparedText(line.program),
                                        comparedText(line.difference)}};
    }
    // A different base is the most common cause of a wrong 加班费: the base
    // the slip's figure implies stands beside the one the program used.
    if (comparison.impliedOvertimeBase) {
        // The bases are whole yuan and the text function takes cents. An implied base of 5000
        // against 4800 used becomes 500000 - 480000 = 20000 cents, a difference of 200 yuan; it is
        // positive when the slip's base is the higher one.
        const Cents implied = Cents(*comparison.impliedOvertimeBase) * 100;
        const Cents used = Cents(comparison.overtimeBase) * 100;
        check.lines << PaySlipLine{
            QStringLiteral("推算加班基数"),
            QString(),
            {groupedCentsText(implied), groupedCentsText(used), groupedCentsText(implied - used)}};
    }
    sections << check;
    return sections;
}

QString paySlipFileName(const QString &folder, int year, int month)
{
    return QDir(folder).filePath(QStringLiteral("工资单-") + monthFileBaseName(year, month) +
                                 QStringLiteral(".pdf"));
}

// `parent` owns this object and also carries its dialogs. The status bar is only borrowed and has
// to outlive it. The two functions are kept and called anew for each command, so they must stay
// callable as long as this object lives.
PaySlipCommands::PaySlipCommands(std::function<PaySlip()> paySlip,
                                 std::function<QString()> proposedFile, QWidget *parent,
                                 QStatusBar *statusBar)
    : QObject(parent), m_paySlip(std::move(paySlip)), m_proposedFile(std::move(proposedFile)),
      m_parent(parent), m_statusBar(statusBar)
{
}

void PaySlipCommands::exportPdf()
{
    QFileDialog dialog(m_parent, QStringLiteral("导出工资单"), m_proposedFile(),
                       QStringLiteral("PDF(*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    const QString fileName = chooseFileToWrite(
        dialog, [this](const QString &path) { return mayReplaceFile(m_parent, path); });
    // An empty name means no file was chosen, so the command ends without a message.
    if (fileName.isEmpty())
        return;
    QString reason;
    if (writePaySlipPdf(fileName, m_paySlip(), &reason)) {
        m_statusBar->showMessage(messageSlipWritten);
    } else {
        m_statusBar->showMessage(messageSlipFailed);
        warnFailure(m_parent, messageSlipFailed, fileName, reason);
    }
}

void PaySlipCommands::print()
{
    QPrinter printer(QPrinter::HighResolution);
    // A4 is only the starting value for the dialog. Another paper chosen there works too, since
    // drawPaySlip fits the slip to the page it gets.
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, m_parent);
    dialog.setWindowTitle(QStringLiteral("打印工资单"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (printPaySlip(printer, m_paySlip())) {
        m_statusBar->showMessage(messageSlipPrinted);
    } else {
        m_statusBar->showMessage(messageSlipNotPrinted);
        // When the printer is set to print into a file, the box names that file, otherwise the
        // printer.
        warnFailure(m_parent, messageSlipNotPrinted,
                    printer.outputFileName().isEmpty() ? printer.printerName()
                                                       : printer.outputFileName(),
                    QStringLiteral("打印机没有接受工资单"));
    }
}
