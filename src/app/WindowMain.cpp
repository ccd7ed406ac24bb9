#include "WindowMain.h"

#include "datafolder.h"
#include "gridkeys.h"
#include "holidaycalendar.h"
#include "monthfieldinput.h"
#include "monthfields.h"
#include "monthgrid.h"
#include "nativename.h"
#include "numbertext.h"
#include "outsidechangequestion.h"
#include "payslip.h"
#include "recordfile.h"
#include "recordfolderwatcher.h"
#include "recoverykeeper.h"
#include "screenfit.h"
#include "takehomeline.h"
#include "yearsummary.h"
#include "yearsummarydialog.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSettings>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QUrl>
#include <utility>

namespace {

const char *const singleColor = "#FFCC99";
const char *const doubleColor = "#FF9999";
const char *const tripleColor = "#FF6666";
// Statutory holidays are framed in this colour as well as shaded, so that
// they are told from rest days without telling red from pink.
const char *const statutoryFrameColor = "#7A0000";
constexpr int statutoryFrameWidth = 3; // px
constexpr int clockInterval = 5000;    // ms

const QString messageSaved = QStringLiteral("数据保存成功");
const QString messageSaveCancelled = QStringLiteral("数据保存失败，未选中文件！");
const QString messageSaveFailed = QStringLiteral("数据保存失败，文件无法写入！");
const QString messageSaveCancelledOverChange = QStringLiteral("数据未保存，文件已被其他程序修改！");
const QString messageLoadCancelled = QStringLiteral("未选中文件，数据读取失败！");
const QString messageLoadFailed = QStringLiteral("数据读取失败，文件无法识别！");

QString reopenFailedMessage(const QString &fileName, const QString &reason)
{
    return QStringLiteral("上次的文件无法重新打开：") +
           displayPath(QDir::toNativeSeparators(fileName)) + QStringLiteral("（") + reason +
           QStringLiteral("）");
}
const QString programTitle = QStringLiteral("工资计算");
const QString messageTaxSettingsSaved = QStringLiteral("个税设置已保存");
const QString messageTaxSettingsFailed = QStringLiteral("个税设置保存失败，文件无法写入！");
const QString recordFileFilter = QStringLiteral("text(*.gbd)");

// A note beside the message of a load or a save: config.txt could not take
// the current file, so the next start would open another month.
QString configNotWrittenNote(const QString &configName, const QString &reason)
{
    return QStringLiteral("无法写入 ") + QDir::toNativeSeparators(configName) +
           QStringLiteral("（") + reason + QStringLiteral("），下次启动不会重新打开当前文件");
}

// A note after a load: the record held hours for days its month lacks.
QString hoursLeftOutNote(int days)
{
    return QStringLiteral("记录的加班时数多于本月天数，多出的 %1 天已略去").arg(days);
}
const QString cellFontFamily = QStringLiteral("微软雅黑");

// Where the window keeps the choices of its menus across starts.
QSettings windowSettings()
{
    return QSettings(QStringLiteral("salary-calc"), QStringLiteral("salary-calc"));
}
const QString autoMarkKey = QStringLiteral("calendar/autoMark");

// The day a day cell was placed for, whatever its text becomes.
constexpr int dayRole = Qt::UserRole;
// The kind a day cell is shown in, for its frame.
constexpr int kindRole = Qt::UserRole + 1;

// A day cell answers for its tooltip when asked, from the day's kind as it is
// then: every change of kind shows without being told, and a month's build
// asks the calendar nothing.
class DayCell : public QTableWidgetItem
{
public:
    DayCell(const QString &text, const WindowMain *window)
        : QTableWidgetItem(text), m_window(window)
    {
    }

    QVariant data(int role) const override
    {
        if (role == Qt::ToolTipRole)
            return m_window->dayCellToolTip(QTableWidgetItem::data(dayRole).toInt());
        if (role == Qt::AccessibleTextRole)
            return m_window->dayCellAccessibleName(QTableWidgetItem::data(dayRole).toInt());
        return QTableWidgetItem::data(role);
    }

private:
    const WindowMain *m_window;
};

// Draws the frame of a statutory holiday's day cell inside the cell, over
// its shade.
class DayFrameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (index.data(kindRole).toLongLong() != qint64(DayKind::Triple))
            return;
        painter->save();
        QPen pen{QColor(statutoryFrameColor)};
        pen.setWidth(statutoryFrameWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        const int inset = statutoryFrameWidth / 2 + 1;
        painter->drawRect(option.rect.adjusted(inset, inset, -inset - 1, -inset - 1));
        painter->restore();
    }
};

void setFieldValue(QAbstractSpinBox *field, const RecordNumber &number)
{
    if (auto *whole = qobject_cast<QSpinBox *>(field))
        whole->setValue(wholeNumber(number));
    else
        static_cast<QDoubleSpinBox *>(field)->setValue(numberValue(number));
}

RecordNumber fieldValue(const QAbstractSpinBox *field)
{
    if (auto *whole = qobject_cast<const QSpinBox *>(field))
        return qint64(whole->value());
    return static_cast<const QDoubleSpinBox *>(field)->value();
}

// The directory part and the last component of a path, the way the platform
// splits it: trailing separators leave the directory part unless it is
// nothing but separators.
std::pair<QString, QString> splitPath(const QString &path)
{
#ifdef Q_OS_WIN
    const QString separators = QStringLiteral("/\\");
#else
    const QString separators = QStringLiteral("/");
#endif
    int cut = path.size();
    while (cut > 0 && !separators.contains(path.at(cut - 1)))
        --cut;
    QString directory = path.left(cut);
    int end = directory.size();
    while (end > 0 && separators.contains(directory.at(end - 1)))
        --end;
    if (end > 0)
        directory.truncate(end);
    return {directory, path.mid(cut)};
}

// A display is set only when its text changes: most of a recomputation's
// figures stay as they were, and setting a text lays it out again.
void showText(QLineEdit *display, const QString &text)
{
    if (display->text() != text)
        display->setText(text);
}

} // namespace

