/*
 * Checks that a load into a WindowMain adds one set of hours cells at most, and that one load or
 * save emits the priced signal exactly once. Both tests are data-driven and get their input from
 * writeMonth, which encodes a full month to a file under the current directory and returns its
 * path. The first test counts spin boxes arriving on the table's viewport and then compares the
 * window with a reference window. The second runs a stored preparation step, starts listening, and
 * only then runs the command under test.
 */
#include "recordcodec.h"
#include "windowtest.h"

#include <QChildEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSignalSpy>

// A load builds the grid of the record's month once: a new year and a new
// month together once built it twice, the first time for a month about to go.
// One build or two, the window must end the same.
class TestLoadOnce : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void oneRebuildPerLoad_data();
    void oneRebuildPerLoad();
    void onePricingPerCommand_data();
    void onePricingPerCommand();

private:
    // Replaced before and destroyed after each data row, since Qt Test calls init() and cleanup()
    // around every row, not once per test function.
    std::unique_ptr<WorkingDirectory> m_cwd;
};

namespace {

// Counts the hours cells a grid build puts on the table.
class CellCounter : public QObject
{
public:
    explicit CellCounter(QWidget *viewport) { viewport->installEventFilter(this); }
    int cells = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The cast succeeds only for a finished spin box that is reparented to the viewport. A box
        // constructed with the viewport as its parent is announced from its base constructor and
        // would not be counted.
        if (event->type() == QEvent::ChildAdded &&
            qobject_cast<QDoubleSpinBox *>(static_cast<QChildEvent *>(event)->child()))
            ++cells;
        // Returning false passes the event on, so counting does not change how the viewport
        // handles its children.
        return false;
    }
};

// A month whose every value differs from a freshly shown one: day 1 a
// holiday, hours on most days, every field set.
QString writeMonth(int year, int month)
{
    QStringList hours;
    QStringList kinds;
    for (int day = 1; day <= monthLength(year, month); ++day) {
        // Days 1 to 4 give 0.5, 1.0, 1.5 and 0.0, and the pattern then repeats.
        hours << QString::number((day % 4) * 0.5, 'f', 1);
        const bool restDay = isRestDayColumn(dayCell(year, month, day).column);
        // Day 1 is tested first, so it stays kind 3 even where it falls on a rest day.
        kinds << (day == 1 ? "3" : restDay ? "2" : "1");
    }
    // The single arg() calls fill the lowest markers, year then month, which leaves %3 and %4 for
    // the two joined lists.
    const QString literal =
        QString("{'spinBox': [%1, %2, 4500, 200, 0, 100, 50, -300.0, -455.8, -12.34], "
                "'workingHoursList': [%3], 'holidayInfo': [%4]}")
            .arg(year)
            .arg(month)
            .arg(hours.join(", "), kinds.join(", "));
    const std::optional<MonthRecord> record = readRecordLiteral(literal);
    Q_ASSERT(record);
    const QString path = QDir::current().filePath(QString("%1-%2.gbd").arg(year).arg(month));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(cryption::encryption(*record));
    return path;
}

QList<QColor> dayColors(const WindowMain &window)
{
    QList<QColor> colors;
    for (int day = 1; day <= window.holidayInfo().size(); ++day)
        colors << dayItem(window, day)->background().color();
    return colors;
}

} // namespace

void TestLoadOnce::init()
{
    m_cwd = std::make_unique<WorkingDirectory>();
}

void TestLoadOnce::cleanup()
{
    m_cwd.reset();
}

void TestLoadOnce::oneRebuildPerLoad_data()
{
    QTest::addColumn<int>("shownYear");
    QTest::addColumn<int>("shownMonth");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("rebuilds");

    QTest::newRow("the month shown: no rebuild") << 2024 << 3 << 2024 << 3 << 0;
    QTest::newRow("another month of the same year") << 2024 << 3 << 2024 << 7 << 1;
    QTest::newRow("the same month of another year") << 2023 << 3 << 2024 << 3 << 1;
    QTest::newRow("February into a leap year") << 2023 << 2 << 2024 << 2 << 1;
    QTest::newRow("another year and month") << 2023 << 2 << 2024 << 10 << 1;
    // 2100 is not a leap year, so the grid goes from 31 days to 28.
    QTest::newRow("another year and month, from a longer one") << 2025 << 12 << 2100 << 2 << 1;
}

