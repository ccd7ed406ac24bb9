// How the window reads on any screen: the toolkit's own texts in Chinese like
// the rest, and every text whole, at the scale this run is given
// (QT_SCALE_FACTOR here, or the X server's Xft.dpi in the end-to-end run).
// The program's own start-up settings are used, so what is measured is what a
// user sees.
#include "appsetup.h"
#include "charts.h"
#include "recordcodec.h"
#include "recordfiles.h"
#include "screenfit.h"
#include "textfit.h"
#include "valueroom.h"
#include "windowtest.h"
#include "yearsummarydialog.h"

#include <QFile>
#include <QGraphicsTextItem>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>

class TestAppearance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scaleTakesEffect();
    void toolkitTextsInChinese_data();
    void toolkitTextsInChinese();
    void editingMenuInChinese();
    void everyTextWhole_data();
    void everyTextWhole();
    void resultFitsInItsPlace_data();
    void resultFitsInItsPlace();
    void resultFitsWhenReopenedAtStart();
    void windowInsideTheScreen();
    void tabOrderOfTheForm();
    void yearSummaryInsideTheScreen();
    void textsWholeWithDesktopFont_data();
    void textsWholeWithDesktopFont();
    void valuesWholeWhereTheHintIsShort();

private:
    std::unique_ptr<WorkingDirectory> m_cwd;
    std::unique_ptr<WindowMain> m_window;
};

namespace {

// The ten field values: year, month, base salary, four bonuses, three deductions.
using Fields = QList<double>;

void setFields(WindowMain &window, const Fields &fields)
{
    for (int field = 0; field < fields.size(); ++field) {
        QAbstractSpinBox *box = window.sDSpinBoxs.at(field);
        if (auto *whole = qobject_cast<QSpinBox *>(box))
            whole->setValue(int(fields.at(field)));
        else
            static_cast<QDoubleSpinBox *>(box)->setValue(fields.at(field));
    }
}

QString withoutMnemonic(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
}

} // namespace

void TestAppearance::init()
{
    m_cwd = std::make_unique<WorkingDirectory>();
    m_window = std::make_unique<WindowMain>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestAppearance::cleanup()
{
    m_window.reset();
    m_cwd.reset();
}

// Without this a run meant for a high-resolution screen would measure the
// ordinary one and pass for the wrong reason.
void TestAppearance::scaleTakesEffect()
{
    const double expected = qEnvironmentVariable("EXPECTED_DEVICE_PIXEL_RATIO", "1").toDouble();
    QVERIFY2(m_window->devicePixelRatioF() >= expected - 0.01,
             qPrintable(QStringLiteral("device pixel ratio %1, expected %2")
                            .arg(m_window->devicePixelRatioF())
                            .arg(expected)));
    // The screen this run was meant for, in the screen's own pixels.
    const QString screen = qEnvironmentVariable("EXPECTED_SCREEN");
    if (!screen.isEmpty()) {
        // A fractional scale rounds the screen's size in the window's units.
        const QSize pixels = m_window->screen()->geometry().size() * expected;
        const QSize wanted(screen.section('x', 0, 0).toInt(), screen.section('x', 1, 1).toInt());
        QVERIFY2(qAbs(pixels.width() - wanted.width()) <= 2 &&
                     qAbs(pixels.height() - wanted.height()) <= 2,
                 qPrintable(QStringLiteral("screen of %1x%2, expected %3")
                                .arg(pixels.width())
                                .arg(pixels.height())
                                .arg(screen)));
    }
}

namespace {

// The window's frame lies inside the screen's available area, away from any
// panel.
QString outsideTheScreen(const QWidget *window)
{
    const QRect area = window->screen()->availableGeometry();
    if (area.contains(window->frameGeometry()))
        return QString();
    QString text;
    QDebug(&text) << window->objectName() << window->frameGeometry() << "outside" << area;
    return text;
}

// The scroll area of `window` that scrolls `widget`, or none.
QScrollArea *scrollerOf(QWidget *window, QWidget *widget)
{
    for (QWidget *parent = widget->parentWidget(); parent && parent != window;
         parent = parent->parentWidget()) {
        if (auto *scroller = qobject_cast<QScrollArea *>(parent))
            return scroller;
    }
    return nullptr;
}

// Whether `widget` is whole in sight in `window` as it is scrolled now.
bool inSight(QWidget *window, QWidget *widget)
{
    const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
    QRect shown = window->rect();
    if (QScrollArea *scroller = scrollerOf(window, widget))
        shown &=
            QRect(scroller->viewport()->mapTo(window, QPoint(0, 0)), scroller->viewport()->size());
    return shown.contains(place);
}

// Every button of `window` lies inside it once scrolled to, so that it can
// be clicked.
QStringList unreachableButtons(QWidget *window)
{
    QStringList unreachable;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisible() || button->objectName().startsWith("qt_"))
            continue;
        if (QScrollArea *scroller = scrollerOf(window, button))
            scroller->ensureWidgetVisible(button, 0, 0);
        if (!inSight(window, button))
            unreachable << button->text();
    }
    return unreachable;
}

} // namespace