WindowMain::WindowMain()
{
    setupUi(this);
    sDSpinBoxs = {yearSpinBox,        monthSpinBox,           baseSpinBox,
                  workingYearSpinBox, typeWorkerSpinBox,      fullWorkSpinBox,
                  otherAddSpinBox,    boardExpensesDoubleBox, socialInsuranceDoubleBox,
                  subtractDoubleBox};
    takeFieldRanges();
    fitFormToScreen(this);
    m_formTitle = windowTitle();
    m_titleUpdate = new QTimer(this);
    m_titleUpdate->setSingleShot(true);
    m_titleUpdate->setInterval(0);
    connect(m_titleUpdate, &QTimer::timeout, this, &WindowMain::updateTitle);
    const DataFolder dataFolder(windowSettings());
    dataDirectory = dataFolder.path();
    createDataDirectory();
    m_folderIndex.setFolder(dataDirectory);
    m_takeHome = new TakeHomeLine(takeHomeLabel, &m_folderIndex, this);
    m_paySlips = new PaySlipCommands(
        this, [this](const QString &what, const QString &fileName, const QString &reason) {
            warnFailure(what, fileName, reason);
        });
    if (!dataFolder.missingChoice().isEmpty())
        statusbar->showMessage(QStringLiteral("数据文件夹%1不存在，使用%2")
                                   .arg(QDir::toNativeSeparators(dataFolder.missingChoice()),
                                        QDir::toNativeSeparators(dataDirectory)));
    oneBGColor = QColor(singleColor);
    twoBGColor = QColor(doubleColor);
    threeBGColor = QColor(tripleColor);

    showKindLegend();

    tableWidgetUIIniit();
    m_gridKeys = new GridKeys(
        tableWidget, [this] { return hoursCells(); }, this);
    connect(m_gridKeys, &GridKeys::dayMenuRequested, this, &WindowMain::openDayKindMenuOfCell);
    initUI();
    tableWidgetContentUpdate();

    tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tableWidget, &QWidget::customContextMenuRequested, this, &WindowMain::generateMenu);
    m_monthFieldInput = new MonthFieldInput(this);
    m_monthFieldInput->watch(yearSpinBox);
    m_monthFieldInput->watch(monthSpinBox);
    connect(yearSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &WindowMain::shownMonthChanged);
    connect(monthSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &WindowMain::shownMonthChanged);
    connect(saveDataButton, &QPushButton::clicked, this, &WindowMain::selectSaveDataFileName);
    connect(loadDataButton, &QPushButton::clicked, this, &WindowMain::selectLoadDataFileName);
    connect(loadAction, &QAction::triggered, this, &WindowMain::selectLoadDataFileName);
    connect(saveAction, &QAction::triggered, this, &WindowMain::selectSaveDataFileName);
    connect(saveAsAction, &QAction::triggered, this, &WindowMain::selectSaveAsDataFileName);
    connect(quitAction, &QAction::triggered, this, &QWidget::close);
    connectRecomputation();
    connect(aboutAction, &QAction::triggered, this, &WindowMain::aboutInformation);
    connectCalendarMenu();
    connect(yearSummaryAction, &QAction::triggered, this, &WindowMain::openYearSummary);
    connect(exportPaySlipAction, &QAction::triggered, this, &WindowMain::selectPaySlipFileName);
    connect(printPaySlipAction, &QAction::triggered, this, &WindowMain::selectPaySlipPrinter);
    connect(dataFolderAction, &QAction::triggered, this, &WindowMain::chooseDataFolder);
    connect(openDataFolderAction, &QAction::triggered, this, &WindowMain::openDataFolder);
    connect(taxSettingsAction, &QAction::triggered, this, &WindowMain::selectTaxSettings);
    watchDataFolder();

    // The clock has a place of its own, so that it never replaces a message.
    m_clock = new QLabel(statusbar);
    m_clock->setObjectName(QStringLiteral("clockLabel"));
    statusbar->addPermanentWidget(m_clock);
    statusbarTimeUpdate();
    auto *timeTimer = new QTimer(this);
    connect(timeTimer, &QTimer::timeout, this, &WindowMain::statusbarTimeUpdate);
    timeTimer->start(clockInterval);

    m_recoveryKeeper = new RecoveryKeeper(this, dataDirectory, [this] { return workToRecover(); });
    for (const QAbstractSpinBox *field : sDSpinBoxs.mid(firstAmountField))
        m_startAmounts << fieldValue(field);
    if (!takeBackLeftOverWork()) {
        recentlyData();
        // Today's month, when the remembered file did not bring another.
        // What the start has said so far (a file that could not be reopened)
        // stays in sight; the marking of the first month goes without a word.
        if (!saveWritesCurrentFile()) {
            const QString said = statusbar->currentMessage();
            const QString unchosen = showFolderMonth();
            statusbar->showMessage(said.isEmpty() || unchosen.isEmpty()
                                       ? said + unchosen
                                       : said + QStringLiteral("；") + unchosen);
        }
    }
    // The displays show the month from the start, as the calculate button would.
    workChanged();
}

WindowMain::~WindowMain() = default;

// The record's ranges (monthfields.h), which the load, the pricing and
// salary-record keep to, are the fields' own. The form holds the same for the
// form editor; a field is set only where they differ, since each setting
// formats the field's text again and the window's start waits for it.
void WindowMain::takeFieldRanges()
{
    for (int field = 0; field < fieldCount; ++field) {
        const FieldRange &range = fieldRanges.at(std::size_t(field));
        if (auto *whole = qobject_cast<QSpinBox *>(sDSpinBoxs.at(field))) {
            if (whole->minimum() != range.minimum || whole->maximum() != range.maximum)
                whole->setRange(int(range.minimum), int(range.maximum));
            continue;
        }
        auto *decimal = static_cast<QDoubleSpinBox *>(sDSpinBoxs.at(field));
        if (decimal->decimals() != range.decimals)
            decimal->setDecimals(range.decimals);
        if (decimal->minimum() != range.minimum || decimal->maximum() != range.maximum)
            decimal->setRange(range.minimum, range.maximum);
    }
}

void WindowMain::createDataDirectory()
{
    // When data cannot be made (a file of that name, a read-only folder) the
    // window still opens; a save there then fails with its own message. A
    // chosen folder is in use only when it is there.
    if (!QFileInfo(dataDirectory).isDir())
        QDir().mkdir(dataDirectory);
}

void WindowMain::connectRecomputation()
{
    connect(getResultButton, &QPushButton::clicked, this, &WindowMain::getResult);
    connect(baseSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &WindowMain::baseSpinBoxValueChanged);
    for (QSpinBox *amount :
         {workingYearSpinBox, typeWorkerSpinBox, fullWorkSpinBox, otherAddSpinBox})
        connect(amount, qOverload<int>(&QSpinBox::valueChanged), this, &WindowMain::workChanged);
    for (QDoubleSpinBox *deduction :
         {socialInsuranceDoubleBox, subtractDoubleBox, boardExpensesDoubleBox})
        connect(deduction, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                &WindowMain::workChanged);
}

