#include "yearsummarydialog.h"

#include "atomicwrite.h"
#include "money.h"
#include "nativename.h"
#include "numbertext.h"
#include "plaintip.h"
#include "recordfile.h"
#include "recordfolderindex.h"
#include "replacequestion.h"
#include "screenfit.h"
#include "slipdifference.h"
#include "ui_yearsummarydialog.h"
#include "yearchart.h"
#include "yearexport.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

namespace {

// The table has a column for the marks in front of the summary's columns.
constexpr int markColumn = 0;
constexpr int firstSummaryColumn = 1;
int tableColumn(SummaryColumn column)
{
    return firstSummaryColumn + int(column);
}

// Reading the files waits this long before it shows its progress.
constexpr int progressDelay = 500; // ms

const QString totalsLabel = QStringLiteral("合计");
const QColor sharedMonthColor(0xFF, 0xF0, 0xB3);
const QColor totalsColor(0xE4, 0xE4, 0xE4);
const QColor uncountedTextColor(0x80, 0x80, 0x80);

// The table holds the slip's net pay and its difference, what a year is
// checked by; the slip's other figures are the month's to check, in the
// window, and are neither shown nor exported here.
const QList<SummaryColumn> slipFiguresLeftOut{SummaryColumn::SlipGross, SummaryColumn::SlipOvertime,
                                              SummaryColumn::SlipTax};

QString markText(const SummaryRow &row)
{
    if (!row.sharesMonth)
        return QString();
    return row.counted ? QStringLiteral("同月多个文件 · 已计入")
                       : QStringLiteral("同月多个文件 · 未计入");
}

QTableWidgetItem *cellItem(const QString &text, bool number)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(number ? Qt::AlignRight | Qt::AlignVCenter
                                  : Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

bool isNumberColumn(int column)
{
    return column >= tableColumn(SummaryColumn::Base);
}

// A cell of the summary's `column`: its amounts written as every amount is
// shown, "9,322.50", a difference of the slip red when it is not nothing.
QTableWidgetItem *summaryItem(const QString &text, int column)
{
    const bool amount = isAmountColumn(column);
    QTableWidgetItem *item =
        cellItem(amount ? shownAmount(text) : text, isNumberColumn(firstSummaryColumn + column));
    if (column == int(SummaryColumn::NetDifference) && centsOf(text).value_or(0) != 0)
        item->setForeground(QColor(slipDifferenceColor));
    return item;
}

// The leave hours of each kind, then the deduction.
QStringList leaveTitles()
{
    QStringList titles;
    for (LeaveKind kind : leaveKinds)
        titles << leaveKindName(kind) + QStringLiteral("时数");
    return titles << QStringLiteral("请假扣款");
}

// The titles of the table's columns and of the exports' header.
const QStringList &columnTitles()
{
    static const QStringList titles =
        QStringList{
            QStringLiteral("年份"),       QStringLiteral("月份"),
            QStringLiteral("文件"),       QStringLiteral("底薪"),
            QStringLiteral("单倍时数"),   QStringLiteral("双倍时数"),
            QStringLiteral("三倍时数"),   QStringLiteral("单倍加班费"),
            QStringLiteral("双倍加班费"), QStringLiteral("三倍加班费"),
            QStringLiteral("奖金"),       QStringLiteral("扣款"),
            QStringLiteral("合计"),       QStringLiteral("计入"),
            QStringLiteral("个税"),       QStringLiteral("实发"),
            QStringLiteral("加班基数"),
        } +
        leaveTitles() +
        QStringList{
            QStringLiteral("工资条") + slipFigureName(SlipFigure::Gross),
            QStringLiteral("工资条") + slipFigureName(SlipFigure::Overtime),
            QStringLiteral("工资条") + slipFigureName(SlipFigure::Tax),
            QStringLiteral("工资条实发"),
            QStringLiteral("差额"),
            QStringLiteral("时段开始"),
            QStringLiteral("时段结束"),
        };
    return titles;
}

} // namespace

YearSummaryDialog::YearSummaryDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::YearSummaryDialog)
{
    ui->setupUi(this);
    keepInsideScreen(this);
    ui->monthTable->setColumnCount(firstSummaryColumn + summaryColumnCount);
    ui->monthTable->setHorizontalHeaderLabels(QStringList(QStringLiteral("标记")) + columnTitles());
    ui->monthTable->setColumnHidden(tableColumn(SummaryColumn::Year), true);
    for (SummaryColumn column : slipFiguresLeftOut)
        ui->monthTable->setColumnHidden(tableColumn(column), true);
    ui->monthTable->verticalHeader()->hide();
    ui->monthTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    ui->buttonBox->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    ui->monthTable->horizontalHeader()->setStretchLastSection(false);
    ui->monthTable->viewport()->installEventFilter(this);
    ui->yearSpinBox->installEventFilter(this);
    setUpTotalsRow();
    ui->chartView->setRenderHint(QPainter::Antialiasing);
    ui->problemList->hide();
    ui->splitter->setSizes({400, 300});

    connect(ui->yearSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &YearSummaryDialog::showYear);
    connect(ui->addFolderButton, &QPushButton::clicked, this, &YearSummaryDialog::selectAddFolder);
    connect(ui->countFileButton, &QPushButton::clicked, this,
            &YearSummaryDialog::countSelectedFile);
    connect(ui->exportCsvButton, &QPushButton::clicked, this,
            &YearSummaryDialog::selectCsvFileName);
    connect(ui->exportXlsxButton, &QPushButton::clicked, this,
            &YearSummaryDialog::selectXlsxFileName);
    connect(ui->monthTable, &QTableWidget::itemDoubleClicked, this,
            &YearSummaryDialog::rowDoubleClicked);
    connect(ui->monthTable, &QTableWidget::currentCellChanged, this,
            &YearSummaryDialog::updateCountButton);
    showYear();
}

