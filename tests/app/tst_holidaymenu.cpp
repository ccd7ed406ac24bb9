#include "recordcodec.h"
#include "windowtest.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>
#include <sys/stat.h>

// The 工具 menu: marking the shown month by the calendar of the law, the
// auto-marking of new months and its setting across starts, and the day
// cells' tooltips through every change of kind.
class TestHolidayMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void markingOctober2025ThroughTheMenu();
    void shortcutMarks();
    void unknownArrangementIsSaid();
    void userFileAddsAYear();
    void namesThatLookLikeMarkupShowAsText();
    void unreadableUserFileIsSaid_data();
    void unreadableUserFileIsSaid();
    void outsideTheCalendarOnlyWeekends();
    void kindsBeyondTheMonthStayAsTheyAre();
    void autoMarkIsOnByDefault();
    void autoMarkMarksANewMonth_data();
    void autoMarkMarksANewMonth();
    void autoMarkFollowsTheAnswerToTheMonthQuestion_data();
    void autoMarkFollowsTheAnswerToTheMonthQuestion();
    void autoMarkLeavesALoadedRecordsKinds();
    void autoMarkIsRememberedAcrossARestart();
    void handSetKindsAreReplacedOnlyWhenConfirmed_data();
    void handSetKindsAreReplacedOnlyWhenConfirmed();
    void toolTipsAfterABuild();
    void toolTipsFollowTheDayKindMenu();
    void toolTipsFollowALoad();

private:
    void showMonth(int year, int month);
    void chooseFromToolsMenu(QAction *action);
    void chooseDayKind(int day, const QString &entry);
    QString toolTip(int day) const { return dayItem(*m_window, day)->toolTip(); }
    QList<int> kinds() const;

    std::unique_ptr<TemporarySettings> m_settings;
    std::unique_ptr<WorkingDirectory> m_cwd;
    std::unique_ptr<WindowMain> m_window;
};

namespace {

// The kinds of October 2025 by the calendar: National Day with Mid-Autumn on
// the 6th, bridge days off on the 7th and 8th, Saturday the 11th worked.
const QList<int> october2025 = {3, 3, 3, 2, 2, 3, 2, 2, 1, 1, 1, 2, 1, 1, 1, 1,
                                1, 2, 2, 1, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1};

} // namespace

void TestHolidayMenu::init()
{
    m_settings = std::make_unique<TemporarySettings>();
    m_cwd = std::make_unique<WorkingDirectory>();
    m_window = std::make_unique<WindowMain>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestHolidayMenu::cleanup()
{
    m_window.reset();
    m_cwd.reset();
    m_settings.reset();
}

void TestHolidayMenu::showMonth(int year, int month)
{
    m_window->yearSpinBox->setValue(year);
    m_window->monthSpinBox->setValue(month);
}

// As with a mouse: the menu bar's 工具, then the entry.
void TestHolidayMenu::chooseFromToolsMenu(QAction *action)
{
    QMenuBar *bar = m_window->menubar;
    QMenu *tools = m_window->toolsMenu;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(tools->menuAction()).center());
    QTRY_VERIFY(tools->isVisible());
    QTest::mouseClick(tools, Qt::LeftButton, {}, tools->actionGeometry(action).center());
    QTRY_VERIFY(!tools->isVisible());
}

// As with a mouse: a right click on the day's number, then the entry.
void TestHolidayMenu::chooseDayKind(int day, const QString &entry)
{
    const GridCell cell =
        dayCell(m_window->yearSpinBox->value(), m_window->monthSpinBox->value(), day);
    QTableWidget *table = m_window->tableWidget;
    QWidget *viewport = table->viewport();
    const QPoint pos = table->visualRect(table->model()->index(cell.row, cell.column)).center();
    whenPopupOpens([entry](QWidget *popup) {
        auto *menu = qobject_cast<QMenu *>(popup);
        QVERIFY(menu);
        for (QAction *action : menu->actions()) {
            if (action->text() == entry)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        }
    });
    QTest::mouseClick(viewport, Qt::RightButton, {}, pos);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &event);
}

QList<int> TestHolidayMenu::kinds() const
{
    QList<int> list;
    for (const RecordNumber &kind : m_window->holidayInfo())
        list << int(std::get<qint64>(kind));
    return list;
}

