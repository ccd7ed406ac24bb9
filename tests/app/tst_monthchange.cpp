#include "countedfiles.h"
#include "payslip.h"
#include "recordfiles.h"
#include "windowtest.h"

#include <QLineEdit>

// A month is its file: going to a month the data folder holds a record of
// shows that record, as a load would, and makes it the current record file.
// Guards against a saved month shown empty while the title still names its
// file, and the next save writing the empty month over it.
class TestMonthFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void monthChangeShowsTheMonthsFile_data();
    void monthChangeShowsTheMonthsFile();
    void savedMonthComesBackAfterAnother();
    void unsavedWorkIsStillAskedAbout();
    void newMonthTakesTheCalendarsKinds_data();
    void newMonthTakesTheCalendarsKinds();
    void recordsOwnKindsWin();

private:
    QString dataPath(const QString &name) const
    {
        return QDir(m_cwd->filePath("data")).filePath(name);
    }

    std::unique_ptr<WorkingDirectory> m_cwd;
};

namespace {

enum class Change
{
    ByField, // the user types the year and the month
    ByCode,  // setValue, as the window's own commands do
    AtStart  // the month a window opens on
};

enum class Folder
{
    OneFile,
    CurrentFile,
    TwoFilesOneCounted,
    TwoFilesNoRule,
    NoFile
};

void typeInto(QAbstractSpinBox *field, const QString &text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// A month of `year` with `hours` on day 2.
bool writeMonth(const QString &path, int year, int month, double hours)
{
    MonthSample sample;
    sample.year = year;
    sample.month = month;
    sample.hours = {{2, hours}};
    return writeRecordFile(path, monthRecord(sample));
}

QString monthKey(int year, int month)
{
    return QString::number(year) + u'-' + QString::number(month).rightJustified(2, u'0');
}

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Folder)

void TestMonthFile::init()
{
    m_cwd = std::make_unique<WorkingDirectory>();
    QVERIFY(QDir(m_cwd->path()).mkdir("data"));
}

void TestMonthFile::cleanup()
{
    m_cwd.reset();
}

void TestMonthFile::monthChangeShowsTheMonthsFile_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<Folder>("folder");
    QTest::addColumn<QString>("shownFile"); // the current file afterwards, by name
    QTest::addColumn<double>("hours");      // of day 2

    const std::pair<Change, const char *> changes[] = {{Change::ByField, "by the field"},
                                                       {Change::ByCode, "by code"},
                                                       {Change::AtStart, "at start"}};
    for (const auto &[change, how] : changes) {
        const QByteArray prefix = QByteArray(how) + ": ";
        QTest::newRow(prefix + "one file of the month")
            << change << Folder::OneFile << "month.gbd" << 8.0;
        QTest::newRow(prefix + "the current file beside the month's own")
            << change << Folder::CurrentFile << "mine.gbd" << 6.0;
        QTest::newRow(prefix + "two files, one counted")
            << change << Folder::TwoFilesOneCounted << "b.gbd" << 8.0;
        QTest::newRow(prefix + "two files and no rule")
            << change << Folder::TwoFilesNoRule << QString() << 0.0;
        QTest::newRow(prefix + "no file of the month")
            << change << Folder::NoFile << QString() << 0.0;
    }
}