YearSummaryDialog::~YearSummaryDialog() = default;

void YearSummaryDialog::setYear(int year)
{
    ui->yearSpinBox->setValue(year);
}

void YearSummaryDialog::addFolder(const QString &folder)
{
    const QString path = QFileInfo(folder).absoluteFilePath();
    if (m_folders.contains(path))
        return;
    m_folders << path;
    if (!readFolders()) {
        m_folders.removeLast();
        ui->messageLabel->setText(QStringLiteral("已取消读取 %1").arg(path));
    }
    ui->foldersLabel->setText(m_folders.join(QStringLiteral("；")));
    showYear();
}

void YearSummaryDialog::selectAddFolder()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("添加文件夹"), m_folders.value(0));
    if (!folder.isEmpty())
        addFolder(folder);
}

// A cancelled reading keeps nothing of what it read, so the table stays as it
// was: a year with some of its files missing would show wrong totals as if
// they were right.
bool YearSummaryDialog::readFolders()
{
    const QStringList files = recordFilesIn(m_folders);
    QProgressDialog progress(QStringLiteral("正在读取记录文件…"), QStringLiteral("取消"), 0,
                             int(files.size()), this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressDelay);
    const PricingProgress shown = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
    };
    const auto priced = m_index ? m_index->price(files, shown) : priceRecordFiles(files, shown);
    if (!priced)
        return false;
    m_priced = *priced;
    m_counted = CountedFiles::readFor(m_priced);
    // The settings are read with the files, so that the tax belongs to them.
    m_taxSettings = TaxSettingsFile::read(QDir(m_folders.value(0)).filePath(taxSettingsFileName));
    m_paySettings = PaySettingsFile::read(QDir(m_folders.value(0)).filePath(paySettingsFileName));
    ui->messageLabel->clear();
    // A choice file that cannot be read keeps no choice: said, not ignored.
    const QMap<QString, ReadFailure> unreadable = m_counted.unreadable();
    QStringList problems;
    for (auto choice = unreadable.cbegin(); choice != unreadable.cend(); ++choice)
        problems << QStringLiteral("无法读取计入的选择 %1：%2")
                        .arg(displayPath(QDir::toNativeSeparators(choice.key())),
                             readFailureText(choice.value()));
    ui->messageLabel->setText(problems.join(u'\n'));
    return true;
}

void YearSummaryDialog::readFoldersAgain()
{
    if (readFolders())
        showYear();
}

void YearSummaryDialog::showYear()
{
    m_summary = YearSummary(m_priced, ui->yearSpinBox->value());
    m_counted.applyTo(m_summary);
    m_summary.setPaySettings(m_paySettings);
    m_summary.setTaxSettings(m_taxSettings);
    fillTable();
    fillChart();
    fillProblems();
}