// On a screen with room the window is the form's 800×690 and cannot grow; on
// a smaller one (1280×1024 at 150 %, a panel) it takes the room there is, and
// its form scrolls to every button rather than hang off the screen. The
// month's result, its tax line and the calculate button are in sight as the
// window opens, unscrolled, wherever the window is as wide as its form:
// below the fold, a first-time user never saw what the form is for.
void TestAppearance::windowInsideTheScreen()
{
    QTest::qWait(50); // the window manager frames the window
    QCOMPARE(outsideTheScreen(m_window.get()), QString());
    auto *scroller = m_window->findChild<QScrollArea *>("formScrollArea");
    QVERIFY(scroller);
    const QSize form(800, 690);
    const QSize room = roomOnScreen(m_window.get());
    if (room.width() >= form.width() && room.height() >= form.height()) {
        QCOMPARE(m_window->size(), form);
        QCOMPARE(m_window->maximumSize(), form);
        // The bottom band, kept in sight apart from the form, sits where the form puts it.
        QCOMPARE(m_window->groupBox->mapTo(m_window->centralWidget(), QPoint(0, 0)),
                 QPoint(10, 530));
    } else {
        // At a fractional scale the window's size in its own units may be
        // rounded by one from the room in the screen's pixels. Too low for
        // its form, the window is wider by the form's scroll bar where the
        // screen has the room, so that the form does not scroll sideways too.
        QSize fitted = form.boundedTo(room);
        const int scrollBar = scroller->verticalScrollBar()->sizeHint().width();
        if (fitted.height() < form.height())
            fitted.setWidth(qMin(form.width() + scrollBar, room.width()));
        const QSize size = m_window->size();
        QVERIFY2(qAbs(size.width() - fitted.width()) <= 1 &&
                     qAbs(size.height() - fitted.height()) <= 1,
                 qPrintable(QStringLiteral("%1x%2 in a room of %3x%4")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(room.width())
                                .arg(room.height())));
        QVERIFY(m_window->maximumSize().width() <= form.width() + scrollBar &&
                m_window->maximumSize().height() <= form.height());
        if (fitted.width() > form.width())
            QCOMPARE(scroller->horizontalScrollBar()->maximum(), 0);
    }
    if (m_window->width() >= form.width()) {
        for (QWidget *result : QList<QWidget *>{m_window->label_15, m_window->resultLabel,
                                                m_window->takeHomeLabel, m_window->getResultButton})
            QVERIFY2(inSight(m_window.get(), result), qPrintable(result->objectName()));
    }
    QCOMPARE(unreachableButtons(m_window.get()), QStringList());
    // The status bar shows below the form, not under the screen's edge.
    QVERIFY(m_window->rect().contains(m_window->statusbar->geometry()));
}

// The bottom band is taken out of the form to stay in sight; Tab still goes from the last
// deduction to 计算 and on to the grid, as the form orders it, not to 计算 last of all.
void TestAppearance::tabOrderOfTheForm()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->yearSpinBox->setFocus(Qt::TabFocusReason);
    const QList<QWidget *> expected = {m_window->yearSpinBox,
                                       m_window->monthSpinBox,
                                       m_window->loadDataButton,
                                       m_window->saveDataButton,
                                       m_window->baseSpinBox,
                                       m_window->overtimeBaseSpinBox,
                                       m_window->workingYearSpinBox,
                                       m_window->typeWorkerSpinBox,
                                       m_window->fullWorkSpinBox,
                                       m_window->otherAddSpinBox,
                                       m_window->boardExpensesDoubleBox,
                                       m_window->socialInsuranceDoubleBox,
                                       m_window->subtractDoubleBox,
                                       m_window->getResultButton,
                                       m_window->tableWidget};
    QStringList visited;
    for (int step = 0; step < expected.size(); ++step) {
        QWidget *focused = QApplication::focusWidget();
        QWidget *owner = focused;
        while (owner && !expected.contains(owner))
            owner = owner->parentWidget();
        visited << (owner ? owner->objectName() : QStringLiteral("?"));
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QStringList names;
    for (const QWidget *widget : expected)
        names << widget->objectName();
    QCOMPARE(visited, names);
}

