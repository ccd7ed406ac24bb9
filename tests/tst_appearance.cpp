// How the window reads on any screen: the toolkit's own texts in Chinese like
// the rest, and every text whole, at the scale this run is given
// (QT_SCALE_FACTOR here, or the X server's Xft.dpi in the end-to-end run).
// The program's own start-up settings are used, so what is measured is what a
// user sees.
#include "appsetup.h"
#include "encryption.h"
#include "textfit.h"
#include "windowtest.h"

#include <QFile>
#include <QMenu>
#include <QMessageBox>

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
    // The form's fixed size is in the window's own units at every scale.
    QCOMPARE(m_window->size(), QSize(800, 690));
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
    for (int day = 1; day <= m_window->holidayInfo.size(); ++day)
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
        << Fields{2024, 10, 1000, 0, 0, 0, 0, 0, 0, 0} << "1000.00";
    QTest::newRow("the largest total")
        << Fields{2024, 10, 1000000, 1000000, 1000000, 1000000, 1000000000, 0, 0, 0}
        << "1004000000.00";
    QTest::newRow("the smallest total keeps its minus sign")
        << Fields{2024, 10, 1000, 0, 0, 0, 0, -9999999999, -9999999999, -9999999999}
        << "-29999998997.00";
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
    QCOMPARE(m_window->resultLabel->text(), "-29999998997.00");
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