void YearSummaryDialog::fillTable()
{
    const QVector<SummaryRow> &rows = m_summary.rows();
    QTableWidget *table = ui->monthTable;
    table->setRowCount(int(rows.size()));
    bool waiting = false; // a month whose files are all left out of the totals
    for (int row = 0; row < rows.size(); ++row) {
        const SummaryRow &summaryRow = rows.at(row);
        const QStringList texts = summaryRowTexts(summaryRow, exportFormat());
        table->setItem(row, markColumn, cellItem(markText(summaryRow), false));
        for (int column = 0; column < texts.size(); ++column)
            table->setItem(row, firstSummaryColumn + column, summaryItem(texts.at(column), column));
        QTableWidgetItem *file = table->item(row, tableColumn(SummaryColumn::File));
        file->setText(displayPath(QFileInfo(summaryRow.path).fileName()));
        file->setToolTip(plainToolTip(displayPath(summaryRow.path)));
        for (int column = 0; column < table->columnCount(); ++column) {
            QTableWidgetItem *item = table->item(row, column);
            if (summaryRow.sharesMonth)
                item->setBackground(sharedMonthColor);
            if (!summaryRow.counted)
                item->setForeground(uncountedTextColor);
        }
        if (summaryRow.sharesMonth) {
            const bool monthCounted =
                std::any_of(rows.begin(), rows.end(), [&summaryRow](const SummaryRow &other) {
                    return other.pay.month == summaryRow.pay.month && other.counted;
                });
            waiting = waiting || !monthCounted;
        }
    }

    QTableWidget *totalsTable = ui->totalsTable;
    const QStringList totals = summaryTotalsTexts(m_summary.totals(), totalsLabel);
    totalsTable->setItem(0, markColumn, cellItem(totalsLabel, false));
    for (int column = 0; column < totals.size(); ++column)
        totalsTable->setItem(0, firstSummaryColumn + column,
                             summaryItem(totals.at(column), column));
    QFont bold = totalsTable->font();
    bold.setBold(true);
    for (int column = 0; column < totalsTable->columnCount(); ++column) {
        totalsTable->item(0, column)->setFont(bold);
        totalsTable->item(0, column)->setBackground(totalsColor);
    }
    fitColumns();

    QStringList notes{waiting
                          ? QStringLiteral("有的月份不止一个文件（黄色行），选中要计入的那个文件，"
                                           "再按“计入所选文件”；在此之前这些文件都不计入合计。")
                          : otherYearsNote()};
    notes << taxNote() << payNote();
    notes.removeAll(QString());
    ui->noteLabel->setText(notes.join(u'\n'));
    ui->noteLabel->setVisible(!ui->noteLabel->text().isEmpty());
    ui->annualLeaveLabel->setText(annualLeaveNote());
    ui->annualLeaveLabel->setVisible(!ui->annualLeaveLabel->text().isEmpty());
    updateCountButton();
}

// The totals stay in sight below the months, however many months the table
// scrolls through: a row of their own, whose columns follow the month
// table's widths and its sideways scrolling.
void YearSummaryDialog::setUpTotalsRow()
{
    QTableWidget *months = ui->monthTable;
    QTableWidget *totals = ui->totalsTable;
    totals->setColumnCount(months->columnCount());
    totals->setRowCount(1);
    totals->horizontalHeader()->hide();
    totals->verticalHeader()->hide();
    totals->verticalHeader()->setDefaultSectionSize(months->verticalHeader()->defaultSectionSize());
    totals->setFixedHeight(totals->verticalHeader()->defaultSectionSize() +
                           2 * totals->frameWidth());
    totals->setColumnHidden(tableColumn(SummaryColumn::Year), true);
    for (SummaryColumn column : slipFiguresLeftOut)
        totals->setColumnHidden(tableColumn(column), true);
    connect(months->horizontalHeader(), &QHeaderView::sectionResized, totals,
            [totals](int column, int, int width) { totals->setColumnWidth(column, width); });
    connect(months->horizontalScrollBar(), &QScrollBar::valueChanged, totals->horizontalScrollBar(),
            &QScrollBar::setValue);
}