// The year summary opened from the window on a full year: inside the screen,
// every button reachable, the totals in sight below the months, the table and
// the chart in one splitter, and the chart's labels whole at the dialog's
// smallest size.
void TestAppearance::yearSummaryInsideTheScreen()
{
    QDir(m_cwd->path()).mkpath("data");
    for (int month = 1; month <= 12; ++month) {
        MonthSample sample;
        sample.month = month;
        sample.baseSalary = 9000 + 1000 * month;
        QVERIFY(writeRecordFile(
            m_cwd->filePath(QStringLiteral("data/2024-%1.gbd").arg(month, 2, 10, QChar('0'))),
            monthRecord(sample)));
    }
    QVERIFY(
        QFile::copy(m_cwd->filePath("data/2024-03.gbd"), m_cwd->filePath("data/2024-03-copy.gbd")));
    YearSummaryDialog dialog(m_window.get());
    dialog.setYear(2024);
    dialog.addFolder(m_window->dataDirectory);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(50);

    const QSize room = roomOnScreen(&dialog);
    if (dialog.minimumSize().width() > room.width() ||
        dialog.minimumSize().height() > room.height())
        QSKIP(qPrintable(QStringLiteral("a screen of %1×%2 is smaller than any the dialog is "
                                        "made for")
                             .arg(dialog.screen()->availableGeometry().width())
                             .arg(dialog.screen()->availableGeometry().height())));
    QCOMPARE(outsideTheScreen(&dialog), QString());
    QCOMPARE(unreachableButtons(&dialog), QStringList());

    auto *months = dialog.findChild<QTableWidget *>("monthTable");
    auto *totals = dialog.findChild<QTableWidget *>("totalsTable");
    auto *chart = dialog.findChild<QChartView *>("chartView");
    auto *splitter = dialog.findChild<QSplitter *>("splitter");
    QVERIFY(splitter->isAncestorOf(months) && splitter->isAncestorOf(chart));
    const auto totalsInSight = [&] {
        months->scrollToTop();
        QApplication::processEvents();
        const QRect place(totals->mapTo(&dialog, QPoint(0, 0)), totals->size());
        const QRect monthsPlace(months->mapTo(&dialog, QPoint(0, 0)), months->size());
        return totals->isVisible() && dialog.rect().contains(place) &&
               place.top() >= monthsPlace.bottom() &&
               totals->item(0, 0)->text() == QStringLiteral("合计");
    };
    QVERIFY(totalsInSight());

    dialog.resize(1, 1);
    QTest::qWait(50);
    QVERIFY(totalsInSight());
    // Scrolled sideways, the totals stay under their months.
    months->horizontalScrollBar()->setValue(months->horizontalScrollBar()->maximum());
    QCOMPARE(totals->horizontalScrollBar()->value(), months->horizontalScrollBar()->value());
    const int total = 1 + int(SummaryColumn::Total);
    QCOMPARE(totals->columnViewportPosition(total), months->columnViewportPosition(total));
    QCOMPARE(unreachableButtons(&dialog), QStringList());
    QStringList labels;
    for (QGraphicsItem *item : chart->scene()->items()) {
        auto *text = dynamic_cast<QGraphicsTextItem *>(item);
        if (text && text->isVisible() && !text->toPlainText().isEmpty())
            labels << text->toPlainText();
    }
    QVERIFY2(labels.contains("12月") && labels.contains("1月"), qPrintable(labels.join(' ')));
    QVERIFY2(!labels.join(' ').contains("..."), qPrintable(labels.join(' ')));
}