void TestLoadOnce::oneRebuildPerLoad()
{
    QFETCH(int, shownYear);
    QFETCH(int, shownMonth);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, rebuilds);
    const QString path = writeMonth(year, month);

    // What the load must give: the same file loaded over the same month.
    WindowMain reference;
    // The reference already shows the record's month, so its load involves no change of month.
    reference.yearSpinBox->setValue(year);
    reference.monthSpinBox->setValue(month);
    QVERIFY(reference.loadData(path));

    WindowMain window;
    window.yearSpinBox->setValue(shownYear);
    window.monthSpinBox->setValue(shownMonth);
    // The counter is attached after the starting month is set, so cells built for that month are
    // not counted.
    CellCounter counter(window.tableWidget->viewport());
    QVERIFY(window.loadData(path));

    // February 2023 to February 2024 expects 1 * 29 cells. A further build in between would add
    // its own days to the count, and the month already shown expects 0.
    QCOMPARE(counter.cells, rebuilds * monthLength(year, month));
    QCOMPARE(window.yearSpinBox->value(), year);
    QCOMPARE(window.monthSpinBox->value(), month);
    QVERIFY(identicalRecords(window.saveData(), reference.saveData()));
    QCOMPARE(displayTexts(window), displayTexts(reference));
    QCOMPARE(dayColors(window), dayColors(reference));
    // Checked against the table's own colour as well, because the comparison above would also pass
    // if both windows were wrong in the same way.
    QCOMPARE(dayItem(window, 1)->background().color(),
             window.tableWidget->colorOf(DayKind::Triple));
}

// A save or a load works the month out once, when it is done: each pricing
// also reads the tax's figures, and a second one only repeats the first.
using WindowStep = std::function<void(WindowMain &)>;
// QTest::addColumn and QFETCH need the std::function type known to the meta-type system.
Q_DECLARE_METATYPE(WindowStep)

void TestLoadOnce::onePricingPerCommand_data()
{
    QTest::addColumn<WindowStep>("before");
    QTest::addColumn<WindowStep>("command");

    // Typed as WindowStep because a row's value must match its column's type exactly, and a bare
    // lambda has a type of its own.
    const WindowStep nothing = [](WindowMain &) {};
    QTest::newRow("load of the month shown")
        << nothing
        << WindowStep([](WindowMain &window) { window.loadRecordFile(writeMonth(2024, 3)); });
    QTest::newRow("load of another year and month")
        << nothing
        << WindowStep([](WindowMain &window) { window.loadRecordFile(writeMonth(2023, 2)); });
    QTest::newRow("load of a month into the widgets only")
        << nothing
        << WindowStep([](WindowMain &window) { QVERIFY(window.loadData(writeMonth(2023, 2))); });
    // The file holds 1.0 hours for day 2, so setting 6 is a real change for the save to write.
    QTest::newRow("save over the current file") << WindowStep([](WindowMain &window) {
        window.loadRecordFile(writeMonth(2024, 3));
        hoursCell(window, 2)->setValue(6);
    }) << WindowStep([](WindowMain &window) { QVERIFY(window.selectSaveDataFileName()); });
    QTest::newRow("save to a new file through the dialog")
        << nothing << WindowStep([](WindowMain &window) {
               // Registered before the save command, which does not return until its dialog has
               // been closed.
               whenModalOpens([](QWidget *widget) {
                   auto *dialog = qobject_cast<QFileDialog *>(widget);
                   QVERIFY(dialog);
                   auto *nameEdit = dialog->findChild<QLineEdit *>("fileNameEdit");
                   QVERIFY(nameEdit);
                   nameEdit->setText(QDir::current().filePath("new.gbd"));
                   QTest::keyClick(nameEdit, Qt::Key_Return);
               });
               QVERIFY(window.selectSaveAsDataFileName());
           });
    QTest::newRow("save of the month to a named file")
        << nothing << WindowStep([](WindowMain &window) {
               window.saveData(QDir::current().filePath("named.gbd"));
           });
}

void TestLoadOnce::onePricingPerCommand()
{
    QFETCH(WindowStep, before);
    QFETCH(WindowStep, command);
    WindowMain window;
    window.yearSpinBox->setValue(2024);
    window.monthSpinBox->setValue(3);
    before(window);
    // Created after the preparation step, so pricings caused by setting the month or by that step
    // are left out.
    QSignalSpy priced(&window, &WindowMain::priced);
    // A QVERIFY failing inside a step returns from that lambda only. The row is still marked
    // failed, but the count below is checked as well.
    command(window);
    QCOMPARE(priced.count(), 1);
}

QTEST_MAIN(TestLoadOnce)
#include "tst_loadonce.moc"