void WindowMain::workChanged()
{
    // A record being applied sets many widgets; the load calls this once.
    if (m_applyingRecord)
        return;
    getResult();
    // The title follows once the change's event is handled, before the
    // window is painted: comparing the month with its file at every key
    // would cost more than working the month out.
    m_titleUpdate->start();
    keepWorkForRecovery();
}

// The file's name stands in the title only while the file holds the month
// shown: the title never names a file that holds another month. A "[*]" in
// the name is doubled, which the toolkit shows as itself rather than as the
// place of the modified mark.
void WindowMain::updateTitle()
{
    const QString placeholder = QStringLiteral("[*]");
    const QString title = saveWritesCurrentFile()
                              ? displayPath(QFileInfo(dataFileName()).fileName())
                                        .replace(placeholder, placeholder + placeholder) +
                                    placeholder + QStringLiteral(" - ") + m_formTitle
                              : m_formTitle + placeholder;
    if (windowTitle() != title)
        setWindowTitle(title);
    // Set only when it changes: each setting renews the title on the screen.
    if (const bool modified = holdsUnsavedWork(); modified != isWindowModified())
        setWindowModified(modified);
}

// The captions of the hours of each kind are the legend of the grid's
// colours: each carries its kind's shade, and the statutory holiday's also
// the frame of its day cells.
void WindowMain::showKindLegend()
{
    const std::pair<QLabel *, DayKind> captions[] = {
        {label_11, DayKind::Single}, {label_16, DayKind::Double}, {label_17, DayKind::Triple}};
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

void WindowMain::initUI()
{
    const QDate today = QDate::currentDate();
    yearSpinBox->setValue(today.year());
    monthSpinBox->setValue(today.month());
}

void WindowMain::statusbarTimeUpdate()
{
    const QString now = QLocale::system().toString(QDateTime::currentDateTime(),
                                                   QStringLiteral("yyyy/MM/dd HH:mm:ss ddd"));
    m_clock->setText(now);
}

void WindowMain::aboutInformation()
{
    const QString text = QStringLiteral(
        "\n周一至周五 1.5倍（单倍）\n周六至周日 2倍  （双倍）\n法定假日    3倍  （三倍）");
    QMessageBox::information(this, QStringLiteral("关于"), text);
}

void WindowMain::tableWidgetUIIniit()
{
    tableWidget->setColumnCount(gridColumns);
    tableWidget->setRowCount(gridRows);
    tableWidget->setHorizontalHeaderLabels({
        QStringLiteral("星期一"),
        QStringLiteral("星期二"),
        QStringLiteral("星期三"),
        QStringLiteral("星期四"),
        QStringLiteral("星期五"),
        QStringLiteral("星期六"),
        QStringLiteral("星期天"),
    });
    tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tableWidget->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    QStringList rowLabels;
    for (int band = 0; band < gridRows / 2; ++band)
        rowLabels << QString() << QStringLiteral("加");
    tableWidget->setVerticalHeaderLabels(rowLabels);
    tableWidget->setItemDelegate(new DayFrameDelegate(tableWidget));
}

void WindowMain::tableWidgetContentUpdate()
{
    for (QLineEdit *hours : {singleHoursLineEdit, doubleHoursLineEdit, threeHoursLineEdit})
        hours->clear();
    // The old hours cells leave the grid and the month's work now, and are
    // deleted once the event being handled is done: a click on one of them
    // can be what commits a typed month, and the click is still on its way
    // to the cell.
    const QList<QDoubleSpinBox *> oldCells = std::exchange(m_hoursCells, {});
    for (int day = 1; day <= oldCells.size(); ++day) {
        QDoubleSpinBox *cell = oldCells.at(day - 1);
        cell->disconnect(this);
        cell->hide();
        const GridCell place = dayCell(m_gridYear, m_gridMonth, day);
        tableWidget->removeCellWidget(place.row + 1, place.column);
        cell->deleteLater();
    }
    tableWidget->clearContents();

    m_gridYear = yearSpinBox->value();
    m_gridMonth = monthSpinBox->value();
    holidayInfo = defaultDayKinds(m_gridYear, m_gridMonth);
    for (int day = 1; day <= holidayInfo.size(); ++day)
        placeDay(day);
    workChanged();
}

void WindowMain::shownMonthChanged()
{
    const int year = yearSpinBox->value();
    const int month = monthSpinBox->value();
    if (m_settingMonthFields || (year == m_gridYear && month == m_gridMonth))
        return;
    if (!m_monthFieldInput->isUserInput()) {
        tableWidgetContentUpdate();
        // A record being applied brings its own month's values.
        if (!m_applyingRecord)
            showFolderMonth();
        return;
    }
    // The question is about the month the grid shows, so the fields show it
    // again while it is open; the new month is shown only once the user lets
    // the grid go. A change arriving while the question is open waits for it.
    showMonthFields(m_gridYear, m_gridMonth);
    if (m_asking || !leaveShownMonth())
        return;
    showMonthFields(year, month);
    tableWidgetContentUpdate();
    showFolderMonth();
}

// Going back to a month saved shows what was saved, and the next save writes
// that file: a month is its file. The folder's files are known by the index,
// which reads only those that changed since it last looked.
QString WindowMain::showFolderMonth()
{
    const int year = yearSpinBox->value();
    const int month = monthSpinBox->value();
    m_folderIndex.update();
    const RecordFolderIndex::MonthFile found = m_folderIndex.monthFile(year, month, dataFileName());
    if (!found.path.isEmpty() && loadData(found.path)) {
        takeLoadedFile(found.path);
        return QString();
    }
    autoMarkNewMonth();
    workChanged();
    if (found.candidates.size() < 2)
        return QString();
    QStringList names;
    for (const QString &file : found.candidates)
        names << QFileInfo(file).fileName();
    const QString message =
        QStringLiteral(
            "%1年%2月有%3个记录文件（%4），未加载；请在年度汇总中用“计入所选文件”选定一个")
            .arg(QString::number(year), QString::number(month),
                 QString::number(found.candidates.size()), names.join(QStringLiteral("、")));
    statusbar->showMessage(message);
    return message;
}

void WindowMain::showMonthFields(int year, int month)
{
    m_settingMonthFields = true;
    yearSpinBox->setValue(year);
    monthSpinBox->setValue(month);
    m_settingMonthFields = false;
}

// Whether the grid may be thrown away: it holds no work that the current
// record file does not hold, or the user saved it or let it go.
bool WindowMain::leaveShownMonth()
{
    // Read from the disk here, where the grid is about to go: a file deleted
    // or changed behind the window's back holds no longer what it wrote.
    const std::optional<MonthRecord> saved = m_session.currentRecord();
    if (!shownUnsavedWork(saved ? &*saved : nullptr).grid)
        return true;

    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"),
                    QStringLiteral("是否保存%1年%2月的数据？").arg(m_gridYear).arg(m_gridMonth),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(QStringLiteral("保存"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("不保存"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    m_asking = true;
    box.exec();
    m_asking = false;
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Discard:
        dropRecoveredWork();
        return true;
    case QMessageBox::Save:
        // A save that does not happen leaves the month as a cancel does.
        return selectSaveDataFileName();
    default:
        return false;
    }
}

void WindowMain::placeDay(int day)
{
    const GridCell cell = dayCell(yearSpinBox->value(), monthSpinBox->value(), day);
    QTableWidgetItem *item = tableWidgetItemStyle(QString::number(day));
    item->setData(dayRole, day);
    showDayKind(item, *dayKindOf(holidayInfo.at(day - 1)));
    tableWidget->setItem(cell.row, cell.column, item);
    QDoubleSpinBox *hours = QDoubleSpinBoxStyle();
    hours->setAccessibleName(
        QStringLiteral("%1月%2日 加班小时").arg(monthSpinBox->value()).arg(day));
    tableWidget->setCellWidget(cell.row + 1, cell.column, hours);
    m_hoursCells << hours;
}

QTableWidgetItem *WindowMain::tableWidgetItemStyle(const QString &text)
{
    auto *item = new DayCell(text, this);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFont(QFont(cellFontFamily, 15, QFont::Black));
    // Read-only: the number is the day the cell was placed for.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QDoubleSpinBox *WindowMain::QDoubleSpinBoxStyle()
{
    auto *hours = new QDoubleSpinBox;
    hours->setDecimals(hoursCellRange.decimals);
    hours->setRange(hoursCellRange.minimum, hoursCellRange.maximum);
    hours->setSingleStep(0.5);
    hours->setFont(QFont(cellFontFamily, 10, QFont::Black));
    connect(hours, &QDoubleSpinBox::textChanged, this, &WindowMain::workChanged);
    m_gridKeys->watch(hours);
    return hours;
}

// Kept as the rebuild places them, day by day, rather than looked up in the
// table: a lookup per cell was half of a recomputation's own time.
QList<QDoubleSpinBox *> WindowMain::hoursCells() const
{
    return m_hoursCells;
}

void WindowMain::showDayKind(QTableWidgetItem *item, DayKind kind)
{
    item->setBackground(colorOf(kind));
    item->setData(kindRole, qint64(kind));
}

QColor WindowMain::colorOf(DayKind kind) const
{
    switch (kind) {
    case DayKind::Single:
        return oneBGColor;
    case DayKind::Double:
        return twoBGColor;
    case DayKind::Triple:
        return threeBGColor;
    }
    return {};
}

// The rates and the base pay are figures of the month's pricing.
void WindowMain::baseSpinBoxValueChanged(int)
{
    workChanged();
}

// The month the widgets hold, priced as salary-record and the year summary
// price its file: every figure shown comes from the one pricing (recordpricing.h).
void WindowMain::getResult()
{
    MonthValues month;
    for (int field = 0; field < fieldCount; ++field)
        month.fields.at(std::size_t(field)) = numberValue(fieldValue(sDSpinBoxs.at(field)));
    for (const QDoubleSpinBox *cell : hoursCells())
        month.hours << cell->value();
    month.kinds = holidayInfo;
    const MonthPay pay = priceMonth(month);
    QLineEdit *const rateDisplays[] = {singleLineEdit, doubleLineEdit, threeLineEdit};
    QLineEdit *const hoursDisplays[] = {singleHoursLineEdit, doubleHoursLineEdit,
                                        threeHoursLineEdit};
    QLineEdit *const payDisplays[] = {singleSalaryLineEdit, doubleSalaryLineEdit,
                                      threeSalaryLineEdit};
    for (std::size_t kind = 0; kind < dayKinds.size(); ++kind) {
        showText(rateDisplays[kind], pay.rates.at(kind));
        showText(hoursDisplays[kind], pay.hours.at(kind));
        showText(payDisplays[kind], pay.pay.at(kind));
    }
    showText(baseSalaryLineEdit, pay.basePay);
    showResult(pay.total);
    m_takeHome->show(pay);
}

// The result's font shrinks until the text fits the label's share of its row,
// so that a long total neither pushes the caption and the button aside nor
// loses its minus sign. It starts from the caption's font, which the form
// gives both.
void WindowMain::showResult(const QString &text)
{
    // The label's width is its share of the row, whatever total it shows, so
    // the row is laid out here only before the window is first shown.
    if (!resultLabel->isVisible())
        horizontalLayout->activate();
    const int room = resultLabel->contentsRect().width();
    QFont font = label_15->font();
    while (font.pointSize() > 1 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPointSize(font.pointSize() - 1);
    if (resultLabel->font() != font)
        resultLabel->setFont(font);
    resultLabel->setText(text);
}

void WindowMain::refreshTakeHome()
{
    m_takeHome->refresh();
}

void WindowMain::forgetTaxYear(const QString &writtenFile)
{
    if (writtenFile.isEmpty())
        m_takeHome->folderMayHaveChanged();
    else
        m_takeHome->fileWritten(writtenFile);
}

void WindowMain::selectTaxSettings()
{
    if (m_takeHome->selectSettings(yearSpinBox->value(), this,
                                   [this](const QString &fileName, const QString &reason) {
                                       statusbar->showMessage(messageTaxSettingsFailed);
                                       warnFailure(messageTaxSettingsFailed, fileName, reason);
                                   }))
        statusbar->showMessage(messageTaxSettingsSaved);
}

void WindowMain::generateMenu(const QPoint &pos)
{
    // Placed from the table widget's corner, not the viewport's, and a little
    // to the right of the pointer.
    const std::optional<DayKind> kind =
        execDayKindMenu(tableWidget->mapToGlobal(QPoint(pos.x() + 25, pos.y())));
    if (!kind)
        return;
    // Looked up only now: the current cell is whatever the click made current.
    QTableWidgetItem *item = tableWidget->currentItem();
    if (!item)
        return;
    menuActionChange(item, colorOf(*kind), *kind);
}

// The menu of the three kinds; the kind chosen, if any. Its entries are
// reached with the arrow keys and taken with Enter as well as the mouse.
std::optional<DayKind> WindowMain::execDayKindMenu(const QPoint &globalPos)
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
    for (const Entry &entry : entries)
        menu.addAction(QIcon(entry.icon), entry.text)->setData(qint64(entry.kind));
    const QAction *chosen = menu.exec(globalPos);
    if (!chosen)
        return std::nullopt;
    return DayKind(chosen->data().toLongLong());
}

// The kind menu of the day above hours cell `index`, opened from the
// keyboard: it stands under the day's number, and the focus goes back to
// the hours cell.
void WindowMain::openDayKindMenuOfCell(int index)
{
    const QList<QDoubleSpinBox *> cells = hoursCells();
    if (index < 0 || index >= cells.size())
        return;
    const GridCell day = dayCell(yearSpinBox->value(), monthSpinBox->value(), index + 1);
    QTableWidgetItem *item = tableWidget->item(day.row, day.column);
    if (!item)
        return;
    QDoubleSpinBox *cell = cells.at(index);
    // The click would make the day current; so does the key.
    tableWidget->setCurrentItem(item);
    const QRect place = tableWidget->visualItemRect(item);
    if (const auto kind = execDayKindMenu(tableWidget->viewport()->mapToGlobal(place.bottomLeft())))
        menuActionChange(item, colorOf(*kind), *kind);
    // As a cell reached by the keyboard: what is typed next replaces its value.
    cell->setFocus(Qt::OtherFocusReason);
    cell->selectAll();
}

// The day is the one the cell was placed for; a cell of no day (an hours
// row's, a blank one) only takes the colour.
void WindowMain::menuActionChange(QTableWidgetItem *item, const QColor &color, DayKind number)
{
    item->setBackground(color);
    item->setData(kindRole, qint64(number));
    const int day = item->data(dayRole).toInt();
    if (day < 1 || day > holidayInfo.size())
        return;
    holidayInfo[day - 1] = qint64(number);
    workChanged();
}

MonthRecord WindowMain::saveData(const QString &fileName)
{
    const MonthRecord record = shownRecord();
    if (!fileName.isEmpty())
        writeRecordFile(fileName, record);
    return record;
}

MonthRecord WindowMain::shownRecord() const
{
    NumberList fields;
    for (const QAbstractSpinBox *field : sDSpinBoxs)
        fields << fieldValue(field);
    NumberList hours;
    for (const QDoubleSpinBox *cell : hoursCells())
        hours << cell->value();

    MonthRecord record;
    record.insert(fieldsKey, fields);
    record.insert(hoursKey, hours);
    record.insert(kindsKey, holidayInfo);
    return record;
}

bool WindowMain::writeRecordFile(const QString &fileName, const MonthRecord &record,
                                 QString *reason)
{
    if (!m_session.write(fileName, record, reason)) {
        statusbar->showMessage(messageSaveFailed);
        workChanged();
        return false;
    }
    statusbar->showMessage(messageSaved);
    forgetTaxYear(fileName);
    workChanged();
    return true;
}

// One month, one file: the current file is written over only while it holds
// the month shown, so that saving November never replaces October.
bool WindowMain::selectSaveDataFileName()
{
    if (!saveWritesCurrentFile())
        return selectSaveAsDataFileName();
    // Looked at on the disk right before the write: what another window or
    // program put there is replaced only when the user says so.
    noticeOutsideChange();
    if (m_session.currentFileReplaced()) {
        switch (askAboutOutsideChange(this, dataFileName())) {
        case OutsideChangeAnswer::Overwrite:
            break;
        case OutsideChangeAnswer::SaveAs:
            return selectSaveAsDataFileName();
        case OutsideChangeAnswer::Cancel:
            statusbar->showMessage(messageSaveCancelledOverChange);
            return false;
        }
    }
    return saveTo(dataFileName());
}

// When the window comes to the front, another window or program may have
// written its file meanwhile: the title's mark and the close prompt then
// compare with what the disk holds.
void WindowMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        noticeOutsideChange();
}

void WindowMain::noticeOutsideChange()
{
    const bool known = m_session.currentFileChanged();
    if (!m_session.checkCurrentFile()) {
        if (known)
            workChanged();
        return;
    }
    if (!known)
        statusbar->showMessage(outsideChangeText(dataFileName()));
    // The window may now hold work no file holds: the title and the recovery
    // file follow.
    workChanged();
}

bool WindowMain::selectSaveAsDataFileName()
{
    const QString chosen = askSaveFileName();
    if (chosen.isEmpty()) {
        statusbar->showMessage(messageSaveCancelled);
        return false;
    }
    return saveTo(chosen);
}

// The file becomes current only once the month is in it. `fileName` is a
// copy: a failed write empties dataFileName(), which may be what was passed.
bool WindowMain::saveTo(QString fileName)
{
    QString reason;
    if (!writeRecordFile(fileName, saveData(), &reason)) {
        warnFailure(messageSaveFailed, fileName, reason);
        return false;
    }
    makeCurrent(fileName);
    dropRecoveredWork();
    workChanged();
    return true;
}

// The status bar keeps the message of what just happened and adds the
// failed config.txt write to it.
void WindowMain::makeCurrent(const QString &fileName)
{
    QString reason;
    if (m_session.makeCurrent(fileName, &reason))
        return;
    const QString shown = statusbar->currentMessage();
    const QString note = configNotWrittenNote(m_session.configName(), reason);
    statusbar->showMessage(shown.isEmpty() ? note : shown + QStringLiteral("；") + note);
}

bool WindowMain::saveWritesCurrentFile() const
{
    return m_session.currentFileHolds(yearSpinBox->value(), monthSpinBox->value());
}

// Against the current record file as this window last read or wrote it:
// the title follows every key, so the file is not read again for it; the
// questions before the grid goes read it from the disk.
bool WindowMain::holdsUnsavedWork() const
{
    return shownUnsavedWork(m_session.comparedRecord()).any();
}

// One rule for the title and the questions: `saved` is the current record
// file's record, or null when there is none.
UnsavedWork WindowMain::shownUnsavedWork(const MonthRecord *saved) const
{
    return unsavedWork(shownRecord(), saved, untouchedShownMonth());
}

// The shown month as the window shows it before anything is typed: no
// hours, the kinds a new month gets, and the amounts of the record last read
// or written (the fields keep them across a change of month), or else those
// the window started with.
MonthRecord WindowMain::untouchedShownMonth() const
{
    const NumberList &kinds = untouchedKinds();
    NumberList fields{qint64(yearSpinBox->value()), qint64(monthSpinBox->value())};
    if (const NumberList *held = m_session.lastRecord().find(fieldsKey);
        held && held->size() >= fieldCount)
        fields += held->mid(firstAmountField, fieldCount - firstAmountField);
    else
        fields += m_startAmounts;
    MonthRecord month;
    month.insert(fieldsKey, fields);
    month.insert(hoursKey, NumberList(kinds.size(), 0.0));
    month.insert(kindsKey, kinds);
    return month;
}

// With 新月份自动标记 on, a new month comes marked by the calendar.
const NumberList &WindowMain::untouchedKinds() const
{
    auto &cache = m_untouchedKinds;
    const int year = yearSpinBox->value();
    const int month = monthSpinBox->value();
    const bool autoMark = autoMarkAction->isChecked();
    if (cache.kinds.isEmpty() || cache.year != year || cache.month != month ||
        cache.autoMark != autoMark) {
        cache = {year, month, autoMark, defaultDayKinds(year, month)};
        if (autoMark) {
            for (int day = 1; day <= cache.kinds.size(); ++day)
                cache.kinds[day - 1] = qint64(calendar().day(QDate(year, month, day)).kind);
        }
    }
    return cache.kinds;
}

void WindowMain::warnFailure(const QString &what, const QString &fileName, const QString &reason)
{
    QMessageBox box(QMessageBox::Warning, programTitle,
                    what + u'\n' + displayPath(QDir::toNativeSeparators(fileName)) + u'\n' + reason,
                    QMessageBox::Ok, this);
    // A file name is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString WindowMain::askSaveFileName()
{
    // Named after the month it holds; the dialog adds ".gbd".
    const QString proposed = QDir(dataDirectory)
                                 .filePath(QStringLiteral("%1-%2")
                                               .arg(yearSpinBox->value())
                                               .arg(monthSpinBox->value(), 2, 10, QChar('0')));
    QFileDialog dialog(this, QStringLiteral("保存文件"), proposed, recordFileFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The toolkit's own dialog adds no extension, and a record without one
    // would not show under the load dialog's filter.
    dialog.setDefaultSuffix(QStringLiteral("gbd"));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

void WindowMain::selectLoadDataFileName()
{
    if (!leaveShownMonth())
        return;
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("请选择文件（*.dbd）"),
                                                        dataDirectory, recordFileFilter);
    if (chosen.isEmpty()) {
        statusbar->showMessage(messageLoadCancelled);
        // After 不保存 the work is still on screen: it is kept again.
        keepWorkForRecovery();
        return;
    }
    loadRecordFile(chosen);
}

void WindowMain::loadRecordFile(const QString &fileName)
{
    QString reason;
    // What the status bar said belongs to the month before.
    statusbar->clearMessage();
    if (!loadData(fileName, &reason)) {
        warnFailure(messageLoadFailed, fileName, reason);
        keepWorkForRecovery();
        return;
    }
    takeLoadedFile(fileName);
}

// A file the window shows now is its current file: the work no file held is
// given up, and the user learns of another window's unsaved work on it.
void WindowMain::takeLoadedFile(const QString &fileName)
{
    makeCurrent(fileName);
    dropRecoveredWork();
    workChanged();
    m_recoveryKeeper->warnOfOtherWindowsWork(fileName, yearSpinBox->value(), monthSpinBox->value());
}

// A file that is not a month record changes nothing, so it never becomes the
// current record file that the next save would overwrite.
bool WindowMain::loadData(const QString &fileName, QString *reason)
{
    RecordFileFailure failure;
    const std::optional<MonthRecord> record = m_session.read(fileName, &failure);
    if (!record) {
        statusbar->showMessage(messageLoadFailed);
        if (reason)
            *reason = recordFileFailureText(failure);
        return false;
    }
    // The folder may have changed since the tax last read it.
    forgetTaxYear();
    applyRecord(*record);
    if (const int leftOut = hoursBeyondMonth(*record))
        statusbar->showMessage(hoursLeftOutNote(leftOut));
    workChanged();
    return true;
}

// Every value goes through the widget's own setter, so the widget bounds and
// rounds it and its signal runs the rebuild or the rates; the recomputation
// waits for the whole record.
void WindowMain::applyRecord(const MonthRecord &record)
{
    const NumberList &fields = *record.find(fieldsKey);
    const NumberList &hours = *record.find(hoursKey);
    const NumberList &kinds = *record.find(kindsKey);

    const QScopedValueRollback<bool> applying(m_applyingRecord, true);
    // One rebuild for a new year and month: the year's own rebuild, for a
    // month about to go, is left out.
    const int shownYear = yearSpinBox->value();
    const int shownMonth = monthSpinBox->value();
    {
        const QSignalBlocker quiet(yearSpinBox);
        setFieldValue(yearSpinBox, fields.at(0));
    }
    setFieldValue(monthSpinBox, fields.at(1));
    if (yearSpinBox->value() != shownYear && monthSpinBox->value() == shownMonth)
        tableWidgetContentUpdate();
    // Days the record has no kind for keep the kinds the grid gave them.
    holidayInfo = kinds + holidayInfo.mid(kinds.size());
    for (int field = 2; field < sDSpinBoxs.size(); ++field)
        setFieldValue(sDSpinBoxs.at(field), fields.at(field));

    // A short hours list leaves the other days' hours as they are.
    const QList<QDoubleSpinBox *> cells = hoursCells();
    for (int day = 0; day < cells.size() && day < hours.size(); ++day)
        cells.at(day)->setValue(numberValue(hours.at(day)));
    // Every day in the kind it is priced with, whatever the lists' lengths.
    paintDayCells(holidayInfo);
}

void WindowMain::paintDayCells(const NumberList &kinds)
{
    const int year = yearSpinBox->value();
    const int month = monthSpinBox->value();
    const int days = std::min(int(kinds.size()), monthLength(year, month));
    for (int day = 1; day <= days; ++day) {
        if (const auto kind = dayKindOf(kinds.at(day - 1))) {
            const GridCell cell = dayCell(year, month, day);
            showDayKind(tableWidget->item(cell.row, cell.column), *kind);
        }
    }
}

// The start says which file kept it from reopening the last one, and why:
// config.txt itself, or the file it names.
void WindowMain::recentlyData()
{
    ReadFailure noteFailure;
    const std::optional<QString> path = m_session.rememberedFile(&noteFailure);
    if (!path) {
        if (noteFailure.kind != ReadFailure::None)
            statusbar->showMessage(
                reopenFailedMessage(m_session.configName(), readFailureText(noteFailure)));
        return;
    }
    QString reason;
    if (loadData(*path, &reason)) {
        makeCurrent(*path);
        m_recoveryKeeper->warnOfOtherWindowsWork(*path, yearSpinBox->value(),
                                                 monthSpinBox->value());
    } else {
        statusbar->showMessage(reopenFailedMessage(*path, reason));
    }
    workChanged();
}

// At closing the window is going: the status bar is the only place left,
// and the note written at the last load or save stands.
void WindowMain::saveDataRecentlyData()
{
    QString reason;
    if (!m_session.rememberCurrentFile(&reason))
        statusbar->showMessage(configNotWrittenNote(m_session.configName(), reason));
}

bool WindowMain::checkDataChanged()
{
    return m_session.differsFromFile(saveData());
}

// Asks exactly when the title shows the modified mark: one rule for the
// title, the questions and the close.
void WindowMain::closeEvent(QCloseEvent *event)
{
    noticeOutsideChange();
    if (holdsUnsavedWork()) {
        // The file 是 writes without a dialog, if any; a name is text, never markup.
        const auto [directory, file] = splitPath(dataFileName());
        const QString fileLine = !saveWritesCurrentFile()
                                     ? QStringLiteral("文件名：（未保存）")
                                     : QStringLiteral("文件名：") + directory.toHtmlEscaped() +
                                           QStringLiteral("/<font color='red' size=6>") +
                                           file.toHtmlEscaped() + QStringLiteral("</font></b>");
        const QString question =
            fileLine + QStringLiteral("<br><b>是否保存<font color='red' size=10>") +
            QString::number(yearSpinBox->value()) +
            QStringLiteral("</font>年<font color='red' size=10>") +
            QString::number(monthSpinBox->value()) + QStringLiteral("</font>月的数据？");
        const auto answer =
            QMessageBox::question(this, QStringLiteral("提示"), question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Cancel, Escape and the box's close button keep the window, and so
        // does a Yes whose month was not written: nothing is lost unasked.
        const bool closing =
            answer == QMessageBox::No || (answer == QMessageBox::Yes && selectSaveDataFileName());
        if (!closing) {
            event->ignore();
            return;
        }
    }
    dropRecoveredWork();
    saveDataRecentlyData();
    event->accept();
}

// The auto-mark choice is read before its signal is connected, so a start
// writes nothing.
void WindowMain::connectCalendarMenu()
{
    // On unless the worker turned it off: a new month is priced by the law's
    // calendar, not as if every holiday were a working day.
    autoMarkAction->setChecked(windowSettings().value(autoMarkKey, true).toBool());
    connect(autoMarkAction, &QAction::toggled, this,
            [](bool checked) { windowSettings().setValue(autoMarkKey, checked); });
    connect(markHolidaysAction, &QAction::triggered, this, &WindowMain::markMonthHolidays);
}

void WindowMain::autoMarkNewMonth()
{
    if (autoMarkAction->isChecked() && !m_applyingRecord)
        markMonthHolidays();
}

void WindowMain::markMonthHolidays()
{
    QList<int> badLines;
    m_calendar = HolidayCalendar::withUserFile(dataDirectory, &badLines);
    m_untouchedKinds.kinds.clear(); // the user's own file may have changed
    const int year = yearSpinBox->value();
    const int month = monthSpinBox->value();
    // A loaded record may hold more kinds than the month has days; those
    // belong to no day cell and stay as they are.
    const int days = std::min(int(holidayInfo.size()), monthLength(year, month));
    QList<DayKind> marked;
    for (int day = 1; day <= days; ++day)
        marked << m_calendar->day(QDate(year, month, day)).kind;
    if (!confirmReplacingHandSetKinds(marked))
        return;

    std::array<int, dayKinds.size()> counts{};
    for (int day = 1; day <= days; ++day) {
        const DayKind kind = marked.at(day - 1);
        holidayInfo[day - 1] = qint64(kind);
        ++counts[std::size_t(kind) - 1];
    }
    paintDayCells(holidayInfo);
    workChanged();

    QString message =
        QStringLiteral("已按法定节假日标记%1月的%2天：法定假日%3天，休息日%4天，工作日%5天")
            .arg(month)
            .arg(days)
            .arg(counts[2])
            .arg(counts[1])
            .arg(counts[0]);
    if (!calendarCovers(year)) {
        message += QStringLiteral("；%1年不在日历的%2至%3年之内，只标记了周末")
                       .arg(year)
                       .arg(calendarFirstYear)
                       .arg(calendarLastYear);
    } else if (!m_calendar->knowsArrangement(year)) {
        message += QStringLiteral("；%1年的调休安排未知，只标记了法定假日和周末").arg(year);
    }
    if (!badLines.isEmpty()) {
        QStringList lines;
        for (int line : badLines)
            lines << QString::number(line);
        // Named from the working directory when it is under it, as data/ is.
        const QString userFile = QDir(dataDirectory).filePath(userArrangementFileName);
        QString shown = QDir::current().relativeFilePath(userFile);
        if (shown.startsWith(QStringLiteral("..")))
            shown = userFile;
        message += QStringLiteral("；%1 第%2行无法识别")
                       .arg(QDir::toNativeSeparators(shown), lines.join(QStringLiteral("、")));
    }
    statusbar->showMessage(message);
}

// Kinds the user gave by hand, neither the grid's default nor the
// calendar's, are work the marking would undo: it asks first.
bool WindowMain::confirmReplacingHandSetKinds(const QList<DayKind> &marked)
{
    const NumberList defaults = defaultDayKinds(yearSpinBox->value(), monthSpinBox->value());
    int handSet = 0;
    for (int day = 1; day <= marked.size(); ++day) {
        const std::optional<DayKind> shown = dayKindOf(holidayInfo.at(day - 1));
        if (shown != marked.at(day - 1) && shown != dayKindOf(defaults.at(day - 1)))
            ++handSet;
    }
    if (handSet == 0)
        return true;
    const QString question =
        QStringLiteral(
            "本月有%"
            "1天的类别是手动设置的，与法定节假日不同。按法定节假日标记会替换它们，是否继续？")
            .arg(handSet);
    return QMessageBox::question(this, QStringLiteral("按法定节假日标记本月"), question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

QString WindowMain::dayCellToolTip(int day) const
{
    if (day < 1 || day > holidayInfo.size())
        return QString();
    // A loaded record may hold a number that is no kind: it earns no rate.
    const std::optional<DayKind> kind = dayKindOf(holidayInfo.at(day - 1));
    if (!kind)
        return QString();
    const QDate date(yearSpinBox->value(), monthSpinBox->value(), day);
    return dayToolTip(calendar().day(date), *kind);
}

QString WindowMain::dayCellAccessibleName(int day) const
{
    if (day < 1 || day > holidayInfo.size())
        return QString();
    const QString date = QStringLiteral("%1年%2月%3日")
                             .arg(yearSpinBox->value())
                             .arg(monthSpinBox->value())
                             .arg(day);
    const std::optional<DayKind> kind = dayKindOf(holidayInfo.at(day - 1));
    return kind ? date + u' ' + dayKindName(*kind) : date;
}

// Loaded at the first question, not at the start: ICU's calendar data cost
// more than the whole window.
const HolidayCalendar &WindowMain::calendar() const
{
    if (!m_calendar)
        m_calendar = HolidayCalendar::withUserFile(dataDirectory);
    return *m_calendar;
}

// Modal, and closed by the month it hands back, so that the window shows that
// month as soon as it is loaded.
void WindowMain::openYearSummary()
{
    YearSummaryDialog dialog(this);
    dialog.setRecordIndex(&m_folderIndex);
    dialog.setYear(yearSpinBox->value());
    dialog.addFolder(dataDirectory);
    m_yearSummary = &dialog;
    // The month the user picked replaces the grid as a load does, so unsaved
    // work is asked about first.
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.chosenFile().isEmpty();
    m_yearSummary.clear();
    // The files, and which of them counts, may have changed meanwhile.
    forgetTaxYear();
    refreshTakeHome();
    if (chosen && leaveShownMonth())
        loadRecordFile(dialog.chosenFile());
}

PaySlip WindowMain::paySlip()
{
    getResult();
    QList<double> hours;
    for (const QDoubleSpinBox *cell : hoursCells())
        hours << cell->value();
    return paySlipOf(*this, {hours, &calendar(), m_takeHome->shownTax(), m_takeHome->problem()});
}

// The grid's cell holds the day's colour as its background.
QColor WindowMain::dayColor(int day) const
{
    const GridCell cell = dayCell(yearSpinBox->value(), monthSpinBox->value(), day);
    const QTableWidgetItem *item = tableWidget->item(cell.row, cell.column);
    return item && item->background().style() != Qt::NoBrush ? item->background().color()
                                                             : QColor(Qt::white);
}

void WindowMain::selectPaySlipFileName()
{
    m_paySlips->exportPdf();
}

void WindowMain::selectPaySlipPrinter()
{
    m_paySlips->print();
}

// Only starts the keeper's timer: the keystroke never waits for the disk.
void WindowMain::keepWorkForRecovery()
{
    if (m_recoveryKeeper)
        m_recoveryKeeper->workChanged();
}

void WindowMain::dropRecoveredWork()
{
    if (m_recoveryKeeper)
        m_recoveryKeeper->workSettled();
}

std::optional<RecoveredWork> WindowMain::workToRecover() const
{
    if (!holdsUnsavedWork())
        return std::nullopt;
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return RecoveredWork{shownRecord(), dataFileName(), now};
}

bool WindowMain::takeBackLeftOverWork()
{
    return m_recoveryKeeper->offerLeftOverWork(
        [this](const RecoveredWork &work) { takeBackWork(work); });
}

// The month comes back as the unsaved work it was, over the record file that
// was current then; a save writes that file without a dialog only while it
// still holds the month shown.
void WindowMain::takeBackWork(const RecoveredWork &work)
{
    applyRecord(work.month);
    m_session.resume(work.currentRecordFile);
    workChanged();
}

void WindowMain::chooseDataFolder()
{
    QFileDialog dialog(this, QStringLiteral("数据文件夹"), dataDirectory);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    DataFolder dataFolder(windowSettings());
    QSettings settings = windowSettings();
    QString reason;
    if (!dataFolder.choose(chosen, settings, &reason)) {
        const QString message = QStringLiteral("数据文件夹无法使用，仍使用原来的文件夹！");
        statusbar->showMessage(message);
        warnFailure(message, chosen, reason);
        return;
    }
    useDataFolder(dataFolder.path());
    statusbar->showMessage(
        QStringLiteral("数据文件夹：%1").arg(QDir::toNativeSeparators(dataDirectory)));
}

void WindowMain::useDataFolder(const QString &folder)
{
    dataDirectory = folder;
    // The calendar's user file is the new folder's, read at the next question.
    m_calendar.reset();
    m_recoveryKeeper->setFolder(folder);
    m_folderIndex.setFolder(folder);
    m_folderWatcher->setFolder(folder);
    // The tax of the shown month follows the new folder's files and tax.ini.
    m_takeHome->setFolder(folder);
    refreshTakeHome();
}

void WindowMain::watchDataFolder()
{
    m_folderWatcher = new RecordFolderWatcher(this);
    m_folderWatcher->setFolder(dataDirectory);
    connect(m_folderWatcher, &RecordFolderWatcher::folderChanged, this,
            &WindowMain::dataFolderChanged);
}

// What the window shows of the month itself stays: only the figures that
// come from the other files follow.
void WindowMain::dataFolderChanged()
{
    forgetTaxYear();
    refreshTakeHome();
    if (m_yearSummary)
        m_yearSummary->readFoldersAgain();
}

void WindowMain::openDataFolder()
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(dataDirectory))) {
        const QString message = QStringLiteral("无法打开数据文件夹！");
        statusbar->showMessage(message);
        warnFailure(message, dataDirectory, QStringLiteral("桌面没有打开文件夹的程序"));
    }
}