void TestAppearance::textsWholeWithDesktopFont_data()
{
    QTest::addColumn<int>("points");
    QTest::newRow("10 pt") << 10;
    QTest::newRow("11 pt") << 11;
}

// A desktop font larger than the toolkit's own: every text of the window
// still whole, the year in its four digits.
void TestAppearance::textsWholeWithDesktopFont()
{
    QFETCH(int, points);
    const QFont before = QApplication::font();
    QFont desktop = before;
    desktop.setPointSize(points);
    QApplication::setFont(desktop);
    m_window = std::make_unique<WindowMain>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    setFields(*m_window, {2026, 12, 4500, 200, 0, 100, 50, -300, -455.8, -12.34});
    m_window->getResultButton->click();
    QApplication::processEvents();
    const QStringList clipped = clippedTexts(m_window.get());
    const QStringList overlapping = overlappingWidgets(m_window.get());
    const QString year =
        editProblem(m_window->yearSpinBox, m_window->yearSpinBox->findChild<QLineEdit *>());
    // Where the screen has room, the taller menu and status bars still leave
    // the whole form in sight, without scrolling.
    const QSize room = roomOnScreen(m_window.get());
    const auto *scroller = m_window->findChild<QScrollArea *>("formScrollArea");
    const bool scrolls = scroller->verticalScrollBar()->maximum() > 0 ||
                         scroller->horizontalScrollBar()->maximum() > 0;
    const bool roomy = room.width() >= 800 && room.height() >= 690;
    m_window.reset();
    QApplication::setFont(before);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("; ")));
    QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping.join("; ")));
    QCOMPARE(year, QString());
    QVERIFY(!(roomy && scrolls));
}

// The year field takes its width from the toolkit's size hint, which Qt 5 made a few pixels
// short of "2026" with some desktop fonts. Text margins the hint does not count stand in for
// such a shortfall here: the field kept whole grows by it, the same field left alone is cut.
void TestAppearance::valuesWholeWhereTheHintIsShort()
{
    QWidget row;
    auto *layout = new QHBoxLayout(&row);
    QSpinBox *fields[2];
    for (QSpinBox *&field : fields) {
        field = new QSpinBox(&row);
        field->setRange(2000, 3000);
        field->setValue(2026);
        field->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        field->findChild<QLineEdit *>()->setTextMargins(6, 0, 6, 0);
        layout->addWidget(field);
    }
    layout->addStretch();
    keepValuesWhole(fields[0]);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QApplication::processEvents();

    QCOMPARE(editProblem(fields[0], fields[0]->findChild<QLineEdit *>()), QString());
    QVERIFY(!editProblem(fields[1], fields[1]->findChild<QLineEdit *>()).isEmpty());
}

void TestAppearance::toolkitTextsInChinese_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << QStringLiteral("是");
    QTest::newRow("No") << int(QMessageBox::No) << QStringLiteral("否");
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << QStringLiteral("取消");
    QTest::newRow("OK") << int(QMessageBox::Ok) << QStringLiteral("确定");
}

// The close prompt and the About box use the toolkit's own buttons; in a
// Chinese window they read Yes and No unless its translations are loaded.
void TestAppearance::toolkitTextsInChinese()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QString(),
                    QMessageBox::StandardButton(button), m_window.get());
    QAbstractButton *shown = box.button(QMessageBox::StandardButton(button));
    QVERIFY(shown);
    QCOMPARE(withoutMnemonic(shown->text()), text);
}

void TestAppearance::editingMenuInChinese()
{
    auto *edit = m_window->baseSpinBox->findChild<QLineEdit *>();
    QVERIFY(edit);
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << withoutMnemonic(action->text()).section('\t', 0, 0);
    }
    for (const QString &entry : {QStringLiteral("剪切"), QStringLiteral("复制"),
                                 QStringLiteral("粘贴"), QStringLiteral("全选")})
        QVERIFY2(texts.contains(entry), qPrintable(texts.join(", ")));
}

void TestAppearance::everyTextWhole_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<double>("hours"); // on every day

    QTest::newRow("at start") << Fields() << 0.0;
    QTest::newRow("a month worked through")
        << Fields{2024, 10, 4500, 200, 0, 100, 50, -300, -455.8, -12.34} << 2.5;
    // A base salary from 100000 on does not fit its field beside the long
    // rate captions; the bonuses do, up to their bounds.
    QTest::newRow("every bonus at its largest")
        << Fields{3000, 12, 50000, 1000000, 1000000, 1000000, 1000000000, 0, 0, 0} << 24.0;
    QTest::newRow("every deduction at its smallest")
        << Fields{2888, 8, 1000, 0, 0, 0, 0, -9999999999, -9999999999, -9999999999} << 0.0;
}