void TestMonthFile::monthChangeShowsTheMonthsFile()
{
    QFETCH(Change, change);
    QFETCH(Folder, folder);
    QFETCH(QString, shownFile);
    QFETCH(double, hours);

    const QDate today = QDate::currentDate();
    const int year = change == Change::AtStart ? today.year() : 2024;
    const int month = change == Change::AtStart ? today.month() : 11;
    switch (folder) {
    case Folder::OneFile:
        QVERIFY(writeMonth(dataPath("month.gbd"), year, month, 8));
        break;
    case Folder::CurrentFile:
        QVERIFY(writeMonth(dataPath(monthKey(year, month) + ".gbd"), year, month, 4));
        QVERIFY(writeMonth(dataPath("mine.gbd"), year, month, 6));
        break;
    case Folder::TwoFilesOneCounted:
    case Folder::TwoFilesNoRule:
        QVERIFY(writeMonth(dataPath("a.gbd"), year, month, 4));
        QVERIFY(writeMonth(dataPath("b.gbd"), year, month, 8));
        if (folder == Folder::TwoFilesOneCounted) {
            QFile counted(dataPath(countedFilesName()));
            QVERIFY(counted.open(QIODevice::WriteOnly));
            counted.write((monthKey(year, month) + "\tb.gbd\n").toUtf8());
        }
        break;
    case Folder::NoFile:
        QVERIFY(writeMonth(dataPath("other.gbd"), year, month == 1 ? 2 : month - 1, 8));
        break;
    }
    // The current file, when there is one, is another month's before the change.
    const QString earlier = dataPath("earlier.gbd");
    QVERIFY(writeMonth(earlier, 2020, 3, 1));
    if (change == Change::AtStart) {
        // At the start the current file is the one config.txt names.
        QFile note(m_cwd->filePath("config.txt"));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write(QFile::encodeName(folder == Folder::CurrentFile ? dataPath("mine.gbd")
                                                                   : m_cwd->filePath("gone.gbd")));
    }

    WindowMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (change != Change::AtStart) {
        if (folder == Folder::CurrentFile) {
            window.loadRecordFile(dataPath("mine.gbd"));
            window.monthSpinBox->setValue(month - 1);
        } else {
            window.loadRecordFile(earlier);
        }
        if (change == Change::ByField) {
            typeInto(window.yearSpinBox, QString::number(year));
            typeInto(window.monthSpinBox, QString::number(month));
        } else {
            window.yearSpinBox->setValue(year);
            window.monthSpinBox->setValue(month);
        }
    }

    QCOMPARE(window.yearSpinBox->value(), year);
    QCOMPARE(window.monthSpinBox->value(), month);
    QCOMPARE(hoursCell(window, 2)->value(), hours);
    if (!shownFile.isEmpty()) {
        QCOMPARE(window.dataFileName(), dataPath(shownFile));
        QTRY_COMPARE(window.windowTitle(), shownFile + "[*] - 工资计算");
    } else {
        QVERIFY(window.dataFileName() != dataPath("a.gbd"));
        QVERIFY(window.dataFileName() != dataPath("b.gbd"));
        QTRY_COMPARE(window.windowTitle(), QString("工资计算[*]"));
    }
    QVERIFY(!window.isWindowModified());
    if (folder == Folder::TwoFilesNoRule) {
        const QString message = window.statusbar->currentMessage();
        QVERIFY2(message.contains("a.gbd") && message.contains("b.gbd"), qPrintable(message));
    }
}

