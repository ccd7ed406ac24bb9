#include "WindowMain.h"

#include "atomicwrite.h"
#include "encryption.h"
#include "gridkeys.h"
#include "holidaycalendar.h"
#include "monthfieldinput.h"
#include "monthfields.h"
#include "monthgrid.h"
#include "numbertext.h"
#include "payslip.h"
#include "plaintext.h"
#include "yearsummarydialog.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QSettings>
#include <QSignalBlocker>
#include <QTimer>
#include <utility>

namespace {

const char *const singleColor = "#FFCC99";
const char *const doubleColor = "#FF9999";
const char *const tripleColor = "#FF6666";
constexpr int clockInterval = 5000; // ms
const int startBaseSalary = 1000;   // the minimum of baseSpinBox

const QString messageSaved = QStringLiteral("数据保存成功");
const QString messageSaveCancelled = QStringLiteral("数据保存失败，未选中文件！");
const QString messageSaveFailed = QStringLiteral("数据保存失败，文件无法写入！");
const QString messageLoadCancelled = QStringLiteral("未选中文件，数据读取失败！");
const QString messageLoadFailed = QStringLiteral("数据读取失败，文件无法识别！");
const QString notARecordFile = QStringLiteral("不是工资记录文件");
const QString programTitle = QStringLiteral("工资计算");
const QString messageSlipWritten = QStringLiteral("工资单导出成功");
const QString messageSlipFailed = QStringLiteral("工资单导出失败，文件无法写入！");
const QString messageSlipPrinted = QStringLiteral("工资单已送往打印机");
const QString messageSlipNotPrinted = QStringLiteral("工资单打印失败！");
const QString recordFileFilter = QStringLiteral("text(*.gbd)");
const QString cellFontFamily = QStringLiteral("微软雅黑");

// Where the window keeps the choices of its menus across starts.
QSettings windowSettings()
{
    return QSettings(QStringLiteral("salary-calc"), QStringLiteral("salary-calc"));
}
const QString autoMarkKey = QStringLiteral("calendar/autoMark");

// The day a day cell was placed for, whatever its text becomes.
constexpr int dayRole = Qt::UserRole;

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
        return QTableWidgetItem::data(role);
    }

private:
    const WindowMain *m_window;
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

// The day number in a day cell's text: a decimal whole number, blanks around it
// and a sign allowed; the user can edit the text to anything.
std::optional<qint64> dayNumberOf(const QString &text)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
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

// config.txt is in the system's 8-bit encoding; a path that encoding cannot
// hold is kept in UTF-8, and read back as such.
QByteArray noteBytes(const QString &path)
{
    return localBytes(path).value_or(path.toUtf8());
}

std::optional<QString> noteText(const QByteArray &bytes)
{
    if (const auto text = localText(bytes))
        return text;
    return utf8Text(bytes);
}

// A form caption without its full-width colon.
QString captionOf(const QLabel *label)
{
    QString caption = label->text();
    if (caption.endsWith(QChar(0xFF1A)))
        caption.chop(1);
    return caption;
}

// What a field of the form shows, with the number texts of the displays.
QString shownValue(const QWidget *field)
{
    if (auto *display = qobject_cast<const QLineEdit *>(field))
        return display->text();
    if (auto *whole = qobject_cast<const QSpinBox *>(field))
        return fixedText(whole->value(), 0);
    return fixedText(static_cast<const QDoubleSpinBox *>(field)->value(), 2);
}

// A group box of the form as a section of the pay slip: its title, and its
// rows with their captions and values as the window shows them.
PaySlipSection slipSection(const QGroupBox *box, const QFormLayout *rows)
{
    PaySlipSection section{box->title(), {}};
    for (int row = 0; row < rows->rowCount(); ++row) {
        QLayoutItem *label = rows->itemAt(row, QFormLayout::LabelRole);
        QLayoutItem *field = rows->itemAt(row, QFormLayout::FieldRole);
        if (label && field)
            section.lines << PaySlipLine{captionOf(qobject_cast<QLabel *>(label->widget())),
                                         shownValue(field->widget())};
    }
    return section;
}

} // namespace