void TestHolidayMenu::markingOctober2025ThroughTheMenu()
{
    // The month as the grid builds it, so that the menu has work to do.
    m_window->autoMarkAction->setChecked(false);
    showMonth(2025, 10);
    hoursCell(*m_window, 1)->setValue(8);  // National Day
    hoursCell(*m_window, 7)->setValue(4);  // a bridge day off
    hoursCell(*m_window, 9)->setValue(1);  // an ordinary Thursday
    hoursCell(*m_window, 11)->setValue(2); // the Saturday worked
    QCOMPARE(m_window->threeHoursLineEdit->text(), "0");

    chooseFromToolsMenu(m_window->markHolidaysAction);

    QCOMPARE(kinds(), october2025);
    for (int day = 1; day <= 31; ++day) {
        const QColor expected =
            october2025.at(day - 1) == 3   ? m_window->tableWidget->colorOf(DayKind::Triple)
            : october2025.at(day - 1) == 2 ? m_window->tableWidget->colorOf(DayKind::Double)
                                           : m_window->tableWidget->colorOf(DayKind::Single);
        QCOMPARE(dayItem(*m_window, day)->background().color(), expected);
    }
    // 3 hours at 8.62, 4 at 11.49 and 8 at 17.24 on a base of 1000.
    QCOMPARE(m_window->singleHoursLineEdit->text(), "3.0");
    QCOMPARE(m_window->doubleHoursLineEdit->text(), "4.0");
    QCOMPARE(m_window->threeHoursLineEdit->text(), "8.0");
    QCOMPARE(m_window->singleSalaryLineEdit->text(), "26.00");
    QCOMPARE(m_window->doubleSalaryLineEdit->text(), "46.00");
    QCOMPARE(m_window->threeSalaryLineEdit->text(), "138.00");
    QCOMPARE(m_window->resultLabel->text(), "1,210.00");
    QCOMPARE(m_window->statusbar->currentMessage(),
             QStringLiteral("已按法定节假日标记10月的31天：法定假日4天，休息日9天，工作日18天"));
    QCOMPARE(toolTip(1), QStringLiteral("国庆节 · 法定假日 · 3倍"));
    QCOMPARE(toolTip(6), QStringLiteral("中秋节 · 法定假日 · 3倍"));
    QCOMPARE(toolTip(7), QStringLiteral("国庆节 · 调休 · 2倍"));
    QCOMPARE(toolTip(11), QStringLiteral("调休上班 · 1.5倍"));
    QCOMPARE(toolTip(12), QStringLiteral("休息日 · 2倍"));
    QCOMPARE(toolTip(13), QStringLiteral("工作日 · 1.5倍"));
}