// The November of the report: saved, left for December, and back.
void TestMonthFile::savedMonthComesBackAfterAnother()
{
    WindowMain window;
    window.show();
    window.yearSpinBox->setValue(2024);
    window.monthSpinBox->setValue(11);
    hoursCell(window, 2)->setValue(8);
    hoursCell(window, 4)->setValue(8);
    whenModalOpens([this](QWidget *widget) {
        auto *name = widget->findChild<QLineEdit *>("fileNameEdit");
        QVERIFY(name);
        name->setText(dataPath("2024-11.gbd"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    window.saveAction->trigger();
    QCOMPARE(window.dataFileName(), dataPath("2024-11.gbd"));

    typeInto(window.monthSpinBox, "12");
    QCOMPARE(hoursCell(window, 2)->value(), 0.0);
    typeInto(window.monthSpinBox, "11");
    QCOMPARE(hoursCell(window, 2)->value(), 8.0);
    QCOMPARE(hoursCell(window, 4)->value(), 8.0);
    QTRY_COMPARE(window.windowTitle(), QString("2024-11.gbd[*] - 工资计算"));
    QVERIFY(!window.isWindowModified());
    // Nothing is asked at closing: the window holds what the file holds.
    bool asked = false;
    whenModalOpens([&asked](QWidget *widget) {
        asked = true;
        static_cast<QMessageBox *>(widget)->button(QMessageBox::No)->click();
    });
    QVERIFY(window.close());
    QVERIFY(!asked);
}

// The month's file replaces the grid only once the user let the grid go.
void TestMonthFile::unsavedWorkIsStillAskedAbout()
{
    QVERIFY(writeMonth(dataPath("2024-11.gbd"), 2024, 11, 8));
    WindowMain window;
    window.show();
    window.yearSpinBox->setValue(2024);
    window.monthSpinBox->setValue(10);
    hoursCell(window, 9)->setValue(3);

    BoxSeen seen;
    answerBox(&seen, clicking(QMessageBox::Cancel));
    typeInto(window.monthSpinBox, "11");
    QVERIFY(seen.opened);
    QCOMPARE(seen.text, QString("是否保存2024年10月的数据？"));
    QCOMPARE(window.monthSpinBox->value(), 10);
    QCOMPARE(hoursCell(window, 9)->value(), 3.0);

    answerBox(&seen, clicking(QMessageBox::Discard));
    typeInto(window.monthSpinBox, "11");
    QCOMPARE(window.monthSpinBox->value(), 11);
    QCOMPARE(hoursCell(window, 2)->value(), 8.0);
    QCOMPARE(window.dataFileName(), dataPath("2024-11.gbd"));
}

void TestMonthFile::newMonthTakesTheCalendarsKinds_data()
{
    QTest::addColumn<QVariant>("remembered"); // the choice kept from before, if any
    QTest::addColumn<qint64>("firstOfOctober");
    QTest::addColumn<qint64>("twelfthOfOctober");

    QTest::newRow("never chosen: on") << QVariant() << qint64(3) << qint64(1);
    QTest::newRow("turned off") << QVariant(false) << qint64(1) << qint64(2);
    QTest::newRow("turned on") << QVariant(true) << qint64(3) << qint64(1);
}

// October 2024: 1 to 3 statutory holidays, Saturday the 12th a working day.
void TestMonthFile::newMonthTakesTheCalendarsKinds()
{
    QFETCH(QVariant, remembered);
    QFETCH(qint64, firstOfOctober);
    QFETCH(qint64, twelfthOfOctober);
    const TemporarySettings settings;
    if (remembered.isValid())
        QSettings("salary-calc", "salary-calc").setValue("calendar/autoMark", remembered);

    WindowMain window;
    QCOMPARE(window.autoMarkAction->isChecked(), !remembered.isValid() || remembered.toBool());
    window.yearSpinBox->setValue(2024);
    window.monthSpinBox->setValue(10);
    QCOMPARE(numberValue(window.holidayInfo().at(0)), double(firstOfOctober));
    QCOMPARE(numberValue(window.holidayInfo().at(11)), double(twelfthOfOctober));
    // A new month is untouched, whichever kinds it took.
    QTRY_VERIFY(!window.windowTitle().isEmpty());
    QVERIFY(!window.holdsUnsavedWork());
}

// A record's kinds stand against the calendar's; a holiday the record prices
// as a working day says so, on the day and on the slip.
void TestMonthFile::recordsOwnKindsWin()
{
    MonthSample sample;
    sample.year = 2024;
    sample.month = 10;
    sample.hours = {{1, 8.0}};
    sample.kinds = {{1, 1}, {2, 3}, {3, 3}};
    QVERIFY(writeRecordFile(dataPath("2024-10.gbd"), monthRecord(sample)));

    WindowMain window;
    QVERIFY(window.autoMarkAction->isChecked());
    window.yearSpinBox->setValue(2024);
    window.monthSpinBox->setValue(10);
    QCOMPARE(window.dataFileName(), dataPath("2024-10.gbd"));
    QCOMPARE(numberValue(window.holidayInfo().at(0)), 1.0);
    QCOMPARE(window.singleHoursLineEdit->text(), QString("8.0"));
    QCOMPARE(dayItem(window, 1)->toolTip(), QString("国庆节，按工作日计 · 1.5倍"));
    QCOMPARE(dayItem(window, 2)->toolTip(), QString("国庆节 · 法定假日 · 3倍"));
    QCOMPARE(window.paySlip().notes, QStringList{"10月1日 国庆节，按工作日计"});
}

QTEST_MAIN(TestMonthFile)
#include "tst_monthchange.moc"
