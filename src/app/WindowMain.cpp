#include "WindowMain.h"

#include "appsetup.h"
#include "datafoldercommands.h"
#include "fieldfeedback.h"
#include "formparts.h"
#include "holidaycalendar.h"
#include "holidaymarking.h"
#include "monthentry.h"
#include "monthfieldinput.h"
#include "monthfiles.h"
#include "monthgridwidget.h"
#include "monthslip.h"
#include "nativename.h"
#include "paydisplays.h"
#include "payrules.h"
#include "payslip.h"
#include "recordfolderwatcher.h"
#include "recoverykeeper.h"
#include "screenfit.h"
#include "settingscommand.h"
#include "takehomeline.h"
#include "valueroom.h"
#include "yearsummarydialog.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QTimer>
#include <utility>

namespace {

constexpr int clockInterval = 5000; // ms

const SettingsCommand::Messages taxSettingsMessages = {
    QStringLiteral("个税设置已保存"), QStringLiteral("个税设置保存失败，文件无法写入！")};
const SettingsCommand::Messages paySettingsMessages = {
    QStringLiteral("请假与加班设置已保存"),
    QStringLiteral("请假与加班设置保存失败，文件无法写入！")};

} // namespace

WindowMain::WindowMain()
{
    setupUi(this);
    sDSpinBoxs = {yearSpinBox,        monthSpinBox,           baseSpinBox,
                  workingYearSpinBox, typeWorkerSpinBox,      fullWorkSpinBox,
                  otherAddSpinBox,    boardExpensesDoubleBox, socialInsuranceDoubleBox,
                  subtractDoubleBox};
    m_entry = std::make_unique<MonthEntry>(sDSpinBoxs, overtimeBaseSpinBox, tableWidget);
    m_entry->takeFieldRanges();
    fitFormToScreen(this, groupBox);
    keepValuesWhole(yearSpinBox);
    keepValuesWhole(monthSpinBox);
    m_formTitle = windowTitle();
    m_titleUpdate = new QTimer(this);
    m_titleUpdate->setSingleShot(true);
    m_titleUpdate->setInterval(0);
    connect(m_titleUpdate, &QTimer::timeout, this, &WindowMain::updateTitle);
    dataDirectory = DataFolderCommands::startFolder(statusbar);
    m_folderIndex.setFolder(dataDirectory);
    m_payRules = new PayRules(dataDirectory, this);
    m_takeHome = new TakeHomeLine(
        takeHomeLabel, &m_folderIndex, [this](int year) { return m_payRules->settings(year); },
        this);
    m_monthSlip = new MonthSlip(m_takeHome, this);
    m_paySlips = new PaySlipCommands([this] { return paySlip(); },
                                     [this] {
                                         return paySlipFileName(dataDirectory, yearSpinBox->value(),
                                                                monthSpinBox->value());
                                     },
                                     this, statusbar);
    m_payDisplays = new PayDisplays(payDisplayWidgets(*this), this);
    MonthGridWidget::styleLegend(label_11, label_16, label_17);

    tableWidgetUIIniit();
    initUI();
    tableWidgetContentUpdate();
    connect(tableWidget, &MonthGridWidget::edited, this, &WindowMain::workChanged);
    m_monthFieldInput = new MonthFieldInput(this);
    m_monthFieldInput->watch(yearSpinBox);
    m_monthFieldInput->watch(monthSpinBox);
    explainRefusedInput();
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
    m_holidayMarking =
        new HolidayMarking(tableWidget, autoMarkAction, markHolidaysAction, dataDirectory, this);
    connect(m_holidayMarking, &HolidayMarking::marked, this, [this](const QString &message) {
        workChanged();
        statusbar->showMessage(message);
    });
    tableWidget->setCalendar(
        [this]() -> const HolidayCalendar & { return m_holidayMarking->calendar(); });
    connect(yearSummaryAction, &QAction::triggered, this, &WindowMain::openYearSummary);
    connect(exportPaySlipAction, &QAction::triggered, m_paySlips, &PaySlipCommands::exportPdf);
    connect(printPaySlipAction, &QAction::triggered, m_paySlips, &PaySlipCommands::print);
    connect(taxSettingsAction, &QAction::triggered, this, &WindowMain::selectTaxSettings);
    connect(paySettingsAction, &QAction::triggered, this, &WindowMain::selectPaySettings);
    connect(paySlipCheckAction, &QAction::triggered, this, &WindowMain::checkPaySlip);
    watchDataFolder();
    auto *folderCommands =
        new DataFolderCommands([this] { return dataDirectory; }, this, statusbar);
    connect(dataFolderAction, &QAction::triggered, folderCommands, &DataFolderCommands::choose);
    connect(openDataFolderAction, &QAction::triggered, folderCommands, &DataFolderCommands::open);
    connect(folderCommands, &DataFolderCommands::chosen, this, &WindowMain::useDataFolder);

    // The clock has a place of its own, so that it never replaces a message.
    m_clock = new QLabel(statusbar);
    m_clock->setObjectName(QStringLiteral("clockLabel"));
    statusbar->addPermanentWidget(m_clock);
    statusbarTimeUpdate();
    auto *timeTimer = new QTimer(this);
    connect(timeTimer, &QTimer::timeout, this, &WindowMain::statusbarTimeUpdate);
    timeTimer->start(clockInterval);

    m_files = new MonthFiles(filesView(), &m_folderIndex, this);
    if (!m_files->takeBackLeftOverWork()) {
        recentlyData();
        // Today's month, when the remembered file did not bring another.
        // What the start has said so far (a file that could not be reopened)
        // stays in sight; the marking of the first month goes without a word.
        if (!m_files->saveWritesCurrentFile()) {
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

// The window's own members go before its child widgets: a field that takes
// its typed text on its way out (a month half typed when a log-out ends the
// program) must reach none of the window's slots.
WindowMain::~WindowMain()
{
    const QList<QObject *> children = findChildren<QObject *>();
    for (QObject *child : children)
        disconnect(child, nullptr, this, nullptr);
}

MonthView WindowMain::filesView()
{
    MonthView view;
    view.window = this;
    view.statusBar = statusbar;
    view.shownYear = [this] { return yearSpinBox->value(); };
    view.shownMonth = [this] { return monthSpinBox->value(); };
    view.shownRecord = [this] { return m_entry->record(m_monthSlip->employerSlip()); };
    view.applyRecord = [this](const MonthRecord &record) { applyRecord(record); };
    // With 新月份自动标记 on, a new month comes marked by the calendar.
    view.untouchedKinds = [this]() -> const NumberList & {
        return m_holidayMarking->untouchedKinds(tableWidget->period());
    };
    view.dataFolder = [this] { return dataDirectory; };
    view.leaveRules = [this](int year) { return m_payRules->rules(year); };
    view.markNewMonth = [this] {
        if (!m_applyingRecord)
            m_holidayMarking->autoMarkNewMonth();
    };
    view.workChanged = [this] { workChanged(); };
    view.folderFilesChanged = [this](const QString &written) { m_takeHome->filesChanged(written); };
    return view;
}

// Watched after the month fields' own input filter, so that it sees their
// keys first.
void WindowMain::explainRefusedInput()
{
    auto *feedback = new FieldFeedback(this);
    watchFields(feedback, *this);
    connect(feedback, &FieldFeedback::explained, statusbar,
            [bar = statusbar](const QString &text) { bar->showMessage(text); });
}

void WindowMain::connectRecomputation()
{
    connect(getResultButton, &QPushButton::clicked, this, &WindowMain::getResult);
    connect(baseSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &WindowMain::baseSpinBoxValueChanged);
    for (QSpinBox *amount : {overtimeBaseSpinBox, workingYearSpinBox, typeWorkerSpinBox,
                             fullWorkSpinBox, otherAddSpinBox})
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
    if (m_pricingHeld) {
        m_pricingDue = true;
        return;
    }
    getResult();
    // The title follows once the change's event is handled, before the
    // window is painted: comparing the month with its file at every key
    // would cost more than working the month out.
    m_titleUpdate->start();
    // Before the files are set up, the start's own changes are nobody's work.
    if (m_files)
        m_files->keepWorkForRecovery();
}

// The file's name stands in the title only while the file holds the month
// shown: the title never names a file that holds another month. A "[*]" in
// the name is doubled, which the toolkit shows as itself rather than as the
// place of the modified mark.
void WindowMain::updateTitle()
{
    const QString placeholder = QStringLiteral("[*]");
    QString title = m_files->saveWritesCurrentFile()
                        ? displayPath(QFileInfo(dataFileName()).fileName())
                                  .replace(placeholder, placeholder + placeholder) +
                              placeholder + QStringLiteral(" - ") + m_formTitle
                        : m_formTitle + placeholder;
    const QString periodLine = payMonthPeriodLine(tableWidget->period());
    if (!periodLine.isEmpty())
        title += QStringLiteral(" - ") + periodLine;
    if (windowTitle() != title)
        setWindowTitle(title);
    // Set only when it changes: each setting renews the title on the screen.
    if (const bool modified = holdsUnsavedWork(); modified != isWindowModified())
        setWindowModified(modified);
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

// The program's name and version, then the rates: the pricing's own, each
// padded to the widest ("1.5倍") so that the names after them stand in a
// column.
void WindowMain::aboutInformation()
{
    struct Row
    {
        QString days;
        DayKind kind;
        QString name;
    };
    const Row rows[] = {
        {QStringLiteral("周一至周五 "), DayKind::Single, QStringLiteral("（单倍）")},
        {QStringLiteral("周六至周日 "), DayKind::Double, QStringLiteral("（双倍）")},
        {QStringLiteral("法定假日    "), DayKind::Triple, QStringLiteral("（三倍）")},
    };
    const int rateWidth = int(multiplierText(DayKind::Single).size());
    QString text = m_formTitle + QStringLiteral(" 版本 ") + programVersion() + u'\n';
    for (const Row &row : rows)
        text += u'\n' + row.days + multiplierText(row.kind).leftJustified(rateWidth) + row.name;
    QMessageBox::information(this, QStringLiteral("关于"), text);
}

// Prices nothing: whoever shows another month prices it once it is all there.
void WindowMain::tableWidgetContentUpdate()
{
    m_payDisplays->clearHours();
    tableWidget->showPeriod(m_payRules->period(yearSpinBox->value(), monthSpinBox->value()));
    m_monthSlip->clear();
}

void WindowMain::shownMonthChanged()
{
    const int year = yearSpinBox->value();
    const int month = monthSpinBox->value();
    if (m_settingMonthFields || (year == tableWidget->year() && month == tableWidget->month()))
        return;
    if (!m_monthFieldInput->isUserInput()) {
        priceOnce([this] {
            tableWidgetContentUpdate();
            // A record being applied brings its own month's values.
            if (!m_applyingRecord)
                showFolderMonth();
        });
        return;
    }
    // The question is about the month the grid shows, so the fields show it
    // again while it is open; the new month is shown only once the user lets
    // the grid go. A change arriving while the question is open waits for it.
    showMonthFields(tableWidget->year(), tableWidget->month());
    if (m_files->asking() || !m_files->leaveShownMonth())
        return;
    showMonthFields(year, month);
    priceOnce([this] {
        tableWidgetContentUpdate();
        showFolderMonth();
    });
}

// A change made of steps that each say the work changed (a new grid, the
// month's file or its marking) works the month out once, at its end.
void WindowMain::priceOnce(const std::function<void()> &change)
{
    if (m_pricingHeld) {
        change();
        return;
    }
    {
        const QScopedValueRollback<bool> held(m_pricingHeld, true);
        change();
    }
    if (std::exchange(m_pricingDue, false))
        workChanged();
}

void WindowMain::showMonthFields(int year, int month)
{
    m_settingMonthFields = true;
    yearSpinBox->setValue(year);
    monthSpinBox->setValue(month);
    m_settingMonthFields = false;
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
    const int year = yearSpinBox->value();
    const LeaveRules rules = m_payRules->rules(year);
    const MonthPay pay = priceMonth(m_entry->values(), rules);
    m_payDisplays->show(pay, rules, m_payRules->problem(year));
    m_monthSlip->setPay(pay);
    m_takeHome->show(pay, m_monthSlip->employerSlip());
    emit priced();
}

void WindowMain::selectTaxSettings()
{
    m_takeHome->selectSettings(yearSpinBox->value(),
                               SettingsCommand(this, statusbar, taxSettingsMessages));
}

// The month is priced again with the leave settings saved.
void WindowMain::selectPaySettings()
{
    const int year = yearSpinBox->value();
    m_folderIndex.update();
    int savedMonths = 0;
    for (int month = 1; month <= 12; ++month)
        savedMonths += m_folderIndex.filesOf(year, month).isEmpty() ? 0 : 1;
    m_payRules->selectSettings(
        year, savedMonths,
        SettingsCommand(this, statusbar, paySettingsMessages, [this] { followLeaveRules(true); }));
}

// When the window comes to the front, another window or program may have
// written its file meanwhile: the title's mark and the close prompt then
// compare with what the disk holds, and the worker is asked which to keep.
void WindowMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_files->windowActivated();
}

void WindowMain::applyRecord(const MonthRecord &record)
{
    const QScopedValueRollback<bool> applying(m_applyingRecord, true);
    m_entry->apply(record, [this] { tableWidgetContentUpdate(); });
    m_monthSlip->setEmployerSlip(loadedEmployerSlip(record));
    // A file keeps the period it was saved with.
    const PayPeriod saved = recordPeriod(record);
    if (saved != m_payRules->period(saved.year(), saved.month()))
        statusBar()->showMessage(
            QStringLiteral("此月按保存时的计发时段%1计算，与当前设置不同").arg(periodText(saved)));
}

void WindowMain::showOvertimeBaseWarning(const QString &warning)
{
    m_payDisplays->showOvertimeBaseWarning(warning);
}

void WindowMain::closeEvent(QCloseEvent *event)
{
    if (m_files->mayClose())
        event->accept();
    else
        event->ignore();
}

void WindowMain::markMonthHolidays()
{
    m_holidayMarking->markMonthHolidays();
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
    m_takeHome->folderMayHaveChanged();
    m_takeHome->refresh();
    if (chosen && m_files->leaveShownMonth())
        loadRecordFile(dialog.chosenFile());
}

PaySlip WindowMain::paySlip()
{
    getResult();
    return m_monthSlip->paySlip(paySlipViewOf(*this, dataFileName(), m_holidayMarking->calendar()));
}

// The figures beside the slip are those of the grid as it is, worked out
// again as the calculate button does.
void WindowMain::checkPaySlip()
{
    getResult();
    if (m_monthSlip->check(this))
        workChanged();
}

void WindowMain::useDataFolder(const QString &folder)
{
    dataDirectory = folder;
    // The calendar's user file is the new folder's, read at the next question.
    m_holidayMarking->setFolder(folder);
    m_files->recoveryKeeper()->setFolder(folder);
    m_folderIndex.setFolder(folder);
    m_folderWatcher->setFolder(folder);
    // The tax of the shown month follows the new folder's files and tax.ini,
    // its leave the new folder's pay.ini.
    m_takeHome->setFolder(folder);
    followLeaveRules(m_payRules->setFolder(folder));
}

void WindowMain::watchDataFolder()
{
    m_folderWatcher = new RecordFolderWatcher(this);
    m_folderWatcher->setFolder(dataDirectory);
    connect(m_folderWatcher, &RecordFolderWatcher::folderChanged, this,
            &WindowMain::dataFolderChanged);
}

// Leave rules that changed price the month again, and the earlier months of
// the tax line with them; otherwise only the tax line follows the folder.
void WindowMain::followLeaveRules(bool changed)
{
    if (!changed) {
        m_takeHome->refresh();
        return;
    }
    m_takeHome->leaveSettingsChanged();
    followPayPeriod();
    getResult();
}

// A month that holds nothing typed and has no file follows a new pay period
// at once; one with work or a file keeps the days it has.
void WindowMain::followPayPeriod()
{
    const PayPeriod period = m_payRules->period(tableWidget->year(), tableWidget->month());
    if (!m_files || period == tableWidget->period() || m_files->saveWritesCurrentFile() ||
        holdsUnsavedWork())
        return;
    priceOnce([this] {
        tableWidgetContentUpdate();
        showFolderMonth();
    });
}

// What the window shows of the month itself stays: only the figures that
// come from the other files follow.
void WindowMain::dataFolderChanged()
{
    m_takeHome->folderMayHaveChanged();
    followLeaveRules(m_payRules->readAgain());
    if (m_yearSummary)
        m_yearSummary->readFoldersAgain();
}