void TestHolidayMenu::shortcutMarks()
{
    showMonth(2025, 10);
    QTest::keyClick(m_window.get(), Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(kinds(), october2025);
}

void TestHolidayMenu::unknownArrangementIsSaid()
{
    showMonth(2030, 10);
    chooseFromToolsMenu(m_window->markHolidaysAction);
    QCOMPARE(kinds().mid(0, 7), QList<int>({3, 3, 3, 1, 2, 2, 1}));
    QVERIFY2(m_window->statusbar->currentMessage().endsWith(
                 QStringLiteral("；2030年的调休安排未知，只标记了法定假日和周末")),
             qPrintable(m_window->statusbar->currentMessage()));
}

// The file is read at each marking: a year added while the window is open counts.
void TestHolidayMenu::userFileAddsAYear()
{
    showMonth(2030, 10);
    QFile file(m_cwd->filePath("data/arrangements.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("2030-10-04 休 国庆节\n2030-10-07 休 国庆节\n2030-10-12 班 国庆节\nnonsense\n");
    file.close();

    chooseFromToolsMenu(m_window->markHolidaysAction);

    QCOMPARE(kinds().mid(0, 13), QList<int>({3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 1, 2}));
    QCOMPARE(toolTip(12), QStringLiteral("调休上班 · 1.5倍"));
    QCOMPARE(toolTip(7), QStringLiteral("国庆节 · 调休 · 2倍"));
    const QString message = m_window->statusbar->currentMessage();
    QVERIFY2(!message.contains(QStringLiteral("未知")), qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral("；data/arrangements.txt 第4行无法识别")),
             qPrintable(message));
}

// A holiday's name is text from a file: "<h1>" in it is shown as it is,
// never as large red type or a picture in the day's tooltip.
void TestHolidayMenu::namesThatLookLikeMarkupShowAsText()
{
    const QString name = QStringLiteral("<h1><font_color=red>大</font></h1><img_src=x.png>");
    showMonth(2030, 10);
    QFile file(m_cwd->filePath("data/arrangements.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("2030-10-04 休 " + name.toUtf8() + "\n");
    file.close();
    chooseFromToolsMenu(m_window->markHolidaysAction);

    const QString tip = toolTip(4);
    QTextDocument shown;
    if (Qt::mightBeRichText(tip))
        shown.setHtml(tip);
    else
        shown.setPlainText(tip);
    QCOMPARE(shown.toPlainText(), name + QStringLiteral(" · 调休 · 2倍"));
}

void TestHolidayMenu::unreadableUserFileIsSaid_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder") << "folder"
                              << "是文件夹，不是文件";
    QTest::newRow("a FIFO") << "fifo"
                            << "是命名管道，不是文件";
    QTest::newRow("saved as UTF-16") << "utf16"
                                     << "不是UTF-8文本文件（UTF-16或含有NUL字节）";
}

// An arrangements file the marking cannot read would leave its days out
// without a word: the status bar names it and says why.
void TestHolidayMenu::unreadableUserFileIsSaid()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = m_cwd->filePath("data/arrangements.txt");
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "fifo") {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString line = QStringLiteral("2030-10-04 休 国庆节\n");
        file.write("\xff\xfe");
        file.write(reinterpret_cast<const char *>(line.utf16()), line.size() * 2);
    }
    showMonth(2030, 10);
    chooseFromToolsMenu(m_window->markHolidaysAction);
    const QString message = m_window->statusbar->currentMessage();
    QVERIFY2(message.endsWith("arrangements.txt 无法读取：" + reason), qPrintable(message));
}

void TestHolidayMenu::outsideTheCalendarOnlyWeekends()
{
    showMonth(2100, 10); // 1 October 2100 is a Friday
    chooseFromToolsMenu(m_window->markHolidaysAction);
    QCOMPARE(kinds().mid(0, 4), QList<int>({1, 2, 2, 1}));
    QVERIFY2(m_window->statusbar->currentMessage().endsWith(
                 QStringLiteral("；2100年不在日历的2000至2099年之内，只标记了周末")),
             qPrintable(m_window->statusbar->currentMessage()));
}

// A record may hold more kinds than its month has days: they belong to no day
// cell, and marking the month leaves them, and any cell past the month, alone.
void TestHolidayMenu::kindsBeyondTheMonthStayAsTheyAre()
{
    NumberList longKinds;
    NumberList hours;
    for (int day = 1; day <= 40; ++day) {
        longKinds << qint64(2);
        hours << 0.0;
    }
    const MonthRecord record({{"spinBox",
                               {qint64(2025), qint64(11), qint64(1000), qint64(0), qint64(0),
                                qint64(0), qint64(0), 0.0, 0.0, 0.0}},
                              {"workingHoursList", hours},
                              {"holidayInfo", longKinds}});
    QFile file(m_cwd->filePath("data/long.gbd"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(cryption::encryption(record));
    file.close();
    QVERIFY(m_window->loadData(file.fileName()));
    // November 2025 starts on a Saturday: day 31 would stand in row 10, column 1.
    auto *typed = new QTableWidgetItem(QStringLiteral("x"));
    m_window->tableWidget->setItem(10, 1, typed);

    // The record's weekdays off are kinds set by hand.
    whenModalOpens([](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        box->button(QMessageBox::Yes)->click();
    });
    chooseFromToolsMenu(m_window->markHolidaysAction);

    QCOMPARE(m_window->holidayInfo().size(), 40);
    QCOMPARE(kinds().mid(0, 3), QList<int>({2, 2, 1}));
    QCOMPARE(kinds().mid(30), QList<int>({2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
    QCOMPARE(typed->background(), QBrush());
    QVERIFY(m_window->statusbar->currentMessage().startsWith(
        QStringLiteral("已按法定节假日标记11月的30天")));
}

void TestHolidayMenu::handSetKindsAreReplacedOnlyWhenConfirmed_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("yes marks the month") << true;
    QTest::newRow("no leaves it as it was") << false;
}

// A day the user made a holiday by hand (a company's own day off, say) is
// work that marking would undo; a default kind or the calendar's own is not.
void TestHolidayMenu::handSetKindsAreReplacedOnlyWhenConfirmed()
{
    QFETCH(bool, confirm);
    showMonth(2025, 10);
    chooseDayKind(20, QStringLiteral("更改为三倍"));
    chooseDayKind(1, QStringLiteral("更改为三倍")); // the calendar's kind anyway
    hoursCell(*m_window, 20)->setValue(5);
    const QList<int> before = kinds();
    const QStringList displays = displayTexts(*m_window);

    QString question;
    whenModalOpens([&](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        question = box->text();
        box->button(confirm ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    chooseFromToolsMenu(m_window->markHolidaysAction);

    QCOMPARE(question, QStringLiteral("本月有1天的类别是手动设置的，与法定节假日不同。"
                                      "按法定节假日标记会替换它们，是否继续？"));
    if (confirm) {
        QCOMPARE(kinds(), october2025);
        QCOMPARE(m_window->singleHoursLineEdit->text(), "5.0");
    } else {
        QCOMPARE(kinds(), before);
        QCOMPARE(dayItem(*m_window, 20)->background().color(),
                 m_window->tableWidget->colorOf(DayKind::Triple));
        QCOMPARE(displayTexts(*m_window), displays);
    }
}

// A new month is priced by the law's calendar unless the worker says not:
// 1 October is never paid as a working day by mistake.
void TestHolidayMenu::autoMarkIsOnByDefault()
{
    QVERIFY(m_window->autoMarkAction->isChecked());
    showMonth(2025, 10);
    QCOMPARE(kinds(), october2025);
    chooseFromToolsMenu(m_window->autoMarkAction);
    QVERIFY(!m_window->autoMarkAction->isChecked());
    showMonth(2024, 10);
    QCOMPARE(kinds().mid(0, 3), QList<int>({1, 1, 1}));
}

void TestHolidayMenu::autoMarkMarksANewMonth_data()
{
    QTest::addColumn<bool>("changeYear");
    QTest::newRow("a new month") << false;
    QTest::newRow("a new year") << true;
}

void TestHolidayMenu::autoMarkMarksANewMonth()
{
    QFETCH(bool, changeYear);
    m_window->autoMarkAction->setChecked(false);
    showMonth(changeYear ? 2024 : 2025, changeYear ? 10 : 9);
    chooseFromToolsMenu(m_window->autoMarkAction);
    QVERIFY(m_window->autoMarkAction->isChecked());

    if (changeYear)
        m_window->yearSpinBox->setValue(2025);
    else
        m_window->monthSpinBox->setValue(10);

    QCOMPARE(kinds(), october2025);
    QCOMPARE(dayItem(*m_window, 6)->background().color(),
             m_window->tableWidget->colorOf(DayKind::Triple));
    QCOMPARE(toolTip(6), QStringLiteral("中秋节 · 法定假日 · 3倍"));
}

void TestHolidayMenu::autoMarkFollowsTheAnswerToTheMonthQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("leaves");

    QTest::newRow("不保存 goes on to the new month, marked") << int(QMessageBox::Discard) << true;
    QTest::newRow("取消 keeps September as it was, unmarked") << int(QMessageBox::Cancel) << false;
}

// With hours typed, a step of the month field by the user asks first; only
// once the grid may go is the new month built and marked, and a declined
// question marks nothing, neither the month left nor the one not reached.
void TestHolidayMenu::autoMarkFollowsTheAnswerToTheMonthQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, leaves);
    showMonth(2025, 9);
    m_window->autoMarkAction->setChecked(true);
    hoursCell(*m_window, 3)->setValue(2.5);
    const NumberList september = m_window->holidayInfo();

    BoxSeen question;
    answerBox(&question, clicking(QMessageBox::StandardButton(answer)));
    m_window->monthSpinBox->setFocus();
    QTest::keyClick(m_window->monthSpinBox, Qt::Key_Up);

    QVERIFY(question.opened);
    if (leaves) {
        QCOMPARE(m_window->monthSpinBox->value(), 10);
        QCOMPARE(kinds(), october2025);
    } else {
        QCOMPARE(m_window->monthSpinBox->value(), 9);
        QCOMPARE(m_window->holidayInfo(), september);
        QCOMPARE(hoursCell(*m_window, 3)->value(), 2.5);
    }
}

void TestHolidayMenu::autoMarkLeavesALoadedRecordsKinds()
{
    NumberList kinds;
    NumberList hours;
    for (int day = 1; day <= 31; ++day) {
        kinds << qint64(day == 20 ? 3 : 1);
        hours << 0.0;
    }
    const MonthRecord record({{"spinBox",
                               {qint64(2025), qint64(10), qint64(1000), qint64(0), qint64(0),
                                qint64(0), qint64(0), 0.0, 0.0, 0.0}},
                              {"workingHoursList", hours},
                              {"holidayInfo", kinds}});
    QFile file(m_cwd->filePath("data/2025-10.gbd"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(cryption::encryption(record));
    file.close();
    showMonth(2024, 1);
    m_window->autoMarkAction->setChecked(true);
    m_window->statusbar->clearMessage();

    QVERIFY(m_window->loadData(file.fileName()));

    QCOMPARE(m_window->holidayInfo(), kinds);
    // Nothing was marked on the way, not even for a moment.
    QVERIFY(
        !m_window->statusbar->currentMessage().startsWith(QStringLiteral("已按法定节假日标记")));
    QCOMPARE(dayItem(*m_window, 1)->background().color(),
             m_window->tableWidget->colorOf(DayKind::Single));
    QCOMPARE(dayItem(*m_window, 20)->background().color(),
             m_window->tableWidget->colorOf(DayKind::Triple));
}

void TestHolidayMenu::autoMarkIsRememberedAcrossARestart()
{
    chooseFromToolsMenu(m_window->autoMarkAction);
    m_window.reset();
    m_window = std::make_unique<WindowMain>();
    QVERIFY(!m_window->autoMarkAction->isChecked());
    m_window->yearSpinBox->setValue(2025);
    m_window->monthSpinBox->setValue(10);
    QCOMPARE(kinds().mid(0, 3), QList<int>({1, 1, 1}));

    m_window->autoMarkAction->setChecked(true);
    m_window.reset();
    m_window = std::make_unique<WindowMain>();
    QVERIFY(m_window->autoMarkAction->isChecked());
    m_window->yearSpinBox->setValue(2025);
    m_window->monthSpinBox->setValue(10);
    QCOMPARE(kinds(), october2025);
}

// With 新月份自动标记 off the grid's own defaults stand after a build; the
// tooltips say so, and name the holidays the user has yet to mark.
void TestHolidayMenu::toolTipsAfterABuild()
{
    m_window->autoMarkAction->setChecked(false);
    showMonth(2025, 10);
    QCOMPARE(toolTip(1), QStringLiteral("国庆节，按工作日计 · 1.5倍"));
    QCOMPARE(toolTip(4), QStringLiteral("国庆节 · 休息日 · 2倍"));
    QCOMPARE(toolTip(11), QStringLiteral("休息日 · 2倍"));
    QCOMPARE(toolTip(13), QStringLiteral("工作日 · 1.5倍"));
    for (int day = 1; day <= 31; ++day)
        QVERIFY(!toolTip(day).isEmpty());
}

void TestHolidayMenu::toolTipsFollowTheDayKindMenu()
{
    showMonth(2025, 10);
    chooseFromToolsMenu(m_window->markHolidaysAction);
    chooseDayKind(11, QStringLiteral("更改为双倍"));
    QCOMPARE(m_window->holidayInfo().at(10), RecordNumber(qint64(2)));
    QCOMPARE(toolTip(11), QStringLiteral("休息日 · 2倍"));
}

void TestHolidayMenu::toolTipsFollowALoad()
{
    NumberList kinds;
    NumberList hours;
    for (int day = 1; day <= 31; ++day) {
        kinds << qint64(day == 1 ? 2 : day == 2 ? 7 : 1);
        hours << 0.0;
    }
    const MonthRecord record({{"spinBox",
                               {qint64(2025), qint64(10), qint64(1000), qint64(0), qint64(0),
                                qint64(0), qint64(0), 0.0, 0.0, 0.0}},
                              {"workingHoursList", hours},
                              {"holidayInfo", kinds}});
    QFile file(m_cwd->filePath("data/2025-10.gbd"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(cryption::encryption(record));
    file.close();

    QVERIFY(m_window->loadData(file.fileName()));

    QCOMPARE(toolTip(1), QStringLiteral("国庆节，按休息日计 · 2倍"));
    QCOMPARE(toolTip(2), QString()); // 7 is no kind and earns no rate
    QCOMPARE(toolTip(4), QStringLiteral("国庆节 · 工作日 · 1.5倍"));
}

QTEST_MAIN(TestHolidayMenu)
#include "tst_holidaymenu.moc"