WindowMain::WindowMain()
{
    setupUi(this);
    configName = QStringLiteral("config.txt");
    dataDirectory = QDir::current().filePath(QStringLiteral("data"));
    createDataDirectory();
    oneBGColor = QColor(singleColor);
    twoBGColor = QColor(doubleColor);
    threeBGColor = QColor(tripleColor);

    connect(baseSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &WindowMain::baseSpinBoxValueChanged);
    baseSpinBoxValueChanged(startBaseSalary);

    tableWidgetUIIniit();
    m_gridKeys = new GridKeys(
        tableWidget, [this] { return hoursCells(); }, this);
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

    sDSpinBoxs = {yearSpinBox,        monthSpinBox,           baseSpinBox,
                  workingYearSpinBox, typeWorkerSpinBox,      fullWorkSpinBox,
                  otherAddSpinBox,    boardExpensesDoubleBox, socialInsuranceDoubleBox,
                  subtractDoubleBox};

    auto *timeTimer = new QTimer(this);
    connect(timeTimer, &QTimer::timeout, this, &WindowMain::statusbarTimeUpdate);
    timeTimer->start(clockInterval);

    recentlyData();
}

WindowMain::~WindowMain() = default;

void WindowMain::createDataDirectory()
{
    // When data cannot be made (a file of that name, a read-only folder) the
    // window still opens; a save there then fails with its own message.
    if (!QFileInfo(QStringLiteral("data")).isDir())
        QDir::current().mkdir(QStringLiteral("data"));
}

// The base salary is left out on purpose: a new base salary shows new rates
// but the total waits for the next recomputation.
void WindowMain::connectRecomputation()
{
    connect(getResultButton, &QPushButton::clicked, this, &WindowMain::getResult);
    for (QSpinBox *bonus :
         {workingYearSpinBox, typeWorkerSpinBox, fullWorkSpinBox, otherAddSpinBox})
        connect(bonus, qOverload<int>(&QSpinBox::valueChanged), this, &WindowMain::getResult);
    for (QDoubleSpinBox *deduction :
         {socialInsuranceDoubleBox, subtractDoubleBox, boardExpensesDoubleBox})
        connect(deduction, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                &WindowMain::getResult);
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
    statusbar->showMessage(now);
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
}

void WindowMain::tableWidgetContentUpdate()
{
    for (QLineEdit *hours : {singleHoursLineEdit, doubleHoursLineEdit, threeHoursLineEdit})
        hours->clear();
    // The old hours cells go now, not later: none of them may outlive its month.
    for (QDoubleSpinBox *cell : std::exchange(m_hoursCells, {}))
        delete cell;
    tableWidget->clearContents();

    m_gridYear = yearSpinBox->value();
    m_gridMonth = monthSpinBox->value();
    holidayInfo = defaultDayKinds(m_gridYear, m_gridMonth);
    for (int day = 1; day <= holidayInfo.size(); ++day)
        placeDay(day);
}