// Each column as wide as its title, its months and its total need; the file
// names also take the room that is left (widenFileColumn, again whenever the
// table is resized), and the table scrolls sideways when there is none.
void YearSummaryDialog::fitColumns()
{
    QTableWidget *months = ui->monthTable;
    const QAbstractItemView *totals = ui->totalsTable;
    m_contentWidth = 0;
    for (int column = 0; column < months->columnCount(); ++column) {
        months->resizeColumnToContents(column);
        months->setColumnWidth(
            column, std::max(months->columnWidth(column), totals->sizeHintForColumn(column)));
        if (column == tableColumn(SummaryColumn::File))
            m_fileWidth = months->columnWidth(column);
        if (!months->isColumnHidden(column))
            m_contentWidth += months->columnWidth(column);
    }
    widenFileColumn();
}

void YearSummaryDialog::widenFileColumn()
{
    QTableWidget *months = ui->monthTable;
    const int left = months->viewport()->width() - m_contentWidth;
    months->setColumnWidth(tableColumn(SummaryColumn::File), m_fileWidth + std::max(left, 0));
    // The totals end where the months' cells end, beside their scroll bar, so
    // that both scroll sideways alike.
    ui->totalsTable->setMaximumWidth(months->viewport()->width() + 2 * months->frameWidth());
}

