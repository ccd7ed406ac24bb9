#include "monthgridwidget.h"

#include "gridkeys.h"
#include "holidaycalendar.h"
#include "monthfields.h"
#include "monthgrid.h"
#include "plaintip.h"

#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <utility>

namespace {

const char *const singleColor = "#FFCC99";
const char *const doubleColor = "#FF9999";
const char *const tripleColor = "#FF6666";
// Statutory holidays are framed in this colour as well as shaded, so that
// they are told from rest days without telling red from pink.
const char *const statutoryFrameColor = "#7A0000";
constexpr int statutoryFrameWidth = 3; // px

const QString cellFontFamily = QStringLiteral("微软雅黑");

// The day a day cell was placed for, whatever its text becomes.
constexpr int dayRole = Qt::UserRole;
// The kind a day cell is shown in, for its frame.
constexpr int kindRole = Qt::UserRole + 1;
// The mark of the day's leave ("事8"), empty without leave.
constexpr int leaveMarkRole = Qt::UserRole + 2;
// The month's mark ("10月") of the first day of a period and of the 1st of
// the next month; empty on the other days.
constexpr int monthMarkRole = Qt::UserRole + 3;
// Of a day cell's height, the share the mark of its leave takes under the
// number.
constexpr double leaveMarkShare = 0.42;

// `font` made smaller until `text` fits in `room`.
QFont fitted(QFont font, const QString &text, const QSize &room)
{
    while (font.pointSizeF() > 4) {
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height())
            break;
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    return font;
}

// A day cell answers for its tooltip when asked, from the day's kind as it is
// then: every change of kind shows without being told, and a month's build
// asks the calendar nothing.
class DayCell : public QTableWidgetItem
{
public:
    DayCell(const QString &text, const MonthGridWidget *grid) : QTableWidgetItem(text), m_grid(grid)
    {
    }

    QVariant data(int role) const override
    {
        if (role == Qt::ToolTipRole)
            return m_grid->dayCellToolTip(QTableWidgetItem::data(dayRole).toInt());
        if (role == Qt::AccessibleTextRole)
            return m_grid->dayCellAccessibleName(QTableWidgetItem::data(dayRole).toInt());
        return QTableWidgetItem::data(role);
    }

private:
    const MonthGridWidget *m_grid;
};

// Draws the frame of a statutory holiday's day cell inside the cell, over
// its shade, and the mark of a day's leave under its number, in black like
// the number, so that it reads without telling any colour. Both the number
// and the mark are made small enough to fit their share of the cell at
// whatever size the window is drawn.
class DayFrameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        paintLeaveMark(painter, option, index);
        paintMonthMark(painter, option, index);
        if (index.data(kindRole).toLongLong() != qint64(DayKind::Triple))
            return;
        painter->save();
        painter->setPen(MonthGridWidget::frameOf(DayKind::Triple));
        painter->setBrush(Qt::NoBrush);
        const int inset = statutoryFrameWidth / 2 + 1;
        painter->drawRect(option.rect.adjusted(inset, inset, -inset - 1, -inset - 1));
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(leaveMarkRole).toString().isEmpty())
            return;
        // The number keeps the cell's upper part; the shade still fills all of it.
        option->font = fitted(option->font, option->text, numberRoom(option->rect).size());
        option->displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
    }