void WindowMain::shownMonthChanged()
{
    const int year = yearSpinBox->value();
    const int month = monthSpinBox->value();
    if (m_settingMonthFields || (year == m_gridYear && month == m_gridMonth))
        return;
    if (!m_monthFieldInput->isUserInput()) {
        tableWidgetContentUpdate();
        autoMarkNewMonth();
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
    autoMarkNewMonth();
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
    const MonthRecord shown = saveData();
    if (!holdsGridWork(shown))
        return true;
    if (const auto saved = readCurrentRecord(); saved && holdsSameGrid(*saved, shown))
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
    item->setBackground(colorOf(*dayKindOf(holidayInfo.at(day - 1))));
    tableWidget->setItem(cell.row, cell.column, item);
    QDoubleSpinBox *hours = QDoubleSpinBoxStyle();
    tableWidget->setCellWidget(cell.row + 1, cell.column, hours);
    m_hoursCells << hours;
}

QTableWidgetItem *WindowMain::tableWidgetItemStyle(const QString &text)
{
    auto *item = new DayCell(text, this);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFont(QFont(cellFontFamily, 15, QFont::Black));
    // Read-only: the day kind menu takes the day from this text, so an edited
    // number would give the grid another calendar than the pay's.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QDoubleSpinBox *WindowMain::QDoubleSpinBoxStyle()
{
    auto *hours = new QDoubleSpinBox;
    hours->setRange(0, 24);
    hours->setSingleStep(0.5);
    hours->setDecimals(1);
    hours->setFont(QFont(cellFontFamily, 10, QFont::Black));
    connect(hours, &QDoubleSpinBox::textChanged, this, &WindowMain::getResult);
    m_gridKeys->watch(hours);
    return hours;
}

// Kept as the rebuild places them, day by day, rather than looked up in the
// table: a lookup per cell was half of a recomputation's own time.
QList<QDoubleSpinBox *> WindowMain::hoursCells() const
{
    return m_hoursCells;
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

void WindowMain::baseSpinBoxValueChanged(int value)
{
    const int baseSalary = baseSpinBox->value();
    singleLineEdit->setText(rateText(baseSalary, DayKind::Single));
    doubleLineEdit->setText(rateText(baseSalary, DayKind::Double));
    threeLineEdit->setText(rateText(baseSalary, DayKind::Triple));
    baseSalaryLineEdit->setText(basePayText(value));
}

QList<double> WindowMain::amounts() const
{
    QList<double> values;
    for (const QAbstractSpinBox *field : sDSpinBoxs.mid(2))
        values << numberValue(fieldValue(field));
    return values;
}

// The rates are read back from their texts, and the total adds the pay texts:
// what the window computes with is exactly what it shows.
void WindowMain::getResult()
{
    QList<double> hours;
    for (const QDoubleSpinBox *cell : hoursCells())
        hours << cell->value();
    const auto sums = hoursByKind(hours, holidayInfo);

    const QLineEdit *rateDisplays[] = {singleLineEdit, doubleLineEdit, threeLineEdit};
    QLineEdit *hoursDisplays[] = {singleHoursLineEdit, doubleHoursLineEdit, threeHoursLineEdit};
    QLineEdit *payDisplays[] = {singleSalaryLineEdit, doubleSalaryLineEdit, threeSalaryLineEdit};
    std::array<QString, 3> pays;
    for (std::size_t kind = 0; kind < pays.size(); ++kind) {
        hoursDisplays[kind]->setText(sums[kind].text());
        pays[kind] = payText(rateDisplays[kind]->text(), sums[kind]);
        payDisplays[kind]->setText(pays[kind]);
    }
    showResult(totalText(pays, amounts()));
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

void WindowMain::generateMenu(const QPoint &pos)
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

    // Placed from the table widget's corner, not the viewport's, and a little
    // to the right of the pointer.
    const QAction *chosen = menu.exec(tableWidget->mapToGlobal(QPoint(pos.x() + 25, pos.y())));
    if (!chosen)
        return;
    // Looked up only now: the current cell is whatever the click made current.
    QTableWidgetItem *item = tableWidget->currentItem();
    if (!item)
        return;
    const auto kind = DayKind(chosen->data().toLongLong());
    menuActionChange(item, colorOf(kind), kind);
}

// The cell's text alone says which day changes: a cell edited to another
// number changes that day, and text that is no day only recolours the cell.
void WindowMain::menuActionChange(QTableWidgetItem *item, const QColor &color, DayKind number)
{
    item->setBackground(color);
    const std::optional<qint64> day = dayNumberOf(item->text());
    if (!day || *day < 1 || *day > holidayInfo.size())
        return;
    holidayInfo[int(*day - 1)] = qint64(number);
    getResult();
}

MonthRecord WindowMain::saveData(const QString &fileName)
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
    if (!fileName.isEmpty())
        writeRecordFile(fileName, record);
    return record;
}

// A failed write must not leave the path current: the next save would fail
// the same way without a dialog, so the user is asked for a file again.
bool WindowMain::writeRecordFile(const QString &fileName, const MonthRecord &record,
                                 QString *reason)
{
    const bool written = writeFileAtomically(fileName, cryption::encryption(record), reason);
    if (!written) {
        if (fileName == dataFileName)
            dataFileName.clear();
        statusbar->showMessage(messageSaveFailed);
        return false;
    }
    m_held = {fileName, yearSpinBox->value(), monthSpinBox->value()};
    statusbar->showMessage(messageSaved);
    return true;
}

// One month, one file: the current file is written over only while it holds
// the month shown, so that saving November never replaces October.
bool WindowMain::selectSaveDataFileName()
{
    if (!dataFileName.isEmpty() && fileHoldsShownMonth())
        return saveTo(dataFileName);
    return selectSaveAsDataFileName();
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
// copy: a failed write empties dataFileName, which may be what was passed.
bool WindowMain::saveTo(QString fileName)
{
    QString reason;
    if (!writeRecordFile(fileName, saveData(), &reason)) {
        warnFailure(messageSaveFailed, fileName, reason);
        return false;
    }
    dataFileName = fileName;
    return true;
}

bool WindowMain::fileHoldsShownMonth() const
{
    return m_held.fileName == dataFileName && m_held.year == yearSpinBox->value() &&
           m_held.month == monthSpinBox->value();
}

void WindowMain::warnFailure(const QString &what, const QString &fileName, const QString &reason)
{
    QMessageBox box(QMessageBox::Warning, programTitle,
                    what + u'\n' + QDir::toNativeSeparators(fileName) + u'\n' + reason,
                    QMessageBox::Ok, this);
    // A file name is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString WindowMain::askSaveFileName()
{
    const QString proposed =
        QDir(dataDirectory).filePath(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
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
        return;
    }
    loadRecordFile(chosen);
}

void WindowMain::loadRecordFile(const QString &fileName)
{
    QString reason;
    if (loadData(fileName, &reason))
        dataFileName = fileName;
    else
        warnFailure(messageLoadFailed, fileName, reason);
}

// A file that is not a month record changes nothing, so it never becomes the
// current record file that the next save would overwrite.
bool WindowMain::loadData(const QString &fileName, QString *reason)
{
    QFile file(fileName);
    std::optional<MonthRecord> record;
    QString why = notARecordFile;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            record = cryption::decryption(bytes);
        else
            why = file.errorString();
    } else {
        why = file.errorString();
    }
    if (!record || !holdsMonth(*record)) {
        statusbar->showMessage(messageLoadFailed);
        if (reason)
            *reason = why;
        return false;
    }
    applyRecord(*record);
    m_held = {fileName, yearSpinBox->value(), monthSpinBox->value()};
    return true;
}

// Every value goes through the widget's own setter, so the widget bounds and
// rounds it and its signal runs the rebuild, the rates or the recomputation.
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

    if (hours.isEmpty())
        return;
    const QList<QDoubleSpinBox *> cells = hoursCells();
    for (int day = 0; day < cells.size(); ++day) {
        if (day >= hours.size())
            return; // a short list leaves the colours as they are
        cells.at(day)->setValue(numberValue(hours.at(day)));
    }
    paintDayCells(kinds);
}

void WindowMain::paintDayCells(const NumberList &kinds)
{
    const int year = yearSpinBox->value();
    const int month = monthSpinBox->value();
    const int days = std::min(int(kinds.size()), monthLength(year, month));
    for (int day = 1; day <= days; ++day) {
        if (const auto kind = dayKindOf(kinds.at(day - 1))) {
            const GridCell cell = dayCell(year, month, day);
            tableWidget->item(cell.row, cell.column)->setBackground(colorOf(*kind));
        }
    }
}

void WindowMain::recentlyData()
{
    QFile note(configName);
    if (!note.exists() || !note.open(QIODevice::ReadOnly))
        return;
    const std::optional<QString> path = noteText(note.readAll());
    if (!path || path->isEmpty() || !QFileInfo::exists(*path))
        return;
    dataFileName = *path;
    if (!loadData(dataFileName))
        dataFileName.clear();
}

void WindowMain::saveDataRecentlyData()
{
    if (dataFileName.isEmpty())
        return;
    writeFileAtomically(configName, noteBytes(dataFileName));
}

std::optional<MonthRecord> WindowMain::readCurrentRecord() const
{
    if (!QFileInfo::exists(dataFileName))
        return std::nullopt;
    QFile file(dataFileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return cryption::decryption(file.readAll());
}

bool WindowMain::checkDataChanged()
{
    const MonthRecord shown = saveData();
    const std::optional<MonthRecord> saved = readCurrentRecord();
    if (!saved)
        return true;
    for (const auto &[key, values] : shown.entries()) {
        const NumberList *savedValues = saved->find(key);
        if (!savedValues || !equalLists(values, *savedValues))
            return true;
    }
    return false;
}

void WindowMain::closeEvent(QCloseEvent *event)
{
    if (checkDataChanged()) {
        const auto [directory, file] = splitPath(dataFileName);
        const QString fileLine = dataFileName.isEmpty()
                                     ? QStringLiteral("文件名：（未保存）")
                                     : QStringLiteral("文件名：") + directory +
                                           QStringLiteral("/<font color='red' size=6>") + file +
                                           QStringLiteral("</font></b>");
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
    saveDataRecentlyData();
    event->accept();
}

// The auto-mark choice is read before its signal is connected, so a start
// writes nothing.
void WindowMain::connectCalendarMenu()
{
    autoMarkAction->setChecked(windowSettings().value(autoMarkKey, false).toBool());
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
    getResult();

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
        message += QStringLiteral("；data/%1 第%2行无法识别")
                       .arg(userArrangementFileName, lines.join(QStringLiteral("、")));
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
    dialog.setYear(yearSpinBox->value());
    dialog.addFolder(dataDirectory);
    // The month the user picked replaces the grid as a load does, so unsaved
    // work is asked about first.
    if (dialog.exec() == QDialog::Accepted && !dialog.chosenFile().isEmpty() && leaveShownMonth())
        loadRecordFile(dialog.chosenFile());
}

PaySlip WindowMain::paySlip()
{
    getResult();
    PaySlip slip;
    slip.year = yearSpinBox->value();
    slip.month = monthSpinBox->value();
    slip.title = QStringLiteral("%1年%2月工资单").arg(slip.year).arg(slip.month);
    if (!dataFileName.isEmpty())
        slip.source = QStringLiteral("记录文件：") + dataFileName;
    for (int column = 0; column < tableWidget->columnCount(); ++column)
        slip.weekdays << tableWidget->horizontalHeaderItem(column)->text();
    const QList<QDoubleSpinBox *> cells = hoursCells();
    for (int day = 1; day <= cells.size(); ++day) {
        const GridCell cell = dayCell(slip.year, slip.month, day);
        const QTableWidgetItem *item = tableWidget->item(cell.row, cell.column);
        const QColor color = item && item->background().style() != Qt::NoBrush
                                 ? item->background().color()
                                 : QColor(Qt::white);
        const double hours = cells.at(day - 1)->value();
        slip.days << PaySlipDay{day, color, hours > 0 ? fixedText(hours, 1) : QString()};
    }
    slip.legend = {{captionOf(label_11), oneBGColor},
                   {captionOf(label_16), twoBGColor},
                   {captionOf(label_17), threeBGColor}};
    slip.leftSections = {slipSection(baseSalaryGbox, formLayout),
                         slipSection(groupBox, formLayout_4)};
    slip.rightSections = {slipSection(groupBox_2, formLayout_2),
                          slipSection(groupBox_3, formLayout_3)};
    slip.total = {captionOf(label_15), resultLabel->text()};
    return slip;
}

void WindowMain::selectPaySlipFileName()
{
    const QString proposed = QDir(dataDirectory)
                                 .filePath(QStringLiteral("工资单-%1-%2.pdf")
                                               .arg(yearSpinBox->value())
                                               .arg(monthSpinBox->value(), 2, 10, QChar('0')));
    QFileDialog dialog(this, QStringLiteral("导出工资单"), proposed, QStringLiteral("PDF(*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = dialog.selectedFiles().constFirst();
    QString reason;
    if (writePaySlipPdf(fileName, paySlip(), &reason)) {
        statusbar->showMessage(messageSlipWritten);
    } else {
        statusbar->showMessage(messageSlipFailed);
        warnFailure(messageSlipFailed, fileName, reason);
    }
}

void WindowMain::selectPaySlipPrinter()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印工资单"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (printPaySlip(printer, paySlip())) {
        statusbar->showMessage(messageSlipPrinted);
    } else {
        statusbar->showMessage(messageSlipNotPrinted);
        warnFailure(messageSlipNotPrinted,
                    printer.outputFileName().isEmpty() ? printer.printerName()
                                                       : printer.outputFileName(),
                    QStringLiteral("打印机没有接受工资单"));
    }
}