bool YearSummaryDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->monthTable->viewport() && event->type() == QEvent::Resize)
        widenFileColumn();
    // Enter in the year applies the year typed; left to the dialog, it
    // would press the default button and ask for a folder.
    if (watched == ui->yearSpinBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui->yearSpinBox->interpretText();
            ui->yearSpinBox->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Why some months have no tax: the settings' problems, or the first month
// that holds the rest back.
QString YearSummaryDialog::taxNote() const
{
    QStringList lines;
    for (const YearTaxNote &note : m_summary.taxNotes()) {
        if (!note.settingProblems.isEmpty()) {
            QStringList problems;
            bool wholeFile = false;
            for (const TaxSettingProblem &problem : note.settingProblems) {
                problems << taxSettingProblemText(problem);
                wholeFile = wholeFile || isTaxFileProblem(problem);
            }
            // One call of arg: a value from the file may hold "%1".
            const QString mend = wholeFile ? QStringLiteral("请用文本编辑器改正该文件")
                                           : QStringLiteral("请在主窗口“工具”→“个税设置…”中改正");
            lines << QStringLiteral("个税未计算：%1 中%2年的设置有误（%3），%4。")
                         .arg(taxSettingsFileName, QString::number(note.year),
                              problems.join(QStringLiteral("；")), mend);
        } else if (note.problem) {
            lines << taxProblemText(*note.problem, note.year);
        }
    }
    return lines.join(u'\n');
}

// Why a year's leave settings were not used as they stand.
QString YearSummaryDialog::payNote() const
{
    QStringList lines;
    for (const YearPayNote &note : m_summary.payNotes()) {
        QStringList problems;
        for (const PaySettingProblem &problem : note.problems)
            problems << paySettingProblemText(problem);
        // One call of arg: a value from the file may hold "%1".
        lines << QStringLiteral(
                     "请假设置有误：%1 中%2年的设置（%3）未能使用，该年的请假扣款可能不对，"
                     "年假也未计算；请在主窗口“工具”→“请假与加班设置…”中改正。")
                     .arg(paySettingsFileName, QString::number(note.year),
                          problems.join(QStringLiteral("；")));
    }
    return lines.join(u'\n');
}

// The unused paid annual leave of the year, owed on top of the wage: shown
// under the table, never in its totals.
QString YearSummaryDialog::annualLeaveNote() const
{
    QStringList lines;
    for (const YearAnnualLeave &leave : m_summary.annualLeave()) {
        lines << QStringLiteral(
                     "%1年年假：已休 %2 天（全年 %3 天），未休 %4 天；未休的天数按全年平均"
                     "基本工资另付 200%，共 %5 元（不计入合计）。")
                     .arg(QString::number(leave.year), shortestText(leave.balance.daysTaken),
                          QString::number(leave.entitledDays),
                          shortestText(leave.balance.daysUnused),
                          groupedCentsText(leave.balance.owedCents));
    }
    return lines.join(u'\n');
}

// The window opens the dialog on the year it shows, which may have no files
// yet while earlier years have.
QString YearSummaryDialog::otherYearsNote() const
{
    if (!m_summary.rows().isEmpty())
        return QString();
    QStringList years;
    for (int year : yearsOf(m_priced))
        years << QString::number(year);
    if (years.isEmpty())
        return QString();
    return QStringLiteral("%1年没有记录文件。有记录的年份：%2")
        .arg(ui->yearSpinBox->value())
        .arg(years.join(QStringLiteral("、")));
}

void YearSummaryDialog::fillChart()
{
    showYearChart(ui->chartView, m_summary, ui->yearSpinBox->value());
}

void YearSummaryDialog::fillProblems()
{
    ui->problemList->clear();
    for (const PricedFile &file : m_summary.unreadable()) {
        auto *item = new QListWidgetItem(QStringLiteral("无法读取：%1 —— %2")
                                             .arg(displayPath(QFileInfo(file.path).fileName()),
                                                  recordFileFailureText(file.failure)));
        item->setToolTip(
            plainToolTip(displayPath(file.path) + QLatin1Char('\n') + file.failure.reason));
        ui->problemList->addItem(item);
    }
    ui->problemList->setVisible(ui->problemList->count() > 0);
}

void YearSummaryDialog::updateCountButton()
{
    const int row = ui->monthTable->currentRow();
    const QVector<SummaryRow> &rows = m_summary.rows();
    ui->countFileButton->setEnabled(row >= 0 && row < rows.size() && rows.at(row).sharesMonth &&
                                    !rows.at(row).counted);
}

void YearSummaryDialog::countSelectedFile()
{
    const int row = ui->monthTable->currentRow();
    if (row < 0 || row >= m_summary.rows().size())
        return;
    QString error;
    const bool kept = m_counted.choose(m_summary, row, &error);
    fillTable();
    fillChart();
    ui->monthTable->setCurrentCell(row, tableColumn(SummaryColumn::File));
    if (!kept) {
        const QString message = QStringLiteral("未能保存计入的选择，下次打开时不会记住");
        ui->messageLabel->setText(message);
        // The reason names a file, shown as it is, never read as markup.
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        message + QStringLiteral("。\n") + error, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

void YearSummaryDialog::rowDoubleClicked(QTableWidgetItem *item)
{
    if (item->row() >= m_summary.rows().size())
        return; // no month of the summary
    m_chosenFile = m_summary.rows().at(item->row()).path;
    accept();
}

SummaryExport YearSummaryDialog::exportFormat() const
{
    SummaryExport format;
    format.header = columnTitles();
    format.byteOrderMark = true;
    format.totalsLabel = totalsLabel;
    format.countedText = QStringLiteral("是");
    format.uncountedText = QStringLiteral("否");
    // Names from the data folder: the same file has the same name wherever
    // the export is read, and a file of the data folder is named by itself.
    format.filesRelativeTo = m_folders.value(0);
    format.leftOut = slipFiguresLeftOut;
    return format;
}

QString YearSummaryDialog::askExportFileName(const QString &caption, const QString &suffix)
{
    const QString name = QStringLiteral("年度汇总-%1.%2").arg(ui->yearSpinBox->value()).arg(suffix);
    QFileDialog dialog(this, caption, QDir(m_folders.value(0)).filePath(name),
                       QStringLiteral("%1(*.%2)").arg(suffix.toUpper(), suffix));
    dialog.setDefaultSuffix(suffix);
    return chooseFileToWrite(dialog,
                             [this](const QString &path) { return mayReplaceFile(this, path); });
}

void YearSummaryDialog::selectCsvFileName()
{
    const QString path = askExportFileName(QStringLiteral("导出 CSV"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    QString error;
    const bool written = writeFileAtomically(path, summaryCsv(m_summary, exportFormat()), &error);
    showExported(path, written, error);
}

void YearSummaryDialog::selectXlsxFileName()
{
    const QString path = askExportFileName(QStringLiteral("导出 Excel"), QStringLiteral("xlsx"));
    if (path.isEmpty())
        return;
    QString error;
    const bool written = writeSummaryXlsx(m_summary, path, exportFormat(), &error);
    showExported(path, written, error);
}

// The dialog's message line says how an export went.
void YearSummaryDialog::showExported(const QString &path, bool written, const QString &error)
{
    ui->messageLabel->setText(written ? QStringLiteral("已导出：%1").arg(path)
                                      : QStringLiteral("导出失败：%1（%2）").arg(path, error));
}