private:
    static QRect numberRoom(const QRect &cell)
    {
        return cell.adjusted(0, 0, 0, -int(cell.height() * leaveMarkShare));
    }

    // In the cell's upper left corner, small, so that the day's number
    // keeps its place; inside a statutory holiday's frame.
    static void paintMonthMark(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
    {
        const QString mark = index.data(monthMarkRole).toString();
        if (mark.isEmpty())
            return;
        const int inset = statutoryFrameWidth + 2;
        const QRect room = option.rect.adjusted(inset, inset, -inset, -option.rect.height() / 2);
        QFont font = index.data(Qt::FontRole).value<QFont>();
        font.setPointSizeF(font.pointSizeF() * 0.5);
        font.setWeight(QFont::Normal);
        painter->save();
        painter->setFont(fitted(font, mark, room.size()));
        painter->setPen(Qt::black);
        painter->drawText(room, Qt::AlignLeft | Qt::AlignTop, mark);
        painter->restore();
    }

    static void paintLeaveMark(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
    {
        const QString mark = index.data(leaveMarkRole).toString();
        if (mark.isEmpty())
            return;
        const QRect room = option.rect.adjusted(2, numberRoom(option.rect).height(), -2, -1);
        QFont font = index.data(Qt::FontRole).value<QFont>();
        font.setPointSizeF(font.pointSizeF() * 0.7);
        painter->save();
        painter->setFont(fitted(font, mark, room.size()));
        painter->setPen(Qt::black);
        painter->drawText(room, Qt::AlignHCenter | Qt::AlignTop, mark);
        painter->restore();
    }
};

// "2025年9月26日".
QString fullDateText(const QDate &date)
{
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

} // namespace

// Empty until setUpGrid(): the form holds a table of no rows and columns,
// and the build is the window's first step with it.
MonthGridWidget::MonthGridWidget(QWidget *parent) : QTableWidget(parent)
{
    m_keys = new GridKeys(
        this, [this] { return hoursCells(); }, this);
    connect(m_keys, &GridKeys::dayMenuRequested, this, &MonthGridWidget::openDayKindMenuOfCell);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &MonthGridWidget::generateMenu);
}

void MonthGridWidget::setCalendar(CalendarSource calendar)
{
    m_calendar = std::move(calendar);
}

void MonthGridWidget::setUpGrid()
{
    setColumnCount(gridColumns);
    setRowCount(gridRows);
    setHorizontalHeaderLabels({
        QStringLiteral("星期一"),
        QStringLiteral("星期二"),
        QStringLiteral("星期三"),
        QStringLiteral("星期四"),
        QStringLiteral("星期五"),
        QStringLiteral("星期六"),
        QStringLiteral("星期天"),
    });
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    fitBands(gridRows / 2);
    if (!m_frames) {
        m_frames = new DayFrameDelegate(this);
        setItemDelegate(m_frames);
    }
}

void MonthGridWidget::showPeriod(const PayPeriod &period)
{
    // The old hours cells leave the grid and the month's work now, and are
    // deleted once the event being handled is done: a click on one of them
    // can be what commits a typed month, and the click is still on its way
    // to the cell.
    const QList<QDoubleSpinBox *> oldCells = std::exchange(m_hoursCells, {});
    for (int day = 1; day <= oldCells.size(); ++day) {
        QDoubleSpinBox *cell = oldCells.at(day - 1);
        cell->disconnect(this);
        cell->hide();
        const GridCell place = periodDayCell(m_period, day - 1);
        removeCellWidget(place.row + 1, place.column);
        cell->deleteLater();
    }
    clearContents();

    m_year = period.year();
    m_month = period.month();
    m_period = period;
    fitBands(periodBands(period));
    m_kinds = defaultDayKinds(period);
    m_leave = noLeave(int(m_kinds.size()));
    for (int day = 1; day <= m_kinds.size(); ++day)
        placeDay(day);
}

// Six bands hold every period of a month's length; a January that a change
// of start day between two years made longer takes the bands it needs, and
// the next month gives them back.
void MonthGridWidget::fitBands(int bands)
{
    const int rows = 2 * std::max(bands, gridRows / 2);
    if (rows == rowCount() && verticalHeaderItem(rows - 1))
        return;
    setRowCount(rows);
    QStringList rowLabels;
    for (int band = 0; band < rows / 2; ++band)
        rowLabels << QString() << QStringLiteral("加");
    setVerticalHeaderLabels(rowLabels);
}

QList<double> MonthGridWidget::hours() const
{
    QList<double> hours;
    hours.reserve(m_hoursCells.size());
    for (const QDoubleSpinBox *cell : m_hoursCells)
        hours << cell->value();
    return hours;
}

