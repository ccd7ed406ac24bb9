#include "WindowMain.h"

#include "atomicwrite.h"
#include "encryption.h"
#include "monthfields.h"
#include "monthgrid.h"
#include "numbertext.h"
#include "payslip.h"
#include "recordpricing.h"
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
#include <QTextCodec>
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
const QString messageSlipWritten = QStringLiteral("工资单导出成功");
const QString messageSlipFailed = QStringLiteral("工资单导出失败，文件无法写入！");
const QString messageSlipPrinted = QStringLiteral("工资单已送往打印机");
const QString messageSlipNotPrinted = QStringLiteral("工资单打印失败！");
const QString recordFileFilter = QStringLiteral("text(*.gbd)");
const QString cellFontFamily = QStringLiteral("微软雅黑");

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
    QTextCodec *local = QTextCodec::codecForLocale();
    return local->canEncode(path) ? local->fromUnicode(path) : path.toUtf8();
}

std::optional<QString> noteText(const QByteArray &bytes)
{
    for (QTextCodec *codec : {QTextCodec::codecForLocale(), QTextCodec::codecForName("UTF-8")}) {
        QTextCodec::ConverterState state;
        const QString text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
        if (state.invalidChars == 0 && state.remainingChars == 0)
            return text;
    }
    return std::nullopt;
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
    initUI();
    tableWidgetContentUpdate();

    tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tableWidget, &QWidget::customContextMenuRequested, this, &WindowMain::generateMenu);
    connect(yearSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &WindowMain::tableWidgetContentUpdate);
    connect(monthSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &WindowMain::tableWidgetContentUpdate);
    connect(saveDataButton, &QPushButton::clicked, this, &WindowMain::selectSaveDataFileName);
    connect(loadDataButton, &QPushButton::clicked, this, &WindowMain::selectLoadDataFileName);
    connectRecomputation();
    connect(aboutAction, &QAction::triggered, this, &WindowMain::aboutInformation);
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

    holidayInfo = defaultDayKinds(yearSpinBox->value(), monthSpinBox->value());
    for (int day = 1; day <= holidayInfo.size(); ++day)
        placeDay(day);
}

void WindowMain::placeDay(int day)
{
    const GridCell cell = dayCell(yearSpinBox->value(), monthSpinBox->value(), day);
    QTableWidgetItem *item = tableWidgetItemStyle(QString::number(day));
    item->setBackground(colorOf(*dayKindOf(holidayInfo.at(day - 1))));
    tableWidget->setItem(cell.row, cell.column, item);
    QDoubleSpinBox *hours = QDoubleSpinBoxStyle();
    tableWidget->setCellWidget(cell.row + 1, cell.column, hours);
    m_hoursCells << hours;
}

QTableWidgetItem *WindowMain::tableWidgetItemStyle(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFont(QFont(cellFontFamily, 15, QFont::Black));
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
    resultLabel->setText(totalText(pays, amounts()));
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
bool WindowMain::writeRecordFile(const QString &fileName, const MonthRecord &record)
{
    const bool written = writeFileAtomically(fileName, cryption::encryption(record));
    if (!written) {
        dataFileName.clear();
        statusbar->showMessage(messageSaveFailed);
        return false;
    }
    statusbar->showMessage(messageSaved);
    return true;
}

bool WindowMain::selectSaveDataFileName()
{
    if (dataFileName.isEmpty()) {
        const QString chosen = askSaveFileName();
        if (chosen.isEmpty()) {
            statusbar->showMessage(messageSaveCancelled);
            return true;
        }
        dataFileName = chosen;
    }
    return writeRecordFile(dataFileName, saveData());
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
    if (loadData(fileName))
        dataFileName = fileName;
}

// A file that is not a month record changes nothing, so it never becomes the
// current record file that the next save would overwrite.
bool WindowMain::loadData(const QString &fileName)
{
    QFile file(fileName);
    std::optional<MonthRecord> record;
    if (file.open(QIODevice::ReadOnly))
        record = cryption::decryption(file.readAll());
    if (!record || !holdsMonth(*record)) {
        statusbar->showMessage(messageLoadFailed);
        return false;
    }
    applyRecord(*record);
    return true;
}

// Every value goes through the widget's own setter, so the widget bounds and
// rounds it and its signal runs the rebuild, the rates or the recomputation.
void WindowMain::applyRecord(const MonthRecord &record)
{
    const NumberList &fields = *record.find(fieldsKey);
    const NumberList &hours = *record.find(hoursKey);
    const NumberList &kinds = *record.find(kindsKey);

    setFieldValue(yearSpinBox, fields.at(0));
    setFieldValue(monthSpinBox, fields.at(1));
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

bool WindowMain::checkDataChanged()
{
    const MonthRecord shown = saveData();
    if (!QFileInfo::exists(dataFileName))
        return true;
    QFile file(dataFileName);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const std::optional<MonthRecord> saved = cryption::decryption(file.readAll());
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
        const QString question =
            QStringLiteral("文件名：") + directory + QStringLiteral("/<font color='red' size=6>") +
            file + QStringLiteral("</font></b>") +
            QStringLiteral("<br><b>是否保存<font color='red' size=10>") +
            QString::number(yearSpinBox->value()) +
            QStringLiteral("</font>年<font color='red' size=10>") +
            QString::number(monthSpinBox->value()) + QStringLiteral("</font>月的数据？");
        const auto answer = QMessageBox::question(this, QStringLiteral("提示"), question,
                                                  QMessageBox::Yes | QMessageBox::No);
        // When the month cannot be written the window stays open, so it is not lost.
        if (answer == QMessageBox::Yes && !selectSaveDataFileName()) {
            event->ignore();
            return;
        }
    }
    saveDataRecentlyData();
    event->accept();
}

// Modal, and closed by the month it hands back, so that the window shows that
// month as soon as it is loaded.
void WindowMain::openYearSummary()
{
    YearSummaryDialog dialog(this);
    dialog.setYear(yearSpinBox->value());
    dialog.addFolder(dataDirectory);
    if (dialog.exec() == QDialog::Accepted && !dialog.chosenFile().isEmpty())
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
    const bool written = writePaySlipPdf(dialog.selectedFiles().constFirst(), paySlip());
    statusbar->showMessage(written ? messageSlipWritten : messageSlipFailed);
}

void WindowMain::selectPaySlipPrinter()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印工资单"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const bool printed = printPaySlip(printer, paySlip());
    statusbar->showMessage(printed ? messageSlipPrinted : messageSlipNotPrinted);
}