void TestAppearance::everyTextWhole()
{
    QFETCH(Fields, fields);
    QFETCH(double, hours);
    setFields(*m_window, fields);
    for (int day = 1; day <= m_window->holidayInfo().size(); ++day)
        hoursCell(*m_window, day)->setValue(hours);
    m_window->getResultButton->click();
    QApplication::processEvents();

    const QStringList clipped = clippedTexts(m_window.get());
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("; ")));
    const QStringList overlapping = overlappingWidgets(m_window.get());
    QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping.join("; ")));
}

void TestAppearance::resultFitsInItsPlace_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QString>("total");

    QTest::newRow("a short total keeps the form's font")
        << Fields{2024, 10, 1000, 0, 0, 0, 0, 0, 0, 0} << "1,000.00";
    QTest::newRow("the largest total")
        << Fields{2024, 10, 1000000, 1000000, 1000000, 1000000, 1000000000, 0, 0, 0}
        << "1,004,000,000.00";
    QTest::newRow("the smallest total keeps its minus sign")
        << Fields{2024, 10, 1000, 0, 0, 0, 0, -9999999999, -9999999999, -9999999999}
        << "-29,999,998,997.00";
}

// A long total once pushed the result under the calculate button and cut its
// minus sign, so that a debt read as pay.
void TestAppearance::resultFitsInItsPlace()
{
    QFETCH(Fields, fields);
    QFETCH(QString, total);
    const QRect caption = m_window->label_15->geometry();
    const QRect result = m_window->resultLabel->geometry();
    const QRect button = m_window->getResultButton->geometry();

    setFields(*m_window, fields);
    m_window->getResultButton->click();
    QApplication::processEvents();

    QCOMPARE(m_window->resultLabel->text(), total);
    QCOMPARE(labelProblem(m_window->resultLabel), QString());
    QCOMPARE(m_window->label_15->geometry(), caption);
    QCOMPARE(m_window->resultLabel->geometry(), result);
    QCOMPARE(m_window->getResultButton->geometry(), button);
    QCOMPARE(m_window->resultLabel->font().family(), m_window->label_15->font().family());
    QCOMPARE(m_window->resultLabel->font().bold(), true);
    if (total.size() <= 8)
        QCOMPARE(m_window->resultLabel->font(), m_window->label_15->font());
}

// The last month reopened at start-up is computed before the window is shown,
// when its widgets have not been placed yet.
void TestAppearance::resultFitsWhenReopenedAtStart()
{
    m_window.reset();
    const auto record = readRecordLiteral(
        QStringLiteral("{'spinBox': [2024, 2, 1000, 0, 0, 0, 0, -9999999999.0, -9999999999.0, "
                       "-9999999999.0], 'workingHoursList': [], 'holidayInfo': []}"));
    QVERIFY(record);
    QFile file(m_cwd->filePath("month.gbd"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(cryption::encryption(*record));
    file.close();
    QFile note(m_cwd->filePath("config.txt"));
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.write(file.fileName().toUtf8());
    note.close();

    m_window = std::make_unique<WindowMain>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(m_window->resultLabel->text(), "-29,999,998,997.00");
    QCOMPARE(labelProblem(m_window->resultLabel), QString());
    QVERIFY(m_window->resultLabel->font().pointSize() < m_window->label_15->font().pointSize());
    // Not shrunk further than the room it has once shown.
    QFont larger = m_window->resultLabel->font();
    larger.setPointSize(larger.pointSize() + 1);
    QVERIFY(QFontMetrics(larger).horizontalAdvance(m_window->resultLabel->text()) >
            m_window->resultLabel->contentsRect().width());
}

int main(int argc, char *argv[])
{
    enableHighDpiScaling();
    QApplication app(argc, argv);
    if (!installToolkitTranslations(app))
        qWarning("the toolkit's zh_CN translations are missing "
                 "(qt6-translations-l10n or qttranslations5-l10n)");
    TestAppearance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appearance.moc"