void MonthGridWidget::setRecordDays(const NumberList &hours, const NumberList &kinds)
{
    // Days the record has no kind for keep the kinds the grid gave them.
    m_kinds = kinds + m_kinds.mid(kinds.size());
    {
        const QScopedValueRollback<bool> setting(m_settingDays, true);
        for (int day = 0; day < m_hoursCells.size() && day < hours.size(); ++day)
            m_hoursCells.at(day)->setValue(numberValue(hours.at(day)));
    }
    // Every day in the kind it is priced with, whatever the lists' lengths.
    setKinds(m_kinds);
}

void MonthGridWidget::setKinds(const NumberList &kinds)
{
    if (&kinds != &m_kinds)
        m_kinds = kinds;
    const int days = std::min(int(m_kinds.size()), m_period.days());
    for (int day = 1; day <= days; ++day) {
        if (const auto kind = dayKindOf(m_kinds.at(day - 1))) {
            const GridCell cell = periodDayCell(m_period, day - 1);
            showDayKind(item(cell.row, cell.column), *kind);
        }
    }
}

void MonthGridWidget::setRecordLeave(const MonthLeave &leave)
{
    m_leave = leave;
    for (int day = 1; day <= m_kinds.size(); ++day)
        showDayLeave(day);
}

DayLeave MonthGridWidget::dayLeave(int day) const
{
    return dayLeaveOf(m_leave, day);
}

void MonthGridWidget::setDayLeave(int day, const DayLeave &leave)
{
    if (day < 1 || day > m_leave.hours.size() || day > m_leave.kinds.size())
        return;
    const bool any = leave.any();
    m_leave.hours[day - 1] = any ? leave.hours : 0.0;
    m_leave.kinds[day - 1] = qint64(any ? leave.kind : LeaveKind::None);
    showDayLeave(day);
    emit edited();
}

void MonthGridWidget::showDayLeave(int day)
{
    const GridCell cell = periodDayCell(m_period, day - 1);
    if (QTableWidgetItem *shown = item(cell.row, cell.column))
        shown->setData(leaveMarkRole, dayLeaveMark(dayLeave(day)));
}

QList<QDoubleSpinBox *> MonthGridWidget::hoursCells() const
{
    return m_hoursCells;
}

QColor MonthGridWidget::dayColor(int day) const
{
    const GridCell cell = periodDayCell(m_period, day - 1);
    const QTableWidgetItem *shown = item(cell.row, cell.column);
    return shown && shown->background().style() != Qt::NoBrush ? shown->background().color()
                                                               : QColor(Qt::white);
}

QColor MonthGridWidget::colorOf(DayKind kind)
{
    switch (kind) {
    case DayKind::Single:
        return QColor(singleColor);
    case DayKind::Double:
        return QColor(doubleColor);
    case DayKind::Triple:
        return QColor(tripleColor);
    }
    return {};
}

QPen MonthGridWidget::frameOf(DayKind kind)
{
    if (kind != DayKind::Triple)
        return QPen(Qt::NoPen);
    QPen pen{QColor(statutoryFrameColor)};
    pen.setWidth(statutoryFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Each caption carries its kind's shade, and the statutory holiday's also
// the frame of its day cells.
void MonthGridWidget::styleLegend(QLabel *single, QLabel *twice, QLabel *triple)
{
    const std::pair<QLabel *, DayKind> captions[] = {
        {single, DayKind::Single}, {twice, DayKind::Double}, {triple, DayKind::Triple}};
    for (const auto &[caption, kind] : captions) {
        QString style = QStringLiteral("QLabel { background-color: %1; padding: 0 2px; ")
                            .arg(colorOf(kind).name());
        // Framed at the sides only: the form gives the row no height to spare.
        style += kind == DayKind::Triple
                     ? QStringLiteral("border: 0 solid %1; border-left-width: %2px; "
                                      "border-right-width: %2px; }")
                           .arg(QLatin1String(statutoryFrameColor))
                           .arg(statutoryFrameWidth)
                     : QStringLiteral("}");
        caption->setStyleSheet(style);
        caption->setToolTip(dayKindName(kind) + QStringLiteral(" · ") + multiplierText(kind));
    }
}

QString MonthGridWidget::dayCellToolTip(int day) const
{
    if (day < 1 || day > m_kinds.size() || !m_calendar)
        return QString();
    // A loaded record may hold a number that is no kind: it earns no rate.
    const std::optional<DayKind> kind = dayKindOf(m_kinds.at(day - 1));
    if (!kind)
        return QString();
    const QDate date = m_period.date(day - 1);
    QString tip = dayToolTip(m_calendar().day(date), *kind);
    // Over a period the cell's number alone does not say the month.
    if (!m_period.isCalendarMonth())
        tip = fullDateText(date) + u'\n' + tip;
    const QString leave = dayLeaveText(dayLeave(day));
    return plainToolTip(leave.isEmpty() ? tip : tip + u'\n' + leave);
}

QString MonthGridWidget::dayCellAccessibleName(int day) const
{
    if (day < 1 || day > m_kinds.size())
        return QString();
    const QString date = fullDateText(m_period.date(day - 1));
    const std::optional<DayKind> kind = dayKindOf(m_kinds.at(day - 1));
    const QString name = kind ? date + u' ' + dayKindName(*kind) : date;
    const QString leave = dayLeaveText(dayLeave(day));
    return leave.isEmpty() ? name : name + u' ' + leave;
}

// What was chosen from a day's menu: a kind, or one of the leave entries.
struct MonthGridWidget::DayMenuChoice
{
    std::optional<DayKind> kind;
    std::optional<DayLeaveChoice> leave;
};

void MonthGridWidget::generateMenu(const QPoint &pos)
{
    const QTableWidgetItem *before = currentItem();
    const DayLeave current = before ? dayLeave(before->data(dayRole).toInt()) : DayLeave();
    // Placed from the table widget's corner, not the viewport's, and a little
    // to the right of the pointer.
    const DayMenuChoice choice = execDayMenu(mapToGlobal(QPoint(pos.x() + 25, pos.y())), current);
    // Looked up only now: the current cell is whatever the click made current.
    if (QTableWidgetItem *item = currentItem())
        takeDayMenuChoice(item, choice);
}

void MonthGridWidget::takeDayMenuChoice(QTableWidgetItem *item, const DayMenuChoice &choice)
{
    if (choice.kind) {
        menuActionChange(item, colorOf(*choice.kind), *choice.kind);
        return;
    }
    if (!choice.leave)
        return;
    // Leave belongs to a day: a cell of no day takes none.
    const int day = item->data(dayRole).toInt();
    if (day < 1 || day > m_leave.hours.size())
        return;
    const DayLeaveChoice &leave = *choice.leave;
    switch (leave.action) {
    case DayLeaveChoice::Action::Cancel:
        setDayLeave(day, {});
        return;
    case DayLeaveChoice::Action::Set:
        setDayLeave(day, {leave.kind, leave.hours});
        return;
    case DayLeaveChoice::Action::AskHours:
        if (const std::optional<double> hours =
                askLeaveHours(this, leave.kind, dayLeave(day).hours))
            setDayLeave(day, {leave.kind, *hours});
        return;
    }
}

// The day is the one the cell was placed for; a cell of no day (an hours
// row's, a blank one) only takes the colour.
void MonthGridWidget::menuActionChange(QTableWidgetItem *item, const QColor &color, DayKind number)
{
    item->setBackground(color);
    item->setData(kindRole, qint64(number));
    const int day = item->data(dayRole).toInt();
    if (day < 1 || day > m_kinds.size())
        return;
    m_kinds[day - 1] = qint64(number);
    emit edited();
}

void MonthGridWidget::placeDay(int day)
{
    const GridCell cell = periodDayCell(m_period, day - 1);
    const QDate date = m_period.date(day - 1);
    QTableWidgetItem *item = makeDayItem(QString::number(date.day()));
    item->setData(dayRole, day);
    // Where the months change inside a period, a small mark says which
    // month the days from here on belong to.
    if (!m_period.isCalendarMonth() && (day == 1 || date.day() == 1))
        item->setData(monthMarkRole, QString::number(date.month()) + QStringLiteral("月"));
    showDayKind(item, *dayKindOf(m_kinds.at(day - 1)));
    setItem(cell.row, cell.column, item);
    QDoubleSpinBox *hours = makeHoursCell();
    hours->setAccessibleName(QStringLiteral("%1月%2日 加班小时").arg(date.month()).arg(date.day()));
    setCellWidget(cell.row + 1, cell.column, hours);
    m_hoursCells << hours;
}

QTableWidgetItem *MonthGridWidget::makeDayItem(const QString &text)
{
    auto *item = new DayCell(text, this);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFont(QFont(cellFontFamily, 15, QFont::Black));
    // Read-only: the number is the day the cell was placed for.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QDoubleSpinBox *MonthGridWidget::makeHoursCell()
{
    auto *hours = new QDoubleSpinBox;
    hours->setDecimals(hoursCellRange.decimals);
    hours->setRange(hoursCellRange.minimum, hoursCellRange.maximum);
    hours->setSingleStep(0.5);
    hours->setFont(QFont(cellFontFamily, 10, QFont::Black));
    connect(hours, &QDoubleSpinBox::textChanged, this, &MonthGridWidget::hoursEdited);
    m_keys->watch(hours);
    return hours;
}

void MonthGridWidget::hoursEdited()
{
    if (!m_settingDays)
        emit edited();
}

void MonthGridWidget::showDayKind(QTableWidgetItem *item, DayKind kind)
{
    item->setBackground(colorOf(kind));
    item->setData(kindRole, qint64(kind));
}

// The menu of the three kinds and of the day's leave; what was chosen, if
// anything. Its entries are reached with the arrow keys and taken with Enter
// as well as the mouse.
MonthGridWidget::DayMenuChoice MonthGridWidget::execDayMenu(const QPoint &globalPos,
                                                            const DayLeave &current)
{
    struct Entry
    {
        DayKind kind;
        const char *icon;
        QString text;
    };
    const Entry entries[] = {
        {DayKind::Single, "./image/one-finger.png", QStringLiteral("更改为单倍")},
        {DayKind::Double, "./image/two-fingers.png", QStringLiteral("更改为双倍")},
        {DayKind::Triple, "./image/three-fingers.png", QStringLiteral("更改为三倍")},
    };
    QMenu menu;
    QList<const QAction *> kindActions;
    for (const Entry &entry : entries) {
        QAction *action = menu.addAction(QIcon(entry.icon), entry.text);
        action->setData(qint64(entry.kind));
        kindActions << action;
    }
    menu.addSeparator();
    const DayLeaveEntries leaveEntries(&menu, current);
    const QAction *chosen = menu.exec(globalPos);
    if (!chosen)
        return {};
    if (kindActions.contains(chosen))
        return {DayKind(chosen->data().toLongLong()), std::nullopt};
    return {std::nullopt, leaveEntries.choiceOf(chosen)};
}

// The kind menu of the day above hours cell `index`, opened from the
// keyboard: it stands under the day's number, and the focus goes back to
// the hours cell.
void MonthGridWidget::openDayKindMenuOfCell(int index)
{
    if (index < 0 || index >= m_hoursCells.size())
        return;
    const GridCell day = periodDayCell(m_period, index);
    QTableWidgetItem *item = this->item(day.row, day.column);
    if (!item)
        return;
    QDoubleSpinBox *cell = m_hoursCells.at(index);
    // The click would make the day current; so does the key.
    setCurrentItem(item);
    const QRect place = visualItemRect(item);
    const DayMenuChoice choice =
        execDayMenu(viewport()->mapToGlobal(place.bottomLeft()), dayLeave(index + 1));
    takeDayMenuChoice(item, choice);
    // As a cell reached by the keyboard: what is typed next replaces its value.
    cell->setFocus(Qt::OtherFocusReason);
    cell->selectAll();
}
